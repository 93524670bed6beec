// Any bytes offered as the settings file must load, take a write group and
// load again without a crash, a hang or an out-of-bounds access; values a
// group wrote must read back as written.
#include <QDir>
#include <QSize>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "settings/FontSetting.h"
#include "settings/IniFile.h"
#include "settings/Placement.h"
#include "settings/Settings.h"
#include "settings/SettingsGroups.h"

namespace {

// One temporary folder serves the whole run, so each input rewrites the same krvvu.ini rather than
// making a new folder.
QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// Aborting turns a value that did not read back as written into a crash, which the fuzzer reports
// together with the input that caused it.
void Check(bool ok) {
    if (!ok) std::abort();
}

// The sink is volatile so that the reads feeding it at the end cannot be optimised away.
volatile int64_t g_sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = QDir(Folder().path()).filePath(QStringLiteral("krvvu.ini"));
    {
        QFile f(path);
        // Truncate matters because the file is reused: without it, the tail of a longer earlier
        // input would stay behind a shorter one.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QString folder = Folder().path() + u'/';
    krvvu::Settings s = krvvu::DefaultSettings(folder, folder);
    krvvu::LoadAllSettings(s, path);
    const krvvu::FontSpec font =
        krvvu::ReadFontSpec(path, QStringLiteral("DRAWING FONT"), QStringLiteral("Drawing Font"), krvvu::FontSpec{});
    // The placement read here from the fuzzed file is what case 3 saves, so even a strange stored
    // placement is written and then checked on read-back.
    const krvvu::FormPlacement place = krvvu::RestorePlacement(
        path, QStringLiteral("MainForm"), krvvu::FormPlacement{false, 0, 0, 780, 560}, QSize(1024, 768));

    // Change what is written so that the group really rewrites lines.
    s.useCrossHairs = !s.useCrossHairs;
    // XOR with 0x00010203 changes each of the three low bytes, so the colour differs from whatever
    // was loaded.
    s.windowColour ^= 0x00010203;
    // The cast to quint8 wraps, so a loaded 255 becomes 0 instead of overflowing.
    s.dim.usaType = quint8(s.dim.usaType + 1);
    // The last byte picks the group: a last byte of 7 gives 7 % 4 = 3, the placement. An empty
    // input has no last byte and takes group 0.
    const unsigned which = size ? data[size - 1] % 4u : 0u;
    try {
        switch (which) {
        case 0:
            krvvu::WriteDimensionFormat(path, s);
            break;
        case 1:
            krvvu::WriteHairs(path, s);
            break;
        case 2:
            krvvu::WriteWindowOptions(path, s);
            break;
        default:
            krvvu::SavePlacement(path, QStringLiteral("MainForm"), place);
            break;
        }
    } catch (const krvvu::EIniWriteError&) {
        // A write that fails leaves nothing to compare, so the input simply ends.
        return 0;
    }

    // The values are reloaded into fresh defaults rather than into s, so a matching field has to
    // come from the file.
    krvvu::Settings again = krvvu::DefaultSettings(folder, folder);
    krvvu::LoadAllSettings(again, path);
    switch (which) {
    case 0:
        // Each case checks only the fields that its own group writes.
        Check(again.metricMode == s.metricMode && again.dim.usaType == s.dim.usaType &&
              again.dim.fontSize == s.dim.fontSize && again.dim.bold == s.dim.bold);
        break;
    case 1:
        Check(again.useCrossHairs == s.useCrossHairs && again.maximumUsageLogEntries == s.maximumUsageLogEntries &&
              again.loadOnStartup == s.loadOnStartup);
        break;
    case 2:
        Check(again.windowColour == s.windowColour && again.windowFillPatern == s.windowFillPatern &&
              again.windowThickness == s.windowThickness);
        break;
    default:
        // A screen of 1 << 30 each way is passed so that the screen size is no cause for the
        // restored placement to differ from the one saved.
        Check(krvvu::RestorePlacement(path, QStringLiteral("MainForm"), place, QSize(1 << 30, 1 << 30)) == place);
        break;
    }
    g_sink = int64_t(font.size) + font.name.size() + place.left + again.lastPlanName.size();
    return 0;
}
