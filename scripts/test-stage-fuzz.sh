#!/usr/bin/env bash
# Fuzz stage: builds the libFuzzer targets with clang under ASan+UBSan and runs each for a short,
# bounded time as one CTest test. Ends with CTest's summary line.
# FUZZ_SECONDS (default 20) sets the time per target; JOBS how many run at once.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh base fuzz
seconds=${FUZZ_SECONDS:-20}
jobs=${JOBS:-$(nproc)}

CC=clang-14 CXX=clang++-14 cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFUZZ_SECONDS="$seconds" >/dev/null
cmake --build build/fuzz -j "$jobs"
ctest --test-dir build/fuzz -j "$jobs" --output-on-failure
