#!/usr/bin/env bash
# The Qt stage: builds the Linux preset and runs the Qt adapter's suites (offscreen, and the
# smoke test on a real X server under xvfb-run). Ends with CTest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh base qt desktops
jobs=$(nproc)
(( jobs > 6 )) && jobs=6
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs"
# The portable suites run in their own stages; only the Qt ones run here.
ctest --preset linux -L qt -j "$jobs"
