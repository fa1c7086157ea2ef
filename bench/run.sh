#!/usr/bin/env bash
# Builds the portable benchmarks in Release, runs each five times and checks the medians
# against their budgets; then, where the Qt build's comparison script exists, runs that too.
# Prints one line a benchmark and ends with "N passed, N failed" over the budgets.
# Usage: bench/run.sh        (JOBS=N sets the build's parallel jobs, default 6)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh base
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

# Median wall-clock time of each benchmark, in microseconds: "name microseconds".
medians=$(awk '
  /"name":/      { name = $2; gsub(/[",]/, "", name) }
  /"real_time":/ { t = $2; gsub(/,/, "", t) }
  /"time_unit":/ {
    unit = $2; gsub(/[",]/, "", unit)
    if (name ~ /_median$/) {
      sub(/_median$/, "", name)
      f = unit == "ns" ? 0.001 : unit == "us" ? 1 : unit == "ms" ? 1000 : 1000000
      printf "%s %.3f\n", name, t * f
    }
  }' "$out")

passed=0; failed=0
while read -r name us; do
  limit=${budget[$name]:-}
  if [[ -z $limit ]]; then
    printf '%-32s %12.1f us\n' "$name" "$us"
  elif awk -v a="$us" -v b="$limit" 'BEGIN { exit !(a < b) }'; then
    printf '%-32s %12.1f us   within %s us\n' "$name" "$us" "$limit"
    passed=$((passed + 1))
  else
    printf '%-32s %12.1f us   OVER BUDGET %s us\n' "$name" "$us" "$limit"
    failed=$((failed + 1))
  fi
done <<<"$medians"
for name in "${!budget[@]}"; do
  grep -q "^$name " <<<"$medians" || { echo "$name: did not run"; failed=$((failed + 1)); }
done

# The Linux build against its baseline, where the Qt build provides the comparison: each of its
# measures (first frame, CPU, peak memory) within 10% of the bare window's.
if [[ -x bench/qt_vs_baseline.sh ]]; then
  if table=$(bench/qt_vs_baseline.sh 2>/dev/null); then
    echo "$table"
    while IFS=$'\t' read -r measure difference; do
      if awk -v d="$difference" 'BEGIN { exit !(d + 0 <= 10) }'; then
        printf '%s: %+.1f%% against the baseline, within 10%%\n' "$measure" "$difference"
        passed=$((passed + 1))
      else
        printf '%s: %+.1f%% against the baseline, OVER the 10%% budget\n' "$measure" "$difference"
        failed=$((failed + 1))
      fi
    done < <(awk '/^(first frame|CPU over|peak memory)/ {
        for (i = 1; i <= NF; ++i) if ($i ~ /^[+-][0-9.]+%$/) { d = $i; sub(/%/, "", d); sub(/^\+/, "", d) }
        printf "%s %s\t%s\n", $1, $2, d }' <<<"$table")
  else
    echo "bench/qt_vs_baseline.sh failed"
    failed=$((failed + 1))
  fi
else
  echo "bench/qt_vs_baseline.sh: not here, the Linux build's comparison is skipped"
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
