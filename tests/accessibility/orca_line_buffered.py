#!/usr/bin/env python3
"""Runs Orca with its debug log written line by line.

Orca 43 opens its debug file with the default block buffering, so a test that
reads what Orca spoke would see it only kilobytes later. This opens the file
line-buffered and hands it to Orca before Orca's own start-up runs.

SIGUSR1 turns on Orca's "Speak child position" (enablePositionSpeaking, off
by default), as ticking it in Orca's preferences does, so that a test can hear
what a learner hears with it on after checking the defaults.

    orca_line_buffered.py <debug file> [orca options...]
"""
import runpy
import signal
import sys

from gi.repository import GLib
from orca import debug

debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")
sys.argv = ["orca"] + sys.argv[2:]


def speak_position():
    from orca import settings_manager

    settings_manager.getManager().setSetting("enablePositionSpeaking", True)
    debug.println(debug.LEVEL_INFO, "TEST: enablePositionSpeaking turned on", True)
    return GLib.SOURCE_CONTINUE


# In Orca's own main loop, between its events.
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, speak_position)
runpy.run_path("/usr/bin/orca", run_name="__main__")
