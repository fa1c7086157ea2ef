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

# Our own X server on a display it picks itself; a white root (-wr), so the first black pixel
# of a window marks its first frame.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -wr -noreset -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do [[ -s "$displayfile" ]] && break; sleep 0.05; done
[[ -s "$displayfile" ]] || { echo "qt_vs_baseline: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$displayfile")"

median() { sort -n | awk '{v[NR]=$1} END {if (NR % 2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'; }

# Start-up: alternate the two programs so both meet the same warm caches.
saver_ms=(); base_ms=(); text_ms=()
# A start whose frame was not seen (the probe says why) is left out of the median.
for _ in $(seq "$starts"); do
  ms=$("$bin/first_frame" 3 3 "$bin/fixturesaver" /s) && saver_ms+=("$ms")
  ms=$("$bin/first_frame" 3 3 "$bin/qt_baseline") && base_ms+=("$ms")
  ms=$("$bin/first_frame" 3 3 "$bin/qt_baseline" --with-text) && text_ms+=("$ms")
done
saver_first=$(printf '%s\n' "${saver_ms[@]}" | median)
base_first=$(printf '%s\n' "${base_ms[@]}" | median)
text_first=$(printf '%s\n' "${text_ms[@]}" | median)

# CPU (user + system, ms) and peak resident memory (kB) of one program over $seconds.
run_for() {
  "$@" &
  local pid=$!
  sleep "$seconds"
  local cpu peak
  # Time on a CPU of every thread (the GUI thread, Qt's X and D-Bus threads), in ns.
  cpu=$(cat /proc/"$pid"/task/*/schedstat | awk '{ns += $1} END {printf "%d", ns / 1000000}')
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  # A key ends either program (the saver once armed); what still runs after that is stopped.
  xdotool key space
  for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$cpu $peak"
}
read -r saver_cpu saver_peak < <(run_for "$bin/fixturesaver" /s)
read -r base_cpu base_peak < <(run_for "$bin/qt_baseline")
read -r text_cpu text_peak < <(run_for "$bin/qt_baseline" --with-text)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%+.1f%%", (a - b) * 100 / b; else print "n/a" }'; }
echo "machine: $(nproc) cores, $(awk -F: '/model name/ {print $2; exit}' /proc/cpuinfo | sed 's/^ //'), Xvfb 1920x1080x24"
# The last column is for reading the others: a baseline that shows one line of text pays the
# font system's start-up as the saver does.
row() { printf '%-30s %12s %10s %11s %16s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")" "$4"; }
printf '%-30s %12s %10s %11s %16s\n' "measure" "fixturesaver" "baseline" "difference" "baseline + text"
row "first frame (ms, median of $starts)" "$saver_first" "$base_first" "$text_first"
row "CPU over ${seconds} s (ms)" "$saver_cpu" "$base_cpu" "$text_cpu"
row "peak memory (VmHWM, kB)" "$saver_peak" "$base_peak" "$text_peak"
