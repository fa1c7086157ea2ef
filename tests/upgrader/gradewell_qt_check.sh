#!/usr/bin/env bash
# Runs the real Qt Gradewell as a file manager would, answers its message box with Enter, and
# checks the box's title and what landed beside the installed program.
# Usage: gradewell_qt_check.sh GRADEWELL CASE   (CASE: installs, blanks, fails, refuses, nodisplay,
#        open_nodisplay, open_names, icon); the open_ cases run gradewell-open from beside GRADEWELL.
# Shows the box on a virtual display of its own; exits 77 (skipped) without the X tools.
set -euo pipefail
program=$1
case=$2
command -v xdotool >/dev/null && command -v Xvfb >/dev/null || { echo "needs xdotool and Xvfb: skipped"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/gradewell-qt.XXXXXX")
GRADEWELL_XVFB=""
trap '[[ -n "$GRADEWELL_XVFB" ]] && kill "$GRADEWELL_XVFB" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/answer_box.sh"
# Boxes go to a display of this check's own, never to a desktop.
start_own_display "$work"

# The program is installed in one folder and started through a link from another: the copy goes
# beside the program itself.
mkdir -p "$work/installed" "$work/bin" "$work/my downloads"
cp "$program" "$work/installed/Gradewell"
ln -s "$work/installed/Gradewell" "$work/bin/gradewell"
name="gradewell-check"

case $case in
installs)
    printf 'an older database\r\n' >"$work/installed/$name.sdf"
    write_database "$name" "$work/my downloads/new.sdf"
    expect_title "$(answer_box "$work/bin/gradewell" "$work/my downloads/new.sdf")" "Screensaver upgraded!"
    cmp "$work/my downloads/new.sdf" "$work/installed/$name.sdf"
    [[ ! -e "$work/bin/$name.sdf" ]] || { echo "installed beside the link" >&2; exit 1; }
    ;;
blanks)
    # Arguments are joined with one blank into the path.
    write_database "$name" "$work/my downloads/new.sdf"
    expect_title "$(answer_box "$work/bin/gradewell" "$work/my" "downloads/new.sdf")" "Screensaver upgraded!"
    cmp "$work/my downloads/new.sdf" "$work/installed/$name.sdf"
    ;;
fails)
    expect_title "$(answer_box "$work/bin/gradewell" "$work/my downloads/missing.sdf")" "Screensaver upgrade"
    ;;
refuses)
    expect_title "$(answer_box "$work/bin/gradewell")" "Couldn't upgrade!"
    ;;
nodisplay)
    # No display at all, or one that cannot be reached: the message on standard error, never an
    # abort, and the status tells what became of the file: 0 installed, 1 not.
    write_database "$name" "$work/my downloads/new.sdf"
    for display in "" ":65000"; do
        rm -f "$work/installed/$name.sdf"
        status=0
        env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" \
            "$work/bin/gradewell" "$work/my downloads/new.sdf" 2>"$work/stderr" </dev/null || status=$?
        [[ $status -eq 0 ]] || { echo "status $status for an install without a display (\"$display\")" >&2; cat "$work/stderr" >&2; exit 1; }
        grep -qx "Screensaver upgraded!" "$work/stderr" || { echo "no title on stderr" >&2; cat "$work/stderr" >&2; exit 1; }
        grep -qx "Your screensaver has been upgraded!" "$work/stderr" || { echo "no text on stderr" >&2; exit 1; }
        cmp "$work/my downloads/new.sdf" "$work/installed/$name.sdf"
    done
    status=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u DISPLAY "$work/bin/gradewell" "$work/my downloads/missing.sdf" \
        2>"$work/stderr" </dev/null || status=$?
    [[ $status -eq 1 ]] || { echo "status $status for a failure without a display" >&2; exit 1; }
    grep -qx "Screensaver upgrade" "$work/stderr" || { echo "no failure title on stderr" >&2; exit 1; }
    grep -q "^The Marrowfen Gradewell couldn't upgrade your screensaver: " "$work/stderr" || { echo "no failure text" >&2; exit 1; }
    ;;
open_nodisplay)
    # The desktop's handler with nobody to ask or tell: it says so and installs nothing, never
    # aborting.
    cp "$(dirname "$program")/gradewell-open" "$work/installed/"
    write_database "$name" "$work/my downloads/new.sdf"
    status=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u DISPLAY "$work/installed/gradewell-open" "$work/my downloads/new.sdf" \
        2>"$work/stderr" </dev/null || status=$?
    [[ $status -ne 0 && $status -lt 128 ]] || { echo "gradewell-open without a display: status $status" >&2; exit 1; }
    grep -q "^gradewell-open: no display" "$work/stderr" || { echo "nothing said:" >&2; cat "$work/stderr" >&2; exit 1; }
    [[ ! -e "$work/installed/$name.sdf" ]] || { echo "installed without a display" >&2; exit 1; }
    for option in --help --version; do
        env -u DISPLAY "$work/installed/gradewell-open" "$option" | grep -q "^gradewell-open\|^Usage: gradewell-open" ||
            { echo "gradewell-open $option printed nothing" >&2; exit 1; }
    done
    ;;
open_names)
    # A relative name, from the folder it is in, and a name whose bytes are no UTF-8: both are
    # handed on as they are and installed.
    cp "$(dirname "$program")/gradewell-open" "$work/installed/"
    latin1=$(printf 'caf\351 club.sdf')
    write_database "$name" "$work/my downloads/$latin1"
    expect_title "$(answer_box sh -c 'cd "$1" && exec "$2" "$3"' sh "$work/my downloads" "$work/installed/gradewell-open" "$latin1")" \
        "Screensaver upgraded!"
    cmp "$work/my downloads/$latin1" "$work/installed/$name.sdf"
    ;;
icon)
    # The crest from the images beside the installed program, on the box's window.
    command -v xprop >/dev/null || { echo "needs xprop: skipped"; exit 77; }
    mkdir -p "$work/installed/images"
    cp "$(dirname "$program")/images/fixturesaver.png" "$work/installed/images/"
    "$work/bin/gradewell" >/dev/null 2>&1 &
    gradewell=$!
    window=""
    for _ in $(seq 1 150); do
        window=$(xdotool search --onlyvisible --name "$GRADEWELL_TITLES" 2>/dev/null | head -n 1 || true)
        [[ -n "$window" ]] && break
        sleep 0.1
    done
    [[ -n "$window" ]] || { kill "$gradewell" 2>/dev/null; echo "no message box appeared" >&2; exit 1; }
    icon=$(xprop -id "$window" _NET_WM_ICON | head -n 1)
    xdotool windowfocus --sync "$window" key --clearmodifiers Return
    status=0
    wait "$gradewell" || status=$?
    [[ $status -eq 1 ]] || { echo "status $status for a refusal: nothing was installed" >&2; exit 1; }
    grep -q 'Icon (64 x 64)' <<<"$icon" || { echo "the box has no icon of the crest's size: $icon" >&2; exit 1; }
    ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
echo "ok: $case"
