/*
 * Keeps a window's placement as five keys in a section named after the window. Every call opens
 * the file anew, through IniReader for reading and IniWriter for saving.
 */
#include "settings/Placement.h"

#include "settings/IniFile.h"

namespace krvvu {

namespace {

const QString kMaximized = QStringLiteral("Maximized");
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");

}  // namespace

FormPlacement RestorePlacement(const QString& iniPath, const QString& formName, const FormPlacement& current,
                               QSize screen) {
    const IniReader r(iniPath);
    FormPlacement p = current;
    // When Maximized is stored, the function returns at once and keeps the current left, top and
    // size.
    if (r.ReadBool(formName, kMaximized, false)) {
        p.maximized = true;
        return p;
    }
    p.maximized = false;
    p.left = r.ReadInteger(formName, kLeft, 200);
    p.top = r.ReadInteger(formName, kTop, 200);
    p.width = r.ReadInteger(formName, kWidth, current.width);
    p.height = r.ReadInteger(formName, kHeight, current.height);
    // Compared in 64 bits: a stored value near the integer limit must not wrap.
    if (qint64(p.left) > qint64(screen.width()) - 30) p.left = 200;
    // For example, with a screen height of 768 a stored Top of 750 exceeds 738 and becomes 200.
    if (qint64(p.top) > qint64(screen.height()) - 30) p.top = 200;
    return p;
}

bool HasPlacement(const QString& iniPath, const QString& formName) {
    const IniReader r(iniPath);
    // Width or Height stored alone does not count as a kept placement.
    return r.HasKey(formName, kMaximized) || r.HasKey(formName, kLeft);
}

void SavePlacement(const QString& iniPath, const QString& formName, const FormPlacement& placement) {
    IniWriter w(iniPath);
    w.WriteBool(formName, kMaximized, placement.maximized);
    w.WriteInteger(formName, kLeft, placement.left);
    w.WriteInteger(formName, kTop, placement.top);
    w.WriteInteger(formName, kWidth, placement.width);
    w.WriteInteger(formName, kHeight, placement.height);
    // All five keys are written in one read-modify-write, and Commit throws EIniWriteError on
    // failure.
    w.Commit();
}

}  // namespace krvvu
