#!/usr/bin/env bash
# Runs the real Gradewell.exe under wine the way Explorer would, answers its message box with
# Enter, and checks the box's title and what landed in the prefix's Windows directory.
# Usage: gradewell_exe_check.sh GRADEWELL_EXE CASE   (CASE: installs, blanks, quoted, refuses, wide-path)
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
source "$(dirname "$0")/answer_box.sh"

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
wide-path)
    # A download in a folder named in Cyrillic and Chinese, letters no single ANSI code page
    # holds, and a short name with an accent in the database's Windows-1252: the file is opened
    # and installed under its name whatever the system's code page is.
    name="gradewell-caf$(printf '\xe9')-$$"
    mkdir -p "$work/Загрузки-下载"
    write_database "$name" "$work/Загрузки-下载/télécharge.sdf"
    expect_title "$(answer_box wine "$exe" "$(winepath -w "$work/Загрузки-下载/télécharge.sdf")")" \
        "Screensaver upgraded!"
    cmp "$work/Загрузки-下载/télécharge.sdf" "$windows/gradewell-café-$$.sdf"
    rm -f "$windows/gradewell-café-$$.sdf"
    ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
echo "ok: $case"
