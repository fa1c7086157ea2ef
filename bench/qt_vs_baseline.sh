#!/usr/bin/env bash
# The Linux saver against a bare Qt full-screen window with the same timers (qt_baseline), in
# one run on one Xvfb: time from start to the first frame (median of several starts), CPU time
# over 60 s of saver mode, and peak memory (VmHWM). Prints a table; the goal is to stay within
# 10% of the baseline on all three.
# Usage: bench/qt_vs_baseline.sh [STARTS] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
starts=${1:-9}
seconds=${2:-60}
scripts/install-deps.sh base qt
cmake --preset linux >/dev/null
cmake --build --preset linux -j 6 --target fixturesaver qt_baseline first_frame >/dev/null
bin=$PWD/build/linux/bin

display=120
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
# A white root (-wr), so the first black pixel of a window marks its first frame.
Xvfb ":$display" -screen 0 1920x1080x24 -wr -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

median() { sort -n | awk '{v[NR]=$1} END {if (NR % 2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'; }

# Start-up: alternate the two programs so both meet the same warm caches.
saver_ms=(); base_ms=()
for _ in $(seq "$starts"); do
  saver_ms+=("$("$bin/first_frame" 3 3 "$bin/fixturesaver" /s)")
  base_ms+=("$("$bin/first_frame" 3 3 "$bin/qt_baseline")")
done
saver_first=$(printf '%s\n' "${saver_ms[@]}" | median)
base_first=$(printf '%s\n' "${base_ms[@]}" | median)

# CPU (user + system, ms) and peak resident memory (kB) of one program over $seconds.
run_for() {
  "$@" &
  local pid=$!
  sleep "$seconds"
  local ticks hz peak
  ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  hz=$(getconf CLK_TCK)
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  xdotool key space
  wait "$pid" || true
  echo "$((ticks * 1000 / hz)) $peak"
}
read -r saver_cpu saver_peak < <(run_for "$bin/fixturesaver" /s)
read -r base_cpu base_peak < <(run_for "$bin/qt_baseline")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%+.1f%%", (a - b) * 100 / b; else print "n/a" }'; }
echo "machine: $(nproc) cores, $(awk -F: '/model name/ {print $2; exit}' /proc/cpuinfo | sed 's/^ //'), Xvfb 1920x1080x24"
printf '%-28s %12s %12s %10s\n' "measure" "fixturesaver" "baseline" "difference"
printf '%-28s %12s %12s %10s\n' "first frame (ms, median of $starts)" "$saver_first" "$base_first" "$(ratio "$saver_first" "$base_first")"
printf '%-28s %12s %12s %10s\n' "CPU over ${seconds} s (ms)" "$saver_cpu" "$base_cpu" "$(ratio "$saver_cpu" "$base_cpu")"
printf '%-28s %12s %12s %10s\n' "peak memory (VmHWM, kB)" "$saver_peak" "$base_peak" "$(ratio "$saver_peak" "$base_peak")"
