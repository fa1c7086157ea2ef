#!/usr/bin/env bash
# The Linux saver against two bare Qt full-screen windows with the same timers (qt_baseline): one
# that draws nothing, and one that every 7 s draws one random line in a random size of Verdana or
# Arial (--draws-text), the fair yardstick of a program that draws text. Measures:
#   first frame   from the start to the first frame on the screen (median of several starts);
#   CPU / min     CPU time of all threads per minute once running (after WARMUP seconds);
#   wake-ups/min  voluntary context switches of all threads per minute over the same span;
#   peak memory   VmHWM at the end.
# The three programs run side by side, each on an Xvfb of its own, so they meet the same load.
# Prints a table and, for the budgets, one "budget" line a measure: the saver against the
# text-drawing baseline (CPU and wake-ups at most 1.5 times, memory and first frame 1.10 times).
# Usage: bench/qt_vs_baseline.sh [STARTS] [SECONDS] [WARMUP]   (defaults 9, 60 and 60)
#        SAVER=path measures another build of fixturesaver against the same baselines.
set -euo pipefail
cd "$(dirname "$0")/.."
starts=${1:-9}
seconds=${2:-60}
warmup=${3:-60}
flock /tmp/halmoor-system.lock scripts/install-deps.sh base qt >/dev/null
cmake --preset linux >/dev/null
cmake --build --preset linux -j 6 --target fixturesaver qt_baseline first_frame >/dev/null
bin=$PWD/build/linux/bin
saver=${SAVER:-$bin/fixturesaver}

source bench/xvfb.sh
trap stop_xvfbs EXIT
displays=()
for _ in 1 2 3; do start_xvfb displays; done

median() { sort -n | awk '{v[NR]=$1} END {if (NR % 2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'; }

# Start-up: the programs take turns on one display so they meet the same warm caches. A start
# whose frame was not seen (the probe says why) is left out of the median.
saver_ms=(); base_ms=(); text_ms=()
for _ in $(seq "$starts"); do
  ms=$(DISPLAY=${displays[0]} "$bin/first_frame" 3 3 "$saver" /s) && saver_ms+=("$ms")
  ms=$(DISPLAY=${displays[0]} "$bin/first_frame" 3 3 "$bin/qt_baseline") && base_ms+=("$ms")
  ms=$(DISPLAY=${displays[0]} "$bin/first_frame" 3 3 "$bin/qt_baseline" --draws-text) && text_ms+=("$ms")
done
saver_first=$(printf '%s\n' "${saver_ms[@]}" | median)
base_first=$(printf '%s\n' "${base_ms[@]}" | median)
text_first=$(printf '%s\n' "${text_ms[@]}" | median)

# CPU time (ns) and voluntary context switches of every thread of a process.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d", ns}'; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {printf "%d", n}'; }

# Runs the three at once; each line of the result: CPU ms/min, wake-ups/min, VmHWM kB.
run_side_by_side() {
  local pids=() i
  DISPLAY=${displays[0]} "$saver" /s & pids+=($!)
  DISPLAY=${displays[1]} "$bin/qt_baseline" & pids+=($!)
  DISPLAY=${displays[2]} "$bin/qt_baseline" --draws-text & pids+=($!)
  sleep "$warmup"
  local cpu0=() sw0=()
  for i in 0 1 2; do cpu0+=("$(cpu_ns "${pids[$i]}")"); sw0+=("$(switches "${pids[$i]}")"); done
  sleep "$seconds"
  for i in 0 1 2; do
    local cpu1 sw1 peak
    cpu1=$(cpu_ns "${pids[$i]}"); sw1=$(switches "${pids[$i]}")
    peak=$(awk '/VmHWM/ {print $2}' "/proc/${pids[$i]}/status")
    awk -v c="$((cpu1 - cpu0[i]))" -v w="$((sw1 - sw0[i]))" -v s="$seconds" -v p="$peak" \
      'BEGIN { printf "%.1f %.1f %d\n", c / 1e6 * 60 / s, w * 60 / s, p }'
  done
  # A key ends each program (the saver once armed); what still runs after that is stopped.
  for i in 0 1 2; do DISPLAY=${displays[$i]} xdotool key space || true; done
  for i in 0 1 2; do
    for _ in $(seq 40); do kill -0 "${pids[$i]}" 2>/dev/null || break; sleep 0.05; done
    kill "${pids[$i]}" 2>/dev/null || true
    wait "${pids[$i]}" 2>/dev/null || true
  done
}
mapfile -t rows < <(run_side_by_side)
read -r saver_cpu saver_wake saver_peak <<<"${rows[0]}"
read -r base_cpu base_wake base_peak <<<"${rows[1]}"
read -r text_cpu text_wake text_peak <<<"${rows[2]}"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
echo "machine: $(nproc) cores, $(awk -F: '/model name/ {print $2; exit}' /proc/cpuinfo | sed 's/^ //'), Xvfb 1920x1080x24"
row() { printf '%-34s %12s %12s %12s %8s\n' "$1" "$2" "$3" "$4" "$(ratio "$2" "$4")"; }
printf '%-34s %12s %12s %12s %8s\n' "measure" "fixturesaver" "bare window" "draws text" "ratio"
row "first frame (ms, median of $starts)" "$saver_first" "$base_first" "$text_first"
row "CPU per minute running (ms)" "$saver_cpu" "$base_cpu" "$text_cpu"
row "wake-ups per minute running" "$saver_wake" "$base_wake" "$text_wake"
row "peak memory (VmHWM, kB)" "$saver_peak" "$base_peak" "$text_peak"
# For bench/run.sh: name, ratio against the text-drawing baseline, the ratio allowed.
echo "budget linux-first-frame $(ratio "$saver_first" "$text_first") 1.10"
echo "budget linux-cpu-per-minute $(ratio "$saver_cpu" "$text_cpu") 1.5"
echo "budget linux-wake-ups-per-minute $(ratio "$saver_wake" "$text_wake") 1.5"
echo "budget linux-peak-memory $(ratio "$saver_peak" "$text_peak") 1.10"
