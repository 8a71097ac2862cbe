#!/usr/bin/env python3
"""Runs Orca with its debug log written line by line.

Orca 43 opens its debug file with the default block buffering, so a test that
reads what Orca spoke would see it only kilobytes later. This opens the file
line-buffered and hands it to Orca before Orca's own start-up runs.

    orca_line_buffered.py <debug file> [orca options...]
"""
import runpy
import sys

from orca import debug

debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")
sys.argv = ["orca"] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
