#!/bin/sh
# Starts the real viewer on a private Xvfb display with a large generated
# plan, scrolls and zooms it with keys and the wheel without waiting, and
# checks each time that the window still answers: a key that opens the File
# menu must show the menu while the plan is being drawn.
# Usage: smoke_big_plan.sh KRVVU MAKE_BENCH_PLAN ELEMENTS OUTDIR
# Exit 77 (skipped) when Xvfb or xdotool is not installed, and then not under
# CI (KRVVU_REQUIRE_TOOLS, ../support/require_tool.sh): there it fails.
set -u

KRVVU=$1
MAKE_PLAN=$2
ELEMENTS=$3
OUT=$4

. "$(dirname "$0")/../support/require_tool.sh"
require_tool Xvfb xvfb
require_tool xdotool xdotool

mkdir -p "$OUT"
PLAN="$OUT/big.pln"
"$MAKE_PLAN" mixed "$ELEMENTS" "$PLAN" || { echo "FAIL: cannot write the plan"; exit 1; }

FIRST_DISPLAY=131
. "$(dirname "$0")/xvfb_viewer.sh"
# Until the plan is read and the window settled.
sleep 2
eval "$(xdotool getwindowgeometry --shell "$WID")"
xdotool windowfocus "$WID" 2>/dev/null
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))

# Milliseconds since the epoch.
now_ms() { date +%s%3N; }

# Windows of the viewer shown now.
shown() { xdotool search --onlyvisible --pid "$KPID" 2>/dev/null | wc -l; }

# Opens the File menu with its key and waits for it, at most LIMIT ms; then
# closes it. A window busy drawing on its own thread would miss the limit.
LIMIT=3000
BASE=$(shown)
# With REPEAT set the key is pressed again every half second: keys pressed
# while the plan file is read are refused, not kept.
REPEAT=
answers() {
    before=$BASE
    t0=$(now_ms)
    xdotool key --window "$WID" alt+f
    pressed=$t0
    while [ "$(shown)" -le "$before" ]; do
        [ $(($(now_ms) - t0)) -gt $LIMIT ] && return 1
        kill -0 "$KPID" 2>/dev/null || return 1
        if [ -n "$REPEAT" ] && [ $(($(now_ms) - pressed)) -gt 500 ]; then
            xdotool key --window "$WID" alt+f
            pressed=$(now_ms)
        fi
        sleep 0.02
    done
    echo "  menu after $(($(now_ms) - t0)) ms"
    xdotool key --window "$WID" Escape
    t0=$(now_ms)
    while [ "$(shown)" -gt "$before" ]; do
        [ $(($(now_ms) - t0)) -gt $LIMIT ] && return 1
        sleep 0.02
    done
    return 0
}

# The plan is opened; then each step zooms or scrolls and asks
# at once whether the window answers.
# The file is read on a thread of its own, during which the window paints
# but refuses keys, so the first answer may take the read's time; the steps
# after it must each be answered within LIMIT.
LIMIT=30000
REPEAT=1
answers || fail "no answer after opening"
REPEAT=
LIMIT=3000
for step in shift+KP_Subtract shift+KP_Subtract Next shift+KP_Subtract Prior wheel-down wheel-up shift+KP_Add End Home; do
    case $step in
    wheel-up) xdotool click 4 ;;
    wheel-down) xdotool click 5 ;;
    *) xdotool key --window "$WID" "$step" ;;
    esac
    echo "$step"
    answers || fail "the window did not answer within $LIMIT ms after $step"
done
kill -0 "$KPID" 2>/dev/null || fail "the viewer ended while scrolling"

# The plan is a third of a gigabyte; it is written again on the next run.
rm -f "$PLAN"
echo "PASS"
exit 0
