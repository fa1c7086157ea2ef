#!/usr/bin/env bash
# A bare X server (Xvfb, no window manager) for the idle launcher's check: the server's own
# IDLETIME counter, input through XTEST. The same contract as scripts/desktop-rig.sh (RIG,
# RIG_DIR, RIG_TOOL key), as an ordinary user: run as root, the command runs as halmoor-rig.
# Usage: tests/idle/xvfb_rig.sh COMMAND [ARGS...]; exit status the command's, 77 when Xvfb is missing.
set -euo pipefail
script=$(readlink -f "$0")
if [[ "${1:-}" == key && -n "${RIG_DIR:-}" ]]; then
  exec xdotool key a
fi
for tool in Xvfb xdotool dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "xvfb-rig: SKIPPED, $tool is not installed" >&2; exit 77; }
done
user=$(id -un)
if [[ $(id -u) -eq 0 ]]; then
  user=halmoor-rig
  flock /tmp/halmoor-rig-user.lock sh -c "id -u $user >/dev/null 2>&1 ||
      useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin $user" ||
      { echo "xvfb-rig: SKIPPED, cannot make the user $user" >&2; exit 77; }
  # The user runs this script, the command and the files it names where they lie.
  for path in "$script" "$@"; do
    [[ -e $path ]] || continue
    setpriv --reuid="$user" --regid="$user" --init-groups test -r "$path" || {
      echo "xvfb-rig: SKIPPED, the user $user cannot read $path: check out the project where other users may read it" >&2
      exit 77; }
  done
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/xvfb-rig.XXXXXX")
chmod 755 "$dir"
mkdir -m 700 "$dir/runtime" && mkdir "$dir/home"
[[ $user == "$(id -un)" ]] || chown "$user:" "$dir" "$dir/runtime" "$dir/home"
env_=(PATH=/usr/local/bin:/usr/bin:/bin HOME="$dir/home" USER="$user" LOGNAME="$user" LANG=C.UTF-8
      XDG_RUNTIME_DIR="$dir/runtime" RIG=xvfb RIG_DIR="$dir" RIG_TOOL="$script" QT_QPA_PLATFORM=xcb)
as_user() {
  if [[ $user == "$(id -un)" ]]; then exec env -i "${env_[@]}" "$@"
  else exec setpriv --reuid="$user" --regid="$user" --init-groups env -i "${env_[@]}" "$@"; fi
}
(as_user Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log") &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true; rm -rf "$dir"' EXIT
trap 'exit 143' TERM INT
for _ in $(seq 1 100); do [[ -s "$dir/display" ]] && break; sleep 0.05; done
[[ -s "$dir/display" ]] || { echo "xvfb-rig: SKIPPED, Xvfb did not start: $(cat "$dir/xvfb.log")" >&2; exit 77; }
env_+=(DISPLAY=":$(head -n 1 "$dir/display")")
status=0
(as_user "$@") || status=$?
exit $status
