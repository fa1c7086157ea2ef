# Sourced helper: a throw-away wine prefix (and an X display when none is set) for the Windows
# test stages. Usage:
#   source scripts/wine-env.sh
#   wine_env_up            # makes the prefix, starts its server; exports WINEPREFIX, DISPLAY
#   ...                    # run wine programs, CTest with wine as emulator, ...
#   wine_env_down          # stops this prefix's server (only ours) and removes the prefix
# wine_env_up registers wine_env_down to run on exit.

wine_env_log() { echo "wine-env: $*" >&2; }

wine_env_up() {
    export WINEDEBUG=-all
    export WINEARCH=win64
    export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono/Gecko installer prompts
    WINE_ENV_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/fixturesaver-wine.XXXXXX")
    export WINEPREFIX="$WINE_ENV_ROOT/prefix"

    if [[ -z "${DISPLAY:-}" ]]; then
        # A virtual display of our own; the server picks a free number itself.
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WINE_ENV_ROOT/display" \
            2>"$WINE_ENV_ROOT/xvfb.log" &
        WINE_ENV_XVFB_PID=$!
        local i
        for i in $(seq 1 100); do
            [[ -s "$WINE_ENV_ROOT/display" ]] && break
            sleep 0.05
        done
        [[ -s "$WINE_ENV_ROOT/display" ]] || { cat "$WINE_ENV_ROOT/xvfb.log" >&2; return 1; }
        export DISPLAY=":$(head -n 1 "$WINE_ENV_ROOT/display")"
    fi
    trap wine_env_down EXIT

    local started=$SECONDS
    wineboot -i >"$WINE_ENV_ROOT/wineboot.log" 2>&1 || { wine_env_log "wineboot failed"; return 1; }
    wineserver -w
    # Our own fonts for the prefix: without them there is no Wingdings.
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    # Unmanaged windows: without a window manager every closing managed window costs seconds.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    wineserver -w
    # A persistent server and one finished program, so each test does not pay the start-up.
    wineserver -p
    wine cmd /c exit >/dev/null 2>&1
    wine_env_log "prefix $WINEPREFIX ready on display $DISPLAY in $((SECONDS - started)) s"
}

wine_env_down() {
    [[ -n "${WINE_ENV_ROOT:-}" ]] || return 0
    if [[ -n "${WINEPREFIX:-}" && -d "$WINEPREFIX" ]]; then
        WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null || true
    fi
    if [[ -n "${WINE_ENV_XVFB_PID:-}" ]]; then
        kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true
        wait "$WINE_ENV_XVFB_PID" 2>/dev/null || true
        unset WINE_ENV_XVFB_PID
    fi
    rm -rf "$WINE_ENV_ROOT"
    unset WINE_ENV_ROOT
}
