#!/usr/bin/env bash
# Builds everything and runs every test: the portable suite plain and under ASan+UBSan.
# Ends with CTest's summary line; exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh base
jobs=$(nproc)
status=0

for preset in portable asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

summary=()
# Runs one stage that ends with CTest's summary line, and keeps that line.
stage() {
  local name=$1; shift
  echo "== $name tests"
  local log
  log=$(mktemp)
  if ! "$@" 2>&1 | tee "$log"; then status=1; fi
  if grep -q "tests passed" "$log"; then
    summary+=("$name: $(grep -E 'tests passed' "$log" | tail -n 1)")
  else
    status=1
    summary+=("$name: 0% tests passed, 1 tests failed out of 1")
  fi
  rm -f "$log"
}

for preset in portable asan; do
  stage "$preset" ctest --preset "$preset" -j "$jobs"
done
# Platform stages (Qt under Xvfb, Windows under wine, ...) build and run their own suites.
for extra in scripts/test-stage-*.sh; do
  [[ -x "$extra" ]] || continue
  name=$(basename "$extra" .sh); name=${name#test-stage-}
  stage "$name" "$extra"
done

echo "== summary"
printf '%s\n' "${summary[@]}"
# One CTest summary line over all suites, as the last line.
total=0; failed=0
for line in "${summary[@]}"; do
  t=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  f=$(sed -E 's/.*tests passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
  total=$((total + t)); failed=$((failed + f))
done
passed=$((total - failed))
pct=$(( total > 0 ? 100 * passed / total : 0 ))
echo "${pct}% tests passed, ${failed} tests failed out of ${total}"
[[ $failed -eq 0 ]] || status=1
exit $status
