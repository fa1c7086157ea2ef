#!/usr/bin/env bash
# The Windows stage: cross-builds the `windows` preset with mingw-w64 and runs, under wine on
# an Xvfb display, the portable suites, the Win32 adapter's tests and the end-to-end runs of
# fixturesaver.scr. Ends with CTest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh base windows
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"

source scripts/wine-env.sh
# A display of our own, whatever the caller has: the tests read the screen.
unset DISPLAY
wine_env_up

# Windows of the desktop take turns (resource lock); the rest runs side by side. Now and then a
# fresh prefix fails to start a program at all (no output, exit at once): such a test gets a
# second run; a test that really fails fails both. Gradewell's suites have their own stage
# (test-stage-gradewell-windows.sh).
ctest --test-dir build/windows -j "$jobs" --output-on-failure --timeout 300 --repeat until-pass:2 -E '^upgrader\.'
