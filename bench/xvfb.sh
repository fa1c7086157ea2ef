# Xvfb servers for the side-by-side benchmarks, sourced by them: each on a display it picks
# itself, with a white root (-wr), so the first black pixel of a window marks its first frame.
xvfb_servers=()
xvfb_files=()

# Starts one and appends its display (":N") to the array named by $1. Called as it is, not in a
# command substitution, so the server is known to stop_xvfbs.
start_xvfb() {
  local file
  file=$(mktemp)
  xvfb_files+=("$file")
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -wr -noreset -nolisten tcp 3>"$file" >/dev/null 2>&1 &
  xvfb_servers+=($!)
  for _ in $(seq 100); do [[ -s "$file" ]] && break; sleep 0.05; done
  [[ -s "$file" ]] || { echo "$(basename "$0" .sh): Xvfb did not start" >&2; exit 1; }
  local -n into=$1
  into+=(":$(head -n 1 "$file")")
}

stop_xvfbs() {
  for p in "${xvfb_servers[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -f "${xvfb_files[@]}"
}
