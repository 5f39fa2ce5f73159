#!/usr/bin/env bash
# Takes the README's screenshots of the desktop program at work. Under Xvfb (a 1280×800
# screen) and the openbox window manager, docs_screenshots (built with the desktop tests by
# `make build`) starts the program on the example task in a throw-away program folder
# (KESTROVA_HOME), takes it through the windows with real clicks and keys, and saves each
# window with its frame as a PNG in docs/: results_window.png, detailed_evaluation.png,
# rules_list.png, weights_window.png.
# Usage: docs/take_screenshots.sh [BUILD_FOLDER]
set -euo pipefail
docs=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
driver=$build/tests/desktop/docs_screenshots
if [ ! -x "$driver" ]; then
  echo "take_screenshots: $driver is missing: build first (make build)" >&2
  exit 1
fi
KESTROVA_XVFB_SCREEN=1280x800x24 KESTROVA_SCREENSHOT_DIR=$docs \
  "$docs/../tests/desktop/run_on_xvfb.sh" "$driver"
