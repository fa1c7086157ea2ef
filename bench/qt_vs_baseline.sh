#!/usr/bin/env bash
# The Linux saver against bare Qt full-screen windows with the same timers (qt_baseline): one
# that draws nothing, one that every 7 s draws one random message in a random size of Verdana
# or Arial (--draws-text), the fair yardstick of a program that draws text, and for the start one
# that shows a line of text in its first frame (--with-text). The messages are the saver's own:
# those a simulated twelve-minute run of it on the sample shows (bench/saver_messages.sh), so
# both draw the same texts. Measures:
#   first frame   from the start to the first frame on the screen (median of several starts), and
#                 for the saver also to its splash on the screen (its grey at the centre);
#   CPU / min     CPU time of all threads per minute, in two windows of one run: from WARM to
#                 EARLY seconds (the first minute after the start-up, while fonts are met for
#                 the first time) and from EARLY to END (once running);
#   wake-ups/min  voluntary context switches of all threads per minute over the same windows;
#   peak memory   VmHWM at the end.
# The programs run side by side, each on an Xvfb of its own, so they meet the same load; a
# second saver without shared-memory images (QT_XCB_NO_MITSHM=1) runs beside them for
# comparison. Prints a table and, for the budgets, one "budget" line a measure: the saver
# against the text-drawing baseline (from EARLY on: CPU and wake-ups at most 1.0 times; from
# WARM to EARLY: CPU 1.5 times, wake-ups 1.25 times; memory 1.10 times) and its first frame
# against the baseline that draws text in its first frame (1.10 times).
# Usage: bench/qt_vs_baseline.sh [STARTS] [WARM] [EARLY] [END]   (defaults 9, 60, 120 and 720)
#        SAVER=path measures another build of fixturesaver against the same baselines.
set -euo pipefail
cd "$(dirname "$0")/.."
starts=${1:-9}
warm=${2:-60}
early=${3:-120}
end=${4:-720}
flock /tmp/halmoor-system.lock scripts/install-deps.sh base qt >/dev/null
cmake --preset linux >/dev/null
cmake --build --preset linux -j 6 --target fixturesaver qt_baseline first_frame fixturesim >/dev/null
bin=$PWD/build/linux/bin
saver=${SAVER:-$bin/fixturesaver}

source bench/xvfb.sh
source bench/saver_messages.sh
messages=$(mktemp)
trap 'stop_xvfbs; rm -f "$messages"' EXIT
saver_messages "$bin/fixturesim" assets "$messages"
displays=()
for _ in 1 2 3 4; do start_xvfb displays; done

median() { sort -n | awk '{v[NR]=$1} END {if (NR % 2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'; }

# Start-up: the programs take turns on one display so they meet the same warm caches. A start
# whose frame was not seen (the probe says why) is left out of the median.
saver_ms=(); splash_ms=(); base_ms=(); text_ms=(); first_text_ms=()
for _ in $(seq "$starts"); do
  ms=$(DISPLAY=${displays[0]} "$bin/first_frame" 3 3 "$saver" /s) && saver_ms+=("$ms")
  # The splash's grey at the screen's centre: the splash is on the screen.
  ms=$(DISPLAY=${displays[0]} "$bin/first_frame" --colour c0c0c0 960 540 "$saver" /s) && splash_ms+=("$ms")
  ms=$(DISPLAY=${displays[0]} "$bin/first_frame" 3 3 "$bin/qt_baseline") && base_ms+=("$ms")
  ms=$(DISPLAY=${displays[0]} "$bin/first_frame" 3 3 "$bin/qt_baseline" --draws-text) && text_ms+=("$ms")
  ms=$(DISPLAY=${displays[0]} "$bin/first_frame" 3 3 "$bin/qt_baseline" --with-text) && first_text_ms+=("$ms")
done
saver_first=$(printf '%s\n' "${saver_ms[@]}" | median)
splash_first=$(printf '%s\n' "${splash_ms[@]}" | median)
base_first=$(printf '%s\n' "${base_ms[@]}" | median)
text_first=$(printf '%s\n' "${text_ms[@]}" | median)
first_text_first=$(printf '%s\n' "${first_text_ms[@]}" | median)

# CPU time (ns) and voluntary context switches of every thread of a process.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d", ns}'; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {printf "%d", n}'; }

# Runs the four at once (saver, bare window, text-drawing window, saver without shared memory);
# each line of the result: CPU ms/min and wake-ups/min of the early window, the same of the
# late window, VmHWM kB.
run_side_by_side() {
  local pids=() i
  DISPLAY=${displays[0]} "$saver" /s & pids+=($!)
  DISPLAY=${displays[1]} "$bin/qt_baseline" & pids+=($!)
  DISPLAY=${displays[2]} "$bin/qt_baseline" --draws-text --messages "$messages" & pids+=($!)
  DISPLAY=${displays[3]} QT_XCB_NO_MITSHM=1 "$saver" /s & pids+=($!)
  sleep "$warm"
  local cpu0=() sw0=() cpu1=() sw1=()
  for i in 0 1 2 3; do cpu0+=("$(cpu_ns "${pids[$i]}")"); sw0+=("$(switches "${pids[$i]}")"); done
  sleep "$((early - warm))"
  for i in 0 1 2 3; do cpu1+=("$(cpu_ns "${pids[$i]}")"); sw1+=("$(switches "${pids[$i]}")"); done
  sleep "$((end - early))"
  for i in 0 1 2 3; do
    local cpu2 sw2 peak
    kill -0 "${pids[$i]}" 2>/dev/null || { echo "qt_vs_baseline: program $i ended before the run did" >&2; exit 1; }
    cpu2=$(cpu_ns "${pids[$i]}"); sw2=$(switches "${pids[$i]}")
    peak=$(awk '/VmHWM/ {print $2}' "/proc/${pids[$i]}/status")
    awk -v c1="$((cpu1[i] - cpu0[i]))" -v w1="$((sw1[i] - sw0[i]))" -v s1="$((early - warm))" \
        -v c2="$((cpu2 - cpu1[i]))" -v w2="$((sw2 - sw1[i]))" -v s2="$((end - early))" -v p="$peak" \
      'BEGIN { printf "%.1f %.1f %.1f %.1f %d\n", c1 / 1e6 * 60 / s1, w1 * 60 / s1, c2 / 1e6 * 60 / s2, w2 * 60 / s2, p }'
  done
  # A key ends each program (the saver once armed); what still runs after that is stopped.
  for i in 0 1 2 3; do DISPLAY=${displays[$i]} xdotool key space || true; done
  for i in 0 1 2 3; do
    for _ in $(seq 40); do kill -0 "${pids[$i]}" 2>/dev/null || break; sleep 0.05; done
    kill "${pids[$i]}" 2>/dev/null || true
    wait "${pids[$i]}" 2>/dev/null || true
  done
}
mapfile -t rows < <(run_side_by_side)
read -r saver_cpu1 saver_wake1 saver_cpu2 saver_wake2 saver_peak <<<"${rows[0]}"
read -r base_cpu1 base_wake1 base_cpu2 base_wake2 base_peak <<<"${rows[1]}"
read -r text_cpu1 text_wake1 text_cpu2 text_wake2 text_peak <<<"${rows[2]}"
read -r noshm_cpu1 noshm_wake1 noshm_cpu2 noshm_wake2 noshm_peak <<<"${rows[3]}"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
echo "machine: $(nproc) cores, $(awk -F: '/model name/ {print $2; exit}' /proc/cpuinfo | sed 's/^ //'), Xvfb 1920x1080x24"
w1="${warm}-${early} s"; w2="${early}-${end} s"
printf '%-38s %12s %12s %12s %8s %12s\n' "measure" "fixturesaver" "bare window" "draws text" "ratio" "no MIT-SHM"
row() { printf '%-38s %12s %12s %12s %8s %12s\n' "$1" "$2" "$3" "$4" "$(ratio "$2" "$4")" "$5"; }
row "first frame (ms, median of $starts)" "$saver_first" "$base_first" "$text_first" ""
printf '%-38s %12s %12s %12s %8s\n' "  against text in the first frame" "$saver_first" "" "$first_text_first" \
  "$(ratio "$saver_first" "$first_text_first")"
printf '%-38s %12s\n' "splash on the screen (ms, median)" "$splash_first"
row "CPU per minute, $w1 (ms)" "$saver_cpu1" "$base_cpu1" "$text_cpu1" "$noshm_cpu1"
row "wake-ups per minute, $w1" "$saver_wake1" "$base_wake1" "$text_wake1" "$noshm_wake1"
row "CPU per minute, $w2 (ms)" "$saver_cpu2" "$base_cpu2" "$text_cpu2" "$noshm_cpu2"
row "wake-ups per minute, $w2" "$saver_wake2" "$base_wake2" "$text_wake2" "$noshm_wake2"
row "peak memory (VmHWM, kB)" "$saver_peak" "$base_peak" "$text_peak" "$noshm_peak"
# For bench/run.sh: name, ratio against the text-drawing baseline, the ratio allowed.
echo "budget linux-first-frame $(ratio "$saver_first" "$first_text_first") 1.10"
echo "budget linux-cpu-per-minute-early $(ratio "$saver_cpu1" "$text_cpu1") 1.5"
echo "budget linux-wake-ups-per-minute-early $(ratio "$saver_wake1" "$text_wake1") 1.25"
echo "budget linux-cpu-per-minute-running $(ratio "$saver_cpu2" "$text_cpu2") 1.0"
echo "budget linux-wake-ups-per-minute-running $(ratio "$saver_wake2" "$text_wake2") 1.0"
echo "budget linux-peak-memory $(ratio "$saver_peak" "$text_peak") 1.10"
