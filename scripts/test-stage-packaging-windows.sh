#!/usr/bin/env bash
# The Windows installer: cross-builds the programs and the NSIS installer with the `windows` preset
# (and once more signed), then installs, uses and uninstalls it under wine, in a prefix made for this run only, on a
# virtual display. Ends with CTest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh base windows

cmake --preset windows >/dev/null
rm -f build/windows/packages/*-setup.exe   # the checks take the one installer there
# fs_window_texts reads the installer's pages for the checks.
cmake --build --preset windows -j 6 --target windows_installer fs_window_texts

# The same installer signed, in a build of its own, with a throw-away certificate made for it: the
# checks verify the signatures of the installer and of the programs it installs.
signing=$PWD/build/windows-signing
mkdir -p "$signing/key"
if ! openssl x509 -checkend 86400 -noout -in "$signing/key/cert.pem" >/dev/null 2>&1; then
    openssl req -x509 -newkey rsa:2048 -nodes -days 7 -subj "/CN=Throw-away test signer" \
            -addext extendedKeyUsage=codeSigning \
            -keyout "$signing/key/key.pem" -out "$signing/key/cert.pem" 2>/dev/null
fi
cmake --preset windows -B "$signing" \
      "-DFS_SIGNING_OPTIONS=-certs;$signing/key/cert.pem;-key;$signing/key/key.pem" >/dev/null
rm -f "$signing"/packages/*-setup.exe
cmake --build "$signing" -j 6 --target windows_installer

checks=build/packaging-windows
rm -rf "$checks"
cmake -S packaging/tests -B "$checks" -DPACKAGING_ROOT="$PWD" \
      -DPACKAGING_WINDOWS_PACKAGES="$PWD/build/windows/packages" \
      -DPACKAGING_WINDOWS_SIGNED_PACKAGES="$signing/packages" \
      -DPACKAGING_SIGNING_CERTIFICATE="$signing/key/cert.pem" \
      -DPACKAGING_WINDOW_TEXTS="$PWD/build/windows/bin/fs_window_texts.exe" >/dev/null


source scripts/wine-env.sh
# A display of our own, whatever the caller has: the installer's and Gradewell's windows are
# answered with keys, which must not go to a desktop.
unset DISPLAY
wine_env_up

ctest --test-dir "$checks" --output-on-failure
