# Shared by the Xvfb smoke tests: sourced with KRVVU, PLAN, OUT and FIRST_DISPLAY
# set. Starts a private Xvfb display and the real viewer on PLAN as a fresh
# user, and sets WID to the viewer's window; KPID and XPID are cleaned up on
# exit. Defines fail.

fail() {
    echo "FAIL: $*"
    exit 1
}

mkdir -p "$OUT"
WORK=$(mktemp -d)
XPID=
KPID=
cleanup() {
    [ -n "$KPID" ] && kill "$KPID" 2>/dev/null
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# A display number nobody uses.
n=$FIRST_DISPLAY
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do
    n=$((n + 1))
done
# -noreset: the server would otherwise reset when its last client (the
# readiness probe below) disconnects, and refuse the viewer meanwhile.
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$OUT/xvfb.log" 2>&1 &
XPID=$!
export DISPLAY=":$n"
i=0
until xdotool getdisplaygeometry >/dev/null 2>&1; do
    i=$((i + 1))
    [ $i -gt 100 ] && fail "Xvfb did not start on $DISPLAY"
    sleep 0.1
done

# A fresh user: nothing of the real home is read or written.
mkdir -p "$WORK/run"
chmod 700 "$WORK/run"
HOME="$WORK" XDG_CONFIG_HOME="$WORK/.config" XDG_DATA_HOME="$WORK/.local/share" XDG_RUNTIME_DIR="$WORK/run" \
    QT_QPA_PLATFORM=xcb "$KRVVU" "$PLAN" >"$OUT/krvvu.log" 2>&1 &
KPID=$!

WID=
i=0
while [ -z "$WID" ]; do
    i=$((i + 1))
    [ $i -gt 300 ] && fail "no viewer window appeared"
    kill -0 "$KPID" 2>/dev/null || fail "the viewer ended early: $(cat "$OUT/krvvu.log")"
    WID=$(xdotool search --name "Korvane Viewer ver" 2>/dev/null | head -n 1)
    sleep 0.1
done
