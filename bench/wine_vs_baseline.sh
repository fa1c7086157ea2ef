#!/usr/bin/env bash
# The Windows saver (fixturesaver.scr /s) under wine against a bare Win32 window built with the
# same mingw flags that every 7 s draws one random line in a random size of Verdana or Arial
# (win32_baseline). Measures, as bench/qt_vs_baseline.sh does: first frame (median of several
# starts), CPU per minute and wake-ups (voluntary context switches) per minute once running
# (after WARMUP seconds), peak memory (VmHWM). Both run side by side in one wine prefix, each on
# an Xvfb of its own. Ends with one "budget" line a measure: the ratio against the baseline.
# Usage: bench/wine_vs_baseline.sh [STARTS] [SECONDS] [WARMUP]   (defaults 5, 60 and 60)
set -euo pipefail
cd "$(dirname "$0")/.."
starts=${1:-5}
seconds=${2:-60}
warmup=${3:-60}
flock /tmp/halmoor-system.lock scripts/install-deps.sh base qt windows >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows -j 6 --target fixturesaver_scr win32_baseline >/dev/null
cmake --preset linux >/dev/null
cmake --build --preset linux -j 6 --target first_frame >/dev/null
bin=$PWD/build/windows/bin
probe=$PWD/build/linux/bin/first_frame
# The saver beside its database and images, as installed.
cp assets/halmoor.sdf "$bin/" 2>/dev/null || true

source bench/xvfb.sh
trap stop_xvfbs EXIT
displays=()
for _ in 1 2; do start_xvfb displays; done
export DISPLAY=${displays[0]}
source scripts/wine-env.sh
wine_env_up 2>/dev/null
trap 'stop_xvfbs; wine_env_down' EXIT

median() { sort -n | awk '{v[NR]=$1} END {if (NR % 2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'; }
saver_ms=(); base_ms=()
for _ in $(seq "$starts"); do
  # The probe ends each program once its frame is seen (the prefix's server keeps running).
  ms=$("$probe" 3 3 "$(command -v wine)" "$bin/fixturesaver.scr" /s) && saver_ms+=("$ms")
  ms=$("$probe" 3 3 "$(command -v wine)" "$bin/win32_baseline.exe") && base_ms+=("$ms")
done
saver_first=$(printf '%s\n' "${saver_ms[@]:-0}" | median)
base_first=$(printf '%s\n' "${base_ms[@]:-0}" | median)

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d", ns}'; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {printf "%d", n}'; }
pids=()
DISPLAY=${displays[0]} wine "$bin/fixturesaver.scr" /s & pids+=($!)
DISPLAY=${displays[1]} wine "$bin/win32_baseline.exe" & pids+=($!)
sleep "$warmup"
cpu0=(); sw0=()
for i in 0 1; do cpu0+=("$(cpu_ns "${pids[$i]}")"); sw0+=("$(switches "${pids[$i]}")"); done
sleep "$seconds"
rows=()
for i in 0 1; do
  cpu1=$(cpu_ns "${pids[$i]}"); sw1=$(switches "${pids[$i]}")
  peak=$(awk '/VmHWM/ {print $2}' "/proc/${pids[$i]}/status")
  rows+=("$(awk -v c="$((cpu1 - cpu0[i]))" -v w="$((sw1 - sw0[i]))" -v s="$seconds" -v p="$peak" \
    'BEGIN { printf "%.1f %.1f %d", c / 1e6 * 60 / s, w * 60 / s, p }')")
done
for i in 0 1; do DISPLAY=${displays[$i]} xdotool key space || true; done
for i in 0 1; do
  for _ in $(seq 40); do kill -0 "${pids[$i]}" 2>/dev/null || break; sleep 0.05; done
  kill "${pids[$i]}" 2>/dev/null || true
  wait "${pids[$i]}" 2>/dev/null || true
done
read -r saver_cpu saver_wake saver_peak <<<"${rows[0]}"
read -r base_cpu base_wake base_peak <<<"${rows[1]}"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
echo "machine: $(nproc) cores, $(awk -F: '/model name/ {print $2; exit}' /proc/cpuinfo | sed 's/^ //'), $(wine --version), Xvfb 1920x1080x24"
row() { printf '%-34s %12s %12s %8s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")"; }
printf '%-34s %12s %12s %8s\n' "measure (wine)" "saver .scr" "draws text" "ratio"
row "first frame (ms, median of $starts)" "$saver_first" "$base_first"
row "CPU per minute running (ms)" "$saver_cpu" "$base_cpu"
row "wake-ups per minute running" "$saver_wake" "$base_wake"
row "peak memory (VmHWM, kB)" "$saver_peak" "$base_peak"
echo "budget wine-first-frame $(ratio "$saver_first" "$base_first") 1.10"
echo "budget wine-cpu-per-minute $(ratio "$saver_cpu" "$base_cpu") 1.5"
echo "budget wine-wake-ups-per-minute $(ratio "$saver_wake" "$base_wake") 1.5"
echo "budget wine-peak-memory $(ratio "$saver_peak" "$base_peak") 1.10"
