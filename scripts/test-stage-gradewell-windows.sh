#!/usr/bin/env bash
# Gradewell on Windows: cross-builds Gradewell.exe and its tests with the `windows` preset and runs
# them under wine, in a wine prefix made for this run only, on a virtual display. Ends with
# CTest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh base windows

# Message boxes of the end-to-end checks go to a display of our own, never to a desktop.
if [[ -z "${GRADEWELL_STAGE_DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    export GRADEWELL_STAGE_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$@"
fi

cmake --preset windows >/dev/null
cmake --build --preset windows -j 6 --target Gradewell upgrader_tests

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installer prompts
root=$(mktemp -d "${TMPDIR:-/tmp}/gradewell-wine.XXXXXX")
export WINEPREFIX="$root/prefix"
finish() {
    wineserver -k >/dev/null 2>&1 || true   # this prefix's server only
    rm -rf "$root"
}
trap finish EXIT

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
