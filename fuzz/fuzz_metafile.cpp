// Any bytes offered as a WMF or EMF picture must play without a crash, a
// hang, an out-of-bounds access or a huge allocation.
//
// Built a second time with KRVVU_METAFILE_SEEDS, this file is the program
// that writes the seed pictures: `make_metafile_seeds FOLDER`.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

#include "draw/canvas/RasterCanvas.h"
#include "draw/metafile/Metafile.h"
#include "draw/metafile/MetafileWriter.h"
#include "draw/picture/Picture.h"

#ifndef KRVVU_METAFILE_SEEDS

// The offscreen platform lets Qt's GUI classes run with no display. The application is static, so
// it is built once and lives for the whole run.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The span only views the fuzzer's bytes; both plays and the size probe read from it without a
    // copy.
    const std::span<const uint8_t> bytes(data, size);
    // Played small, so that a claimed size never decides the cost...
    krvvu::RasterCanvas canvas(48, 40);
    krvvu::PlayMetafile(canvas, bytes, {0, 0, 48, 40});
    // The second play uses a destination anchored at the far corner, with a negative width and a
    // height far beyond the canvas, so scaling with reversed and extreme extents is tried on every
    // input.
    krvvu::PlayMetafile(canvas, bytes, {47, 39, -200, 70000});
    // ...and at its own size when that is modest, as the picture loader does.
    if (const auto s = krvvu::MetafilePixelSize(bytes); s && int64_t(s->cx) * s->cy <= 256 * 256) {
        // DecodePicture takes a QByteArray, so here the bytes are copied instead of viewed.
        const QByteArray copy(reinterpret_cast<const char*>(data), qsizetype(size));
        // Anything not detected as EMF goes down the WMF path, so bytes of neither kind still
        // reach a decoder.
        krvvu::DecodePicture(copy, krvvu::DetectMetafile(bytes) == krvvu::MetafileKind::Emf
                                       ? krvvu::PictureFormat::Emf
                                       : krvvu::PictureFormat::Wmf);
    }
    return 0;
}

#else

namespace {

using krvvu::metafile::EmfWriter;
using krvvu::metafile::WmfWriter;

// A 4 x 3 checkerboard of two colours, alternating on the parity of x + y, gives the bitmap
// records pixels that differ from their neighbours.
QImage Checks() {
    QImage img(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) img.setPixel(x, y, (x + y) % 2 ? qRgb(200, 30, 30) : qRgb(30, 30, 200));
    return img;
}

QByteArray WmfSeed() {
    WmfWriter w(0, 0, 200, 150, 200);
    w.SetWindowOrg(0, 0);
    w.SetWindowExt(200, 150);
    // The pen's handle is kept so that it can be deleted later, after shapes have been drawn with
    // it.
    const int pen = w.CreatePen(0, 3, 0x0000FF);
    w.Select(pen);
    w.Select(w.CreateBrush(2, 0x00FF00, 3));
    w.Rectangle(5, 5, 60, 50);
    w.RoundRect(70, 5, 130, 50, 20, 20);
    w.Ellipse(140, 5, 195, 50);
    w.ArcRecord(0x081A, 5, 60, 60, 110, 60, 85, 30, 60);
    w.ArcRecord(0x0830, 70, 60, 130, 110, 130, 85, 100, 60);
    w.ArcRecord(0x0817, 140, 60, 195, 110, 195, 85, 165, 60);
    const krvvu::PlanPoint pts[] = {{10, 120}, {50, 115}, {30, 145}};
    w.Polygon(pts);
    w.Polyline(pts);
    w.PolyPolygon({{{60, 115}, {100, 115}, {100, 145}, {60, 145}}, {{70, 120}, {90, 120}, {90, 140}}});
    // The clip rectangle is set between SaveDc and RestoreDc(-1), so it limits only the bitmap and
    // not the text and line drawn after it.
    w.SaveDc();
    w.IntersectClipRect(100, 100, 200, 150);
    w.StretchDib(110, 110, 40, 30, Checks());
    w.RestoreDc(-1);
    w.Select(w.CreateFont(-14, "Arial", 700, 450));
    w.SetTextColour(0x800080);
    w.SetBkMode(1);
    w.SetTextAlign(24);
    w.TextOut(160, 140, "Seed");
    w.SetPixel(199, 149, 0);
    w.Delete(pen);
    w.MoveTo(0, 0);
    w.LineTo(200, 150);
    return w.Finish();
}

QByteArray EmfSeed() {
    EmfWriter e(0, 0, 5292, 3969, 960, 960, 254, 254);  // 200 x 150 pixels
    // EMF objects are created under the indexes given here (1, 2 and 3). The later Select and
    // Delete calls refer to them by those same numbers.
    e.CreatePen(1, 0, 2, 0xFF0000);
    e.CreateBrush(2, 2, 0x00AA00, 5);
    e.CreateFont(3, -16, u"Arial", 400, 900);
    e.Select(1);
    e.Select(2);
    e.Rectangle(5, 5, 60, 50);
    e.Ellipse(70, 5, 130, 50);
    e.ArcRecord(47, 140, 5, 195, 50, 195, 25, 165, 5);
    const krvvu::PlanPoint pts[] = {{10, 60}, {50, 70}, {20, 100}, {60, 110}};
    e.PolyBezier(pts);
    e.Polyline16(pts);
    e.PolyPolygon({{{70, 60}, {130, 60}, {130, 110}, {70, 110}}, {{80, 70}, {120, 70}, {100, 100}}});
    // The map mode, extents and world transform are changed only inside this save and restore. The
    // path is filled under them, and the bitmap and text that follow are drawn with the earlier
    // state.
    e.SaveDc();
    e.SetMapMode(8);
    e.SetWindowExt(1000, 1000);
    e.SetViewportExt(200, 150);
    e.SetWorldTransform(0.9f, 0.3f, -0.3f, 0.9f, 10, 0);
    e.BeginPath();
    e.MoveTo(700, 600);
    e.LineTo(950, 650);
    e.LineTo(800, 950);
    e.EndPath();
    e.FillPath();
    e.RestoreDc(-1);
    e.StretchDiBits(140, 110, 40, 30, Checks());
    e.Select(3);
    e.SetTextColour(0x0080FF);
    e.ExtTextOutW(150, 100, u"Seed");
    e.Select(0x80000005);
    e.Delete(1);
    e.Rectangle(0, 0, 199, 149);
    return e.Finish();
}

// Write is true only when the file opens and every byte is written.
bool Write(const QDir& dir, const char* name, const QByteArray& bytes) {
    QFile f(dir.filePath(QLatin1String(name)));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_metafile_seeds FOLDER\n");
        return 1;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) return 1;
    // The tiny seeds each hold a single rectangle, the smallest picture of each kind.
    WmfWriter tiny(0, 0, 10, 10, 96);
    tiny.Rectangle(1, 1, 9, 9);
    EmfWriter tinyEmf(0, 0, 265, 265);
    tinyEmf.Rectangle(1, 1, 9, 9);
    // The && chain stops at the first failure, so the seeds after it are not written and the
    // program exits with 1.
    const bool ok = Write(dir, "shapes.wmf", WmfSeed()) && Write(dir, "shapes.emf", EmfSeed()) &&
                    Write(dir, "tiny.wmf", tiny.Finish()) && Write(dir, "tiny.emf", tinyEmf.Finish());
    return ok ? 0 : 1;
}

#endif
