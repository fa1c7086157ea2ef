#!/usr/bin/env bash
# Runs a command on a real desktop compositor or window manager with two outputs of different
# sizes, as an ordinary user: 1280x1024 at 0,0 (the primary) and 1024x768 at 1280,0.
#
# Usage: scripts/desktop-rig.sh RIG COMMAND [ARGS...]
#   RIG is one of
#     sway             sway 1.7 headless, the command a Wayland client (QT_QPA_PLATFORM=wayland)
#     sway-xwayland    the same sway, the command an X client of its Xwayland (two RandR outputs)
#     mutter           mutter headless (GNOME's compositor), a Wayland client, on a session bus of its own
#     mutter-xwayland  the same mutter, an X client of its Xwayland
#     openbox, xfwm4   that X11 window manager on Xephyr (two heads joined by Xinerama) in an Xvfb
#     kwin             KDE's kwin_wayland --virtual, a Wayland client
# Run as root, the rig and the command run as the system user halmoor-rig (made once, kept);
# otherwise as the caller. The compositors refuse root or want the user's own runtime folder.
#
# The command gets, besides WAYLAND_DISPLAY or DISPLAY (and XAUTHORITY), QT_QPA_PLATFORM, HOME,
# XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS:
#   RIG          the rig's name
#   RIG_DIR      the rig's folder, the user's to write in (removed at the end)
#   RIG_OUTPUTS  the outputs, primary first, as "WxH+X+Y WxH+X+Y"
#   RIG_TOOL     this script; "$RIG_TOOL windows" prints the shown top-level windows, one a line:
#                "X Y W H STATE TITLE", STATE fullscreen, managed or unmanaged (override-redirect);
#                "$RIG_TOOL key" presses and releases a key; "$RIG_TOOL move" moves the pointer a
#                little (it starts in the middle of the second output); "$RIG_TOOL screenshot FILE"
#                saves all outputs as a PNG. Each exits 77, saying why, where the rig cannot.
# Keys come from a keyboard made before the command starts (a client that sees a keyboard appear
# after it bound the seat loses that keyboard's first key), the pointer from the same input session.
#
# Exit status: the command's; 77 with the reason on standard error when the rig cannot start here,
# which the callers report as skipped.
set -euo pipefail

script=$(readlink -f "$0")
skip() { echo "desktop-rig: SKIPPED, $*" >&2; exit 77; }

# ---- The tools the command calls, inside a running rig ----------------------------------------
if [[ "${1:-}" =~ ^(windows|key|move|screenshot)$ && -n "${RIG_DIR:-}" ]]; then
    action=$1; shift
    # Asks the input helper (a process of the rig's) to act, and waits for its answer.
    ask_input() {
        [[ -p "$RIG_DIR/input" ]] || { echo "desktop-rig: this rig has no input helper" >&2; exit 77; }
        local answer="$RIG_DIR/answer.$$.$RANDOM"
        echo "$1 $answer" >"$RIG_DIR/input"
        for _ in $(seq 1 100); do
            [[ -s "$answer" ]] && break
            sleep 0.05
        done
        local said; said=$(cat "$answer" 2>/dev/null || echo "no answer")
        rm -f "$answer"
        case "$said" in
            ok) return 0 ;;
            skip*) echo "desktop-rig: ${said#skip }" >&2; exit 77 ;;
            *) echo "desktop-rig: $1 failed: $said" >&2; exit 1 ;;
        esac
    }
    # X clients: the managed windows (the window manager's client list), then the
    # override-redirect children of the root, each only while it is viewable.
    x_windows() {
        local id info x y w h state
        local managed; managed=$(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*' || true)
        local top; top=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p')
        for id in $managed $top; do
            info=$(xwininfo -id "$id" 2>/dev/null) || continue
            grep -q "Map State: IsViewable" <<<"$info" || continue
            if grep -qw "$id" <<<"$managed"; then
                [[ -n "${seen:-}" && " $seen " == *" $id "* ]] && continue
                state=managed
                xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN && state=fullscreen
            else
                grep -q "Override Redirect State: yes" <<<"$info" || continue
                state=unmanaged
            fi
            seen="${seen:-} $id"
            x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
            y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
            w=$(sed -n 's/.*Width: *//p' <<<"$info")
            h=$(sed -n 's/.*Height: *//p' <<<"$info")
            (( w > 10 && h > 10 )) || continue  # the toolkits' own helper windows
            echo "$x $y $w $h $state $(sed -n 's/^xwininfo: Window id: [^ ]* "\(.*\)"$/\1/p' <<<"$info")"
        done
    }
    case "$action" in
        windows)
            case "$RIG" in
                sway)
                    swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        if child.get("pid"):
            r = child["rect"]
            state = "fullscreen" if child.get("fullscreen_mode") else "managed"
            print(r["x"], r["y"], r["width"], r["height"], state, child.get("name") or "")
        walk(child)
walk(json.load(sys.stdin))'
                    ;;
                kwin)
                    # A KWin script prints each window into KWin's log, marked as this request's.
                    mark="rigwindows$$x$RANDOM"
                    cat >"$RIG_DIR/$mark.js" <<EOF
workspace.clientList().forEach(function (c) {
    if (c.normalWindow || c.fullScreen)
        print("$mark", c.frameGeometry.x, c.frameGeometry.y, c.frameGeometry.width, c.frameGeometry.height,
              c.fullScreen ? "fullscreen" : "managed", c.caption);
});
EOF
                    id=$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
                             org.kde.kwin.Scripting.loadScript string:"$RIG_DIR/$mark.js" string:"$mark" |
                         sed -n 's/.*int32 //p')
                    [[ -n "$id" ]] || { echo "desktop-rig: KWin loaded no script" >&2; exit 1; }
                    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.start >/dev/null
                    sleep 0.2
                    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
                        org.kde.kwin.Scripting.unloadScript string:"$mark" >/dev/null
                    grep -a "$mark " "$RIG_KWIN_LOG" | sed "s/.*$mark //" || true
                    ;;
                mutter) echo "desktop-rig: $RIG offers no introspection of its windows to a client" >&2; exit 77 ;;
                *) x_windows ;;
            esac
            ;;
        key) ask_input key ;;
        move) ask_input move ;;
        screenshot)
            [[ $# -eq 1 ]] || { echo "usage: $0 screenshot FILE" >&2; exit 2; }
            case "$RIG" in
                # Each output on its own, side by side: grim's picture of the whole layout showed
                # the second output's empty background under a full-screen window there.
                sway|sway-xwayland)
                    grim -o HEADLESS-1 "$RIG_DIR/output-1.png" && grim -o HEADLESS-2 "$RIG_DIR/output-2.png" &&
                        convert "$RIG_DIR/output-1.png" "$RIG_DIR/output-2.png" -background white +append "$1"
                    ;;
                openbox|xfwm4) import -display "$DISPLAY" -window root "$1" ;;
                *) echo "desktop-rig: $RIG takes no screenshots here" >&2; exit 77 ;;
            esac
            ;;
    esac
    exit 0
fi

# ---- Starting a rig ---------------------------------------------------------------------------
[[ $# -ge 2 ]] || { sed -n '2,30p' "$script" >&2; exit 2; }
rig=$1; shift
case "$rig" in
    sway|sway-xwayland) need=(sway swaymsg wtype grim) ;;
    mutter|mutter-xwayland) need=(mutter /usr/bin/python3) ;;
    openbox) need=(Xvfb Xephyr openbox xdotool xprop xwininfo import) ;;
    xfwm4) need=(Xvfb Xephyr xfwm4 xdotool xprop xwininfo import) ;;
    kwin) need=(kwin_wayland) ;;
    *) echo "desktop-rig: unknown rig $rig" >&2; exit 2 ;;
esac
[[ $rig == *xwayland ]] && need+=(Xwayland xprop xwininfo)
need+=(dbus-daemon)
for tool in "${need[@]}"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh desktops installs it)"
done
if [[ $rig == mutter* ]]; then
    /usr/bin/python3 -c 'import dbus' 2>/dev/null || skip "python3-dbus is not installed"
fi

user=$(id -un)
if [[ $(id -u) -eq 0 ]]; then
    user=halmoor-rig
    # Made once and kept: rigs run side by side, and another may be using it.
    flock /tmp/halmoor-rig-user.lock sh -c "id -u $user >/dev/null 2>&1 ||
        useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin $user" ||
        skip "cannot make the user $user"
    # The rig's user runs this script, the command and the files it names from where they lie: a
    # checkout in a folder only root may enter (as under /root) cannot be used.
    for path in "$script" "$@"; do
        [[ -e $path ]] || continue
        setpriv --reuid="$user" --regid="$user" --init-groups test -r "$path" ||
            skip "the user $user cannot read $path: check out the project where other users may read it"
    done
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/desktop-rig.XXXXXX")
chmod 755 "$dir"
mkdir -m 700 "$dir/runtime" && mkdir "$dir/home"
[[ $user == "$(id -un)" ]] || chown "$user:" "$dir" "$dir/runtime" "$dir/home"
pids=()
stop() {
    local i
    for (( i = ${#pids[@]} - 1; i >= 0; i-- )); do kill "${pids[i]}" 2>/dev/null || true; done
    for (( i = ${#pids[@]} - 1; i >= 0; i-- )); do wait "${pids[i]}" 2>/dev/null || true; done
    rm -rf "$dir"
}
trap stop EXIT
trap 'exit 143' TERM INT HUP  # so that the rig is taken down when the caller stops it too

base_env=(PATH=/usr/local/bin:/usr/bin:/bin HOME="$dir/home" USER="$user" LOGNAME="$user" LANG=C.UTF-8
          XDG_RUNTIME_DIR="$dir/runtime" RIG="$rig" RIG_DIR="$dir" RIG_TOOL="$script")
outputs="1280x1024+0+0 1024x768+1280+0"
as_user() {
    if [[ $user == "$(id -un)" ]]; then exec env -i "${base_env[@]}" "$@"
    else exec setpriv --reuid="$user" --regid="$user" --init-groups env -i "${base_env[@]}" "$@"; fi
}
run_as_user() { (as_user "$@"); }
as_user_can_exec() { run_as_user "$1" --version >/dev/null 2>&1; }
# Starts a background process of the rig as the user, as the very process whose id is kept, so
# the end of the rig ends it; its log is $dir/NAME.log.
start() {
    local name=$1; shift
    (as_user "$@") >"$dir/$name.log" 2>&1 &
    pids+=($!)
}
wait_for() {  # wait_for WHAT TEST...
    local what=$1 i; shift
    for i in $(seq 1 200); do "$@" && return 0; sleep 0.05; done
    skip "$what did not appear: $(tail -n 5 "$dir"/*.log 2>/dev/null | tr '\n' ' ')"
}
alive() { kill -0 "${pids[-1]}" 2>/dev/null || skip "$1 ended at once: $(tail -n 5 "$dir/$1.log" | tr '\n' ' ')"; }

# The input helper: reads "ACTION ANSWER-FILE" lines from $dir/input and writes ok (or why
# not) into the answer file. $1 is the helper's program, given on the command line.
start_input() {
    mkfifo -m 600 "$dir/input"
    [[ $user == "$(id -un)" ]] || chown "$user:" "$dir/input"
    start input "$@"
}

# A session bus of the rig's own for every rig: without one, the D-Bus library would start a bus
# for each X client that asks (X11 autolaunch), and leave it running.
start bus dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/runtime/bus"
wait_for "the session bus" test -S "$dir/runtime/bus"
bus="unix:path=$dir/runtime/bus"
base_env+=(DBUS_SESSION_BUS_ADDRESS="$bus")
session_env=()
case "$rig" in
    sway|sway-xwayland)
        cat >"$dir/sway.conf" <<EOF
output HEADLESS-1 mode 1280x1024 position 0 0
output HEADLESS-2 mode 1024x768 position 1280 0
focus output HEADLESS-1
xwayland $([[ $rig == sway-xwayland ]] && echo enable || echo disable)
exec echo "\$WAYLAND_DISPLAY \${DISPLAY:-}" >$dir/displays
EOF
        start sway env WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=2 WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
            sway -c "$dir/sway.conf"
        alive sway
        wait_for "sway's displays" test -s "$dir/displays"
        read -r wayland x11 <"$dir/displays"
        sock=$(ls "$dir/runtime"/sway-ipc.*.sock)
        session_env=(WAYLAND_DISPLAY="$wayland" SWAYSOCK="$sock")
        if [[ $rig == sway-xwayland ]]; then
            [[ -n "$x11" ]] || skip "sway started no Xwayland"
            wait_for "sway's Xwayland" test -S "/tmp/.X11-unix/X${x11#:}"
            session_env+=(DISPLAY="$x11" QT_QPA_PLATFORM=xcb)
        else
            session_env+=(QT_QPA_PLATFORM=wayland)
        fi
        # A keyboard that stays for the whole run, so the command binds a seat that has one; each
        # key then comes from a wtype of its own. The headless seat has no pointer.
        start keyboard env "${session_env[@]}" wtype -s 86400000 -k F24
        sleep 0.3
        start_input env "${session_env[@]}" bash -c '
            while read -r action answer; do
                case $action in
                    key) wtype a && echo ok >"$answer" || echo "wtype failed" >"$answer" ;;
                    move) echo "skip the headless seat of sway has no pointer" >"$answer" ;;
                esac
            done 3<>"$RIG_DIR/input" <"$RIG_DIR/input"'
        ;;
    mutter|mutter-xwayland)
        start mutter env DBUS_SESSION_BUS_ADDRESS="$bus" XDG_SESSION_TYPE=wayland \
            mutter --wayland --headless --virtual-monitor 1280x1024 --virtual-monitor 1024x768
        mutter_pid=${pids[-1]}
        alive mutter
        wait_for "mutter's Wayland socket" sh -c "ls '$dir/runtime' | grep -q '^wayland-[0-9]*$'"
        wayland=$(ls "$dir/runtime" | grep '^wayland-[0-9]*$' | head -n 1)
        session_env=(WAYLAND_DISPLAY="$wayland" DBUS_SESSION_BUS_ADDRESS="$bus")
        if [[ $rig == mutter-xwayland ]]; then
            wait_for "mutter's Xwayland" sh -c "pgrep -P $mutter_pid -x Xwayland >/dev/null"
            xw=$(pgrep -P "$mutter_pid" -x Xwayland | head -n 1)
            x11=$(tr '\0' '\n' <"/proc/$xw/cmdline" | grep -m1 '^:[0-9]*$')
            auth=$(tr '\0' '\n' <"/proc/$xw/cmdline" | grep -A1 -x -- -auth | tail -n 1)
            wait_for "mutter's Xwayland" test -S "/tmp/.X11-unix/X${x11#:}"
            session_env+=(DISPLAY="$x11" XAUTHORITY="$auth" QT_QPA_PLATFORM=xcb)
        else
            session_env+=(QT_QPA_PLATFORM=wayland)
        fi
        wait_for "mutter's RemoteDesktop" run_as_user env "${session_env[@]}" dbus-send --session --print-reply \
            --dest=org.gnome.Mutter.RemoteDesktop /org/gnome/Mutter/RemoteDesktop org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1
        # One RemoteDesktop session on one connection that stays open (the session ends with it).
        start_input env "${session_env[@]}" /usr/bin/python3 -c '
import os, sys, time, dbus
bus = dbus.SessionBus()
desktop = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop"),
                         "org.gnome.Mutter.RemoteDesktop")
path = desktop.CreateSession()
session = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", path), "org.gnome.Mutter.RemoteDesktop.Session")
session.Start()
# The session makes its keyboard at its first key, and a client that sees a keyboard appear
# after it bound the seat loses that first key: a Shift now, before the command starts.
session.NotifyKeyboardKeysym(dbus.UInt32(0xffe1), True)
session.NotifyKeyboardKeysym(dbus.UInt32(0xffe1), False)
# The pointer to the middle of the second output: into the bottom-right corner, then back.
session.NotifyPointerMotionRelative(4000.0, 4000.0)
session.NotifyPointerMotionRelative(-512.0, -384.0)
step = 1
# Opened for writing too, so the end of one request is no end of the input.
with os.fdopen(os.open(os.path.join(os.environ["RIG_DIR"], "input"), os.O_RDWR), "r") as requests:
    for line in requests:
        action, answer = line.split()
        try:
            if action == "key":
                session.NotifyKeyboardKeysym(dbus.UInt32(0x61), True)
                session.NotifyKeyboardKeysym(dbus.UInt32(0x61), False)
            elif action == "move":
                # Two motion events, away and back, so the pointer stays over the second output.
                session.NotifyPointerMotionRelative(24.0 * step, 16.0 * step)
                time.sleep(0.05)
                session.NotifyPointerMotionRelative(-12.0 * step, -8.0 * step)
                step = -step
            said = "ok"
        except dbus.DBusException as e:
            said = str(e)
        with open(answer, "w") as f:
            f.write(said + "\n")'
        ;;
    openbox|xfwm4)
        start host Xvfb -displayfd 3 -screen 0 2304x1024x24 -nolisten tcp 3>"$dir/host.display"
        wait_for "Xvfb" test -s "$dir/host.display"
        start nested env DISPLAY=":$(head -n 1 "$dir/host.display")" Xephyr -displayfd 3 +xinerama \
            -screen 1280x1024 -screen 1024x768 -nolisten tcp -noreset -retro 3>"$dir/nested.display"
        wait_for "Xephyr" test -s "$dir/nested.display"
        x11=":$(head -n 1 "$dir/nested.display")"
        session_env=(DISPLAY="$x11" QT_QPA_PLATFORM=xcb)
        if [[ $rig == xfwm4 ]]; then
            start wm env "${session_env[@]}" xfwm4 --compositor=off
        else
            start wm env "${session_env[@]}" openbox
        fi
        alive wm
        wait_for "the window manager" sh -c "env DISPLAY=$x11 xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
        start_input env "${session_env[@]}" bash -c '
            xdotool mousemove 1792 384
            step=1
            while read -r action answer; do
                case $action in
                    key) xdotool key a && echo ok >"$answer" || echo "xdotool failed" >"$answer" ;;
                    move) xdotool mousemove_relative -- $((24 * step)) $((16 * step)) sleep 0.05 \
                              mousemove_relative -- $((-12 * step)) $((-8 * step)) &&
                              echo ok >"$answer" || echo "xdotool failed" >"$answer"
                          step=$((-step)) ;;
                esac
            done 3<>"$RIG_DIR/input" <"$RIG_DIR/input"'
        ;;
    kwin)
        # kwin_wayland carries the file capability cap_sys_resource; where the bounding set lacks
        # it (containers), exec fails for every user. A copy has no file capabilities.
        kwin=$(command -v kwin_wayland)
        if ! as_user_can_exec "$kwin"; then
            cp "$kwin" "$dir/kwin_wayland" && chmod 755 "$dir/kwin_wayland"
            kwin="$dir/kwin_wayland"
        fi
        # The virtual backend makes every output the same size.
        start kwin env XDG_SESSION_TYPE=wayland QT_LOGGING_RULES="kwin_scripting.debug=true;js.debug=true" "$kwin" --virtual --no-lockscreen --no-global-shortcuts \
            --socket wayland-rig --width 1280 --height 1024 --output-count 2
        alive kwin
        wait_for "kwin's Wayland socket" test -S "$dir/runtime/wayland-rig"
        wait_for "kwin's scripting" run_as_user dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
            org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1
        outputs="1280x1024+0+0 1280x1024+1280+0"
        base_env+=(RIG_KWIN_LOG="$dir/kwin.log")
        session_env=(WAYLAND_DISPLAY=wayland-rig QT_QPA_PLATFORM=wayland)
        ;;
esac

base_env+=("${session_env[@]}" RIG_OUTPUTS="$outputs")
status=0
run_as_user "$@" || status=$?
# A failure may be the compositor's: its last words, before its folder goes.
if (( status != 0 && status != 77 )); then
    for log in "$dir"/*.log; do
        echo "desktop-rig: $(basename "$log"):" >&2
        tail -n 15 "$log" >&2
    done
fi
exit $status
