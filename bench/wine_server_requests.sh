#!/usr/bin/env bash
# Where a Windows program's time under wine goes between it and the wine server: runs PROGRAM
# on an Xvfb of its own in a fresh prefix whose server traces every request (wineserver -d1),
# and counts the program's own requests by name over SECONDS after WARMUP seconds, per minute.
# Usage: bench/wine_server_requests.sh WARMUP SECONDS PROGRAM [ARGS...]
#        e.g. bench/wine_server_requests.sh 120 60 build/windows/bin/fixturesaver.scr /s
set -euo pipefail
cd "$(dirname "$0")/.."
warmup=$1 seconds=$2
shift 2
source bench/xvfb.sh
trap stop_xvfbs EXIT
displays=()
start_xvfb displays
export DISPLAY=${displays[0]}
source scripts/wine-env.sh
wine_env_up 2>/dev/null
trace=$(mktemp)
trap 'stop_xvfbs; wine_env_down; rm -f "$trace"' EXIT
# The prefix's server again, now tracing.
wineserver -k
wineserver -w
wineserver -f -p -d1 2>"$trace" &
for _ in $(seq 100); do [[ -s $trace ]] && break; sleep 0.05; done
wine cmd /c exit >/dev/null 2>&1
wine "$@" &
pid=$!
sleep "$warmup"
from=$(stat -c %s "$trace")
sleep "$seconds"
to=$(stat -c %s "$trace")
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
# The program's threads (each tells the server its Unix process id), then its requests in the
# window by name: "requests-per-minute name", the most first.
tids=$(sed -nE "s/^([0-9a-f]{4}): init_(first_)?thread\( unix_pid=$pid,.*/\1/p" "$trace" | sort -u | paste -sd'|')
[[ -n $tids ]] || { echo "wine_server_requests: no thread of process $pid in the trace" >&2; exit 1; }
tail -c +"$((from + 1))" "$trace" | head -c "$((to - from))" |
  grep -E "^($tids): [a-z_]+\(" | sed -E 's/^[0-9a-f]{4}: ([a-z_]+)\(.*/\1/' | sort | uniq -c |
  awk -v s="$seconds" '{ total += $1; printf "%8.1f %s\n", $1 * 60 / s, $2 } END { printf "%8.1f total\n", total * 60 / s }' |
  sort -rn
