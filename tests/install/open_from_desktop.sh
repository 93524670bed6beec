#!/bin/sh
# A plan opened as a file manager opens it on a double click: the build is
# installed into a temporary prefix, its desktop entry and MIME package are
# made known in a private XDG data folder with the viewer as the plan type's
# default application, and GLib's `gio open` on a plan must bring up the
# viewer's window showing that plan, on a private Xvfb display.
# Usage: open_from_desktop.sh CMAKE BUILD_DIR OUTDIR
set -u

CMAKE=$1
BUILD=$2
OUT=$3

. "$(dirname "$0")/../support/require_tool.sh"
require_tool Xvfb xvfb
require_tool xdotool xdotool
require_tool gio libglib2.0-bin
require_tool xdg-mime xdg-utils
require_tool update-mime-database shared-mime-info

fail() {
    echo "FAIL: $*"
    [ -f "$OUT/krvvu.log" ] && cat "$OUT/krvvu.log"
    exit 1
}

rm -rf "$OUT"
mkdir -p "$OUT/home/run" "$OUT/plans"
chmod 700 "$OUT/home/run"
"$CMAKE" --install "$BUILD" --prefix "$OUT/prefix" >"$OUT/install.log" 2>&1 || fail "install"
P=$OUT/prefix

XPID=
cleanup() {
    # The viewer started by gio is found by its window; Xvfb by its pid.
    if [ -n "${VPID:-}" ]; then kill "$VPID" 2>/dev/null; fi
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT

export HOME="$OUT/home" XDG_CONFIG_HOME="$OUT/home/.config" XDG_DATA_HOME="$OUT/home/.local/share"
export XDG_RUNTIME_DIR="$OUT/home/run" XDG_DATA_DIRS="$P/share:/usr/share" XDG_CURRENT_DESKTOP=GNOME
export PATH="$P/bin:$PATH" QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS
XDG_DATA_HOME="$P/share" update-mime-database "$P/share/mime" || fail "update-mime-database"
xdg-mime default krvvu.desktop application/x-krvvu-plan || fail "xdg-mime default"

n=93
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do
    n=$((n + 1))
done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$OUT/xvfb.log" 2>&1 &
XPID=$!
export DISPLAY=":$n"
i=0
until xdotool getdisplaygeometry >/dev/null 2>&1; do
    i=$((i + 1))
    [ $i -gt 100 ] && fail "Xvfb did not start on $DISPLAY"
    sleep 0.1
done

cp "$P/share/krvvu/Data/Startup.Pln" "$OUT/plans/Double Clicked.pln"
gio open "$OUT/plans/Double Clicked.pln" >"$OUT/gio.log" 2>&1 || fail "gio open: $(cat "$OUT/gio.log")"
i=0
while :; do
    WID=$(xdotool search --name "Korvane Viewer ver" 2>/dev/null | head -n 1)
    if [ -n "$WID" ]; then
        VPID=$(xdotool getwindowpid "$WID" 2>/dev/null)
        TITLE=$(xdotool getwindowname "$WID")
        case "$TITLE" in
        *"double clicked.pln"*) break ;;
        esac
    fi
    i=$((i + 1))
    [ $i -gt 300 ] && fail "no viewer window with the plan appeared (last title: ${TITLE:-none})"
    sleep 0.1
done
echo "opened: $TITLE"
