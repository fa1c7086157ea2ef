# Sourced by the end-to-end checks of Gradewell: runs a command that shows one Gradewell box,
# answers the box with Enter as a person would, and prints the box's title once the box and the
# command have gone. Needs an X display and xdotool.

GRADEWELL_TITLES="^(Screensaver upgraded!|Couldn't upgrade!|Screensaver upgrade)$"

answer_box() {
    "$@" >/dev/null 2>&1 &
    local pid=$! window="" title="" i
    for i in $(seq 1 150); do
        window=$(xdotool search --onlyvisible --name "$GRADEWELL_TITLES" 2>/dev/null | head -n 1 || true)
        [[ -n "$window" ]] && break
        sleep 0.1
    done
    if [[ -z "$window" ]]; then
        kill "$pid" 2>/dev/null || true
        echo "no message box appeared" >&2
        return 1
    fi
    title=$(xdotool getwindowname "$window")
    xdotool windowfocus --sync "$window" key --clearmodifiers Return
    for i in $(seq 1 100); do
        if ! kill -0 "$pid" 2>/dev/null && ! xdotool search --onlyvisible --name "$GRADEWELL_TITLES" >/dev/null 2>&1; then
            echo "$title"
            return 0
        fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    echo "Gradewell did not end after its box was answered" >&2
    return 1
}

expect_title() {
    if [[ "$1" != "$2" ]]; then
        echo "box title: expected '$2', got '$1'" >&2
        exit 1
    fi
}

# A database whose first line names the copy, in CR LF lines, with bytes of every kind after it.
write_database() {
    printf '%s\r\n7\r\n\r\n12\r\n' "$1" >"$2"
    head -c 2048 /dev/urandom >>"$2"
}

# Starts a virtual display of this check's own and exports DISPLAY; the server picks a free
# number itself, so checks running side by side never race for one. Ends it on exit.
start_own_display() {
    local folder=$1 i
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
    GRADEWELL_XVFB=$!
    for i in $(seq 1 100); do
        [[ -s "$folder/display" ]] && break
        sleep 0.05
    done
    [[ -s "$folder/display" ]] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(head -n 1 "$folder/display")"
}
