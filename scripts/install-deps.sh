#!/usr/bin/env bash
# Installs the Debian packages a build needs, only those missing. Groups:
#   base     compiler, CMake, Ninja, GoogleTest, Google Benchmark
#   qt       Qt 6 Widgets and its platform plugins (xcb and Wayland), xcb, fonts, Xvfb and X tools
#            for the desktop build, its tests, the run script and the benchmark; Xephyr for two
#            monitors
#   desktops what the Qt stage's tests run on besides: the C library's locale sources (locales)
#            for the regional date tests; the desktop rigs (scripts/desktop-rig.sh): sway with
#            Xwayland, wtype and grim, mutter with python3-dbus for its input, openbox and xfwm4
#            (also the focus tests), KWin, a session bus
#   windows  mingw-w64 cross compiler, wine, NSIS, osslsigncode and openssl (signing), Xvfb, Xephyr,
#            xdotool, ImageMagick and icoutils (icons read back from the programs) for the wine tests;
#            xcb headers for the small X program that reads the pointer there
#   packaging  what the Debian package is built and checked with (shlibdeps, hardening flags, desktop,
#            MIME and AppStream tools, lintian, man, ImageMagick to read the icons back, the system
#            bus, polkit and pkexec for the database handler, useradd for a user of the checks)
# Usage: scripts/install-deps.sh base [qt] [desktops] [windows] [packaging] [fuzz]
set -euo pipefail

declare -A groups=(
  [base]="g++ cmake ninja-build libgtest-dev libgmock-dev googletest libbenchmark-dev"
  [qt]="qt6-base-dev qt6-qpa-plugins libgl-dev pkg-config libxcb1-dev libxcb-xfixes0-dev libxcb-xinerama0-dev xvfb xserver-xephyr x11-xserver-utils xauth x11-utils xdotool imagemagick time fonts-dejavu fonts-liberation fonts-symbola fonts-wine qt6-wayland"
  [desktops]="locales sway xwayland wtype grim mutter python3-dbus openbox xfwm4 kwin-wayland dbus-daemon dbus-bin"
  [windows]="mingw-w64 g++-mingw-w64-x86-64-posix wine wine64 nsis osslsigncode openssl xvfb xserver-xephyr xauth xdotool x11-utils imagemagick fonts-dejavu fonts-liberation fonts-symbola fonts-wine icoutils pkg-config libxcb1-dev libxcb-xfixes0-dev"
  [packaging]="dpkg-dev qt6-qpa-plugins desktop-file-utils shared-mime-info hicolor-icon-theme libglib2.0-bin libxml2-utils xvfb xauth xdotool lintian appstream man-db imagemagick libgdk-pixbuf2.0-bin librsvg2-common pkexec polkitd dbus passwd"
)
# The idle launcher (in the Qt build): libsystemd's sd-bus and sd-event, Wayland's client library,
# the scanner's protocols (KDE's idle protocol comes with plasma-wayland-protocols) and XSync; its
# checks' fake desktop services are Python on D-Bus.
groups[qt]+=" libsystemd-dev libwayland-dev wayland-protocols plasma-wayland-protocols libxcb-sync-dev dbus python3-dbus python3-gi"
# Group fuzz: clang 14 with libFuzzer and the sanitizer runtimes, for scripts/test-stage-fuzz.sh.
groups[fuzz]="clang-14 libclang-rt-14-dev llvm-14 cmake ninja-build"

wanted=()
for group in "${@:-base}"; do
  [[ -n "${groups[$group]:-}" ]] || { echo "install-deps: unknown group $group" >&2; exit 2; }
  for pkg in ${groups[$group]}; do wanted+=("$pkg"); done
done

missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# Waits for another install that holds the package system rather than failing at once.
lock=(-o DPkg::Lock::Timeout=600)
$sudo apt-get "${lock[@]}" update -qq
$sudo apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
