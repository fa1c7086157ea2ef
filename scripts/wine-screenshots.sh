#!/usr/bin/env bash
# Takes the pictures of the Windows build under wine for docs/screenshots/: the saver a few
# seconds in (crest, portraits, a message), its first promotion panel, and the settings dialog. Builds the `windows` preset
# first. Usage: scripts/wine-screenshots.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
mkdir -p "$out"
out=$(realpath "$out")

scripts/install-deps.sh base windows
cmake --preset windows >/dev/null
cmake --build --preset windows -j 6 --target fixturesaver_scr

source scripts/wine-env.sh
unset DISPLAY
wine_env_up

run=$(mktemp -d)
cp build/windows/bin/fixturesaver.scr build/windows/bin/halmoor.sdf "$run/"
cd "$run"

# The saver: past the splash and the second start-up message; then the first promotion panel.
wine fixturesaver.scr /s &
saver=$!
sleep 5.5
import -window root "$out/saver-wine.png"
sleep 56.5
import -window root "$out/saver-panel-wine.png"
xdotool key a
wait "$saver" || true

# The settings dialog, cut out of the screen by its window's place and size.
wine fixturesaver.scr /c &
dialog=$!
id=""
for _ in $(seq 1 100); do
    id=$(xdotool search --name "Screensaver Setup" 2>/dev/null | head -n 1 || true)
    [[ -n "$id" ]] && break
    sleep 0.1
done
sleep 1
if [[ -n "$id" ]]; then
    eval "$(xdotool getwindowgeometry --shell "$id")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/settings-wine.png"
else
    import -window root "$out/settings-wine.png"
fi
xdotool key Escape   # Cancel
wait "$dialog" || true
cd "$OLDPWD"
rm -rf "$run"
echo "wine-screenshots: $out/saver-wine.png $out/saver-panel-wine.png $out/settings-wine.png"
