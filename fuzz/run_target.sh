#!/usr/bin/env bash
# Runs one fuzz target for a bounded time, on its seed corpus in the repository and on what
# earlier runs found (kept in the build folder, so the repository's seeds stay as committed).
# Usage: run_target.sh BINARY NAME SECONDS RSS_LIMIT_MB WORK_FOLDER
set -euo pipefail
binary=$1 name=$2 seconds=$3 rss=$4 work=$5
seeds="$(cd "$(dirname "$0")" && pwd)/corpus/$name"
mkdir -p "$work/corpus" "$work/artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
# A crashing input is written to WORK_FOLDER/artifacts/ and the run fails.
exec "$binary" -max_total_time="$seconds" -timeout=5 -rss_limit_mb="$rss" -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds"
