#!/usr/bin/env bash
# Runs one fuzz target for a bounded time, on its seed corpus in the repository and on what
# earlier runs found (kept in the build folder, so the repository's seeds stay as committed).
# Usage: run_target.sh BINARY NAME SECONDS RSS_LIMIT_MB WORK_FOLDER [MAX_LEN [MORE_SEEDS]]
# (MAX_LEN 0: libFuzzer's own choice.)
set -euo pipefail
binary=$1 name=$2 seconds=$3 rss=$4 work=$5 max_len=${6:-0} more=${7:-}
seeds="$(cd "$(dirname "$0")" && pwd)/corpus/$name"
mkdir -p "$work/corpus" "$work/artifacts"
options=() folders=("$work/corpus" "$seeds")   # new inputs go to the first folder
[[ "$max_len" == 0 ]] || options+=(-max_len="$max_len")
[[ -z "$more" || ! -d "$more" ]] || folders+=("$more")
# ASan keeps freed memory in a quarantine of 256 MB by default, so a long run's resident size
# climbs for minutes without any leak; a small quarantine keeps it flat.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:quarantine_size_mb=16:malloc_context_size=10}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
# A crashing input is written to WORK_FOLDER/artifacts/ and the run fails.
# -len_control=0: inputs grow to MAX_LEN from the start; libFuzzer's own length control would
# keep them near the seeds' sizes for hours.
exec "$binary" -max_total_time="$seconds" -timeout=5 -rss_limit_mb="$rss" -print_final_stats=1 -len_control=0 \
  -artifact_prefix="$work/artifacts/" "${options[@]}" "${folders[@]}"
