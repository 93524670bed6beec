#!/bin/sh
# Builds the Debian package from the build folder and reads it back with
# dpkg-deb: its control fields and computed dependencies, the files a desktop
# needs, and the program unpacked from it running on its own sample. apt then
# resolves it as it would on a machine that installs it (without installing).
# Usage: debian_package.sh CPACK BUILD_DIR OUTDIR
set -u

CPACK=$1
BUILD=$2
OUT=$3

. "$(dirname "$0")/../support/require_tool.sh"
require_tool dpkg-deb dpkg
require_tool dpkg-shlibdeps dpkg-dev
require_tool apt-get apt

fail() {
    echo "FAIL: $*"
    exit 1
}

rm -rf "$OUT"
mkdir -p "$OUT"
(cd "$BUILD" && "$CPACK" -G DEB -B "$OUT" >"$OUT/cpack.log" 2>&1) || fail "cpack: $(tail -20 "$OUT/cpack.log")"
DEB=$(ls "$OUT"/krvvu_*.deb 2>/dev/null | head -1)
[ -n "$DEB" ] || fail "no package in $OUT: $(ls "$OUT")"

dpkg-deb -I "$DEB" >"$OUT/info.txt" || fail "dpkg-deb -I"
field() {
    sed -n "s/^ $1: //p" "$OUT/info.txt"
}
[ "$(field Package)" = krvvu ] || fail "Package: $(field Package)"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
DEPENDS=$(field Depends)
echo "Depends: $DEPENDS"
# Computed from the program's libraries, and the run-time plugins named.
for dep in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libzip4 qt6-qpa-plugins; do
    case ", $DEPENDS," in
    *", $dep "* | *", $dep,"*) ;;
    *) fail "Depends lacks $dep" ;;
    esac
done

dpkg-deb -c "$DEB" | awk '{print $NF}' >"$OUT/contents.txt" || fail "dpkg-deb -c"
for f in ./usr/bin/krvvu ./usr/share/krvvu/Data/Startup.Pln ./usr/share/krvvu/Figures/Furniture.fg \
    ./usr/share/applications/krvvu.desktop ./usr/share/mime/packages/krvvu-plan.xml \
    ./usr/share/metainfo/org.krvvu.krvvu.metainfo.xml ./usr/share/man/man1/krvvu.1.gz \
    ./usr/share/thumbnailers/krvvu.thumbnailer ./usr/share/icons/hicolor/scalable/apps/krvvu.svg \
    ./usr/share/icons/hicolor/48x48/apps/krvvu.png; do
    grep -qx "$f" "$OUT/contents.txt" || fail "the package lacks $f"
done
# Nothing of the build tree or of the tests goes into the package.
grep -E 'CMakeFiles|/test_|/bench_|krvvu-mk' "$OUT/contents.txt" && fail "build files in the package"

# The program as the package holds it runs where it is unpacked.
dpkg-deb -x "$DEB" "$OUT/root" || fail "dpkg-deb -x"
: >"$OUT/empty.ini"
HOME="$OUT" QT_QPA_PLATFORM=offscreen "$OUT/root/usr/bin/krvvu" info "$OUT/root/usr/share/krvvu/Data/Startup.Pln" \
    --settings "$OUT/empty.ini" >"$OUT/info.json" || fail "the packaged program's info"
grep -q '"elements"' "$OUT/info.json" || fail "the packaged program printed no elements"

# apt finds everything the package depends on.
apt-get install --simulate --no-install-recommends "$DEB" >"$OUT/apt.log" 2>&1 || fail "apt: $(tail -5 "$OUT/apt.log")"
grep -q '^Inst krvvu ' "$OUT/apt.log" || fail "apt would not install krvvu: $(tail -5 "$OUT/apt.log")"
echo "package $DEB checked"
