#!/usr/bin/env bash
# The real saver on a desktop rig (scripts/desktop-rig.sh RIG tests/qt/desktop_rig_check.sh
# [--conformance QT_PORT_CONFORMANCE] FIXTURESAVER [SCREENSHOT]): the saver full screen on the
# primary output and a cover on the other, each on its own output; a key, and a pointer move where
# the rig has a pointer, end it once armed (3.6 s) and not before. SCREENSHOT, if given, is where a
# picture of both outputs is saved while the saver runs. With --conformance, the port's conformance
# suite also runs on the rig's desktop through the Qt rig, less the rows this desktop does its own
# way (each named, with the reason). Prints one line per check; exits 1 when a check failed.
set -uo pipefail
conformance=""
if [[ ${1:-} == --conformance ]]; then
    conformance=${2:?usage: desktop_rig_check.sh [--conformance QT_PORT_CONFORMANCE] FIXTURESAVER [SCREENSHOT]}
    shift 2
fi
program=${1:?usage: desktop_rig_check.sh [--conformance QT_PORT_CONFORMANCE] FIXTURESAVER [SCREENSHOT]}
screenshot=${2:-}
failed=0
pass() { echo "PASS $RIG: $*"; }
fail() { echo "FAIL $RIG: $*"; failed=1; }
note() { echo "SKIP $RIG: $*"; }

# ---- The port's conformance suite on this desktop ------------------------------------------
# Rows of the suite a desktop cannot honour, as "ROW|REASON". A Wayland client reads back no
# window at all, so those rows skip inside the suite, saying so.
unhonoured() {
    local saver="Port/Windows.StandAsTheirSettingsSay/SaverWindow"
    local cover="Port/Windows.StandAsTheirSettingsSay/Cover"
    local placed="Port/Windows.StandAsTheirSettingsSay/BorderlessInTheTaskbar"
    case $RIG in
        xfwm4) echo "$saver|xfwm4 keeps a full-screen window in a layer of its own and takes _NET_WM_STATE_ABOVE off it" ;;
        sway-xwayland)
            echo "$saver|sway's Xwayland takes _NET_WM_STATE_ABOVE off a full-screen window"
            echo "$placed|sway places a managed X window where it likes, not at the place it asked for" ;;
        mutter-xwayland) echo "$cover|mutter writes the _NET_WM_STATE of an override-redirect window without _NET_WM_STATE_ABOVE" ;;
    esac
}
if [[ -n "$conformance" ]]; then
    filter=""
    while IFS='|' read -r row reason; do
        [[ -n "$row" ]] || continue
        note "conformance row $row: $reason"
        filter+="${filter:+:}$row"
    done < <(unhonoured)
    if "$conformance" ${filter:+--gtest_filter=-$filter} >"$RIG_DIR/conformance.log" 2>&1; then
        pass "the port's conformance suite: $(grep -E '^\[  (PASSED  \] [0-9]+ tests?\.|SKIPPED \] [0-9]+ tests?,)' \
            "$RIG_DIR/conformance.log" | tr -s ' ' | tr '\n' ' ')"
        # Each reason a row of the suite gave for skipping, once.
        grep -A1 ': Skipped$' "$RIG_DIR/conformance.log" | grep -v -e ': Skipped$' -e '^--$' | sort -u |
            sed "s/^/SKIP $RIG: conformance rows: /"
    else
        fail "the port's conformance suite: $(grep -E '^\[  FAILED  \] .*\)$' "$RIG_DIR/conformance.log" | tr '\n' ';')"
    fi
fi

[[ -x "$program" ]] || { echo "FAIL $RIG: the rig's user ($(id -un)) cannot run $program"; exit 1; }
read -r primary other <<<"$RIG_OUTPUTS"
# "WxH+X+Y" as "X Y W H", as the rig lists windows.
area() { sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\3 \4 \1 \2/' <<<"$1"; }

saver_pid=""
start_saver() {
    "$program" /s >"$RIG_DIR/saver.log" 2>&1 &
    saver_pid=$!
    started=$(date +%s%N)
}
elapsed_ms() { echo $(( ($(date +%s%N) - started) / 1000000 )); }
# Alive and not a zombie waiting to be reaped.
running() {
    [[ -n "$saver_pid" ]] && [[ -r /proc/$saver_pid/stat ]] &&
        [[ $(sed -E 's/^[0-9]+ \(.*\) ([A-Za-z]).*/\1/' "/proc/$saver_pid/stat" 2>/dev/null) != Z ]]
}
stop_saver() {
    [[ -n "$saver_pid" ]] || return 0
    kill "$saver_pid" 2>/dev/null
    wait "$saver_pid" 2>/dev/null
    saver_pid=""
}
trap stop_saver EXIT
# Waits up to $1 ms for the saver to end; sets `status` to its exit status, or -1 if it runs on.
# Not in a subshell: only this shell can reap the saver and read its status.
ended_within() {
    local i
    status=-1
    for (( i = 0; i < $1 / 50; i++ )); do
        if ! running; then
            wait "$saver_pid"; status=$?
            saver_pid=""
            return
        fi
        sleep 0.05
    done
}
sleep_until_ms() {
    local left=$(( $1 - $(elapsed_ms) ))
    (( left > 0 )) && sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"
}

# ---- Every output covered, each window full screen on its own --------------------------------
start_saver
want_primary=$(area "$primary")
want_other=$(area "$other")
windows="" listed=0
for _ in $(seq 1 100); do
    windows=$("$RIG_TOOL" windows 2>"$RIG_DIR/windows.err"); listed=$?
    (( listed == 0 )) || break
    grep -q "^$want_primary fullscreen " <<<"$windows" && grep -q "^$want_other \(fullscreen\|unmanaged\) " <<<"$windows" && break
    sleep 0.05
done
if (( listed == 77 )); then
    note "window places not checked: $(cat "$RIG_DIR/windows.err")"
else
    if grep -q "^$want_primary fullscreen Screensaver Main Form$" <<<"$windows"; then
        pass "the saver is full screen on the primary output ($primary)"
    else
        fail "no full-screen saver on the primary output ($primary); windows: $(tr '\n' ';' <<<"$windows")"
    fi
    # A Wayland cover is full screen on its output; on X11 it is left to no window manager. Now and
    # then, on a loaded machine, sway's Xwayland lists the override-redirect cover as a managed
    # window all the same: it still stands exactly on its output, and the check of the output's
    # pixels below shows whether it covers it.
    if grep -q "^$want_other \(fullscreen\|unmanaged\) " <<<"$windows"; then
        pass "a cover fills the other output ($other): $(grep "^$want_other " <<<"$windows" | head -n 1)"
    elif [[ $RIG == sway-xwayland ]] && grep -q "^$want_other managed fixturesaver$" <<<"$windows"; then
        pass "a cover stands on the other output ($other), listed by sway as managed"
    else
        fail "no cover over the other output ($other); windows: $(tr '\n' ';' <<<"$windows")"
    fi
    shown=$(grep -c . <<<"$windows" || true)
    extra=$(grep -v "^\($want_primary\|$want_other\) " <<<"$windows" | grep -v "mutter guard window" || true)
    [[ -z "$extra" ]] && pass "no other window of ours shows" || fail "other windows show: $(tr '\n' ';' <<<"$extra")"
    (( shown > 0 )) || fail "no window listed"
fi
# Where the rig takes pictures: the other output is black all over (a cover that showed
# nothing would leave the desktop's background there).
sleep_until_ms 2500  # the first message is up
if "$RIG_TOOL" screenshot "$RIG_DIR/shot.png" 2>"$RIG_DIR/shot.err"; then
    read -r ox oy ow oh <<<"$want_other"
    colours=""
    for i in 1 2 3; do
        for j in 1 2 3; do
            colours+=" $(convert "$RIG_DIR/shot.png" -crop "1x1+$((ox + ow * i / 4))+$((oy + oh * j / 4))" -format '%[hex:p{0,0}]' info:)"
        done
    done
    if [[ $(tr ' ' '\n' <<<"$colours" | grep -v '^$' | sort -u) =~ ^000000(FF)?$ ]]; then
        pass "the other output is black all over"
    else
        fail "the other output is not black:$colours"
    fi
    [[ -z "$screenshot" ]] || { cp "$RIG_DIR/shot.png" "$screenshot" && pass "screenshot saved as $screenshot"; }
else
    note "no picture of the outputs: $(cat "$RIG_DIR/shot.err")"
fi
stop_saver

# ---- Input ends the saver once armed, and not before ----------------------------------------
for input in key move; do
    start_saver
    sleep_until_ms 1500
    "$RIG_TOOL" "$input" 2>"$RIG_DIR/input.err"
    status=$?
    if (( status != 0 )); then
        stop_saver
        if (( status == 77 )); then note "no $input here: $(cat "$RIG_DIR/input.err")"; else fail "$input: $(cat "$RIG_DIR/input.err")"; fi
        continue
    fi
    sleep 0.4
    if ! running; then
        fail "a $input before arming ended the saver"
        stop_saver
        continue
    fi
    (( $(elapsed_ms) < 3400 )) || note "the $input before arming came late ($(elapsed_ms) ms)"
    sleep_until_ms 4300
    if ! running; then
        fail "the saver ended by itself before the $input after arming"
        stop_saver
        continue
    fi
    "$RIG_TOOL" "$input" 2>"$RIG_DIR/input.err" || fail "$input: $(cat "$RIG_DIR/input.err")"
    ended_within 3000
    if [[ $status == 0 ]]; then
        pass "a $input before arming went by, a $input after it ended the saver"
    elif [[ $status == -1 ]]; then
        fail "a $input after arming did not end the saver"
    else
        fail "the saver ended with status $status after a $input; $(tail -n 3 "$RIG_DIR/saver.log" | tr '\n' ' ')"
    fi
    stop_saver
done
exit $failed
