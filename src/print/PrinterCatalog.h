// What the print manager asks of the printing system: the installed
// printers, the user's default one, and per printer its papers, paper
// sources and resolutions. CupsCatalog answers from CUPS; tests answer
// with a table of their own.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QPrinter;

namespace krvvu {

struct PaperEntry {
    QString name;
    int code = 0;  // kUserPaperCode for the reader's own size
    // Portrait size in tenths of a millimetre (0 for the reader's own size).
    int widthTenthsMm = 0;
    int lengthTenthsMm = 0;
};

struct SourceEntry {
    QString name;
    int code = 0;
};

struct Resolution {
    int x = 0;
    int y = 0;
    bool operator==(const Resolution&) const = default;
};

// How the printing system names a printer.
struct PrinterIdentity {
    QString name;
    QString driver;  // the make and model
    QString port;    // where its jobs go (the device address)
};

// A printer's lists and the values it uses when none are imposed.
struct PrinterCapabilities {
    std::vector<PaperEntry> papers;
    std::vector<SourceEntry> sources;
    std::vector<Resolution> resolutions;
    int defaultPaperCode = 0;
    int defaultSourceCode = 0;
    Resolution defaultResolution;
    int defaultDuplex = 1;  // 1 one-sided, 2 long edge, 3 short edge
    bool colour = false;
};

class PrinterCatalog {
public:
    virtual ~PrinterCatalog() = default;
    virtual QStringList Printers() const = 0;
    // The user's default printer; empty when there is none.
    virtual QString DefaultPrinter() const = 0;
    // Makes `name` the user's default printer; false when that fails.
    virtual bool SetDefaultPrinter(const QString& name) = 0;
    virtual PrinterIdentity Identity(const QString& name) const = 0;
    // Nothing when the printer is unknown or cannot be asked.
    virtual std::optional<PrinterCapabilities> Capabilities(const QString& name) const = 0;
    // Points the Qt printer at the printer; false when it cannot.
    virtual bool SelectOn(QPrinter& printer, const QString& name) const = 0;
};

// The paper code of a Qt page size: its id plus one, so that no code is 0.
// Sizes Qt has no id for are numbered from 300 in the printer's order.
int PaperCodeOf(int pageSizeId);
inline constexpr int kFirstUnnamedPaperCode = 300;

}  // namespace krvvu
