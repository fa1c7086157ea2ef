#!/usr/bin/env bash
# The Windows saver (fixturesaver.scr /s) under wine against a bare Win32 window built with the
# same mingw flags that every 7 s draws one random message in a random size of Verdana or Arial
# (win32_baseline), side by side in one run, each on an Xvfb of its own in one wine prefix. The
# messages are the saver's own, from a simulated run of it on the sample (bench/saver_messages.sh).
# Measures, as bench/qt_vs_baseline.sh does:
#   first frame   from the start to the first frame on the screen (median of STARTS starts,
#                 the programs taking turns on one display), against the baseline that draws
#                 its line in its first frame (--text-first) and, for reference, the one whose
#                 first frame is bare;
#   CPU / min     CPU time of all threads per minute, in two windows of the one run: 60-120 s
#                 and minutes 2 to MINUTES;
#   wake-ups/min  voluntary context switches of all threads per minute, in the same windows;
#   peak memory   VmHWM at the end.
# Ends with one "budget NAME RATIO ALLOWED" line a budget: minutes 2 to MINUTES CPU and
# wake-ups at most 1.5 times the baseline, peak memory 1.25 times, first frame 1.15 times.
# Usage: bench/wine_vs_baseline.sh [STARTS] [MINUTES]   (defaults 9 and 12)
set -euo pipefail
cd "$(dirname "$0")/.."
starts=${1:-9}
minutes=${2:-12}
(( minutes > 2 )) || { echo "wine_vs_baseline: MINUTES must be more than 2" >&2; exit 2; }
flock /tmp/halmoor-system.lock scripts/install-deps.sh base qt windows >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows -j 4 --target fixturesaver_scr win32_baseline >/dev/null
cmake --preset linux >/dev/null
cmake --build --preset linux -j 4 --target first_frame fixturesim >/dev/null
bin=$PWD/build/windows/bin
probe=$PWD/build/linux/bin/first_frame
# The saver beside its database and images, as installed.
cp assets/halmoor.sdf "$bin/" 2>/dev/null || true

source bench/xvfb.sh
source bench/saver_messages.sh
messages=$(mktemp)
trap 'stop_xvfbs; rm -f "$messages"' EXIT
saver_messages "$PWD/build/linux/bin/fixturesim" assets "$messages"
displays=()
for _ in 1 2; do start_xvfb displays; done
export DISPLAY=${displays[0]}
source scripts/wine-env.sh
wine_env_up 2>/dev/null
trap 'stop_xvfbs; wine_env_down; rm -f "$messages"' EXIT

median() { sort -n | awk '{v[NR]=$1} END {if (NR % 2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'; }
saver_ms=(); text_ms=(); bare_ms=()
for _ in $(seq "$starts"); do
  # The probe ends each program once its frame is seen (the prefix's server keeps running).
  ms=$("$probe" 3 3 "$(command -v wine)" "$bin/fixturesaver.scr" /s) && saver_ms+=("$ms")
  ms=$("$probe" 3 3 "$(command -v wine)" "$bin/win32_baseline.exe" --text-first) && text_ms+=("$ms")
  ms=$("$probe" 3 3 "$(command -v wine)" "$bin/win32_baseline.exe") && bare_ms+=("$ms")
done
saver_first=$(printf '%s\n' "${saver_ms[@]:-0}" | median)
text_first=$(printf '%s\n' "${text_ms[@]:-0}" | median)
bare_first=$(printf '%s\n' "${bare_ms[@]:-0}" | median)

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d", ns}'; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {printf "%d", n}'; }
# The two start together: a window of the prefix shown after the saver has armed would take the
# foreground from it, which ends it.
windows_messages=$(winepath -w "$messages")
pids=()
DISPLAY=${displays[0]} wine "$bin/fixturesaver.scr" /s & pids+=($!)
DISPLAY=${displays[1]} wine "$bin/win32_baseline.exe" --messages "$windows_messages" & pids+=($!)
started=$SECONDS
# Samples both programs at a second of the run: "CPU-ns switches" a program.
declare -A cpu sw
sample() {
  sleep $(( $1 - (SECONDS - started) > 0 ? $1 - (SECONDS - started) : 0 ))
  for i in 0 1; do cpu[$1,$i]=$(cpu_ns "${pids[$i]}"); sw[$1,$i]=$(switches "${pids[$i]}"); done
}
end=$((minutes * 60))
sample 60; sample 120; sample "$end"
peaks=()
names=(fixturesaver.scr win32_baseline)
for i in 0 1; do
  kill -0 "${pids[$i]}" 2>/dev/null || { echo "wine_vs_baseline: ${names[$i]} ended before the run did" >&2; exit 1; }
  peaks+=("$(awk '/VmHWM/ {print $2}' "/proc/${pids[$i]}/status")")
done
for i in 0 1; do DISPLAY=${displays[$i]} xdotool key space || true; done
for i in 0 1; do
  for _ in $(seq 40); do kill -0 "${pids[$i]}" 2>/dev/null || break; sleep 0.05; done
  kill "${pids[$i]}" 2>/dev/null || true
  wait "${pids[$i]}" 2>/dev/null || true
done
# CPU ms and wake-ups per minute of program $3 between seconds $1 and $2.
per_minute() {
  awk -v c="$(( cpu[$2,$3] - cpu[$1,$3] ))" -v w="$(( sw[$2,$3] - sw[$1,$3] ))" -v s="$(( $2 - $1 ))" \
    'BEGIN { printf "%.1f %.1f", c / 1e6 * 60 / s, w * 60 / s }'
}
read -r saver_cpu1 saver_wake1 <<<"$(per_minute 60 120 0)"
read -r base_cpu1 base_wake1 <<<"$(per_minute 60 120 1)"
read -r saver_cpu2 saver_wake2 <<<"$(per_minute 120 "$end" 0)"
read -r base_cpu2 base_wake2 <<<"$(per_minute 120 "$end" 1)"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
echo "machine: $(nproc) cores, $(awk -F: '/model name/ {print $2; exit}' /proc/cpuinfo | sed 's/^ //'), $(wine --version), Xvfb 1920x1080x24"
row() { printf '%-44s %12s %12s %8s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")"; }
printf '%-44s %12s %12s %8s\n' "measure (wine)" "saver .scr" "draws text" "ratio"
row "first frame (ms, median of $starts)" "$saver_first" "$text_first"
row "  (baseline's bare first frame, ms)" "$saver_first" "$bare_first"
row "CPU per minute, 60-120 s (ms)" "$saver_cpu1" "$base_cpu1"
row "wake-ups per minute, 60-120 s" "$saver_wake1" "$base_wake1"
row "CPU per minute, minutes 2-$minutes (ms)" "$saver_cpu2" "$base_cpu2"
row "wake-ups per minute, minutes 2-$minutes" "$saver_wake2" "$base_wake2"
row "peak memory (VmHWM, kB)" "${peaks[0]}" "${peaks[1]}"
echo "budget wine-first-frame $(ratio "$saver_first" "$text_first") 1.15"
echo "budget wine-cpu-per-minute $(ratio "$saver_cpu2" "$base_cpu2") 1.5"
echo "budget wine-wake-ups-per-minute $(ratio "$saver_wake2" "$base_wake2") 1.5"
echo "budget wine-peak-memory $(ratio "${peaks[0]}" "${peaks[1]}") 1.25"
