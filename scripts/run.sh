#!/usr/bin/env bash
# Builds the Linux program and starts the screensaver on the sample database beside it.
# Without a display ($DISPLAY unset) it runs under Xvfb, saves a screenshot after five
# seconds, says where, and ends.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh base qt
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc)" --target fixturesaver
bin=build/linux/bin

if [[ -n "${DISPLAY:-}" ]]; then
  exec "$bin/fixturesaver" /s
fi

shot=$PWD/build/linux/screenshot.png
# Our own X server, on a display it picks itself.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
saver=""
cleanup() {
  [[ -n "$saver" ]] && kill "$saver" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -f "$displayfile"
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -s "$displayfile" ]] && break; sleep 0.05; done
[[ -s "$displayfile" ]] || { echo "run: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$displayfile")"

"$bin/fixturesaver" /s &
saver=$!
sleep 5
import -window root "$shot"
echo "run: the saver ran for five seconds under Xvfb; screenshot: $shot"
# A key ends the saver, as it would for a person at the screen.
xdotool key space || true
wait "$saver" 2>/dev/null || true
saver=""
