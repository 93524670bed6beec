#!/bin/sh
# Starts the real viewer on a private Xvfb display with a plan, draws a
# dimension of the reader's own with the keyboard and two mouse clicks, and
# checks that the plan area of a screenshot changed where it was drawn.
# Usage: smoke_dimension.sh KRVVU PLAN OUTDIR
# Exit 77 (skipped) when Xvfb or xdotool is not installed, and then not under
# CI (KRVVU_REQUIRE_TOOLS, ../support/require_tool.sh): there it fails.
set -u

KRVVU=$1
PLAN=$2
OUT=$3

. "$(dirname "$0")/../support/require_tool.sh"
require_tool Xvfb xvfb
require_tool xdotool xdotool
for tool in import compare convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "missing $tool"
        exit 1
    fi
done

FIRST_DISPLAY=121
. "$(dirname "$0")/xvfb_viewer.sh"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$WID")"

# Two points well inside the plan image, on one row; the mouse rests
# outside the window for the screenshots, so no cross-hair is in them.
Y1=$((Y + HEIGHT / 2))
X1=$((X + WIDTH / 5))
X2=$((X + WIDTH * 3 / 5))
REST_X=$((X + WIDTH + 40))
REST_Y=$((Y + HEIGHT + 40))
CROP="$((X2 - X1 + 20))x41+$((X1 - 10))+$((Y1 - 20))"

xdotool mousemove "$REST_X" "$REST_Y"
sleep 0.5
import -window root "$OUT/before.png" || fail "no screenshot"

xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
xdotool key --window "$WID" ctrl+d
sleep 0.3
xdotool mousemove "$X1" "$Y1" click 1
sleep 0.3
xdotool mousemove "$(((X1 + X2) / 2))" "$((Y1 + 3))"
sleep 0.2
xdotool mousemove "$X2" "$((Y1 + 4))" click 1
sleep 0.3
xdotool mousemove "$REST_X" "$REST_Y"
sleep 0.8
import -window root "$OUT/after.png" || fail "no screenshot"
kill -0 "$KPID" 2>/dev/null || fail "the viewer ended while drawing"

convert "$OUT/before.png" -crop "$CROP" +repage "$OUT/before-row.png" || fail "cannot crop"
convert "$OUT/after.png" -crop "$CROP" +repage "$OUT/after-row.png" || fail "cannot crop"
CHANGED=$(compare -metric AE "$OUT/before-row.png" "$OUT/after-row.png" "$OUT/diff-row.png" 2>&1 >/dev/null)
CHANGED=${CHANGED%% *}
echo "row $CROP: $CHANGED pixels changed"
# A dimension across the row changes far more than a few stray pixels.
[ "${CHANGED%.*}" -ge $(((X2 - X1) / 3)) ] || fail "no dimension in the plan area ($CHANGED pixels changed)"
echo "PASS"
exit 0
