#!/bin/sh
# Starts the real viewer on a private Xvfb display with a plan, checks the
# window title and that the plan area of a screenshot is not blank.
# Usage: smoke_window.sh KRVVU PLAN OUTDIR
# Exit 77 (skipped) only when Xvfb is not installed, and then not under CI
# (KRVVU_REQUIRE_TOOLS, ../support/require_tool.sh): there it fails.
set -u

KRVVU=$1
PLAN=$2
OUT=$3

. "$(dirname "$0")/../support/require_tool.sh"
require_tool Xvfb xvfb
for tool in xdotool import convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "missing $tool"
        exit 1
    fi
done

FIRST_DISPLAY=91
. "$(dirname "$0")/xvfb_viewer.sh"

# The window shows (titled "Unnamed") before it has opened the plan; on a
# busy machine the plan's name can come a few seconds later.
NAME=$(basename "$PLAN" | tr 'A-Z' 'a-z')
i=0
while :; do
    TITLE=$(xdotool getwindowname "$WID")
    case "$TITLE" in
        " Korvane Viewer ver "*"    "*"$NAME"*) break ;;
    esac
    i=$((i + 1))
    [ $i -gt 150 ] && fail "unexpected title: $TITLE"
    kill -0 "$KPID" 2>/dev/null || fail "the viewer ended early: $(cat "$OUT/krvvu.log")"
    sleep 0.1
done
echo "title: $TITLE"

# Let the window draw the plan, then take the whole screen.
sleep 2
import -window root "$OUT/screen.png" || fail "no screenshot"

eval "$(xdotool getwindowgeometry --shell "$WID")"
# The plan image lies between the bars above and the status panel below;
# the sample plan is drawn from its upper left, so look at that quarter.
CROP_W=$((WIDTH / 2))
CROP_H=$((HEIGHT / 3))
CROP_X=$((X + 30))
CROP_Y=$((Y + 110))
convert "$OUT/screen.png" -crop "${CROP_W}x${CROP_H}+${CROP_X}+${CROP_Y}" +repage "$OUT/plan-area.png" ||
    fail "cannot crop the plan area"
COLOURS=$(convert "$OUT/plan-area.png" -format %k info:)
echo "plan area ${CROP_W}x${CROP_H}+${CROP_X}+${CROP_Y}: $COLOURS colours"
[ "$COLOURS" -ge 3 ] || fail "the plan area is blank ($COLOURS colours)"
kill -0 "$KPID" 2>/dev/null || fail "the viewer ended while shown"
echo "PASS"
exit 0
