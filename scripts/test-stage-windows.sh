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
log=$(mktemp)
trap 'rm -f "$log"; wine_env_down' EXIT
status=0
ctest --test-dir build/windows -j "$jobs" --output-on-failure --timeout 300 --repeat until-pass:2 -E '^upgrader\.' \
    -LE two_monitors 2>&1 | tee "$log" || status=1

# Two monitors, the other left of the primary, at 96 and at 192 DPI: a display and a prefix of
# their own (the first prefix's server keeps its own display).
# Without Xephyr they are skipped, and said to be.
set +e
scripts/two-monitors.sh scripts/wine-two-monitors.sh build/windows 2>&1 | tee -a "$log"
two=${PIPESTATUS[0]}
set -e
if (( two == 77 )); then
    echo "SKIPPED: the runs labelled two_monitors (two monitors, 192 DPI): no display server for them"
elif (( two != 0 )); then
    status=1
fi

# One CTest summary line over every run ends the stage.
total=0 failed=0
while read -r f t; do
    total=$((total + t)); failed=$((failed + f))
done < <(sed -nE 's/.*tests passed, ([0-9]+) tests failed out of ([0-9]+).*/\1 \2/p' "$log")
(( total > 0 )) || status=1
echo "$(( total > 0 ? 100 * (total - failed) / total : 0 ))% tests passed, $failed tests failed out of $total"
exit $status
