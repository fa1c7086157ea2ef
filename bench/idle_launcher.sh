#!/usr/bin/env bash
# What the idle launcher costs in a day's session, on Xvfb with a session bus and a desktop's
# inhibitor service: its wake-ups per hour (context switches of all its threads, extrapolated)
# while nobody works and while someone works without pause, its wake-ups per idle period, and
# its peak resident memory. Prints "measure NAME VALUE LIMIT UNIT" lines for bench/run.sh and a
# line of figures before each. The memory budget is on the peak resident size (VmHWM: every page
# the launcher had in memory at its most, its shared libraries' included); its proportional set
# size (each shared page divided among the processes that map it) and its private pages are
# printed beside it, for information.
# Usage: bench/idle_launcher.sh LAUNCHER [SECONDS]   (each phase lasts SECONDS, default 60)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
launcher=$1 seconds=${2:-60}
source "$here/xvfb.sh"
work=$(mktemp -d)
pids=()
finish() { local p; for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; stop_xvfbs; rm -rf "$work"; }
trap finish EXIT

displays=()
start_xvfb displays
export DISPLAY=${displays[0]} XDG_CONFIG_HOME="$work/config"
unset WAYLAND_DISPLAY
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do [[ -S "$work/bus" ]] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
mkfifo "$work/inhibit"
/usr/bin/python3 "$here/../tests/idle/fake_inhibitor.py" power "$work/inhibit" &
pids+=($!)
sleep 1

switches() {  # all threads' context switches of process $1
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'
}
# "PSS-kB RSS-peak-kB PRIVATE-kB" of process $1.
memory() {
  local pss private hwm
  pss=$(awk '/^Pss:/ { print $2 }' /proc/"$1"/smaps_rollup)
  private=$(awk '/^Private_(Clean|Dirty):/ { n += $2 } END { print n }' /proc/"$1"/smaps_rollup)
  hwm=$(awk '/VmHWM/ { print $2 }' /proc/"$1"/status)
  echo "$pss $hwm $private"
}
per_hour() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.0f", n * 3600 / s }'; }

# A saver that ends at once, so each idle period costs the launcher one start and one end.
printf '#!/bin/sh\nexit 0\n' >"$work/saver"
chmod +x "$work/saver"

# Run in a command substitution: its peak memory is left in $work/peak, and how many inputs it
# gave in $work/inputs.
run_phase() {  # WAIT-SECONDS INPUT-EVERY(seconds, or none) -> prints wake-ups in the phase
  "$launcher" --wait "$1" --saver "$work/saver" 2>/dev/null &
  local pid=$!
  pids+=("$pid")
  sleep 2  # its start-up is no part of the day
  local before; before=$(switches "$pid")
  local end=$((SECONDS + seconds)) inputs=0
  while (( SECONDS < end )); do
    if [[ $2 == none ]]; then
      sleep 0.5
    else
      xdotool mousemove_relative -- 1 1 >/dev/null 2>&1
      inputs=$((inputs + 1))
      sleep "$2"
    fi
  done
  local after; after=$(switches "$pid")
  memory "$pid" >"$work/peak"
  echo "$inputs" >"$work/inputs"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo $((after - before))
}

quiet=$(run_phase 3600 none)
quiet_peak=$(cat "$work/peak")
echo "nobody works ($seconds s): $quiet wake-ups, $(per_hour "$quiet" "$seconds") an hour"
working=$(run_phase 3600 0.5)
echo "someone works without pause ($seconds s, input twice a second): $working wake-ups, $(per_hour "$working" "$seconds") an hour"
# Idle periods of 2 s ended by input every 4 s: one idle and one active report, one saver each.
periods=$(run_phase 2 4)
cycle_peak=$(cat "$work/peak")
cycles=$(cat "$work/inputs")
per_cycle=$(awk -v n="$periods" -v c="$cycles" 'BEGIN { printf "%.1f", n / c }')
echo "idle periods of 2 s, $cycles of them: $per_cycle wake-ups each (saver started and ended each time)"
read -r pss_a hwm_a private_a <<<"$quiet_peak"
read -r pss_b hwm_b private_b <<<"$cycle_peak"
pss=$(( pss_a > pss_b ? pss_a : pss_b ))
hwm=$(( hwm_a > hwm_b ? hwm_a : hwm_b ))
private=$(( private_a > private_b ? private_a : private_b ))
echo "memory: resident peak (VmHWM) $hwm kB; for information, $pss kB proportional set size, $private kB private"
echo "measure idle-launcher-wakeups-per-hour-quiet $(per_hour "$quiet" "$seconds") 60 /h"
echo "measure idle-launcher-wakeups-per-hour-working $(per_hour "$working" "$seconds") 60 /h"
echo "measure idle-launcher-memory-peak-rss $hwm 10240 kB"
