#!/usr/bin/env bash
# Builds the portable benchmarks in Release, runs each five times and checks the medians
# against their budgets; then a simulated day's peak memory, the memory of a database at the
# caps (its load and a simulated day on it), the Qt tick (offscreen), and the
# Linux and (where wine is present) Windows builds against their text-drawing baselines.
# Prints one line a benchmark and ends with "N passed, N failed" over the budgets.
# Usage: bench/run.sh        (JOBS=N sets the build's parallel jobs, default 6)
set -euo pipefail
cd "$(dirname "$0")/.."

flock /tmp/halmoor-system.lock scripts/install-deps.sh base >/dev/null
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFIXTURESAVER_BENCH=ON -DFIXTURESAVER_TESTS=OFF \
  >/dev/null
cmake --build "$build" -j "${JOBS:-6}" --target portable_bench >/dev/null

echo "machine: $(nproc) processors, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
out=$build/portable_bench.json
"$build/bin/portable_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$out" --benchmark_out_format=json >/dev/null 2>"$build/portable_bench.log"

# Budgets in microseconds of wall-clock time; benchmarks without one are only reported.
declare -A budget=(
  [BM_LoadFullDatabase]=500
  [BM_RotationTickWorstShrink]=1000
  [BM_SaverDay/iterations:1]=5000000
)

# Median wall-clock time of each benchmark of a Google Benchmark JSON file, in microseconds:
# "name microseconds" a line.
medians_of() {
  awk '
  /"name":/      { name = $2; gsub(/[",]/, "", name) }
  /"real_time":/ { t = $2; gsub(/,/, "", t) }
  /"time_unit":/ {
    unit = $2; gsub(/[",]/, "", unit)
    if (name ~ /_median$/) {
      sub(/_median$/, "", name)
      f = unit == "ns" ? 0.001 : unit == "us" ? 1 : unit == "ms" ? 1000 : 1000000
      printf "%s %.3f\n", name, t * f
    }
  }' "$1"
}
medians=$(medians_of "$out")

passed=0; failed=0
# Prints a benchmark's median against its budget and counts it as within or over.
check_budget() {  # NAME MICROSECONDS LIMIT
  if awk -v a="$2" -v b="$3" 'BEGIN { exit !(a < b) }'; then
    printf '%-32s %12.1f us   within %s us\n' "$1" "$2" "$3"
    passed=$((passed + 1))
  else
    printf '%-32s %12.1f us   OVER BUDGET %s us\n' "$1" "$2" "$3"
    failed=$((failed + 1))
  fi
}
while read -r name us; do
  limit=${budget[$name]:-}
  if [[ -z $limit ]]; then
    printf '%-32s %12.1f us\n' "$name" "$us"
  else
    check_budget "$name" "$us" "$limit"
  fi
done <<<"$medians"
for name in "${!budget[@]}"; do
  grep -q "^$name " <<<"$medians" || { echo "$name: did not run"; failed=$((failed + 1)); }
done

# Checks one "budget NAME RATIO ALLOWED" line of a comparison script.
check_ratio() {
  local name=$1 ratio=$2 allowed=$3
  if awk -v a="$ratio" -v b="$allowed" 'BEGIN { exit !(a + 0 > 0 && a <= b) }'; then
    printf '%-32s %10sx   within %sx\n' "$name" "$ratio" "$allowed"
    passed=$((passed + 1))
  else
    printf '%-32s %10sx   OVER BUDGET %sx\n' "$name" "$ratio" "$allowed"
    failed=$((failed + 1))
  fi
}

# A simulated day of saver mode through fixturesim, its events printed as they come: peak
# resident memory under 15 MB.
cmake --build "$build" -j "${JOBS:-6}" --target fixturesim >/dev/null
day_peak=$( { /usr/bin/time -f '%M' "$build/bin/fixturesim" --folder assets --seed 1 --now 2027-01-01T12:00:00 \
  --run 86400000 -- /s >/dev/null; } 2>&1 | tail -n 1)
if (( day_peak > 0 && day_peak < 15360 )); then
  printf '%-32s %10s kB   within 15360 kB\n' "fixturesim day peak memory" "$day_peak"
  passed=$((passed + 1))
else
  printf '%-32s %10s kB   OVER BUDGET 15360 kB\n' "fixturesim day peak memory" "$day_peak"
  failed=$((failed + 1))
fi

# The databases at the caps (every list full; every long line 65,535 characters, the special
# notes and spare lines too or not): what a load keeps in the catalogue and holds at its peak,
# each at most 1.05 times the file's size; and a simulated day on each, whose peak resident
# memory is at most 1.2 times the file's size above the sample's day.
cmake --build "$build" -j "${JOBS:-6}" --target caps_bench caps_database_file >/dev/null
caps_out=$build/caps_bench.json
"$build/bin/caps_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$caps_out" --benchmark_out_format=json >/dev/null 2>"$build/caps_bench.log"
# A counter of a benchmark's median in a Google Benchmark JSON file.
counter_of() {  # FILE BENCHMARK COUNTER
  awk -v want="\"$2_median\"," -v key="\"$3\":" '
  /"name":/         { inside = ($2 == want) }
  inside && $1 == key { v = $2; gsub(/,/, "", v); printf "%.3f\n", v; exit }' "$1"
}
while read -r name us; do printf '%-32s %12.1f us\n' "$name" "$us"; done < <(medians_of "$caps_out")
caps_folder=$(mktemp -d)
trap 'rm -rf "$caps_folder"' EXIT
for notes in long-notes short-notes; do
  check_ratio "caps $notes catalogue / file" \
    "$(counter_of "$caps_out" "BM_LoadCapsDatabase/${notes/-/_}" catalogue_ratio)" 1.05
  check_ratio "caps $notes load peak / file" \
    "$(counter_of "$caps_out" "BM_LoadCapsDatabase/${notes/-/_}" held_peak_ratio)" 1.05
  "$build/bin/caps_database_file" "$caps_folder" "$notes"
  caps_kb=$(( $(stat -c %s "$caps_folder"/*.sdf) / 1024 ))
  caps_peak=$( { /usr/bin/time -f '%M' "$build/bin/fixturesim" --folder "$caps_folder" --seed 1 \
    --now 2027-01-01T12:00:00 --run 86400000 -- /s >/dev/null; } 2>&1 | tail -n 1)
  caps_limit=$(awk -v f="$caps_kb" -v s="$day_peak" 'BEGIN { printf "%d", 1.2 * f + s }')
  if (( caps_peak > 0 && caps_peak <= caps_limit )); then verdict=within; passed=$((passed + 1))
  else verdict="OVER BUDGET"; failed=$((failed + 1)); fi
  printf '%-32s %10s kB   %s %s kB (1.2 x %s kB + %s kB)\n' "caps $notes day peak" "$caps_peak" \
    "$verdict" "$caps_limit" "$caps_kb" "$day_peak"
done

# The Qt platform's message tick, offscreen: under 1 ms on the sample, 20 ms on the longest line.
if cmake --preset linux >/dev/null 2>&1 && cmake --build --preset linux -j "${JOBS:-6}" --target qt_tick_bench >/dev/null 2>&1; then
  qt_out=build/linux/qt_tick_bench.json
  QT_QPA_PLATFORM=offscreen build/linux/bin/qt_tick_bench --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_out="$qt_out" --benchmark_out_format=json >/dev/null 2>&1
  declare -A qt_budget=([BM_QtTickSample]=1000 [BM_QtTickLongestLine]=20000)
  while read -r name us; do
    limit=${qt_budget[$name]:-}
    [[ -n $limit ]] || continue
    check_budget "$name" "$us" "$limit"
  done < <(medians_of "$qt_out")
else
  echo "qt_tick_bench: the Linux build is not available, the Qt tick is skipped"
fi

# The Linux build and, where wine is present, the Windows build against their text-drawing
# baselines, measured side by side in one run: ratios within their budgets (the Windows build's
# run is twelve minutes long, measured in its windows 60-120 s and minutes 2-12); and the Linux
# saver's peak memory at the caps against the sample's.
for script in bench/qt_vs_baseline.sh bench/qt_caps_memory.sh bench/wine_vs_baseline.sh; do
  [[ -x $script ]] || continue
  if [[ $script == *wine* ]] && ! command -v wine >/dev/null; then
    echo "$script: no wine here, the Windows build's comparison is skipped"
    continue
  fi
  if table=$($script 2>/dev/null); then
    grep -v '^budget ' <<<"$table"
    while read -r _ name ratio allowed; do check_ratio "$name" "$ratio" "$allowed"; done < <(grep '^budget ' <<<"$table")
  else
    echo "$script failed"
    failed=$((failed + 1))
  fi
done

# The idle launcher, all day in every session: wake-ups and memory within their budgets.
if [[ -x build/linux/bin/fixturesaver-idle ]] || cmake --build --preset linux -j "${JOBS:-6}" --target fixturesaver_idle >/dev/null 2>&1; then
  if table=$(bench/idle_launcher.sh build/linux/bin/fixturesaver-idle 60 2>/dev/null); then
    grep -v '^measure ' <<<"$table"
    while read -r _ name value limit unit; do
      if (( value < limit )); then
        printf '%-32s %10s %s   within %s %s\n' "$name" "$value" "$unit" "$limit" "$unit"
        passed=$((passed + 1))
      else
        printf '%-32s %10s %s   OVER BUDGET %s %s\n' "$name" "$value" "$unit" "$limit" "$unit"
        failed=$((failed + 1))
      fi
    done < <(grep '^measure ' <<<"$table")
  else
    echo "bench/idle_launcher.sh failed"
    failed=$((failed + 1))
  fi
else
  echo "idle launcher: the Linux build is not available, its benchmark is skipped"
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
