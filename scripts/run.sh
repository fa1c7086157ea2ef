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
# A free display number for our own X server.
display=99
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
saver=""
cleanup() {
  [[ -n "$saver" ]] && kill "$saver" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$bin/fixturesaver" /s &
saver=$!
sleep 5
import -window root "$shot"
echo "run: the saver ran for five seconds under Xvfb; screenshot: $shot"
# A key ends the saver, as it would for a person at the screen.
xdotool key space || true
wait "$saver" 2>/dev/null || true
saver=""
