#!/usr/bin/env bash
# Checks the Debian package. `contents` (places, modes, launchers, icons, manual pages, hardening,
# metainfo, copyright and changelog) and `lintian` read the package file alone; the others install
# it on this machine for real, in this order, and need root (they are skipped otherwise):
#   install                 apt-get installs it: every file in place, the file type known, Gradewell its handler
#   upgrade_keeps_database  reinstalling keeps a newer club database and replaces an older one
#   open_database           opening a database from the desktop runs Gradewell through pkexec: refused for a
#                           user the administrator has not authorised, done for one authorised, done as root
#   hostile_downloads       what an authorised user hands over is read with that user's rights alone: a root-only
#                           file, a device node, a 3 GB download are refused; a relative path, a name that is no
#                           UTF-8 and a display root cannot reach install, and the box says so
#   instance_lock           another user owning the old fallback folders neither drops nor denies the saver's lock
#   launchers               the saver's and the settings' launchers start the installed program
#   user_settings           an ordinary user saves the settings through the real dialog into the user's own
#                           file, and that user's next saver run uses them
#   remove                  apt-get remove leaves no file of ours, anywhere we put one (a killed copy's included),
#                           and the users' settings
# Needs PACKAGING_ROOT, PACKAGING_DEB, PACKAGING_LINUX_BIN and PACKAGING_STATE.
set -euo pipefail
check=$1

deb=$PACKAGING_DEB
bin=$PACKAGING_LINUX_BIN
sample="$PACKAGING_ROOT/assets/halmoor.sdf"
state=${PACKAGING_STATE:-$(mktemp -d)}
mkdir -p "$state"
package=$(dpkg-deb -f "$deb" Package)
folder="/opt/$package"
devname=$(head -n 1 "$sample" | tr -d '\r')
database="$folder/$devname.sdf"

# write_database, answer_box, expect_title, start_own_display: shared with Gradewell's own checks.
source "$PACKAGING_ROOT/tests/upgrader/answer_box.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
need_root() { [[ $(id -u) -eq 0 ]] || { echo "installs on this machine, so needs root: skipped"; exit 77; }; }
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "needs $tool: skipped"; exit 77; }
    done
}

# The polkit action under which pkexec runs Gradewell, as the package names its file.
polkit_action() {
    dpkg-deb -c "$deb" | sed -n 's|.*/usr/share/polkit-1/actions/\(.*\)\.policy$|\1|p' | head -n 1
}

# The system message bus and polkit, which pkexec and pkaction speak to. Started here when this
# machine runs none (a container, CI), and stopped again by stop_system_bus; polkitd is started by
# the bus when first asked for.
SYSTEM_BUS_PID=""
start_system_bus() {
    if dbus-send --system --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetId >/dev/null 2>&1; then
        return 0
    fi
    rm -f /run/dbus/pid  # left by a bus that is gone, or the new one refuses to start
    mkdir -p /run/dbus
    SYSTEM_BUS_PID=$(dbus-daemon --system --fork --print-pid) || fail "the system message bus does not start"
}
stop_system_bus() {
    [[ -n "$SYSTEM_BUS_PID" ]] || return 0
    local polkitd
    polkitd=$(pgrep -x -P "$SYSTEM_BUS_PID" polkitd || true)  # the one our bus started
    kill "$SYSTEM_BUS_PID" 2>/dev/null || true
    [[ -z "$polkitd" ]] || kill "$polkitd" 2>/dev/null || true
    rm -f /run/dbus/pid
    SYSTEM_BUS_PID=""
}

# An ordinary user of the check's own, with a home in the check's folder; gone again at the end.
CHECK_USER=halmoor-check
make_user() {
    # Left by an interrupted run, or by a check whose last programs of the user are still ending.
    local _
    for _ in $(seq 1 50); do
        userdel "$CHECK_USER" >/dev/null 2>&1 || true
        id "$CHECK_USER" >/dev/null 2>&1 || break
        sleep 0.1
    done
    useradd --home-dir "$1" --create-home --user-group --shell /bin/sh "$CHECK_USER" || fail "cannot make a user"
    # The user's session as a desktop gives it: its own home, nothing of root's settings or runtime folder.
    as_user=(setpriv --reuid="$CHECK_USER" --regid="$CHECK_USER" --init-groups
             env -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR -u XAUTHORITY HOME="$1" USER="$CHECK_USER" LOGNAME="$CHECK_USER")
}
remove_user() { userdel "$CHECK_USER" >/dev/null 2>&1 || true; }

# The administrator authorises the check's user for ACTION by a polkit rule in RULE, as giving the
# password would, and waits until polkit has read it.
authorise_user() {
    local _
    printf 'polkit.addRule(function (action, subject) {\n    if (action.id == "%s" && subject.user == "%s") return polkit.Result.YES;\n});\n' \
        "$1" "$CHECK_USER" >"$2"
    for _ in $(seq 1 50); do
        "${as_user[@]}" sh -c 'exec pkcheck --action-id "$0" --process $$' "$1" >/dev/null 2>&1 && break
        sleep 0.1
    done
}

# The package's entries as absolute paths, one a line: "TYPE PATH", TYPE d (folder) or - (file).
entries() {
    dpkg-deb -c "$deb" | awk '{ t = substr($1, 1, 1); p = $6; sub(/^\./, "", p); sub(/\/$/, "", p); if (p != "") print t, p }'
}
package_files() { entries | awk '$1 != "d" { print $2 }'; }

extract() {
    rm -rf "$state/extracted"
    dpkg-deb -R "$deb" "$state/extracted"
}

mime_type() {
    sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$1" | head -n 1
}

# A database as Gradewell would install it: the sample with another edition on line 4.
sample_with_edition() {
    awk -v edition="$1" 'BEGIN { RS = "\n"; ORS = "\n" } NR == 4 { print edition "\r"; next } { print }' "$sample" >"$2"
}

# apt-get as a person runs it, waiting for the package system if another install holds it.
apt() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300 "$@" >>"$state/apt.log" 2>&1 ||
        { tail -n 30 "$state/apt.log" >&2; fail "apt-get $* failed"; }
}

status() { dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || echo not-installed; }

# Every path in the places the package writes to, so what is left after removal can be found.
snapshot() {
    local place present=()
    # A folder the machine lacks before the install is listed once it appears.
    for place in /opt /usr/bin /usr/share/applications /usr/share/mime /usr/share/icons/hicolor /usr/share/man/man1 \
                 /usr/share/doc /usr/share/metainfo /usr/share/lintian/overrides /usr/share/polkit-1/actions \
                 /usr/share/xscreensaver/config /etc/xdg/autostart; do
        [[ -e "$place" ]] && present+=("$place")
    done
    find "${present[@]}" -xdev 2>/dev/null | sort
}

content_type() {
    LC_ALL=C gio info -a standard::content-type "$1" 2>/dev/null | sed -n 's/^ *standard::content-type: //p'
}

# The id of the first shown window whose name matches, within ten seconds.
wait_for_window() {
    local window=""
    for _ in $(seq 1 100); do
        window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [[ -n "$window" ]] && { echo "$window"; return 0; }
        sleep 0.1
    done
    return 1
}

# Whether the installed screensaver of the user $1 ends within ten seconds.
wait_for_saver_end() {
    for _ in $(seq 1 100); do
        pgrep -u "$1" -f "^$folder/fixturesaver" >/dev/null || return 0
        sleep 0.1
    done
    return 1
}

case $check in
idle_entries)
    # Starting on idle: the autostart entry runs the installed launcher in every session, its
    # choice is in the desktop's settings, and MATE's screensaver chooser lists the saver.
    need_tools desktop-file-validate update-mime-database gio
    extract
    root="$state/extracted"
    autostart="$root/etc/xdg/autostart/$package-idle.desktop"
    choice="$root/usr/share/applications/$package-idle-settings.desktop"
    mate="$root/usr/share/applications/screensavers/$package.desktop"
    for desktop in "$autostart" "$choice" "$mate"; do
        [[ -f "$desktop" ]] || fail "the package has no ${desktop#$root}"
        desktop-file-validate "$desktop" || fail "${desktop#$root} is not a valid desktop entry"
    done
    grep -qx "Exec=$folder/fixturesaver-idle" "$autostart" || fail "the autostart entry does not run $folder/fixturesaver-idle"
    grep -qx "NoDisplay=true" "$autostart" || fail "the autostart entry shows in the menus"
    dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx "/etc/xdg/autostart/$package-idle.desktop" ||
        fail "the autostart entry is no conffile"
    grep -qx "Exec=$folder/fixturesaver-idle-settings" "$choice" || fail "the choice's entry does not run the choice dialog"
    grep -qx "Categories=Screensaver;" "$mate" || fail "MATE's entry is not in the Screensaver category"
    grep -qx "OnlyShowIn=MATE;" "$mate" || fail "MATE's entry shows outside MATE"
    grep -qx "Exec=$folder/fixturesaver -root" "$mate" || fail "MATE's entry does not start the saver as a hack"
    for field in Recommends Suggests; do
        dpkg-deb -f "$deb" "$field" | grep -q . || fail "the package has no $field"
    done
    dpkg-deb -f "$deb" Recommends | grep -q 'dbus-user-session' || fail "Recommends does not name the session bus"

    # The file type keeps other owners' .sdf files theirs: beside a type of another program that
    # claims *.sdf, only a file that begins with the short name is a club database.
    mimes="$state/mime-data"
    mkdir -p "$mimes/mime/packages"
    cp "$root/usr/share/mime/packages/$package.xml" "$mimes/mime/packages/"
    printf '%s\n' '<?xml version="1.0"?>' \
        '<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">' \
        '  <mime-type type="chemical/x-mdl-sdfile"><comment>structure data</comment><glob pattern="*.sdf"/></mime-type>' \
        '</mime-info>' >"$mimes/mime/packages/other-owner.xml"
    ours=$(mime_type "$mimes/mime/packages/$package.xml")
    guess() { XDG_DATA_HOME="$mimes" XDG_DATA_DIRS="$mimes:/usr/share" content_type "$1"; }
    printf 'CTAB\r\n  1  0\r\n' >"$state/foreign.sdf"
    printf '%s\r\n' "$devname" >"$state/club.sdf"
    rm -f "$mimes/mime/packages/other-owner.xml"
    update-mime-database "$mimes/mime" >/dev/null 2>&1
    [[ "$(guess "$state/club.sdf")" == "$ours" ]] || fail "alone, a club database is of type '$(guess "$state/club.sdf")'"
    printf '%s\n' '<?xml version="1.0"?>' \
        '<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">' \
        '  <mime-type type="chemical/x-mdl-sdfile"><comment>structure data</comment><glob pattern="*.sdf"/></mime-type>' \
        '</mime-info>' >"$mimes/mime/packages/other-owner.xml"
    update-mime-database "$mimes/mime" >/dev/null 2>&1
    [[ "$(guess "$state/foreign.sdf")" == chemical/x-mdl-sdfile ]] ||
        fail "another program's .sdf file became '$(guess "$state/foreign.sdf")'"
    ;;
contents)
    allowed="^/(opt|opt/$package(/.*)?|usr|usr/share|usr/share/applications|usr/share/applications/$package(-[a-z-]+)?\.desktop"
    allowed+="|usr/bin|usr/bin/(fixturesaver(-idle(-settings)?)?|Gradewell)|usr/share/man|usr/share/man/man1(/(fixturesaver(-idle(-settings)?)?|Gradewell)\.1\.gz)?"
    allowed+="|etc|etc/xdg|etc/xdg/autostart(/$package-idle\.desktop)?|usr/share/applications/screensavers(/$package\.desktop)?"
    allowed+="|usr/share/doc|usr/share/doc/$package(/(copyright|changelog\.gz))?|usr/share/metainfo(/[a-z0-9_.]+\.metainfo\.xml)?"
    allowed+="|usr/share/lintian|usr/share/lintian/overrides(/$package)?|usr/share/icons/hicolor/scalable(/apps(/$package\.svg)?)?"
    allowed+="|usr/share/icons|usr/share/icons/hicolor(/[0-9]+x[0-9]+(/apps(/$package\.png)?)?)?|usr/share/mime|usr/share/mime/packages(/$package\.xml)?"
    allowed+="|usr/share/polkit-1|usr/share/polkit-1/actions(/[a-z0-9.-]+\.$package\.install-database\.policy)?)$"
    allowed+="|^/usr/share/xscreensaver(/config(/fixturesaver\.xml)?)?$"
    while read -r type path; do
        [[ "$path" =~ $allowed ]] || fail "the package puts $path outside its places"
    done < <(entries)
    # Owned by root, writable by root alone: the programs must not be changed by users.
    dpkg-deb -c "$deb" | awk '$2 != "root/root" { print "FAIL: " $6 " is owned by " $2; bad = 1 } END { exit bad }' >&2 ||
        exit 1
    # (A link's own mode is not used.)
    dpkg-deb -c "$deb" | awk 'substr($1, 1, 1) != "l" && (substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w") { print "FAIL: " $6 " is writable by others"; bad = 1 } END { exit bad }' >&2 ||
        exit 1

    extract
    root="$state/extracted"
    action=$(polkit_action)
    [[ -n "$action" ]] || fail "the package has no polkit action"
    expected=("$folder/Gradewell" "$folder/gradewell-open" "$folder/sample/$devname.sdf"
              "/usr/share/mime/packages/$package.xml" "/usr/share/applications/$package-gradewell.desktop"
              "/usr/share/polkit-1/actions/$action.policy")
    if [[ -x "$bin/fixturesaver" ]]; then
        expected+=("$folder/fixturesaver" "/usr/share/applications/$package.desktop"
                   "/usr/share/applications/$package-settings.desktop")
        for image in "$bin"/images/*.png; do
            [[ -e "$image" ]] || continue
            expected+=("$folder/images/$(basename "$image")")
            cmp "$image" "$root$folder/images/$(basename "$image")" || fail "images/$(basename "$image") differs from the build's"
        done
    fi
    for path in "${expected[@]}"; do
        [[ -f "$root$path" ]] || fail "the package has no $path"
    done
    cmp "$sample" "$root$folder/sample/$devname.sdf" || fail "the packaged sample database differs from assets/"
    # Programs that run anywhere, not only beside this build.
    for program in "$root$folder"/Gradewell "$root$folder"/gradewell-open "$root$folder"/fixturesaver; do
        [[ -e "$program" ]] || continue
        [[ -x "$program" ]] || fail "$program is not executable"
        if readelf -d "$program" | grep -E '(RUNPATH|RPATH)' | grep -q "$PACKAGING_ROOT"; then
            fail "$(basename "$program") looks for libraries in the build tree"
        fi
    done
    dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends does not name Qt's widgets library"
    dpkg-deb -f "$deb" Depends | grep -q 'qt6-qpa-plugins' || fail "Depends does not name Qt's platform plugins"
    dpkg-deb -f "$deb" Depends | grep -q 'pkexec' || fail "Depends does not name pkexec, which the database handler starts"

    # The polkit action: valid by polkit's own document type, and one that runs the installed
    # Gradewell with the user's display.
    policy="$root/usr/share/polkit-1/actions/$action.policy"
    dtd=/usr/share/polkit-1/policyconfig-1.dtd
    if [[ -f "$dtd" ]]; then
        xmllint --noout --dtdvalid "$dtd" "$policy" || fail "the polkit action is not valid by polkit's document type"
    else
        xmllint --noout "$policy" || fail "the polkit action is not well-formed XML"
    fi
    [[ "$(xmllint --xpath "string(//action/@id)" "$policy")" == "$action" ]] || fail "the policy file names another action"
    annotation() { xmllint --xpath "string(//action/annotate[@key='$1'])" "$policy"; }
    [[ "$(annotation org.freedesktop.policykit.exec.path)" == "$folder/Gradewell" ]] ||
        fail "the polkit action runs '$(annotation org.freedesktop.policykit.exec.path)', not $folder/Gradewell"
    [[ "$(annotation org.freedesktop.policykit.exec.allow_gui)" == true ]] || fail "the polkit action keeps Gradewell off the display"
    for setting in allow_any allow_inactive allow_active; do
        [[ "$(xmllint --xpath "string(//action/defaults/$setting)" "$policy")" == auth_admin ]] ||
            fail "the polkit action's $setting is not auth_admin"
    done
    dpkg-deb -f "$deb" Depends | grep -q 'fonts-liberation' || fail "Depends does not name the fonts that stand in for Verdana"

    # The file type: *.sdf, and Gradewell its handler, out of the menus.
    xml="$root/usr/share/mime/packages/$package.xml"
    xmllint --noout "$xml" || fail "the MIME type file is not well-formed XML"
    mime=$(mime_type "$xml")
    [[ -n "$mime" ]] || fail "the MIME type file names no type"
    grep -q '<glob pattern="\*\.sdf"' "$xml" || fail "the MIME type does not match *.sdf"
    for desktop in "$root"/usr/share/applications/*.desktop; do
        desktop-file-validate "$desktop" || fail "$(basename "$desktop") is not a valid desktop entry"
        program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
        [[ -x "$root$program" ]] || fail "$(basename "$desktop") starts $program, which the package does not hold"
        icon=$(sed -n 's/^Icon=//p' "$desktop")
        if [[ -n "$icon" ]]; then
            compgen -G "$root/usr/share/icons/hicolor/*/apps/$icon.png" >/dev/null ||
                fail "$(basename "$desktop") names the icon $icon, which the package does not hold"
        fi
    done
    handler="$root/usr/share/applications/$package-gradewell.desktop"
    grep -qx "Exec=$folder/gradewell-open %f" "$handler" || fail "Gradewell's entry does not start it on the one file"
    grep -qx 'NoDisplay=true' "$handler" || fail "Gradewell's entry shows in the menus"
    grep -qx "MimeType=$mime;" "$handler" || fail "Gradewell's entry does not handle $mime"
    if [[ -x "$bin/fixturesaver" ]]; then
        grep -qx "Exec=$folder/fixturesaver /s" "$root/usr/share/applications/$package.desktop" ||
            fail "the saver's launcher does not start saver mode"
        grep -qx "Exec=$folder/fixturesaver /c" "$root/usr/share/applications/$package-settings.desktop" ||
            fail "the settings launcher does not start settings mode"
        # XScreenSaver's description of the mode: found by the program's name, naming the program.
        hack="$root/usr/share/xscreensaver/config/fixturesaver.xml"
        [[ -f "$hack" ]] || fail "the package has no XScreenSaver description"
        xmllint --noout "$hack" || fail "the XScreenSaver description is not well-formed XML"
        [[ "$(xmllint --xpath 'string(/screensaver/@name)' "$hack")" == fixturesaver ]] ||
            fail "the XScreenSaver description does not name the program"
        [[ "$(xmllint --xpath 'string(/screensaver/command/@arg)' "$hack")" == -root ]] ||
            fail "the XScreenSaver description does not start the program as a hack"
        ! grep -q '@FS_' "$hack" || fail "the XScreenSaver description holds an unfilled value"
        [[ -n "$(xmllint --xpath 'normalize-space(/screensaver/_description)' "$hack")" ]] ||
            fail "the XScreenSaver description says nothing"
    fi

    for script in postinst prerm postrm; do
        [[ -x "$root/DEBIAN/$script" ]] || fail "the package's $script is missing or not executable"
        sh -n "$root/DEBIAN/$script" || fail "the package's $script does not parse"
    done

    # One brand: the crest in every size of the icon theme, and as SVG drawing the same picture.
    icon=$(sed -n 's/^Icon=//p' "$root/usr/share/applications/$package-gradewell.desktop")
    [[ "$icon" == "$package" ]] || fail "Gradewell's entry has the icon '$icon', not the package's"
    grep -q "<icon name=\"$package\"/>" "$xml" || fail "the file type has not the package's icon"
    for size in 16 22 24 32 48 64 128 256; do
        png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$package.png"
        [[ -f "$png" ]] || fail "no ${size}x${size} icon"
        [[ "$(identify -format '%wx%h' "$png")" == "${size}x${size}" ]] ||
            fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$png")"
    done
    svg="$root/usr/share/icons/hicolor/scalable/apps/$package.svg"
    xmllint --noout "$svg" || fail "the SVG icon is not well-formed"
    gdk-pixbuf-thumbnailer -s 256 "$svg" "$state/svg.png" || fail "the SVG icon cannot be drawn"
    difference=$(compare -metric RMSE "$state/svg.png" "$root/usr/share/icons/hicolor/256x256/apps/$package.png" null: 2>&1 |
                 sed -n 's/.*(\(.*\)).*/\1/p' || true)
    awk -v d="$difference" 'BEGIN { exit !(d != "" && d < 0.02) }' ||
        fail "the SVG icon draws another picture than the PNG ones (difference $difference)"

    # Every launcher can be found by what it is about.
    for desktop in "$root"/usr/share/applications/*.desktop; do
        grep -q '^Keywords=.\+;$' "$desktop" || fail "$(basename "$desktop") has no Keywords"
    done

    # The commands on the path link to the programs, and each has its manual page.
    for program in "$root$folder"/Gradewell "$root$folder"/fixturesaver; do
        [[ -e "$program" ]] || continue
        name=$(basename "$program")
        [[ "$(readlink "$root/usr/bin/$name")" == "$folder/$name" ]] || fail "/usr/bin/$name does not link to $folder/$name"
        page="$root/usr/share/man/man1/$name.1.gz"
        [[ -f "$page" ]] || fail "$name has no manual page"
        gzip -t "$page" || fail "$name's manual page is not gzip"
        warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
        [[ -z "$warnings" ]] || fail "$name's manual page has faults: $warnings"
        text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
        for heading in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" "SEE ALSO"; do
            grep -q "^$heading" <<<"$text" || fail "$name's manual page has no $heading"
        done
        grep -q -- "--help | --version" <<<"$text" || fail "$name's manual page does not name --help and --version"

        # Debian's hardening, read back from the program as it is packaged (lintian's check
        # below also looks for calls that are not fortified).
        header=$(readelf -h "$program"); dynamic=$(readelf -d "$program")
        segments=$(readelf -lW "$program"); symbols=$(readelf --dyn-syms -W "$program")
        grep -q 'Type: *DYN' <<<"$header" || fail "$name is not position-independent"
        grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "$name is not a PIE executable"
        grep -q 'FLAGS.*BIND_NOW\|FLAGS_1.*NOW' <<<"$dynamic" || fail "$name is not linked with -z now"
        grep -q GNU_RELRO <<<"$segments" || fail "$name has no read-only relocations"
        grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name has no stack protector"
    done

    # What software centres read.
    metainfo=$(compgen -G "$root/usr/share/metainfo/*.metainfo.xml" | head -n 1)
    if [[ -x "$bin/fixturesaver" ]]; then
        [[ -n "$metainfo" ]] || fail "the package has no AppStream metainfo"
        appstreamcli validate --no-net --pedantic "$metainfo" >"$state/appstream.txt" 2>&1 ||
            fail "the AppStream metainfo is not valid: $(cat "$state/appstream.txt")"
        ! grep -E '^[EW]:' "$state/appstream.txt" || fail "the AppStream metainfo has errors or warnings"
        grep -q "<launchable type=\"desktop-id\">$package.desktop</launchable>" "$metainfo" ||
            fail "the AppStream metainfo does not name the saver's launcher"
    fi

    # Debian's documents of the package: the copyright in the machine-readable format, and the
    # changelog of this very version.
    doc="$root/usr/share/doc/$package"
    head -n 1 "$doc/copyright" | grep -q '^Format: .*/copyright-format/1\.0/$' ||
        fail "the copyright file is not in the machine-readable format"
    grep -qx 'Files: \*' "$doc/copyright" || fail "the copyright file does not cover every file"
    version=$(gzip -dc "$doc/changelog.gz" | dpkg-parsechangelog -l- -S Version)
    [[ "$version" == "$(dpkg-deb -f "$deb" Version)" ]] ||
        fail "the changelog's last entry is $version, the package $(dpkg-deb -f "$deb" Version)"
    ;;

lintian)
    # Debian's checker of packages, with the overrides the package itself carries: nothing may
    # remain, at any level down to the pedantic one.
    command -v lintian >/dev/null || { echo "needs lintian: skipped"; exit 77; }
    lintian --info --pedantic --fail-on none "$deb" 2>&1 | grep -v '^running with root privileges' >"$state/lintian.txt" || true
    if [[ -s "$state/lintian.txt" ]]; then
        cat "$state/lintian.txt" >&2
        fail "lintian reports $(grep -c '^[EWIPX]:' "$state/lintian.txt") tags"
    fi
    lintian --info --pedantic --show-overrides "$deb" >"$state/overrides.txt" 2>&1 || true
    sed -n 's/^O: [^:]*: \([^ ]*\).*/\1/p' "$state/overrides.txt" | sort -u >"$state/overridden.txt"
    [[ "$(cat "$state/overridden.txt")" == "dir-or-file-in-opt" ]] ||
        fail "lintian tags overridden beyond the folder in /opt: $(cat "$state/overridden.txt")"
    ;;

install)
    need_root
    if [[ "$(status)" != not-installed ]]; then
        echo "left installed by an earlier run: purging it first"
        apt purge "$package"
    fi
    snapshot >"$state/before.txt"
    while read -r path; do
        [[ ! -e "$path" && ! -L "$path" ]] || fail "$path is on disk before the install"
    done < <(package_files)
    [[ ! -e "$folder" ]] || fail "$folder is there before the install"

    apt install --no-install-recommends "$deb"
    [[ "$(status)" == installed ]] || fail "the package is not installed: $(status)"
    # Exactly the package's files are on disk and known to dpkg as the package's.
    diff <(package_files | sort) <(dpkg -L "$package" | while read -r p; do [[ -d "$p" ]] || echo "$p"; done | sort) ||
        fail "dpkg's list of the package's files differs from the package"
    while read -r path; do
        [[ -f "$path" ]] || fail "$path is not on disk"
    done < <(package_files)

    # The database beside the programs, the administrator's like the programs.
    cmp "$sample" "$database" || fail "the sample database was not put beside the programs"
    [[ "$(stat -c '%U %a' "$folder")" == "root 755" ]] || fail "the program folder is $(stat -c '%U %a' "$folder")"
    [[ "$(stat -c '%U %a' "$database")" == "root 644" ]] || fail "the database is $(stat -c '%U %a' "$database")"

    # The desktop knows the file type and opens it with Gradewell.
    mime=$(mime_type "/usr/share/mime/packages/$package.xml")
    echo "$mime" >"$state/mime"
    printf '%s\r\n' "$devname" >"$state/probe.sdf"
    [[ "$(content_type "$state/probe.sdf")" == "$mime" ]] ||
        fail "a .sdf file is of type '$(content_type "$state/probe.sdf")', not $mime"
    handlers=$(LC_ALL=C gio mime "$mime")
    grep -q "^Default application for .*: $package-gradewell.desktop" <<<"$handlers" ||
        fail "Gradewell is not the default application for $mime: $handlers"

    # polkit knows the action once the package is in place.
    need_tools dbus-daemon dbus-send pkaction
    trap stop_system_bus EXIT
    start_system_bus
    action=$(polkit_action)
    described=$(pkaction --verbose --action-id "$action" 2>&1) || fail "polkit does not know $action: $described"
    grep -q "org.freedesktop.policykit.exec.path -> $folder/Gradewell" <<<"$described" ||
        fail "polkit's $action does not run $folder/Gradewell: $described"
    grep -q "org.freedesktop.policykit.exec.allow_gui -> true" <<<"$described" ||
        fail "polkit's $action keeps Gradewell off the display: $described"
    grep -q "implicit active: *auth_admin" <<<"$described" || fail "polkit's $action does not ask for the administrator: $described"
    stop_system_bus

    # The install script does without the desktop's cache tools.
    tools="$state/tools"
    rm -rf "$tools"
    mkdir -p "$tools"
    for tool in sh sed cp chmod mv rm; do ln -s "$(command -v "$tool")" "$tools/$tool"; done
    PATH="$tools" /bin/sh "/var/lib/dpkg/info/$package.postinst" configure ||
        fail "the install script fails where the desktop's cache tools are missing"
    cmp "$sample" "$database" || fail "running the install script again changed the database"

    # The commands as a user types them: on the path, with their manual pages, and without a display.
    for name in fixturesaver Gradewell; do
        [[ -e "$folder/$name" ]] || continue
        out=$(setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin HOME=/ "$name" --version) ||
            fail "$name --version fails as installed"
        grep -q "^$name " <<<"$out" || fail "$name --version printed: $out"
        [[ "$(man -w "$name" 2>/dev/null)" == "/usr/share/man/man1/$name.1.gz" ]] || fail "man $name finds no page"
    done
    ;;

upgrade_keeps_database)
    need_root
    reinstall() { apt install --reinstall --no-install-recommends "$deb"; }
    # A newer edition, as Gradewell would have installed it, survives an update of the package.
    sample_with_edition 999 "$database"
    cp "$database" "$state/kept.sdf"
    reinstall
    cmp "$state/kept.sdf" "$database" || fail "reinstalling replaced a newer database"
    # So does one whose edition cannot be read: it is somebody's own.
    sample_with_edition 3rd "$database"
    cp "$database" "$state/kept.sdf"
    reinstall
    cmp "$state/kept.sdf" "$database" || fail "reinstalling replaced a database of unknown edition"
    # An older edition gives way to the sample.
    sample_with_edition 1 "$database"
    reinstall
    cmp "$sample" "$database" || fail "reinstalling kept an older database"
    ;;

open_database)
    need_root
    need_tools xdotool Xvfb gio setpriv useradd dbus-daemon dbus-send pkexec pkcheck
    work=$(mktemp -d "${TMPDIR:-/tmp}/packaging-open.XXXXXX")
    rule="/etc/polkit-1/rules.d/00-$package-check-$$.rules"
    GRADEWELL_XVFB=""
    trap 'rm -f "$rule"; stop_system_bus; remove_user
          [[ -n "$GRADEWELL_XVFB" ]] && kill "$GRADEWELL_XVFB" 2>/dev/null; rm -rf "$work"' EXIT
    start_own_display "$work"
    start_system_bus
    # A download an ordinary user can read, in a folder with blanks.
    chmod 755 "$work"
    mkdir -p "$work/my downloads"
    make_user "$work/home"
    download="$work/my downloads/new club.sdf"
    write_database "$devname" "$download"
    chmod 644 "$download"
    before=$(ls -A "$folder")
    action=$(polkit_action)

    # An ordinary user whom the administrator has not authorised: pkexec finds no way to ask (this
    # machine has no desktop agent), so the rights are not given; the user is told, and the
    # database stays as it was.
    expect_title "$(answer_box "${as_user[@]}" gio open "$download")" "Screensaver upgrade"
    cmp "$sample" "$database" || fail "a refused upgrade changed the database"
    [[ "$(ls -A "$folder")" == "$before" ]] || fail "a refused upgrade left files in $folder"

    # Run from a terminal without rights, Gradewell itself fails and says what it takes.
    expect_title "$(answer_box "${as_user[@]}" "$folder/Gradewell" "$download")" "Screensaver upgrade"
    cmp "$sample" "$database" || fail "Gradewell without rights changed the database"

    # The administrator authorises this user for the package's action, as giving the password
    # would: the user's click installs the database through pkexec, which is the only way this
    # user can write the administrator's folder.
    authorise_user "$action" "$rule"
    "${as_user[@]}" sh -c 'exec pkcheck --action-id "$0" --process $$' "$action" >/dev/null 2>&1 ||
        fail "polkit does not take the check's rule for $action"
    expect_title "$(answer_box "${as_user[@]}" gio open "$download")" "Screensaver upgraded!"
    cmp "$download" "$database" || fail "the authorised user's database was not installed beside the programs"
    [[ "$(stat -c '%U %a' "$database")" == "root 644" ]] || fail "the installed database is $(stat -c '%U %a' "$database")"
    [[ "$(ls -A "$folder")" == "$before" ]] || fail "the upgrade left other files in $folder"
    rm -f "$rule"

    # The administrator: needs no password, and the download becomes the database.
    write_database "$devname" "$download"
    expect_title "$(answer_box gio open "$download")" "Screensaver upgraded!"
    cmp "$download" "$database" || fail "the opened database was not installed beside the programs"
    [[ "$(ls -A "$folder")" == "$before" ]] || fail "the upgrade left other files in $folder"
    ;;

hostile_downloads)
    # What an authorised user hands gradewell-open is read with that user's rights alone, one row
    # a line: what the download is, and the box the user sees.
    need_root
    need_tools xdotool Xvfb xauth xhost mcookie setpriv useradd dbus-daemon dbus-send pkexec pkcheck truncate mknod
    work=$(mktemp -d "${TMPDIR:-/tmp}/packaging-hostile.XXXXXX")
    rule="/etc/polkit-1/rules.d/00-$package-check-$$.rules"
    GRADEWELL_XVFB="" private_xvfb=""
    trap 'rm -f "$rule"; stop_system_bus; remove_user
          [[ -n "$GRADEWELL_XVFB" ]] && kill "$GRADEWELL_XVFB" 2>/dev/null
          [[ -n "$private_xvfb" ]] && kill "$private_xvfb" 2>/dev/null; rm -rf "$work"' EXIT
    start_own_display "$work"
    start_system_bus
    chmod 755 "$work"
    make_user "$work/home"
    downloads="$work/home/my downloads"
    mkdir -p "$downloads"
    action=$(polkit_action)
    authorise_user "$action" "$rule"
    open_as_user() { answer_box "${as_user[@]}" "$folder/gradewell-open" "$1"; }

    # A file only root may read, in root's own folder, and a device node only root may open:
    # neither is installed, nor even opened.
    printf 'topsecret2\r\nroot only\r\n' >"$work/topsecret.sdf"
    chmod 600 "$work/topsecret.sdf"
    mknod -m 600 "$work/zero" c 1 5
    # A sparse download of 3 GB, larger than any database: refused at once.
    printf 'topsecret2\r\n' >"$downloads/huge.sdf"
    truncate -s 3G "$downloads/huge.sdf"
    # A relative path, from the user's own folder, and a name that is no UTF-8.
    write_database "$devname" "$downloads/relative.sdf"
    latin1=$(printf '%s/caf\351 club.sdf' "$downloads")
    write_database "$devname" "$latin1"
    chown -R "$CHECK_USER:" "$work/home"
    before=$(ls -A "$folder")

    expect_title "$(open_as_user "$work/topsecret.sdf")" "Screensaver upgrade"
    [[ ! -e "$folder/topsecret2.sdf" ]] || fail "a file only root may read was installed"
    expect_title "$(open_as_user "$work/zero")" "Screensaver upgrade"
    expect_title "$(open_as_user "$downloads/huge.sdf")" "Screensaver upgrade"
    [[ ! -e "$folder/topsecret2.sdf" ]] || fail "a 3 GB download was installed"
    [[ "$(ls -A "$folder")" == "$before" ]] || fail "a refused download left files in $folder"
    expect_title "$(answer_box "${as_user[@]}" sh -c 'cd "$1" && exec "$2" relative.sdf' sh "$downloads" "$folder/gradewell-open")" \
        "Screensaver upgraded!"
    cmp "$downloads/relative.sdf" "$database" || fail "a relative path was not installed"
    expect_title "$(open_as_user "$latin1")" "Screensaver upgraded!"
    cmp "$latin1" "$database" || fail "a name that is no UTF-8 was not installed"

    # A display that lets the user in (xhost) and not root, who has no cookie for it: root's
    # Gradewell installs, cannot show its box, and gradewell-open shows it as the user.
    # The server takes every cookie of its file; a client looks one up by the display's number,
    # known only once the server has picked it.
    cookie=$(mcookie)
    xauth -q -f "$work/root.auth" add :0 . "$cookie" 2>/dev/null
    # -noreset: the access list xhost sets would go with the server's reset as xhost leaves.
    Xvfb -displayfd 3 -auth "$work/root.auth" -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/private-display" 2>"$work/private.log" &
    private_xvfb=$!
    for _ in $(seq 1 100); do [[ -s "$work/private-display" ]] && break; sleep 0.05; done
    private=":$(head -n 1 "$work/private-display")"
    xauth -f "$work/root.auth" add "$private" . "$cookie"
    DISPLAY=$private XAUTHORITY="$work/root.auth" xhost "+si:localuser:$CHECK_USER" >/dev/null ||
        fail "xhost cannot let the user in"
    ! env DISPLAY=$private XAUTHORITY=/nonexistent xdotool getmouselocation >/dev/null 2>&1 ||
        fail "root reaches the private display without a cookie"
    write_database "$devname" "$downloads/unreached.sdf"
    chown "$CHECK_USER:" "$downloads/unreached.sdf"
    title=$(DISPLAY=$private XAUTHORITY="$work/root.auth" answer_box "${as_user[@]}" DISPLAY="$private" \
                "$folder/gradewell-open" "$downloads/unreached.sdf")
    expect_title "$title" "Screensaver upgraded!"
    cmp "$downloads/unreached.sdf" "$database" || fail "the database was not installed where root reached no display"
    rm -f "$rule"
    cp "$sample" "$database"
    ;;

instance_lock)
    # Another user owns the folders an older saver fell back to: /tmp/runtime-USER, which Qt
    # makes when XDG_RUNTIME_DIR is unset, and /tmp/fixturesaver-UID. Neither drops the lock nor
    # denies it: off X11 a saver runs, and of two started at once one goes on, in every round.
    need_root
    [[ -x "$folder/fixturesaver" ]] || { echo "the package has no screensaver: skipped"; exit 77; }
    need_tools setpriv useradd pgrep
    work=$(mktemp -d "${TMPDIR:-/tmp}/packaging-lock.XXXXXX")
    first="" second="" uid=""
    trap '[[ -z "$first" ]] || kill "$first" "$second" 2>/dev/null || true
          remove_user; rm -rf "$work" "/tmp/runtime-$CHECK_USER" "/tmp/fixturesaver-$uid"' EXIT
    chmod 755 "$work"
    make_user "$work/home"
    uid=$(id -u "$CHECK_USER")
    rm -rf "/tmp/runtime-$CHECK_USER" "/tmp/fixturesaver-$uid"
    install -d -m 700 -o nobody "/tmp/runtime-$CHECK_USER" "/tmp/fixturesaver-$uid"
    saver=("${as_user[@]}" QT_QPA_PLATFORM=offscreen "$folder/fixturesaver" /s)
    # How many of the given processes still run (an ended one stays a zombie until waited for).
    running() {
        local n=0 p
        for p in "$@"; do [[ "$(ps -o stat= -p "$p" 2>/dev/null)" == [^Z]* ]] && n=$((n + 1)); done
        echo "$n"
    }
    for round in 1 2 3 4 5; do
        "${saver[@]}" >/dev/null 2>&1 &
        first=$!
        "${saver[@]}" >/dev/null 2>&1 &
        second=$!
        sleep 3
        count=$(running "$first" "$second")
        kill "$first" "$second" 2>/dev/null || true
        wait "$first" "$second" 2>/dev/null || true
        [[ "$count" == 1 ]] || fail "round $round: $count savers run, not one"
    done
    lock_folder="$work/home/.cache/$package"
    [[ "$(stat -c '%U %a' "$lock_folder")" == "$CHECK_USER 700" ]] ||
        fail "the lock's folder is $(stat -c '%U %a' "$lock_folder" 2>&1)"
    ;;

launchers)
    need_root
    saver_entry="/usr/share/applications/$package.desktop"
    settings_entry="/usr/share/applications/$package-settings.desktop"
    [[ -f "$saver_entry" ]] || { echo "the package has no screensaver: skipped"; exit 77; }
    for tool in xdotool Xvfb gio setpriv pgrep; do
        command -v "$tool" >/dev/null || { echo "needs $tool: skipped"; exit 77; }
    done
    work=$(mktemp -d "${TMPDIR:-/tmp}/packaging-launch.XXXXXX")
    GRADEWELL_XVFB=""
    # Whatever happens, no program started here outlives the check.
    trap 'for p in $(pgrep -u nobody -f "^$folder/fixturesaver" || true); do kill "$p" 2>/dev/null || true; done
          [[ -n "$GRADEWELL_XVFB" ]] && kill "$GRADEWELL_XVFB" 2>/dev/null; rm -rf "$work"' EXIT
    start_own_display "$work"
    chmod 755 "$work"
    mkdir -p "$work/home"
    chown nobody "$work/home"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work/home")


    # The saver's launcher, as an ordinary user from the menu: the full-screen window, which a
    # key ends once it is armed (3.6 s after the start).
    "${as_user[@]}" gio launch "$saver_entry" >/dev/null 2>&1 || fail "the saver's launcher did not start"
    wait_for_window '^Screensaver Main Form$' >/dev/null || fail "the saver's launcher opened no saver window"
    sleep 4
    xdotool key --clearmodifiers a
    wait_for_saver_end nobody || fail "the saver did not end on a key"

    # The settings launcher: the dialog, which Escape closes and so ends the program.
    "${as_user[@]}" gio launch "$settings_entry" >/dev/null 2>&1 || fail "the settings launcher did not start"
    name=$(sed -n 's/^Name=//p' "$saver_entry")
    dialog=$(wait_for_window "^$name Setup\$") || fail "the settings launcher opened no settings dialog"
    xdotool windowfocus --sync "$dialog" key --clearmodifiers Escape
    wait_for_saver_end nobody || fail "the settings dialog did not end the program on Escape"
    ;;

user_settings)
    need_root
    [[ -x "$folder/fixturesaver" ]] || { echo "the package has no screensaver: skipped"; exit 77; }
    need_tools xdotool Xvfb gio setpriv useradd pgrep import md5sum
    saver_entry="/usr/share/applications/$package.desktop"
    settings_entry="/usr/share/applications/$package-settings.desktop"
    work=$(mktemp -d "${TMPDIR:-/tmp}/packaging-settings.XXXXXX")
    GRADEWELL_XVFB=""
    trap 'for p in $(pgrep -u "$CHECK_USER" -f "^$folder/fixturesaver" 2>/dev/null || true); do kill "$p" 2>/dev/null || true; done
          remove_user; [[ -n "$GRADEWELL_XVFB" ]] && kill "$GRADEWELL_XVFB" 2>/dev/null; rm -rf "$work"' EXIT
    start_own_display "$work"
    chmod 755 "$work"
    make_user "$work/home"
    user_config="$work/home/.config/$package/${devname}_config.ini"


    # The settings from the menu: the delay box (its place in the dialog, in pixels), 12, OK.
    "${as_user[@]}" gio launch "$settings_entry" >/dev/null 2>&1 || fail "the settings launcher did not start"
    name=$(sed -n 's/^Name=//p' "$saver_entry")
    dialog=$(wait_for_window "^$name Setup\$") || fail "the settings launcher opened no settings dialog"
    xdotool windowfocus --sync "$dialog" mousemove --window "$dialog" 44 124 click 1
    xdotool key --clearmodifiers ctrl+a
    xdotool type 12
    xdotool key --clearmodifiers alt+o
    wait_for_saver_end "$CHECK_USER" || fail "OK did not close the settings dialog"
    [[ -f "$user_config" ]] || fail "the user's settings were not saved into $user_config"
    [[ "$(od -An -c "$user_config" | tr -d ' ')" == '12\r\n' ]] || fail "the user's settings file holds: $(od -c "$user_config")"
    [[ "$(stat -c %U "$user_config")" == "$CHECK_USER" ]] || fail "the user's settings file is not the user's"
    [[ ! -e "$folder/${devname}_config.ini" ]] || fail "an ordinary user's save changed the settings beside the programs"

    # That user's next saver: messages at 1.5 s and 3 s, then every 12 s (7 s by default). The
    # screen stays as it is from 3 s to 15 s, and changes before 16.5 s.
    "${as_user[@]}" gio launch "$saver_entry" >/dev/null 2>&1 || fail "the saver's launcher did not start"
    wait_for_window '^Screensaver Main Form$' >/dev/null || fail "the saver's launcher opened no saver window"
    shown=$EPOCHREALTIME
    screen_at() {
        sleep "$(awk -v due="$shown" -v now="$EPOCHREALTIME" -v at="$1" 'BEGIN { d = due + at - now; print (d > 0 ? d : 0) }')"
        import -window root -depth 8 rgb:- | md5sum
    }
    at5=$(screen_at 5)
    at13=$(screen_at 13)
    at16=$(screen_at 16.5)
    [[ "$at5" == "$at13" ]] || fail "the saver changed its message before 13 s: it does not use the user's delay of 12 s"
    [[ "$at13" != "$at16" ]] || fail "the saver showed no new message between 13 s and 16.5 s"
    xdotool key --clearmodifiers a
    wait_for_saver_end "$CHECK_USER" || fail "the saver did not end on a key"
    ;;

remove)
    need_root
    # What the programs write beside themselves when the administrator runs them: the saved
    # settings, and a database Gradewell installed under another short name.
    if [[ -d "$folder" ]]; then
        printf '9\r\n' >"$folder/${devname}_config.ini"
        write_database "another" "$folder/another.sdf"
    fi
    # A Gradewell copy killed half-way leaves its temporary file, and so does a settings write
    # (planted: four bytes cannot be caught under way); removing the package takes both.
    if [[ -x "$folder/Gradewell" ]]; then
        big="$state/killed.sdf"
        { printf 'another\r\n'; head -c 60M /dev/zero; } >"$big"
        for _ in $(seq 1 20); do
            # Without a display its box goes to standard error and it ends.
            env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$folder/Gradewell" "$big" >/dev/null 2>&1 &
            copy=$!
            for _ in $(seq 1 2000); do
                compgen -G "$folder/.gradewell-*" >/dev/null && break
                kill -0 "$copy" 2>/dev/null || break
            done
            kill -9 "$copy" 2>/dev/null || true
            wait "$copy" 2>/dev/null || true
            compgen -G "$folder/.gradewell-*" >/dev/null && break
        done
        compgen -G "$folder/.gradewell-*" >/dev/null || fail "no Gradewell copy was killed under way"
        printf '9\r\n' >"$folder/.~0123456789abcdef"
    fi
    # A user's own settings, which are the user's: removing the program leaves them.
    user_config="$state/home/.config/$package/${devname}_config.ini"
    mkdir -p "$(dirname "$user_config")"
    printf '15\r\n' >"$user_config"
    apt remove "$package"
    [[ "$(status)" == not-installed || "$(status)" == config-files ]] || fail "the package is still $(status)"
    [[ "$(cat "$user_config")" == $'15\r' ]] || fail "removing the package changed a user's own settings"
    # Conffiles (the autostart entry) stay until the package is purged, as Debian keeps them.
    conffiles=$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles 2>/dev/null || true)
    while read -r path; do
        [[ -n "$conffiles" ]] && grep -qxF "$path" <<<"$conffiles" && continue
        [[ ! -e "$path" && ! -L "$path" ]] || fail "$path is still on disk"
    done < <(package_files)
    [[ ! -e "$folder" ]] || fail "$folder is still there: $(ls -A "$folder")"
    if [[ -f "$state/before.txt" ]]; then
        # Anything new since before the install that no package owns is ours, left behind.
        left=$(comm -13 "$state/before.txt" <(snapshot) | while read -r p; do dpkg -S "$p" >/dev/null 2>&1 || echo "$p"; done)
        [[ -z "$left" ]] || fail "left behind: $left"
    fi
    if [[ -f "$state/probe.sdf" && -f "$state/mime" ]]; then
        [[ "$(content_type "$state/probe.sdf")" != "$(cat "$state/mime")" ]] || fail "the desktop still knows the file type"
    fi
    # dpkg keeps its own record of a removed package until it is purged.
    apt purge "$package"
    [[ "$(status)" == not-installed ]] || fail "the package is $(status) after purging"
    while read -r path; do
        [[ -z "$path" || ! -e "$path" ]] || fail "$path is still on disk after purging"
    done <<<"$conffiles"
    ! compgen -G "/var/lib/dpkg/info/$package.*" >/dev/null || fail "dpkg still holds the package's scripts"
    ;;

*)
    echo "unknown check $check" >&2
    exit 2
    ;;
esac
echo "ok: $check"
