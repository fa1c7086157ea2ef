#!/usr/bin/env bash
# Checks the Windows installer under wine, in the prefix the stage script made for this run. The
# cases run in this order and share the prefix:
#   install               a silent install puts the files into C:\windows and opens .sdf with Gradewell
#   icons                 the installer and the programs it installed carry the crest in every size
#   open_database         opening a database through the association runs Gradewell on it
#   keeps_newer_database  a reinstall keeps a newer database and replaces an older one
#   set_saver             installing by hand: welcome and finish pages with the name and the crest, and
#                         the offer to make it the current screen saver; /SETSAVER does it silently
#   uninstall_pages       the uninstaller by hand says it removes only the product's files from the
#                         Windows folder, and cancelling it removes nothing
#   uninstall             a silent uninstall removes files, association and uninstall entry
# Needs WINEPREFIX, DISPLAY, PACKAGING_ROOT, PACKAGING_WINDOWS_PACKAGES, PACKAGING_WINDOW_TEXTS (the
# Windows tool that reads a window's texts) and PACKAGING_STATE; exits 77
# (skipped) without a prefix or display.
set -euo pipefail
check=$1
[[ -n "${WINEPREFIX:-}" && -n "${DISPLAY:-}" ]] || { echo "needs WINEPREFIX and DISPLAY: skipped"; exit 77; }
export WINEDEBUG=-all

windows="$WINEPREFIX/drive_c/windows"
packages=$PACKAGING_WINDOWS_PACKAGES
installer=$(find "$packages" -maxdepth 1 -name '*-setup.exe' | head -n 1)
[[ -n "$installer" ]] || { echo "no installer in $packages" >&2; exit 1; }
contents="$packages/windows-installer-contents.txt"
mkdir -p "$PACKAGING_STATE"
source "$PACKAGING_ROOT/tests/upgrader/answer_box.sh"

# Fixed by the installer script: the database's class and the uninstall entry.
uninstaller=$(awk -F'\t' '$1 ~ /-uninstall\.exe$/ {print $1}' "$contents")
devname=${uninstaller%-uninstall.exe}
progid="$devname.ClubDatabase"
package=$(basename "$installer")
package=${package%-*-setup.exe}
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$package"
database="$devname.sdf"
# Another program's claim on .sdf, made before the install: the uninstall must give it back.
other_class="Other.SdfDocument"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The first visible window whose name matches, waiting up to TENTHS tenths of a second; empty if none.
find_window() {
    local name=$1 tenths=$2 window=""
    for _ in $(seq 1 "$tenths"); do
        window=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1 || true)
        [[ -n "$window" ]] && break
        sleep 0.1
    done
    printf '%s' "$window"
}

# Waits up to ten seconds for the process to end; true when it did.
ended() {
    for _ in $(seq 1 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
    ! kill -0 "$1" 2>/dev/null
}

# The data of one registry value (the default value without a name), or nothing and failure.
reg_value() {
    local key=$1 name=${2:-} out
    if [[ -z "$name" ]]; then
        out=$(wine reg query "$key" /ve 2>/dev/null) || return 1
    else
        out=$(wine reg query "$key" /v "$name" 2>/dev/null) || return 1
    fi
    out=$(tr -d '\r' <<<"$out" | grep -E '^    ' | head -n 1) || return 1
    sed -E 's/^    .*    REG_[A-Z_]+    //' <<<"$out"
}

expect_value() {
    local key=$1 name=$2 wanted=$3 got
    got=$(reg_value "$key" "$name") || fail "$key ${name:-(default)} is missing"
    [[ "$got" == "$wanted" ]] || fail "$key ${name:-(default)}: expected '$wanted', got '$got'"
}

# What a person reads in the visible window whose caption ends with SUFFIX: its caption, then a
# line per control ("[picture WxH+X+Y]" for a bitmap, with its place on the screen), waiting up
# to five seconds for the window.
page_texts() {
    local suffix=$1 out
    [[ -f "${PACKAGING_WINDOW_TEXTS:-}" ]] || fail "PACKAGING_WINDOW_TEXTS names no program"
    for _ in $(seq 1 25); do
        out=$(wine "$PACKAGING_WINDOW_TEXTS" "$suffix" 2>/dev/null | tr -d '\r') && { printf '%s' "$out"; return 0; }
        sleep 0.2
    done
    return 1
}

# The page shows the installer's own picture (the crest), compared with the one it was built
# with as the display shows it.
expect_crest_picture() {
    local page=$1 where=$2 place difference
    place=$(sed -n 's/^\[picture \([0-9]*x[0-9]*+[0-9]*+[0-9]*\)\]$/\1/p' <<<"$page" | head -n 1)
    [[ -n "$place" ]] || fail "$where shows no picture; it shows: $page"
    import -window root -crop "$place" +repage "$PACKAGING_STATE/page.png" || fail "cannot take $where from the display"
    difference=$(compare -metric RMSE "$PACKAGING_STATE/page.png" "$PACKAGING_ROOT/packaging/windows/welcome.bmp" null: 2>&1 |
                 sed -n 's/.*(\(.*\)).*/\1/p' || true)
    awk -v d="$difference" 'BEGIN { exit !(d != "" && d < 0.02) }' ||
        fail "$where's picture is not the crest's (difference $difference)"
}

# The page shows this line whole, as one control's text.
expect_line() {
    local page=$1 line=$2 where=$3
    grep -qxF -- "$line" <<<"$page" || fail "$where does not show '$line'; it shows: $page"
}

expect_no_key() {
    if wine reg query "$1" >/dev/null 2>&1; then fail "$1 is still there"; fi
}

# A database as Gradewell or the installer would find it: the sample with another edition on line 4.
sample_with_edition() {
    awk -v edition="$1" 'BEGIN { RS = "\n"; ORS = "\n" } NR == 4 { print edition "\r"; next } { print }' \
        "$PACKAGING_ROOT/assets/halmoor.sdf" >"$2"
}

# The installer runs to its end before wine returns; a silent run gives its result as exit code.
run_installer() {
    wine "$installer" /S "$@" || fail "the installer failed with $?"
}

# The uninstaller hands over to a copy of itself and returns at once; the copy removes the
# uninstaller last, so its going means the uninstall is complete.
run_uninstaller() {
    wine "C:\\windows\\$uninstaller" /S || fail "the uninstaller failed with $?"
    for _ in $(seq 1 150); do
        [[ -e "$windows/$uninstaller" ]] || return 0
        sleep 0.2
    done
    fail "the uninstaller did not finish"
}

case $check in
install)
    wine reg add 'HKCR\.sdf' /ve /d "$other_class" /f >/dev/null
    run_installer
    while IFS=$'\t' read -r name source; do
        [[ -f "$windows/$name" ]] || fail "$name is not in C:\\windows"
        [[ -z "$source" ]] || cmp "$source" "$windows/$name" || fail "$name differs from $source"
    done <"$contents"
    # The shell passes the path unquoted and whole: Gradewell takes its whole command text as the path.
    expect_value 'HKCR\.sdf' "" "$progid"
    expect_value "HKCR\\$progid\\shell\\open\\command" "" "\"C:\\windows\\Gradewell.exe\" %1"
    expect_value "$uninstall_key" UninstallString "\"C:\\windows\\$uninstaller\""
    expect_value "$uninstall_key" QuietUninstallString "\"C:\\windows\\$uninstaller\" /S"
    expect_value "$uninstall_key" PreviousSdfClass "$other_class"
    [[ -n "$(reg_value "$uninstall_key" DisplayName)" ]] || fail "the uninstall entry has no name"
    # A silent install without /SETSAVER leaves the user's screen saver alone.
    if reg_value 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE >/dev/null; then fail "a silent install set the screen saver"; fi
    # It asks for administrator rights in its manifest.
    grep -aq 'level="requireAdministrator"' "$installer" || fail "the installer does not ask for administrator rights"
    ;;
icons)
    # One brand: the installer and every program it installed carry the crest, in each size
    # Windows asks for, read back from their resources.
    command -v wrestool >/dev/null || { echo "needs wrestool (icoutils): skipped"; exit 77; }
    crest="$PACKAGING_ROOT/assets/icons/crest-256.png"
    programs=("$installer")
    while IFS=$'\t' read -r name _; do
        [[ "$name" =~ \.(exe|scr)$ ]] && programs+=("$windows/$name")
    done <"$contents"
    for program in "${programs[@]}"; do
        shown=$(basename "$program")
        ico="$PACKAGING_STATE/$shown.ico"
        # The first icon group is the one Explorer shows.
        wrestool -x -t 14 "$program" 2>/dev/null >"$ico" || true
        [[ -s "$ico" ]] || fail "$shown has no icon"
        sizes=$(identify -format '%wx%h ' "$ico" 2>/dev/null | xargs -n 1 | sort -n -u | xargs)
        [[ "$sizes" == "16x16 24x24 32x32 48x48 64x64 128x128 256x256" ]] || fail "$shown's icon has the sizes $sizes"
        largest=$(identify -format '%w %p\n' "$ico" | sort -n | tail -n 1 | cut -d' ' -f2)
        difference=$(compare -metric RMSE "$ico[$largest]" "$crest" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p' || true)
        awk -v d="$difference" 'BEGIN { exit !(d != "" && d < 0.01) }' ||
            fail "$shown's icon is not the crest (difference $difference)"
    done
    # The database files show the screen saver's icon.
    saver=$(awk -F'\t' '$1 ~ /\.scr$/ {print $1}' "$contents")
    [[ -z "$saver" ]] || expect_value "HKCR\\$progid\\DefaultIcon" "" "C:\\windows\\$saver,0"
    ;;
open_database)
    # As a person would: a downloaded file in a folder with blanks, opened through the shell.
    downloads="$WINEPREFIX/drive_c/users/Public/My Downloads"
    mkdir -p "$downloads"
    name="packaging-check-$$"
    write_database "$name" "$downloads/new club.sdf"
    expect_title "$(answer_box wine start /unix "$downloads/new club.sdf")" "Screensaver upgraded!"
    cmp "$downloads/new club.sdf" "$windows/$name.sdf" || fail "the opened database was not installed"
    rm -f "$windows/$name.sdf"
    # The same through cmd's start, with the Windows path.
    write_database "$name" "$downloads/second.sdf"
    expect_title "$(answer_box wine cmd /c start "" 'C:\users\Public\My Downloads\second.sdf')" "Screensaver upgraded!"
    cmp "$downloads/second.sdf" "$windows/$name.sdf" || fail "the database opened with start was not installed"
    rm -f "$windows/$name.sdf"
    ;;
keeps_newer_database)
    # A newer edition, installed through the association as a person would, survives a reinstall.
    downloads="$WINEPREFIX/drive_c/users/Public/Downloads"
    mkdir -p "$downloads"
    sample_with_edition 999 "$downloads/$database"
    expect_title "$(answer_box wine start /unix "$downloads/$database")" "Screensaver upgraded!"
    run_installer
    cmp "$downloads/$database" "$windows/$database" || fail "a reinstall replaced a newer database"
    # One whose edition cannot be read is somebody's own and stays too.
    sample_with_edition "3rd" "$windows/$database"
    cp "$windows/$database" "$PACKAGING_STATE/own.sdf"
    run_installer
    cmp "$PACKAGING_STATE/own.sdf" "$windows/$database" || fail "a reinstall replaced a database of unknown edition"
    # An older one gives way to the sample.
    sample_with_edition 1 "$windows/$database"
    run_installer
    cmp "$PACKAGING_ROOT/assets/halmoor.sdf" "$windows/$database" || fail "a reinstall kept an older database"
    # Reinstalling over itself still remembers the other program's claim on .sdf.
    expect_value "$uninstall_key" PreviousSdfClass "$other_class"
    ;;
set_saver)
    grep -q '^fixturesaver\.scr' "$contents" || { echo "the installer has no screen saver: skipped"; exit 77; }
    # Installing by hand offers it, ticked: Next on the welcome page, Install, then Finish, as a
    # person would press them.
    wine "$installer" >/dev/null 2>&1 &
    setup=$!
    for page in Next Install Finish; do
        window=$(find_window ' Setup ?$' 100)
        [[ -n "$window" ]] || { kill "$setup" 2>/dev/null || true; fail "the installer showed no window for $page"; }
        sleep 0.5   # the page's buttons come up after its window
        # The first and the last page greet with the product's name (the caption's) beside the crest.
        texts=$(page_texts ' Setup') || { kill "$setup" 2>/dev/null || true; fail "the installer's page cannot be read"; }
        product=$(head -n 1 <<<"$texts"); product=${product% Setup*}
        case $page in
        Next)
            expect_crest_picture "$texts" "the welcome page"
            expect_line "$texts" "Welcome to the $product" "the welcome page"
            ;;
        Finish)
            expect_crest_picture "$texts" "the finish page"
            expect_line "$texts" "The $product is installed" "the finish page"
            ;;
        esac
        xdotool windowfocus --sync "$window" key --clearmodifiers Return
        sleep 1
    done
    ended "$setup" || { kill "$setup" 2>/dev/null || true; fail "the installer did not end after Finish"; }
    expect_value 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE 'C:\windows\fixturesaver.scr'
    expect_value 'HKCU\Control Panel\Desktop' ScreenSaveActive 1
    # A silent install sets it only when asked.
    wine reg delete 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /f >/dev/null
    run_installer
    if reg_value 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE >/dev/null; then fail "a silent install set the screen saver"; fi
    run_installer /SETSAVER
    expect_value 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE 'C:\windows\fixturesaver.scr'
    # Windows starts the screen saver it names with /s: the saver window comes up from C:\windows
    # and a key ends it once it is armed (3.6 s after the start).
    wine "$(reg_value 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)" /s >/dev/null 2>&1 &
    saver=$!
    window=$(find_window '^Screensaver Main Form$' 150)
    [[ -n "$window" ]] || { kill "$saver" 2>/dev/null || true; fail "the installed screen saver showed no saver window"; }
    sleep 4
    xdotool windowfocus --sync "$window" key --clearmodifiers a
    ended "$saver" || { kill "$saver" 2>/dev/null || true; fail "the installed screen saver did not end on a key"; }
    ;;
uninstall_pages)
    [[ -f "$windows/$uninstaller" ]] || fail "there is no uninstaller to run"
    # It runs from a copy of itself, so its window is followed, not the process wine started.
    wine "C:\\windows\\$uninstaller" >/dev/null 2>&1 &
    window=$(find_window ' Uninstall ?$' 150)
    [[ -n "$window" ]] || fail "the uninstaller showed no window"
    sleep 0.5
    texts=$(page_texts ' Uninstall') || fail "the uninstaller's first page cannot be read"
    product=$(head -n 1 <<<"$texts"); product=${product% Uninstall*}
    expect_crest_picture "$texts" "the uninstaller's first page"
    expect_line "$texts" "Removing the $product" "the uninstaller's first page"
    grep -qF "removes the files of the $product from the Windows folder" <<<"$texts" ||
        fail "the uninstaller's first page does not say that only the product's files go: $texts"
    xdotool windowfocus --sync "$window" key --clearmodifiers Return
    sleep 1
    # The confirm page names the Windows folder only as where the product's files are taken from.
    texts=$(page_texts ' Uninstall') || fail "the uninstaller's confirm page cannot be read"
    expect_line "$texts" "Removing from:" "the confirm page"
    expect_line "$texts" 'C:\windows\' "the confirm page"
    grep -q "^Only the files of the $product are removed from the Windows folder" <<<"$texts" ||
        fail "the confirm page does not say that only the product's files go: $texts"
    ! grep -qi 'will be uninstalled from the following folder' <<<"$texts" ||
        fail "the confirm page reads as if the Windows folder went: $texts"
    # Cancel: the uninstaller ends and every file stays.
    xdotool windowfocus --sync "$window" key --clearmodifiers Escape
    for _ in $(seq 1 50); do
        [[ -z "$(find_window ' Uninstall ?$' 1)" ]] && break
        sleep 0.2
    done
    [[ -z "$(find_window ' Uninstall ?$' 1)" ]] || fail "the uninstaller did not end on Cancel"
    while IFS=$'\t' read -r name _; do
        [[ -e "$windows/$name" ]] || fail "cancelling the uninstaller removed $name"
    done <"$contents"
    ;;
uninstall)
    [[ -f "$windows/$uninstaller" ]] || fail "there is no uninstaller to run"
    # What the settings dialog writes beside the screen saver goes too.
    printf '9\r\n' >"$windows/${devname}_config.ini"
    run_uninstaller
    while IFS=$'\t' read -r name _; do
        [[ ! -e "$windows/$name" ]] || fail "$name is still in C:\\windows"
    done <"$contents"
    [[ ! -e "$windows/${devname}_config.ini" ]] || fail "the saved settings are still there"
    expect_no_key "$uninstall_key"
    expect_no_key "HKCR\\$progid"
    expect_value 'HKCR\.sdf' "" "$other_class"
    if reg_value 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE >/dev/null; then fail "the screen saver is still set"; fi
    # Where no other program had claimed .sdf, the uninstall takes the extension away whole.
    wine reg delete 'HKCR\.sdf' /f >/dev/null
    run_installer
    run_uninstaller
    expect_no_key 'HKCR\.sdf'
    expect_no_key "$uninstall_key"
    ;;
*)
    echo "unknown check $check" >&2
    exit 2
    ;;
esac
echo "ok: $check"
