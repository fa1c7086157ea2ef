#!/usr/bin/env bash
# Builds the screensaver and runs it on the bundled sample database. Until the desktop window
# exists, this runs fixturesim: the saver's story on the simulated platform, one JSON line an event.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh base
cmake --preset portable >/dev/null
cmake --build --preset portable -j "$(nproc)" --target fixturesim
cd build/portable/bin
./fixturesim --run 70000 -- /s
