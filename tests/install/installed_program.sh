#!/bin/sh
# Installs the build into a temporary prefix, moves the prefix elsewhere (so
# the program must find its data beside itself) and checks what a desktop
# and a person see there: the installed program's subcommands on the
# installed sample, the desktop entry, the AppStream metadata, the man page,
# the icons, and the MIME type a plan gets once the MIME package is known.
# Usage: installed_program.sh CMAKE BUILD_DIR OUTDIR
set -u

CMAKE=$1
BUILD=$2
OUT=$3

. "$(dirname "$0")/../support/require_tool.sh"
require_tool desktop-file-validate desktop-file-utils
require_tool appstreamcli appstream
require_tool xdg-mime xdg-utils
require_tool update-mime-database shared-mime-info
require_tool gio libglib2.0-bin
require_tool man man-db

fail() {
    echo "FAIL: $*"
    exit 1
}

# A PNG's width and height, as its header holds them (32-bit big-endian).
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'
}

rm -rf "$OUT"
mkdir -p "$OUT/home"
"$CMAKE" --install "$BUILD" --prefix "$OUT/first" >"$OUT/install.log" 2>&1 || fail "install: $(cat "$OUT/install.log")"
mv "$OUT/first" "$OUT/prefix"
P=$OUT/prefix
SHARE=$P/share

for f in bin/krvvu share/krvvu/Data/Startup.Pln share/krvvu/Figures/Furniture.fg \
    share/applications/krvvu.desktop share/mime/packages/krvvu-plan.xml \
    share/metainfo/org.krvvu.krvvu.metainfo.xml share/man/man1/krvvu.1.gz \
    share/thumbnailers/krvvu.thumbnailer share/icons/hicolor/scalable/apps/krvvu.svg \
    share/krvvu/screenshots/sample-plan.png share/bash-completion/completions/krvvu; do
    [ -s "$P/$f" ] || fail "not installed: $f"
done
for size in 16 22 24 32 48 64 128 256; do
    png=$SHARE/icons/hicolor/${size}x${size}/apps/krvvu.png
    [ -s "$png" ] || fail "no ${size}px icon"
    dims=$(png_size "$png")
    [ "$dims" = "${size}x${size}" ] || fail "the ${size}px icon is $dims"
done

# The installed program, from its new place, on its own sample. Its output
# must be what the build tree's program makes of the same plan with the same
# settings, which it can only be when it found its figure libraries.
KRVVU=$P/bin/krvvu
SAMPLE=$SHARE/krvvu/Data/Startup.Pln
: >"$OUT/empty.ini"
export HOME="$OUT/home" QT_QPA_PLATFORM=offscreen
"$KRVVU" --version | grep -q '^krvvu [0-9]' || fail "--version"
"$KRVVU" info "$SAMPLE" --settings "$OUT/empty.ini" >"$OUT/info.json" 2>"$OUT/info.err" || fail "info: $(cat "$OUT/info.err")"
"$BUILD/bin/krvvu" info "$SAMPLE" --settings "$OUT/empty.ini" >"$OUT/info-build.json" 2>/dev/null || fail "build tree info"
cmp -s "$OUT/info.json" "$OUT/info-build.json" || fail "the installed info differs from the build tree's"
grep -q '"extent"' "$OUT/info.json" || fail "info printed no extent"
"$KRVVU" render "$SAMPLE" -o "$OUT/render.png" --size 400x300 --settings "$OUT/empty.ini" || fail "render"
"$BUILD/bin/krvvu" render "$SAMPLE" -o "$OUT/render-build.png" --size 400x300 --settings "$OUT/empty.ini" || fail "build tree render"
cmp -s "$OUT/render.png" "$OUT/render-build.png" || fail "the installed render differs from the build tree's"
# The figure folder missing shows: the drawing must change without it.
mv "$SHARE/krvvu/Figures" "$OUT/Figures.away"
"$KRVVU" render "$SAMPLE" -o "$OUT/render-nofigures.png" --size 400x300 --settings "$OUT/empty.ini" \
    --answer ignore >/dev/null 2>&1
mv "$OUT/Figures.away" "$SHARE/krvvu/Figures"
cmp -s "$OUT/render.png" "$OUT/render-nofigures.png" && fail "the render is the same without the installed figures"

# The thumbnailer entry run as a file manager runs it: its Exec line with the
# plan, the output and the size put in, the program found on the PATH.
EXEC=$(sed -n 's/^Exec=//p' "$SHARE/thumbnailers/krvvu.thumbnailer")
for size in 256 128; do
    cmd=$(printf '%s' "$EXEC" | sed "s|%i|$SAMPLE|; s|%o|$OUT/thumb-$size.png|; s|%s|$size|")
    PATH="$P/bin:$PATH" sh -c "$cmd" || fail "thumbnailer: $cmd"
    dims=$(png_size "$OUT/thumb-$size.png")
    w=${dims%x*}
    h=${dims#*x}
    long=$((w > h ? w : h))
    [ "$long" -le "$size" ] && [ "$long" -ge $((size - 2)) ] || fail "a $size thumbnail is $dims"
done

# The desktop files, read by their own validators.
desktop-file-validate "$SHARE/applications/krvvu.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$SHARE/metainfo/org.krvvu.krvvu.metainfo.xml" || fail "appstreamcli validate"
LC_ALL=C MANWIDTH=200 man --warnings -l "$SHARE/man/man1/krvvu.1.gz" >"$OUT/man.txt" 2>"$OUT/man.err" || fail "man"
[ -s "$OUT/man.err" ] && fail "man warns: $(cat "$OUT/man.err")"
# Every subcommand the program lists, and every option its --help shows, is
# in the man page.
SUBS=$("$KRVVU" --help | sed -n '/^Subcommands/,/^Every/p' | grep '^  [a-z]' | awk '{print $1}')
[ -n "$SUBS" ] || fail "krvvu --help lists no subcommand"
for sub in $SUBS; do
    grep -q "^ *$sub " "$OUT/man.txt" || fail "the man page has no section for $sub"
    for opt in $("$KRVVU" "$sub" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -q -- "$opt" "$OUT/man.txt" || fail "the man page does not name $opt of $sub"
    done
done

# The bash completion as bash runs it, in an empty folder so that no file
# name is offered: COMP_WORDS as typed, what _krvvu offers.
mkdir -p "$OUT/empty"
complete_words() {
    (cd "$OUT/empty" && bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _krvvu
        printf "%s " "${COMPREPLY[@]}"' _ "$SHARE/bash-completion/completions/krvvu" "$@")
}
for row in "krvvu ex|export " "krvvu thumbnail --s|--settings --size " \
    "krvvu render --hid|--hide --hide-layer " "krvvu info --answer i|ignore " "krvvu render -o |" \
    "krvvu export x.pln --layers|--layers "; do
    words=${row%%|*}
    want=${row#*|}
    # A trailing space starts a new, empty word.
    case $words in *" ") set -- $words "" ;; *) set -- $words ;; esac
    got=$(complete_words "$@" | tr ' ' '\n' | LC_ALL=C sort | tr '\n' ' ' | sed 's/^ *//')
    [ "$got" = "$want" ] || fail "completing '$words' offers '$got', not '$want'"
done

# Every file that names the plan type names the one the MIME package declares.
TYPE=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$SHARE/mime/packages/krvvu-plan.xml")
[ -n "$TYPE" ] || fail "no type in the MIME package"
grep -q "^MimeType=$TYPE;\$" "$SHARE/applications/krvvu.desktop" || fail "desktop entry MimeType"
grep -q "^MimeType=$TYPE;\$" "$SHARE/thumbnailers/krvvu.thumbnailer" || fail "thumbnailer MimeType"
grep -q "<mediatype>$TYPE</mediatype>" "$SHARE/metainfo/org.krvvu.krvvu.metainfo.xml" || fail "metainfo mediatype"
grep -q '^Icon=krvvu$' "$SHARE/applications/krvvu.desktop" || fail "desktop entry Icon"

# The MIME type a file manager (GLib's, as GNOME asks through gio) gives a
# plan: by its signature without an extension, by the extension in either
# case, and not to other files.
XDG=$OUT/xdg
mkdir -p "$XDG/mime/packages"
cp "$SHARE/mime/packages/krvvu-plan.xml" "$XDG/mime/packages/"
XDG_DATA_HOME="$XDG" update-mime-database "$XDG/mime" || fail "update-mime-database"
mkdir -p "$OUT/files"
cp "$SAMPLE" "$OUT/files/plan-without-extension"
cp "$SHARE/krvvu/Data/DosHouse.Pln" "$OUT/files/DosHouse.Pln"
printf 'a note' >"$OUT/files/note.pln"
printf 'a note' >"$OUT/files/note.txt"
head -c 12 "$SAMPLE" >"$OUT/files/signature-only"
for row in "plan-without-extension $TYPE" "DosHouse.Pln $TYPE" "note.pln $TYPE" "signature-only $TYPE" \
    "note.txt text/plain"; do
    set -- $row
    got=$(XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME="$XDG" XDG_DATA_DIRS="/usr/local/share:/usr/share" \
        xdg-mime query filetype "$OUT/files/$1")
    [ "$got" = "$2" ] || fail "$1 is $got, not $2"
done
echo "installed program checked in $P"
