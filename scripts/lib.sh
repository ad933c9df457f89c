# lib.sh: what the project's shell scripts share. Sourced, never run:
#
#     . "$ROOT/scripts/lib.sh"
#     vostra_trap
#
# A script registers every process it starts (vostra_track) and every
# temporary path it makes (vostra_track_path); the exit trap ends those
# processes and removes those paths, and goes on past a kill or a removal
# that fails. Nothing is ever ended by its name: only what the script
# started, by pid.

VOSTRA_PIDS=""
VOSTRA_PATHS=""
VOSTRA_EXIT_HOOKS=""

vostra_say() { echo "${VOSTRA_SCRIPT:-$(basename "$0")}: $*" >&2; }

# vostra_track PID...: ended by the exit trap.
vostra_track() { VOSTRA_PIDS="$* $VOSTRA_PIDS"; }
# vostra_track_path PATH...: removed by the exit trap.
vostra_track_path() { VOSTRA_PATHS="$VOSTRA_PATHS $*"; }
# vostra_on_exit FUNCTION: run by the exit trap before the processes end.
vostra_on_exit() { VOSTRA_EXIT_HOOKS="$VOSTRA_EXIT_HOOKS $1"; }

# vostra_alive PID: whether the process runs (a zombie child counts as
# ended).
vostra_alive() {
    kill -0 "$1" 2>/dev/null || return 1
    _v_state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null)
    [ "$_v_state" != Z ]
}

# vostra_stop PID... : SIGTERM, up to three seconds to leave, then SIGKILL;
# never fails.
vostra_stop() {
    for _v_pid in "$@"; do kill "$_v_pid" 2>/dev/null || true; done
    for _v_pid in "$@"; do
        _v_i=0
        while [ $_v_i -lt 60 ] && vostra_alive "$_v_pid"; do
            sleep 0.05
            _v_i=$((_v_i + 1))
        done
        kill -KILL "$_v_pid" 2>/dev/null || true
    done
}

vostra_end_all() {
    _v_status=$?
    for _v_hook in $VOSTRA_EXIT_HOOKS; do "$_v_hook" || true; done
    # shellcheck disable=SC2086
    [ -n "$VOSTRA_PIDS" ] && vostra_stop $VOSTRA_PIDS
    wait 2>/dev/null || true
    for _v_path in $VOSTRA_PATHS; do
        chmod -R u+rwx "$_v_path" 2>/dev/null || true
        rm -rf "$_v_path" 2>/dev/null || true
    done
    VOSTRA_PIDS=""
    VOSTRA_PATHS=""
    VOSTRA_EXIT_HOOKS=""
    return $_v_status
}

# vostra_trap: the exit trap; an interrupt or a stop signal ends the
# script through it.
vostra_trap() {
    trap vostra_end_all EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

# vostra_wait_until SECONDS WHAT COMMAND...: runs COMMAND until it succeeds;
# once SECONDS have passed (however long each try takes) says "timed out
# waiting for WHAT" and fails.
vostra_wait_until() {
    _v_deadline=$(($(date +%s) + $1))
    _v_what=$2
    shift 2
    until "$@"; do
        if [ "$(date +%s)" -ge "$_v_deadline" ]; then
            vostra_say "timed out waiting for $_v_what"
            return 1
        fi
        sleep 0.05
    done
}

# vostra_start_xvfb [XVFB OPTIONS...]: an X server on a free display (the
# server picks it and reports it on a pipe); exports DISPLAY, sets
# VOSTRA_XVFB_PID.
vostra_start_xvfb() {
    _v_fifo_dir=$(mktemp -d /tmp/vostra-xvfb-XXXXXX)
    vostra_track_path "$_v_fifo_dir"
    mkfifo "$_v_fifo_dir/display"
    Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$_v_fifo_dir/display" 2>"$_v_fifo_dir/log" &
    VOSTRA_XVFB_PID=$!
    vostra_track "$VOSTRA_XVFB_PID"
    _v_number=""
    read -r _v_number <"$_v_fifo_dir/display" || true
    if [ -z "$_v_number" ]; then
        vostra_say "Xvfb did not start"
        cat "$_v_fifo_dir/log" >&2
        return 1
    fi
    export DISPLAY=":$_v_number"
}

# vostra_start_wm PROGRAM: a window manager, ready once it has claimed the
# screen.
vostra_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
vostra_start_wm() {
    "$1" >/dev/null 2>&1 &
    vostra_track $!
    vostra_wait_until 10 "$1 to manage the screen" vostra_wm_ready
}

# vostra_selection_owned NAME: whether a client owns the X selection NAME
# (a tray's _NET_SYSTEM_TRAY_S0, a compositor's _NET_WM_CM_S0); no command
# line tool asks that, so Xlib is called through Python's ctypes.
vostra_selection_owned() {
    python3 - "$1" <<'PY' 2>/dev/null
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetSelectionOwner.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
d = x.XOpenDisplay(None)
sys.exit(0 if d and x.XGetSelectionOwner(d, x.XInternAtom(d, sys.argv[1].encode(), 0)) else 1)
PY
}

# vostra_start_server OUT_FILE PROGRAM [ARGS...]: a server that binds port 0
# and prints "listening on <URL>" as its first line (the demo operator
# server); sets VOSTRA_SERVER_URL and VOSTRA_SERVER_PID. Fails when it dies
# or says nothing within ten seconds.
vostra_server_said() {
    VOSTRA_SERVER_URL=$(sed -n 's/^listening on //p' "$1" 2>/dev/null | head -n 1)
    [ -n "$VOSTRA_SERVER_URL" ] && return 0
    vostra_alive "$VOSTRA_SERVER_PID" || return 0
    return 1
}
vostra_start_server() {
    _v_out=$1
    shift
    VOSTRA_SERVER_URL=""
    "$@" >"$_v_out" &
    VOSTRA_SERVER_PID=$!
    vostra_track "$VOSTRA_SERVER_PID"
    vostra_wait_until 10 "$(basename "$1") to listen" vostra_server_said "$_v_out" && [ -n "$VOSTRA_SERVER_URL" ]
}

# vostra_check WHAT CONDITION: evaluates the condition (a shell expression),
# says "ok: WHAT" or "FAILED: WHAT", and marks the script failed
# (VOSTRA_FAILED=1) in the latter case; a test script goes on to its next
# check and ends with "exit $VOSTRA_FAILED".
VOSTRA_FAILED=0
vostra_check() {
    if eval "$2"; then
        echo "ok: $1"
    else
        echo "FAILED: $1"
        VOSTRA_FAILED=1
    fi
}

# vostra_answers URL: whether something answers HTTP there.
vostra_answers() { curl -s -o /dev/null --max-time 2 "$1"; }

# vostra_untrack PID...: no longer ended by the exit trap (it has ended,
# and by then its pid may be another process's).
vostra_untrack() {
    _v_keep=""
    for _v_pid in $VOSTRA_PIDS; do
        case " $* " in
            *" $_v_pid "*) ;;
            *) _v_keep="$_v_keep $_v_pid" ;;
        esac
    done
    VOSTRA_PIDS=$_v_keep
}

# vostra_end PID...: vostra_stop, then vostra_untrack.
vostra_end() {
    vostra_stop "$@"
    vostra_untrack "$@"
}

# vostra_subscope: for a subshell, "( vostra_subscope; ... )", that starts
# things of its own: it forgets what the caller tracks and sets the exit
# trap anew, so the subshell's end ends what it started, and only that.
vostra_subscope() {
    VOSTRA_PIDS=""
    VOSTRA_PATHS=""
    VOSTRA_EXIT_HOOKS=""
    vostra_trap
}

# vostra_marked_pids NAME=VALUE: the processes whose environment holds
# exactly NAME=VALUE, one a line. A script sets such a marker on a program
# it starts; every process that program starts inherits it (one that
# outlives its parent, or a web engine's helper, too) and nothing else of
# the machine's carries it.
vostra_marked_pids() {
    grep -lsxzF -e "$1" /proc/[0-9]*/environ 2>/dev/null |
        awk -F/ -v self=$$ '$3 != self { print $3 }' || true
}

# vostra_stop_marked NAME=VALUE: ends every process so marked (vostra_stop),
# again while new ones show up (a parent starting a child as it goes), up
# to five rounds; fails when some are left.
vostra_stop_marked() {
    _v_round=0
    while :; do
        _v_marked=$(vostra_marked_pids "$1")
        [ -n "$_v_marked" ] || return 0
        if [ $_v_round -ge 5 ]; then
            vostra_say "still running with $1: $(echo "$_v_marked" | tr '\n' ' ')"
            return 1
        fi
        # shellcheck disable=SC2086
        vostra_stop $_v_marked
        _v_round=$((_v_round + 1))
    done
}
