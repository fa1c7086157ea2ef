#!/usr/bin/env bash
# Takes the pictures of several monitors and of 200% for docs/screenshots/: the Linux saver on
# two monitors joined by Xinerama (Xephyr) and on two outputs of sway, the Linux saver and settings dialog at 200%
# (Xft.dpi 192 on Xvfb), the Windows build under wine on two monitors at 96 and at 192 DPI, and
# its settings dialog at 192 DPI.
# Usage: scripts/monitor-screenshots.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
mkdir -p "$out"
out=$(realpath "$out")

scripts/install-deps.sh base qt desktops windows
cmake --preset linux >/dev/null && cmake --build --preset linux -j 6 --target fixturesaver
cmake --preset windows >/dev/null && cmake --build --preset windows -j 6 --target fixturesaver_scr
saver=$(realpath build/linux/bin/fixturesaver)

# Linux, two monitors: the whole Xephyr screen a few seconds in (the first head 1024x768 with
# the saver, the second 1280x1024 with its black cover; the woven grey is X's bare root).
scripts/two-monitors.sh bash -c "\"$saver\" /s & sleep 5.5; import -window root \"$out/two-monitors-saver.png\";
    xdotool key a; wait"

# Linux under a real compositor: sway with two outputs (1280x1024, then 1024x768 to its right),
# the saver full screen on the first, its cover full screen on the second; grim takes both. The
# rig's user writes the picture into the rig's folder, and it comes out on standard output.
scripts/desktop-rig.sh sway bash -c '"$1" /s & sleep 5.5; "$RIG_TOOL" screenshot "$RIG_DIR/shot.png"; cat "$RIG_DIR/shot.png"
    "$RIG_TOOL" key; wait' _ "$saver" >"$out/two-monitors-sway.png"

# Linux at 200%: the desktop's font DPI is what Qt derives its scale from.
# -noreset: the resources must outlive xrdb, the first client to leave.
xvfb-run -a -s "-screen 0 2048x1536x24 -nolisten tcp -noreset" bash -c "
    echo 'Xft.dpi: 192' | xrdb -merge
    \"$saver\" /s & sleep 5.5; import -window root \"$out/hidpi-saver.png\"; xdotool key a; wait
    \"$saver\" /c & sleep 2
    id=\$(xdotool search --name 'Screensaver Setup' | head -n 1)
    eval \"\$(xdotool getwindowgeometry --shell \"\$id\")\"
    import -window root -crop \"\${WIDTH}x\${HEIGHT}+\${X}+\${Y}\" +repage \"$out/hidpi-settings.png\"
    xdotool key Escape; wait"

scripts/two-monitors.sh scripts/wine-two-monitors.sh build/windows "$out"
# The dialog at 192 DPI on one monitor wide enough for its 7 inches (1346 pixels and a frame; the
# primary of the two has 1280).
xvfb-run -a -s "-screen 0 2048x1536x24 -nolisten tcp" scripts/wine-two-monitors.sh build/windows "$out" dialog
ls "$out"
