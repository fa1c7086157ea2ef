#!/usr/bin/env bash
# The Linux saver's peak memory on the databases at the caps (tests/database/caps_database.h,
# with long notes and with short ones) against the sample database: three copies of the program,
# each in a folder of its own with its database, run side by side for SECONDS, each on an Xvfb of
# its own; VmHWM at the end. Prints a table and, for bench/run.sh, one "budget" line a caps
# database: what its saver holds above the sample's, over the database's size (at most 1.2).
# Usage: bench/qt_caps_memory.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
flock /tmp/halmoor-system.lock scripts/install-deps.sh base qt >/dev/null
cmake --preset linux >/dev/null
cmake --build --preset linux -j "${JOBS:-6}" --target fixturesaver >/dev/null
bench_build=build/bench
cmake -S . -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFIXTURESAVER_BENCH=ON -DFIXTURESAVER_TESTS=OFF \
  >/dev/null
cmake --build "$bench_build" -j "${JOBS:-6}" --target caps_database_file >/dev/null
bin=$PWD/build/linux/bin

root=$(mktemp -d)
source bench/xvfb.sh
trap 'stop_xvfbs; rm -rf "$root"' EXIT
names=(sample long-notes short-notes)
for name in "${names[@]}"; do
  mkdir "$root/$name"
  cp -r "$bin/fixturesaver" "$bin/images" "$root/$name/"
done
cp assets/halmoor.sdf "$root/sample/"
for name in long-notes short-notes; do "$bench_build/bin/caps_database_file" "$root/$name" "$name"; done

displays=()
for _ in "${names[@]}"; do start_xvfb displays; done
pids=()
for i in "${!names[@]}"; do
  DISPLAY=${displays[$i]} "$root/${names[$i]}/fixturesaver" /s >/dev/null 2>&1 & pids+=($!)
done
sleep "$seconds"
peaks=()
for i in "${!names[@]}"; do peaks+=("$(awk '/VmHWM/ {print $2}' "/proc/${pids[$i]}/status")"); done
# A key ends each saver (armed long since); what still runs after that is stopped.
for i in "${!names[@]}"; do DISPLAY=${displays[$i]} xdotool key space || true; done
for i in "${!names[@]}"; do
  for _ in $(seq 40); do kill -0 "${pids[$i]}" 2>/dev/null || break; sleep 0.05; done
  kill "${pids[$i]}" 2>/dev/null || true
  wait "${pids[$i]}" 2>/dev/null || true
done

budget_lines=()
printf '%-34s %14s %14s %12s\n' "database ($seconds s of /s)" "size (kB)" "VmHWM (kB)" "above / size"
for i in "${!names[@]}"; do
  kb=$(( $(stat -c %s "$root/${names[$i]}"/*.sdf) / 1024 ))
  above=$(awk -v p="${peaks[$i]}" -v s="${peaks[0]}" -v k="$kb" 'BEGIN { printf "%.2f", (p - s) / k }')
  printf '%-34s %14s %14s %12s\n' "${names[$i]}" "$kb" "${peaks[$i]}" "$( ((i > 0)) && echo "$above" || echo "")"
  ((i > 0)) && budget_lines+=("budget linux-caps-${names[$i]}-memory $above 1.2")
done
printf '%s\n' "${budget_lines[@]}"
