#!/usr/bin/env bash
# The Debian package: builds the programs with the `linux` preset and the package with CPack,
# checks its contents, then installs, uses and removes it on this machine (as root; the checks
# that install are skipped otherwise). Ends with CTest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh base qt packaging

cmake --preset linux >/dev/null
cmake --build --preset linux -j 6
# CPack installs the build into a staging folder and packs it.
rm -f build/linux/packages/*.deb
cpack --config build/linux/CPackConfig.cmake -B build/linux/packages >/dev/null
deb=$(find build/linux/packages -maxdepth 1 -name '*.deb' | head -n 1)
[[ -n "$deb" ]] || { echo "cpack made no package" >&2; exit 1; }

checks=build/packaging-linux
rm -rf "$checks"
cmake -S packaging/tests -B "$checks" -DPACKAGING_ROOT="$PWD" -DPACKAGING_DEB="$PWD/$deb" \
      -DPACKAGING_LINUX_BIN="$PWD/build/linux/bin" >/dev/null
ctest --test-dir "$checks" --output-on-failure
