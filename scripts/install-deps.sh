#!/usr/bin/env bash
# Installs what building, running and testing Kiv on Linux needs on Debian 12
# (the lists are in scripts/packages.sh). Safe to run again: only what is
# missing is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
kiv_install build display screen_reader
