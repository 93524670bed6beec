// Any bytes offered as a figure library (".fg", or ".fgz" when they start
// with "PK") must load or be refused without a crash, a hang or an
// out-of-bounds access; every figure of what loads is then drawn and
// measured, scaled and turned by amounts taken from the input.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "draw/canvas/RasterCanvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/FigurePlace.h"
#include "draw/view/ViewState.h"
#include "plan/FigureRegistry.h"
#include "plan/PlanWriter.h"
#include "plan/Prompter.h"

namespace {

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

void EmptyFolder() {
    QDir dir(Folder().path());
    for (const QString& e : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        QFileInfo fi(dir.filePath(e));
        if (fi.isDir() && !fi.isSymLink())
            QDir(fi.filePath()).removeRecursively();
        else
            QFile::remove(fi.filePath());
    }
}

int32_t Byte(const uint8_t* data, size_t size, size_t fromEnd) {
    return size > fromEnd ? int32_t(data[size - 1 - fromEnd]) : 0;
}

volatile int64_t g_sink;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EmptyFolder();
    const bool packed = size >= 2 && data[0] == 'P' && data[1] == 'K';
    const QString path =
        QDir(Folder().path()).filePath(packed ? QStringLiteral("fuzz.fgz") : QStringLiteral("fuzz.fg"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    krvvu::ScriptedPrompter prompter;
    krvvu::FigureRegistry figures;
    figures.SetMessages(&prompter);
    figures.SetFolder(Folder().path());
    figures.EnsureLoaded();

    krvvu::DrawContext ctx;
    ctx.figures = &figures;
    ctx.view.zoomSetting = ctx.view.zoomDivisor = 1 << (Byte(data, size, 3) % 8);
    // Scales from -128% to 127%, as stored scales may be anything.
    const int32_t sx = int8_t(Byte(data, size, 0)), sy = int8_t(Byte(data, size, 1));
    const int32_t angle = Byte(data, size, 2) * 3;
    krvvu::RasterCanvas canvas(48, 32);
    int64_t sum = 0;
    const krvvu::FigureLibraries& master = figures.Libraries();
    for (int i = 0; i < master.Count(); ++i) {
        for (int f = 0; f < krvvu::kFiguresPerLibrary; ++f) {
            const krvvu::ElementRec e = krvvu::writer::Figure({800, 600}, master.At(i).number, f, sx, sy, angle);
            try {
                krvvu::DrawElement(ctx, e, canvas, false, 0, false);
            } catch (...) {
            }
            if (const auto box = krvvu::FigureElementExtent(ctx, e, {})) sum += int64_t(box->lo.x) + box->hi.y;
        }
    }
    g_sink = sum + prompter.Log().size();
    return 0;
}
