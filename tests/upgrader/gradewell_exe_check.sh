#!/usr/bin/env bash
# Runs the real Gradewell.exe under wine the way Explorer would, answers its message box with
# Enter, and checks the box's title and what landed in the prefix's Windows directory.
# Usage: gradewell_exe_check.sh GRADEWELL_EXE CASE   (CASE: installs, blanks, quoted, refuses, unicode,
#        launcher-installs, launcher-unstartable; the launcher gradewell-open.exe and fs_window_texts.exe
#        are taken from beside Gradewell.exe)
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
unicode)
    # A Downloads folder and a file whose names hold characters of no ANSI code page: the
    # command line and the files are taken through the wide calls.
    export LC_ALL=C.UTF-8
    name="gradewell-check-$$"
    folder="$work/Загрузки 下载"
    mkdir -p "$folder"
    write_database "$name" "$folder/обновление 更新.sdf"
    dos=$(winepath -w "$folder/обновление 更新.sdf")
    # Word by word, as in the blanks case: wine would quote an argument that holds a blank.
    # shellcheck disable=SC2086
    expect_title "$(answer_box wine "$exe" $dos)" "Screensaver upgraded!"
    cmp "$folder/обновление 更新.sdf" "$windows/$name.sdf"
    rm -f "$windows/$name.sdf"
    ;;
launcher-installs)
    # The file type's handler, beside Gradewell as installed: it starts Gradewell elevated (under
    # wine "runas" starts it as it is), with the path whole.
    mkdir -p "$work/programs" "$work/my downloads"
    cp "$exe" "$(dirname "$exe")/gradewell-open.exe" "$work/programs/"
    name="gradewell-check-$$"
    write_database "$name" "$work/my downloads/new.sdf"
    dos=$(winepath -w "$work/my downloads/new.sdf")
    expect_title "$(answer_box wine "$work/programs/gradewell-open.exe" "${dos%% *}" "${dos#* }")" "Screensaver upgraded!"
    cmp "$work/my downloads/new.sdf" "$windows/$name.sdf"
    rm -f "$windows/$name.sdf"
    ;;
launcher-unstartable)
    # Gradewell cannot be started (it is not beside the launcher): the launcher's own box says
    # that nothing was changed and why, and it ends with status 1.
    mkdir -p "$work/alone"
    cp "$(dirname "$exe")/gradewell-open.exe" "$work/alone/"
    name="gradewell-check-$$"
    write_database "$name" "$work/new.sdf"
    wine "$work/alone/gradewell-open.exe" "$(winepath -w "$work/new.sdf")" >/dev/null 2>&1 &
    launcher=$!
    window=""
    for _ in $(seq 1 150); do
        window=$(xdotool search --onlyvisible --name "^Screensaver upgrade$" 2>/dev/null | head -n 1 || true)
        [[ -n "$window" ]] && break
        sleep 0.1
    done
    [[ -n "$window" ]] || { kill "$launcher" 2>/dev/null; echo "the launcher showed no box" >&2; exit 1; }
    texts=$(wine "$(dirname "$exe")/fs_window_texts.exe" "Screensaver upgrade" 2>/dev/null | tr -d '\r')
    xdotool windowfocus --sync "$window" key --clearmodifiers Return
    status=0
    wait "$launcher" || status=$?
    grep -q "needs administrator rights, and Windows could not start Gradewell with them (.*)\. Nothing was changed\.$" \
        <<<"$texts" || { echo "the box does not say why nothing was changed: $texts" >&2; exit 1; }
    [[ $status == 1 ]] || { echo "the launcher ended with $status, not 1" >&2; exit 1; }
    [[ ! -e "$windows/$name.sdf" ]] || { echo "a database was installed" >&2; exit 1; }
    ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
echo "ok: $case"
