#!/usr/bin/env bash
# Gradewell on Windows: cross-builds Gradewell.exe and its tests with the `windows` preset and runs
# them under wine, in a wine prefix made for this run only, on a virtual display. Ends with
# CTest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh base windows

cmake --preset windows >/dev/null
cmake --build --preset windows -j 6 --target Gradewell gradewell_open fs_window_texts upgrader_tests

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installer prompts
root=$(mktemp -d "${TMPDIR:-/tmp}/gradewell-wine.XXXXXX")
export WINEPREFIX="$root/prefix"
xvfb=""
finish() {
    wineserver -k >/dev/null 2>&1 || true   # this prefix's server only
    [[ -z "$xvfb" ]] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$root"
}
trap finish EXIT

# The end-to-end checks' boxes go to a virtual display of our own, never to a desktop; the
# server picks a free number itself.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$root/display" 2>"$root/xvfb.log" &
xvfb=$!
for _ in $(seq 1 100); do [[ -s "$root/display" ]] && break; sleep 0.05; done
[[ -s "$root/display" ]] || { cat "$root/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$root/display")"

started=$SECONDS
wineboot -i >"$root/wineboot.log" 2>&1 || { cat "$root/wineboot.log" >&2; exit 1; }
wineserver -w
# Unmanaged windows: without a window manager a managed window costs seconds to close.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -w
# One lasting server and one finished program, so the tests do not each pay the start-up.
wineserver -p
wine cmd /c exit >/dev/null 2>&1
echo "wine prefix ready in $((SECONDS - started)) s"

ctest --test-dir build/windows -R '^upgrader\.' --output-on-failure -j 4
