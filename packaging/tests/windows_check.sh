#!/usr/bin/env bash
# Checks the Windows installer under wine, in the prefix the stage script made for this run. The
# cases run in this order and share the prefix:
#   install               a silent install puts the files into C:\windows under their names and
#                         registers Gradewell's launcher for .sdf, taking the default only where
#                         nobody had it; a saver under an earlier install's name becomes the current
#                         one and stays, and none is made where there was none
#   icons                 the installer and the programs it installed carry the crest in every size
#   open_database         opening a database through the association runs Gradewell on it
#   keeps_newer_database  a reinstall keeps a newer database and replaces an older one
#   set_saver             installing by hand: welcome and finish pages with the name and the crest, and
#                         the offer to make it the current screen saver; /SETSAVER does it silently;
#                         either way through the shell's Install command, not the installer
#   uninstall_pages       the uninstaller by hand says it removes only the product's files from the
#                         Windows folder, and cancelling it removes nothing
#   uninstall             a silent uninstall removes files, the uninstall entry and what it added to .sdf
#   signed                the signed build's installer, uninstaller, screen saver and Gradewell carry
#                         valid signatures (skipped without a signed build); the unsigned build none
# Needs WINEPREFIX, DISPLAY, PACKAGING_ROOT, PACKAGING_WINDOWS_PACKAGES, PACKAGING_WINDOW_TEXTS (the
# Windows tool that reads a window's texts) and PACKAGING_STATE (the signed check also
# PACKAGING_WINDOWS_SIGNED_PACKAGES and PACKAGING_SIGNING_CERTIFICATE); exits 77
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
saver=$(awk -F'\t' '$1 ~ /\.scr$/ {print $1}' "$contents")
sdf_key='HKLM\Software\Classes\.sdf'
open_with="$sdf_key\OpenWithProgids"
# Another program's claim on .sdf (a database engine's, say), made before the install: it stays.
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
    # reg shows a key without a default value as having one of this text.
    [[ -n "$name" || "$out" != *"    (value not set)" ]] || return 1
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

expect_no_value() {
    if reg_value "$1" "${2:-}" >/dev/null; then fail "$1 ${2:-(default)} is there"; fi
}

# Whether the key has a value of that name, whatever its type and data (an "Open with" entry has none).
has_value() {
    wine reg query "$1" 2>/dev/null | tr -d '\r' | grep -qE "^    $2    REG_"
}

# The other program as it would register itself: its class as the default and in "Open with".
claim_sdf_for_other() {
    wine reg add "$sdf_key" /ve /d "$other_class" /f >/dev/null
    wine reg add "$open_with" /v "$other_class" /t REG_NONE /f >/dev/null
}

# The product's name and publisher, as the installer put them into its uninstall entry.
product_name() { reg_value "$uninstall_key" DisplayName; }
capabilities_key() { printf 'HKLM\\Software\\%s\\%s\\Capabilities' "$(reg_value "$uninstall_key" Publisher)" "$(product_name)"; }

# The program that started the running Windows program of that name, by the Windows process list;
# empty while there is none.
parent_of() {
    wine wmic process get Caption,ParentProcessId,ProcessId 2>/dev/null | iconv -f UTF-16LE -t UTF-8 |
        tr -d '\r' | awk -v name="$1" '
            NR > 1 && NF >= 3 {
                id = $NF; parent[id] = $(NF - 1); $(NF - 1) = ""; $NF = ""; sub(/ +$/, ""); caption[id] = $0
                if (tolower($0) == name) child = id
            }
            END { if (child != "" && parent[child] in caption) print caption[parent[child]] }'
}

# Waits up to ten seconds for a registry value to have the data; true when it has.
value_becomes() {
    for _ in $(seq 1 100); do
        [[ "$(reg_value "$1" "$2" 2>/dev/null)" == "$3" ]] && return 0
        sleep 0.1
    done
    return 1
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
    claim_sdf_for_other
    # What the first installs named the saver: some account's chosen saver may name it, so it
    # must not go missing. The last release's name is not there, and is not made.
    printf 'earlier' >"$windows/fixturesaver.scr"
    run_installer
    while IFS=$'\t' read -r name source; do
        [[ -f "$windows/$name" ]] || fail "$name is not in C:\\windows"
        [[ -z "$source" ]] || cmp "$source" "$windows/$name" || fail "$name differs from $source"
    done <"$contents"
    [[ -n "$(product_name)" ]] || fail "the uninstall entry has no name"
    if [[ -n "$saver" ]]; then
        # Installed under an 8.3 name without blanks, which the control panel lists by string 1.
        [[ "$saver" =~ ^[A-Za-z0-9_-]{1,8}\.scr$ ]] || fail "the screen saver is installed as '$saver'"
        [[ "$saver" == "$devname.scr" ]] || fail "the screen saver is installed as '$saver', not $devname.scr"
        cmp "$windows/$saver" "$windows/fixturesaver.scr" ||
            fail "the screen saver under the earlier name fixturesaver.scr is not the current one"
        [[ ! -e "$windows/$(product_name).scr" ]] || fail "an install made a saver under the last release's name"
        # A saver under the last release's name is brought up to date as well, and stays.
        printf 'previous' >"$windows/$(product_name).scr"
        run_installer
        cmp "$windows/$saver" "$windows/$(product_name).scr" ||
            fail "the screen saver under the last release's name is not the current one"
    fi
    # The shell passes the path unquoted and whole to the launcher, which runs as the user and
    # starts Gradewell elevated: both take their whole command text as the path.
    launcher=$(awk -F'\t' '$1 ~ /^gradewell-open/ {print $1}' "$contents")
    [[ -n "$launcher" ]] || fail "the installer has no launcher"
    expect_value "HKCR\\$progid\\shell\\open\\command" "" "\"C:\\windows\\$launcher\" %1"
    # The other program keeps .sdf; Gradewell is offered beside it, and registered with what it opens.
    expect_value "$sdf_key" "" "$other_class"
    has_value "$open_with" "$progid" || fail "Gradewell is not offered for .sdf"
    has_value "$open_with" "$other_class" || fail "the other program's Open with entry went"
    expect_value "$(capabilities_key)\\FileAssociations" .sdf "$progid"
    expect_value 'HKLM\Software\RegisteredApplications' "$(product_name)" "$(capabilities_key | sed 's/^HKLM\\//')"
    [[ -n "$(reg_value "$(capabilities_key)" ApplicationName)" ]] || fail "the capabilities have no application name"
    expect_value "$uninstall_key" UninstallString "\"C:\\windows\\$uninstaller\""
    expect_value "$uninstall_key" QuietUninstallString "\"C:\\windows\\$uninstaller\" /S"
    # Once nobody else has .sdf, a reinstall makes Gradewell its default; the other entry stays.
    wine reg delete "$sdf_key" /ve /f >/dev/null
    run_installer
    expect_value "$sdf_key" "" "$progid"
    has_value "$open_with" "$other_class" || fail "a reinstall dropped the other program's Open with entry"
    # A silent install without /SETSAVER leaves the user's screen saver alone.
    expect_no_value 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE
    # It asks for administrator rights in its manifest.
    grep -aq 'level="requireAdministrator"' "$installer" || fail "the installer does not ask for administrator rights"
    # It draws itself at the display's scale rather than being stretched (ManifestDPIAware).
    grep -aq '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>' "$installer" ||
        fail "the installer's manifest is not DPI aware"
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
    # Reinstalling over itself keeps .sdf as it was.
    expect_value "$sdf_key" "" "$progid"
    ;;
set_saver)
    [[ -n "$saver" ]] || { echo "the installer has no screen saver: skipped"; exit 77; }
    desktop='HKCU\Control Panel\Desktop'
    # The screen saver is the user's own setting; the installer runs elevated, maybe as another
    # account, so it leaves the choice to the system's Install command of screen saver files, run
    # by the desktop's shell. Wine has no such command: without one nothing may set the saver,
    # whatever the installer is asked.
    wine reg delete 'HKCR\scrfile\shell\install' /f >/dev/null 2>&1 || true
    run_installer /SETSAVER
    expect_no_value "$desktop" SCRNSAVE.EXE
    wine reg add 'HKCR\.scr' /ve /d scrfile /f >/dev/null
    # The command is started by the desktop's shell (explorer.exe), not by the installer: a
    # stand-in that stays open, whose parent process is looked at.
    wine reg add 'HKCR\scrfile\shell\install\command' /ve /f /d 'C:\windows\system32\notepad.exe' >/dev/null
    run_installer /SETSAVER
    parent=""
    for _ in $(seq 1 100); do
        parent=$(parent_of notepad.exe)
        [[ -n "$parent" ]] && break
        sleep 0.1
    done
    wine taskkill /f /im notepad.exe >/dev/null 2>&1 || true
    [[ -n "$parent" ]] || fail "the Install command was not run"
    [[ "$parent" == explorer.exe ]] || fail "the Install command was started by $parent, not by the shell"
    # A stand-in for the system's command (rundll32 desk.cpl,InstallScreenSaver %l), which makes
    # the file it is given the screen saver.
    wine reg add 'HKCR\scrfile\shell\install\command' /ve /f \
        /d "\"C:\\windows\\system32\\reg.exe\" add \"$desktop\" /v SCRNSAVE.EXE /d \"%l\" /f" >/dev/null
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
    value_becomes "$desktop" SCRNSAVE.EXE "C:\\windows\\$saver" || fail "installing by hand did not set the screen saver"
    # A silent install sets it only when asked.
    wine reg delete "$desktop" /v SCRNSAVE.EXE /f >/dev/null
    run_installer
    sleep 2   # the shell would have run the command by now
    expect_no_value "$desktop" SCRNSAVE.EXE
    run_installer /SETSAVER
    value_becomes "$desktop" SCRNSAVE.EXE "C:\\windows\\$saver" || fail "/SETSAVER did not set the screen saver"
    # Windows starts the screen saver it names with /s, by the long path or the short form a control
    # panel may store: the saver window comes up from C:\windows with the database beside it, and a
    # key ends it once it is armed (3.6 s after the start).
    for path in "$(reg_value "$desktop" SCRNSAVE.EXE)" "$(winepath -s "C:\\windows\\$saver" | tr -d '\r')"; do
        wine "$path" /s >/dev/null 2>&1 &
        saver_process=$!
        window=$(find_window '^Screensaver Main Form$' 150)
        [[ -n "$window" ]] || { kill "$saver_process" 2>/dev/null || true; fail "the screen saver started as $path showed no saver window"; }
        sleep 4
        xdotool windowfocus --sync "$window" key --clearmodifiers a
        ended "$saver_process" || { kill "$saver_process" 2>/dev/null || true; fail "the screen saver started as $path did not end on a key"; }
    done
    wine reg delete 'HKCR\scrfile\shell\install' /f >/dev/null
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
    name=$(product_name)
    capabilities=$(capabilities_key)
    # What the settings dialog writes beside the screen saver goes too.
    printf '9\r\n' >"$windows/${devname}_config.ini"
    # The screen saver setting, in the short form of the path (the form a control panel may store).
    if [[ -n "$saver" ]]; then
        short=$(winepath -s "C:\\windows\\$saver" | tr -d '\r')
        [[ "$short" != *" "* ]] || fail "no short form of the screen saver's path: '$short'"
        wine reg add 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /d "$short" /f >/dev/null
    fi
    run_uninstaller
    while IFS=$'\t' read -r file _; do
        [[ ! -e "$windows/$file" ]] || fail "$file is still in C:\\windows"
    done <"$contents"
    for earlier in fixturesaver.scr "$name.scr"; do
        [[ ! -e "$windows/$earlier" ]] || fail "the saver under the earlier name $earlier is still in C:\\windows"
    done
    [[ ! -e "$windows/${devname}_config.ini" ]] || fail "the saved settings are still there"
    expect_no_key "$uninstall_key"
    expect_no_key "HKCR\\$progid"
    expect_no_key "$capabilities"
    expect_no_value 'HKLM\Software\RegisteredApplications' "$name"
    expect_no_value 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE
    # Of .sdf only what the install added goes: our default and "Open with" entry, not the other's.
    expect_no_value "$sdf_key"
    has_value "$open_with" "$other_class" || fail "the uninstall removed the other program's Open with entry"
    if has_value "$open_with" "$progid"; then fail "Gradewell is still offered for .sdf"; fi
    # The other program's default stays through an install and an uninstall.
    claim_sdf_for_other
    run_installer
    run_uninstaller
    expect_value "$sdf_key" "" "$other_class"
    if has_value "$open_with" "$progid"; then fail "Gradewell is still offered for .sdf"; fi
    # An earlier install of ours took the default and noted the other program's class: it goes back.
    run_installer
    wine reg add "$sdf_key" /ve /d "$progid" /f >/dev/null
    wine reg add "$uninstall_key" /v PreviousSdfClass /d "$other_class" /f >/dev/null
    run_uninstaller
    expect_value "$sdf_key" "" "$other_class"
    # Where nobody else had .sdf, the uninstall takes the extension away whole.
    wine reg delete "$sdf_key" /f >/dev/null
    run_installer
    run_uninstaller
    expect_no_key "$sdf_key"
    expect_no_key "$uninstall_key"
    ;;
signed)
    signed_packages=${PACKAGING_WINDOWS_SIGNED_PACKAGES:-}
    [[ -n "$signed_packages" && -f "${PACKAGING_SIGNING_CERTIFICATE:-}" ]] || { echo "no signed build: skipped"; exit 77; }
    signed_installer=$(find "$signed_packages" -maxdepth 1 -name '*-setup.exe' | head -n 1)
    [[ -n "$signed_installer" ]] || fail "no signed installer in $signed_packages"
    # osslsigncode checks the file's digest against its signature and the signer against the certificate.
    verified() { osslsigncode verify -CAfile "$PACKAGING_SIGNING_CERTIFICATE" -in "$1" >"$PACKAGING_STATE/verify.txt" 2>&1; }
    if verified "$installer"; then fail "the unsigned build's installer has a signature"; fi
    verified "$signed_installer" || fail "the signed installer's signature does not verify: $(cat "$PACKAGING_STATE/verify.txt")"
    # A signature that fails on a changed byte: the signing came after the installer was whole.
    cp "$signed_installer" "$PACKAGING_STATE/changed-setup.exe"
    size=$(stat -c %s "$signed_installer")
    printf '\x5a' | dd of="$PACKAGING_STATE/changed-setup.exe" bs=1 seek=$((size / 2)) conv=notrunc status=none
    cmp -s "$signed_installer" "$PACKAGING_STATE/changed-setup.exe" &&
        printf '\xa5' | dd of="$PACKAGING_STATE/changed-setup.exe" bs=1 seek=$((size / 2)) conv=notrunc status=none
    if verified "$PACKAGING_STATE/changed-setup.exe"; then fail "a changed installer still verifies"; fi
    # What it installs is signed: the uninstaller (written by the installer), the programs.
    wine "$signed_installer" /S || fail "the signed installer failed with $?"
    for file in "$uninstaller" Gradewell.exe gradewell-open.exe ${saver:+"$saver"}; do
        verified "$windows/$file" || fail "the installed $file's signature does not verify"
    done
    # A signed program still runs: Gradewell started without a file refuses.
    expect_title "$(answer_box wine 'C:\windows\Gradewell.exe')" "Couldn't upgrade!"
    run_uninstaller
    expect_no_key "$uninstall_key"
    ;;
*)
    echo "unknown check $check" >&2
    exit 2
    ;;
esac
echo "ok: $check"
