#!/usr/bin/env bash
# The idle launcher in a real session, run inside a rig (scripts/desktop-rig.sh, or
# tests/idle/xvfb_rig.sh) as its ordinary user: with no input the saver starts after the wait, a key
# ends it, it starts again only after a new idle period, and not while an inhibitor is held.
# Usage: launcher_check.sh LAUNCHER SAVER
# The inhibitor is the session's own: on sway an idle-inhibiting window (sway's inhibit_idle), on
# mutter gnome-session's IsInhibited, elsewhere the power manager's HasInhibit, the last two
# played by tests/idle/fake_inhibitor.py on the session bus.
set -euo pipefail
launcher=$1 saver=$2
here=$(dirname "$(readlink -f "$0")")
wait_s=4
log="$RIG_DIR/idle-saver.log"
fail() { echo "FAIL ($RIG): $*" >&2; echo "--- launcher:" >&2; cat "$RIG_DIR/idle-launcher.log" >&2 || true; exit 1; }
pids=()
cleanup() { local p; for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
trap 'exit 143' TERM INT

now() { date +%s.%N; }
count() { local n=0; [[ -f $log ]] && n=$(grep -c "^$1" "$log" || true); echo "$n"; }
key() { "$RIG_TOOL" key; }
# until_count WHAT N SECONDS: waits up to SECONDS for the log to hold N lines of WHAT.
until_count() {
  local what=$1 n=$2 limit=$3 t0; t0=$(now)
  while (( $(count "$what") < n )); do
    awk -v a="$(now)" -v b="$t0" -v l="$limit" 'BEGIN { exit !(a - b > l) }' && return 1
    sleep 0.1
  done
}
last() { grep "^$1" "$log" | tail -n 1 | cut -d' ' -f2; }
# at_least A B S: B is at least S seconds after A (a small allowance for the clocks' rounding).
at_least() { awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN { exit !(b - a >= s - 0.3) }'; }

# The saver as the launcher starts it, logging its start and its end.
cat >"$RIG_DIR/idle-saver.sh" <<EOS
#!/bin/sh
echo "start \$(date +%s.%N)" >>"$log"
"$saver" "\$@"
echo "end \$(date +%s.%N)" >>"$log"
EOS
chmod +x "$RIG_DIR/idle-saver.sh"
export XDG_CONFIG_HOME="$RIG_DIR/idle-config"  # no choice file: start on idle is on

if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$RIG_DIR/idle-bus" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 1 50); do [[ -S "$RIG_DIR/idle-bus" ]] && break; sleep 0.1; done
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$RIG_DIR/idle-bus"
fi
case "$RIG" in
  sway*) inhibit=window ;;
  mutter*) inhibit=gnome ;;
  *) inhibit=power ;;
esac
if [[ $inhibit != window ]]; then
  mkfifo "$RIG_DIR/idle-inhibit"
  /usr/bin/python3 "$here/fake_inhibitor.py" "$inhibit" "$RIG_DIR/idle-inhibit" &
  pids+=($!)
  for _ in $(seq 1 50); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames 2>/dev/null |
      grep -q -e org.gnome.SessionManager -e org.freedesktop.PowerManagement && break
    sleep 0.1
  done
fi
holder=""
take_inhibitor() {
  if [[ $inhibit == window ]]; then
    # Any window will do: the saver's own settings dialog, told by sway to hold off idleness.
    "$saver" /c >/dev/null 2>&1 &
    holder=$!
    pids+=("$holder")
    for _ in $(seq 1 50); do swaymsg -t get_tree | grep -q "\"pid\": $holder" && break; sleep 0.1; done
    swaymsg "[pid=$holder] inhibit_idle open" >/dev/null || fail "sway took no inhibitor"
  else
    echo on >"$RIG_DIR/idle-inhibit"
  fi
}
drop_inhibitor() {
  if [[ $inhibit == window ]]; then kill "$holder"; else echo off >"$RIG_DIR/idle-inhibit"; fi
}

key
t0=$(now)
"$launcher" --wait "$wait_s" --saver "$RIG_DIR/idle-saver.sh" >"$RIG_DIR/idle-launcher.log" 2>&1 &
pids+=($!)

# 1. No input: the saver starts once the wait has passed, not before.
until_count start 1 $((wait_s + 6)) || fail "no saver within $((wait_s + 6)) s without input"
at_least "$t0" "$(last start)" "$wait_s" || fail "the saver started before the wait had passed"
echo "started $(awk -v a="$t0" -v b="$(last start)" 'BEGIN { printf "%.1f", b - a }') s after the last input"

# 2. A key after arming ends it; it starts again only after a new idle period.
sleep 5
# The saver holds nothing off: where the session can be asked, its idle time ran on under it.
if [[ $RIG == mutter* ]]; then
  idle_ms=$(dbus-send --session --print-reply --dest=org.gnome.Mutter.IdleMonitor /org/gnome/Mutter/IdleMonitor/Core \
    org.gnome.Mutter.IdleMonitor.GetIdletime | awk '/uint64/ { print $2 }')
  (( idle_ms >= (wait_s + 4) * 1000 )) || fail "the session's idle time was reset under the saver (${idle_ms} ms)"
  echo "the session's idle time ran on under the saver: ${idle_ms} ms"
fi
key
k=$(now)
until_count end 1 5 || fail "a key did not end the saver"
until_count start 2 $((wait_s + 6)) || fail "no saver in the idle period after the key"
at_least "$k" "$(last start)" "$wait_s" || fail "the saver started again before a new idle period"
echo "started again $(awk -v a="$k" -v b="$(last start)" 'BEGIN { printf "%.1f", b - a }') s after the key"
sleep 5
key
until_count end 2 5 || fail "a key did not end the second saver"

# 3. An inhibitor held: no saver, however long idle; dropped, the saver comes after a whole wait.
take_inhibitor
sleep 0.5
key
sleep $((wait_s * 2 + 2))
[[ $(count start) -eq 2 ]] || fail "the saver started while an inhibitor was held"
echo "no saver during $((wait_s * 2 + 2)) s idle under the inhibitor"
drop_inhibitor
r=$(now)
until_count start 3 $((wait_s + 6)) || fail "no saver after the inhibitor was dropped"
at_least "$r" "$(last start)" "$((wait_s - 1))" || fail "the saver started at once when the inhibitor went"
echo "started $(awk -v a="$r" -v b="$(last start)" 'BEGIN { printf "%.1f", b - a }') s after the inhibitor went"
sleep 5
key
until_count end 3 5 || fail "a key did not end the third saver"

# 4. The user turns it off in the choice file (as the choice dialog saves it): taken at once.
# The file's real place, as the launcher's help names it.
choice=$("$launcher" --help | sed -n '/is kept in$/{n;s/^ *//;p}')
[[ $choice == "$XDG_CONFIG_HOME"/* ]] || fail "the help names the choice file '$choice'"
mkdir -p "$(dirname "$choice")"
printf 'start-on-idle=no\nwait-minutes=5\n' >"$choice.new"
mv "$choice.new" "$choice"
sleep 0.5
key
sleep $((wait_s * 2 + 2))
[[ $(count start) -eq 3 ]] || fail "the saver started after the user turned starting on idle off"
echo "no saver during $((wait_s * 2 + 2)) s idle once turned off"
echo "PASS ($RIG): $(head -n 1 "$RIG_DIR/idle-launcher.log")"
