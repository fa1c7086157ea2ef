#!/usr/bin/env bash
# A real run of the Linux build's saver under Xvfb, sampled every 10 s: resident memory
# (VmRSS) and CPU time (utime + stime of /proc/PID/stat). Passes when memory is flat after the
# first minute and the saver uses next to no CPU between messages. Not part of CI: it takes as
# long as it samples.
# Usage: bench/soak_linux.sh [SECONDS] [INTERVAL]     (default 600 s, sampled every 10 s)
#        SAVER=path/to/fixturesaver uses that program instead of building the Linux preset.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
interval=${2:-10}
# Memory may move by this much after the first minute (allocator noise), CPU stay below this.
rss_tolerance_kb=512
cpu_limit_percent=2

scripts/install-deps.sh base qt
saver=${SAVER:-}
if [[ -z $saver ]]; then
  cmake --preset linux >/dev/null
  cmake --build --preset linux -j "${JOBS:-6}" --target fixturesaver >/dev/null
  saver=$PWD/build/linux/bin/fixturesaver
fi
[[ -x $saver ]] || { echo "soak_linux: no program at $saver" >&2; exit 2; }

displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -f "$displayfile"
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -s $displayfile ]] && break; sleep 0.05; done
[[ -s $displayfile ]] || { echo "soak_linux: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$displayfile")"

# The saver reads its database and settings from its own folder.
(cd "$(dirname "$saver")" && exec "$saver" /s) &
pid=$!
hz=$(getconf CLK_TCK)

echo "machine: $(nproc) processors, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo "program: $saver on Xvfb 1920x1080x24, ${seconds} s sampled every ${interval} s"
printf '%8s %12s %14s %10s\n' "time (s)" "VmRSS (kB)" "CPU time (ms)" "CPU (%)"
samples=()
last_ticks=0
for ((t = 0; t <= seconds; t += interval)); do
  ((t > 0)) && sleep "$interval"
  kill -0 "$pid" 2>/dev/null || { echo "soak_linux: the saver ended on its own after ${t} s" >&2; exit 1; }
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  # Fields 14 and 15 of stat, counted after the command name's closing parenthesis.
  ticks=$(sed 's/.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}')
  percent=$(awk -v d=$((ticks - last_ticks)) -v hz="$hz" -v s="$interval" 'BEGIN { printf "%.2f", d * 100 / hz / s }')
  ((t == 0)) && percent="-"
  printf '%8d %12d %14d %10s\n' "$t" "$rss" $((ticks * 1000 / hz)) "$percent"
  samples+=("$t $rss $ticks")
  last_ticks=$ticks
done

# The saver ends on a key, as a person would end it.
xdotool key space 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && echo "soak_linux: the saver did not end on a key" >&2

# Memory after the first minute; CPU over the same span.
read -r min max first_ticks last_t last_ticks < <(printf '%s\n' "${samples[@]}" | awk '
  $1 >= 60 { if (n++ == 0) { min = max = $2; ft = $3; ft_t = $1 } if ($2 < min) min = $2; if ($2 > max) max = $2; lt = $1; lk = $3 }
  END { print min, max, ft, lt - ft_t, lk }')
growth=$((max - min))
cpu=$(awk -v d=$((last_ticks - first_ticks)) -v hz="$hz" -v s="$last_t" 'BEGIN { printf "%.2f", (s > 0 ? d * 100 / hz / s : 0) }')
echo "after the first minute: VmRSS from $min to $max kB (spread $growth kB), CPU ${cpu}% of one processor"

passed=0; failed=0
if ((growth <= rss_tolerance_kb)); then passed=$((passed + 1)); else failed=$((failed + 1)); echo "memory grew"; fi
if awk -v c="$cpu" -v l="$cpu_limit_percent" 'BEGIN { exit !(c < l) }'; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "CPU not near zero"; fi
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
