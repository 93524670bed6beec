// A printing system of the test's own: printers with fixed lists, a default
// printer, and a Qt printer that stays a PDF writer whatever is chosen.
#pragma once

#include <QPageSize>
#include <cmath>
#include <map>
#include <set>

#include "print/PrinterCatalog.h"
#include "settings/PrinterSettings.h"

namespace krvvu::test {

// A paper of Qt's table with its code and portrait size, under the short
// name printers give it.
inline PaperEntry QtPaper(QPageSize::PageSizeId id, const char* name) {
    // Sizes are stored in tenths of a millimetre, rounded: Letter, 215.9 by 279.4 mm in Qt's
    // table, gives 2159 by 2794.
    const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
    return {QString::fromLatin1(name), PaperCodeOf(id), int(std::lround(mm.width() * 10)),
            int(std::lround(mm.height() * 10))};
}

inline PrinterCapabilities OfficeLaser() {
    PrinterCapabilities c;
    // The user-defined entry carries the user paper code and a size of 0 by 0, unlike the fixed
    // papers.
    c.papers = {QtPaper(QPageSize::Letter, "Letter"), QtPaper(QPageSize::Legal, "Legal"), QtPaper(QPageSize::A4, "A4"),
                QtPaper(QPageSize::A3, "A3"), PaperEntry{QStringLiteral("User-defined size"), kUserPaperCode, 0, 0}};
    c.sources = {{QStringLiteral("auto"), 1}, {QStringLiteral("manual"), 2}, {QStringLiteral("tray-2"), 3}};
    c.resolutions = {{300, 300}, {600, 600}, {1200, 600}};
    c.defaultPaperCode = PaperCodeOf(QPageSize::Letter);
    c.defaultSourceCode = 1;
    c.defaultResolution = {600, 600};
    c.defaultDuplex = 2;
    return c;
}

// Has no paper sources, and leaves the default source and duplex at whatever PrinterCapabilities
// starts with.
inline PrinterCapabilities Plotter() {
    PrinterCapabilities c;
    c.papers = {QtPaper(QPageSize::A1, "A1"), QtPaper(QPageSize::A0, "A0"),
                PaperEntry{QStringLiteral("User-defined size"), kUserPaperCode, 0, 0}};
    c.resolutions = {{300, 300}};
    c.defaultPaperCode = PaperCodeOf(QPageSize::A1);
    c.defaultResolution = {300, 300};
    return c;
}

class FakeCatalog : public PrinterCatalog {
public:
    // Keyed by name, so Printers() lists names in QString order: "Office Laser" before "Plotter".
    std::map<QString, PrinterCapabilities> printers{{QStringLiteral("Office Laser"), OfficeLaser()},
                                                    {QStringLiteral("Plotter"), Plotter()}};
    QString defaultPrinter = QStringLiteral("Office Laser");
    // Counts only successful SetDefaultPrinter calls.
    int defaultChanges = 0;
    // Listed, but not answering questions about themselves.
    std::set<QString> unreachable;

    QStringList Printers() const override {
        QStringList names;
        for (const auto& [name, caps] : printers) names << name;
        return names;
    }
    QString DefaultPrinter() const override { return defaultPrinter; }
    bool SetDefaultPrinter(const QString& name) override {
        // A name not in the map is refused and leaves both the default and the count alone; an
        // unreachable printer is still accepted.
        if (!printers.count(name)) return false;
        defaultPrinter = name;
        ++defaultChanges;
        return true;
    }
    // Answers for any name, listed or not, by building each field from the name.
    PrinterIdentity Identity(const QString& name) const override {
        return {name, name + QStringLiteral(" driver"), QStringLiteral("fake://") + name};
    }
    std::optional<PrinterCapabilities> Capabilities(const QString& name) const override {
        auto it = printers.find(name);
        // Unknown and unreachable printers both give nullopt.
        if (it == printers.end() || unreachable.count(name)) return std::nullopt;
        return it->second;
    }
    // Leaves the QPrinter as it is and reports only whether the name is listed, so an unreachable
    // printer still counts as selected.
    bool SelectOn(QPrinter&, const QString& name) const override { return printers.count(name) > 0; }
};

}  // namespace krvvu::test
