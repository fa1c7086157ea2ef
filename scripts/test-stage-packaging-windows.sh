#!/usr/bin/env bash
# The Windows installer: cross-builds the programs and the NSIS installer with the `windows` preset,
# then installs, uses and uninstalls it under wine, in a prefix made for this run only, on a
# virtual display. Ends with CTest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh base windows

cmake --preset windows >/dev/null
rm -f build/windows/packages/*-setup.exe   # the checks take the one installer there
# fs_window_texts reads the installer's pages for the checks.
cmake --build --preset windows -j 6 --target windows_installer fs_window_texts

checks=build/packaging-windows
rm -rf "$checks"
cmake -S packaging/tests -B "$checks" -DPACKAGING_ROOT="$PWD" \
      -DPACKAGING_WINDOWS_PACKAGES="$PWD/build/windows/packages" \
      -DPACKAGING_WINDOW_TEXTS="$PWD/build/windows/bin/fs_window_texts.exe" >/dev/null

source scripts/wine-env.sh
# A display of our own, whatever the caller has: the installer's and Gradewell's windows are
# answered with keys, which must not go to a desktop.
unset DISPLAY
wine_env_up

ctest --test-dir "$checks" --output-on-failure
