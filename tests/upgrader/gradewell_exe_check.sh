#!/usr/bin/env bash
# Runs the real Gradewell.exe under wine the way Explorer would, answers its message box with
# Enter, and checks the box's title and what landed in the prefix's Windows directory.
# Usage: gradewell_exe_check.sh GRADEWELL_EXE CASE   (CASE: installs, blanks, quoted, refuses)
# Needs WINEPREFIX (a throw-away prefix) and an X display; exits 77 (skipped) without them.
set -euo pipefail
exe=$1
case=$2
[[ -n "${WINEPREFIX:-}" && -n "${DISPLAY:-}" ]] || { echo "needs WINEPREFIX and DISPLAY: skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "needs xdotool: skipped"; exit 77; }
export WINEDEBUG=-all

work=$(mktemp -d "${TMPDIR:-/tmp}/gradewell-exe.XXXXXX")
trap 'rm -rf "$work"' EXIT
windows="$WINEPREFIX/drive_c/windows"
titles="^(Screensaver upgraded!|Couldn't upgrade!|Screensaver upgrade)$"

# Starts a command that shows one Gradewell box, answers the box and prints its title once the
# box and the command have gone.
answer_box() {
    "$@" >/dev/null 2>&1 &
    local pid=$! window="" title="" i
    for i in $(seq 1 150); do
        window=$(xdotool search --onlyvisible --name "$titles" 2>/dev/null | head -n 1 || true)
        [[ -n "$window" ]] && break
        sleep 0.1
    done
    if [[ -z "$window" ]]; then
        kill "$pid" 2>/dev/null || true
        echo "no message box appeared" >&2
        return 1
    fi
    title=$(xdotool getwindowname "$window")
    xdotool windowfocus --sync "$window" key --clearmodifiers Return
    for i in $(seq 1 100); do
        if ! kill -0 "$pid" 2>/dev/null && ! xdotool search --onlyvisible --name "$titles" >/dev/null 2>&1; then
            echo "$title"
            return 0
        fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    echo "Gradewell did not end after its box was answered" >&2
    return 1
}

expect_title() {
    if [[ "$1" != "$2" ]]; then
        echo "box title: expected '$2', got '$1'" >&2
        exit 1
    fi
}

# A database whose first line names the copy, in CR LF lines, with a byte of every kind after it.
write_database() {
    printf '%s\r\n7\r\n\r\n12\r\n' "$1" >"$2"
    head -c 2048 /dev/urandom >>"$2"
}

case $case in
installs)
    name="gradewell-check-$$"
    printf 'an older database\r\n' >"$windows/$name.sdf"
    write_database "$name" "$work/new.sdf"
    expect_title "$(answer_box wine "$exe" "$(winepath -w "$work/new.sdf")")" "Screensaver upgraded!"
    cmp "$work/new.sdf" "$windows/$name.sdf"
    rm -f "$windows/$name.sdf"
    ;;
blanks)
    # Unquoted blanks in the command text belong to the path: two arguments, one path.
    name="gradewell-check-$$"
    mkdir -p "$work/my downloads"
    write_database "$name" "$work/my downloads/new.sdf"
    dos=$(winepath -w "$work/my downloads/new.sdf")
    expect_title "$(answer_box wine "$exe" "${dos%% *}" "${dos#* }")" "Screensaver upgraded!"
    cmp "$work/my downloads/new.sdf" "$windows/$name.sdf"
    rm -f "$windows/$name.sdf"
    ;;
quoted)
    # As a file association with "%1" starts it: the quotes stay part of the path, which names no file.
    name="gradewell-check-$$"
    write_database "$name" "$work/new.sdf"
    printf '"%s" "%s"\r\n' "$(winepath -w "$exe")" "$(winepath -w "$work/new.sdf")" >"$work/open.bat"
    expect_title "$(answer_box wine cmd /c "$(winepath -w "$work/open.bat")")" "Screensaver upgrade"
    [[ ! -e "$windows/$name.sdf" ]] || { echo "a quoted path was installed" >&2; exit 1; }
    ;;
refuses)
    expect_title "$(answer_box wine "$exe")" "Couldn't upgrade!"
    ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
echo "ok: $case"
