#!/usr/bin/env bash
# Part of the Windows stage, run on the two-monitor display of scripts/two-monitors.sh: a fresh
# wine prefix whose X11 driver reads the Xinerama heads (RandR off: Xephyr's RandR knows one
# output) and takes the second head, 1280x1024, as the primary, so the 1024x768 head lies left
# of it at negative coordinates. Runs the end-to-end runs labelled two_monitors at 96 DPI, then
# the same prefix at 192 DPI (200%). With an output folder, takes screenshots there instead; with
# "dialog" after it, only the settings dialog at 192 DPI, on whatever display is set.
# Usage: scripts/wine-two-monitors.sh BUILD_DIR [SCREENSHOT_FOLDER [dialog]]
set -euo pipefail
build=$(realpath "$1")
shots=${2:-}

source "$(dirname "$0")/wine-env.sh"
wine_env_up
x11='HKCU\Software\Wine\X11 Driver'
wine reg add "$x11" /v UseXRandR /t REG_SZ /d N /f >/dev/null
wine reg add "$x11" /v PrimaryMonitor /t REG_SZ /d 1 /f >/dev/null

# Registry settings of the display are read when the prefix's programs start.
restart() {
    wineserver -k || true
    wineserver -w
    wineserver -p
    wine cmd /c exit >/dev/null 2>&1
}

set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
    restart
}

# Copies the program and its database to a folder of its own for one run.
run_folder() {
    local run
    run=$(mktemp -d)
    cp "$build/bin/fixturesaver.scr" "$build/bin/halmoor.sdf" "$run/"
    echo "$run"
}

shoot_saver() {  # NAME: the whole display a few seconds in
    local run saver
    run=$(run_folder)
    (cd "$run" && wine fixturesaver.scr /s) &
    saver=$!
    sleep 5.5
    import -window root "$shots/$1-saver.png"
    xdotool key a
    wait "$saver" || true
    rm -rf "$run"
}

shoot_dialog() {  # NAME: the settings dialog alone
    local run dialog id=""
    run=$(run_folder)
    (cd "$run" && wine fixturesaver.scr /c) &
    dialog=$!
    for _ in $(seq 1 100); do
        id=$(xdotool search --name "Screensaver Setup" 2>/dev/null | head -n 1 || true)
        [[ -n "$id" ]] && break
        sleep 0.1
    done
    sleep 1
    if [[ -n "$id" ]]; then
        eval "$(xdotool getwindowgeometry --shell "$id")"
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$1-settings.png"
    fi
    xdotool key Escape
    wait "$dialog" || true
    rm -rf "$run"
}

if [[ -n "$shots" ]]; then
    mkdir -p "$shots"
    if [[ "${3:-}" == dialog ]]; then
        set_dpi 192
        shoot_dialog hidpi-wine
        exit 0
    fi
    set_dpi 96
    shoot_saver two-monitors-wine
    set_dpi 192
    shoot_saver hidpi-wine
    exit 0
fi

# The harness asks the X server for the pointer through a small Unix program of ours.
export FS_E2E_CURSOR_PROBE="$WINE_ENV_ROOT/x11-cursor-probe"
g++ -std=c++17 -O1 -Wall -Wextra -Werror -I "$(dirname "$0")/../tests/qt" "$(dirname "$0")/../tests/win32/x11_cursor_probe.cpp" \
    $(pkg-config --cflags --libs xcb xcb-xfixes) -o "$FS_E2E_CURSOR_PROBE"

restart
status=0
ctest --test-dir "$build" --output-on-failure --timeout 300 --repeat until-pass:2 -L two_monitors || status=1
set_dpi 192
FS_E2E_DPI=192 ctest --test-dir "$build" --output-on-failure --timeout 300 --repeat until-pass:2 -L two_monitors \
    || status=1
exit $status
