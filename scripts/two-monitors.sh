#!/usr/bin/env bash
# Runs a command on an X server with two monitors of different sizes side by side: Xephyr with
# +xinerama and two screens (1024x768 at 0,0, then 1280x1024 to its right), shown inside an
# Xvfb of its own. Xinerama joins the two heads; RandR reports one output, so Qt lists one
# screen there while wine's X11 driver, without RandR, reads the heads. Both servers pick free
# display numbers. DISPLAY is Xephyr's for the command. Without either server it runs nothing,
# says so and exits with 77, which the callers report as skipped.
# Usage: scripts/two-monitors.sh COMMAND [ARGS...]
set -euo pipefail
[[ $# -gt 0 ]] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
for server in Xvfb Xephyr; do
    command -v "$server" >/dev/null || {
        echo "two-monitors: SKIPPED, $server is not installed (scripts/install-deps.sh qt windows installs it)" >&2
        exit 77
    }
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/two-monitors.XXXXXX")
host_pid="" nested_pid=""
stop() {
    [[ -n "$nested_pid" ]] && kill "$nested_pid" 2>/dev/null && wait "$nested_pid" 2>/dev/null
    [[ -n "$host_pid" ]] && kill "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null
    rm -rf "$dir"
}
trap stop EXIT

# Waits for a server started with -displayfd to write its display number.
wait_display() {
    local file=$1 log=$2 i
    for i in $(seq 1 100); do
        [[ -s "$file" ]] && { head -n 1 "$file"; return 0; }
        sleep 0.05
    done
    cat "$log" >&2
    return 1
}

Xvfb -displayfd 3 -screen 0 2304x1024x24 -nolisten tcp 3>"$dir/host" 2>"$dir/host.log" &
host_pid=$!
host=$(wait_display "$dir/host" "$dir/host.log")
DISPLAY=":$host" Xephyr -displayfd 3 +xinerama -screen 1024x768 -screen 1280x1024 -nolisten tcp -noreset \
    -retro 3>"$dir/nested" 2>"$dir/nested.log" &
nested_pid=$!
nested=$(wait_display "$dir/nested" "$dir/nested.log")
export DISPLAY=":$nested"
"$@"
