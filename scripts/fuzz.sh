#!/usr/bin/env bash
# Fuzzes every target (or the ones named) for as long as asked, all at once, and says which
# found a fault. Inputs found are kept in build/fuzz/work/NAME/corpus, faults in .../artifacts.
# Usage: scripts/fuzz.sh SECONDS [TARGET...]    e.g. scripts/fuzz.sh 3600
#        JOBS=N limits how many targets run at the same time (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $# -ge 1 && $1 =~ ^[0-9]+$ ]] || { echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2; exit 2; }
seconds=$1; shift

scripts/install-deps.sh fuzz
CC=clang-14 CXX=clang++-14 cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz -j "${JOBS:-6}"

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
rss=$(sed -n 's/^FUZZ_RSS_LIMIT_MB:STRING=//p' build/fuzz/CMakeCache.txt)
logs=build/fuzz/logs
mkdir -p "$logs"

declare -A pids
running=0
for name in "${targets[@]}"; do
  [[ -x build/fuzz/$name ]] || { echo "fuzz: no target $name" >&2; exit 2; }
  if [[ -n ${JOBS:-} && $running -ge $JOBS ]]; then wait -n || true; running=$((running - 1)); fi
  echo "fuzz: $name for ${seconds}s (log $logs/$name.log)"
  fuzz/run_target.sh "build/fuzz/$name" "$name" "$seconds" "${rss:-2048}" "$PWD/build/fuzz/work/$name" \
    "$(cat "build/fuzz/max_len/$name" 2>/dev/null || echo 0)" "$PWD/build/fuzz/seeds/$name" \
    >"$logs/$name.log" 2>&1 &
  pids[$name]=$!
  running=$((running + 1))
done

failed=0
for name in "${targets[@]}"; do
  if wait "${pids[$name]}"; then
    echo "fuzz: $name: no fault in $(grep -o 'Done [0-9]* runs' "$logs/$name.log" | tail -n 1 | cut -d' ' -f2) runs"
  else
    failed=1
    echo "fuzz: $name: FAULT, see $logs/$name.log and build/fuzz/work/$name/artifacts/"
  fi
done
exit $failed
