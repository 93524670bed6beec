/*
 * Answers printer questions through Qt's printer info and the CUPS API. DefaultPrinter and
 * SetDefaultPrinter read and rewrite the user's lpoptions file, whose Default line takes
 * precedence over the server's default. Capabilities merges Qt's paper sizes, colour and duplex
 * with the media sources and resolutions that CUPS reports for the destination. DestQuery holds
 * the CUPS objects for one such query.
 */
#include "print/CupsCatalog.h"

#include <cups/cups.h>

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <cmath>
#include <memory>
#include <set>

#include "settings/PrinterSettings.h"

namespace krvvu {

namespace {

// A destination of the server with its supported values; freed on every way out.
struct DestQuery {
    // An unknown name leaves dest null, and every accessor then returns nothing; info is queried
    // only for a found destination.
    explicit DestQuery(const QString& name) {
        const QByteArray n = name.toUtf8();
        dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, n.constData(), nullptr);
        if (dest) info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    }
    ~DestQuery() {
        if (info) cupsFreeDestInfo(info);
        if (dest) cupsFreeDests(1, dest);
    }
    DestQuery(const DestQuery&) = delete;
    DestQuery& operator=(const DestQuery&) = delete;

    // A null result means the option is not offered, or the destination or its info is missing.
    ipp_attribute_t* Supported(const char* option) const {
        return info ? cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, option) : nullptr;
    }
    ipp_attribute_t* Default(const char* option) const {
        return info ? cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, option) : nullptr;
    }
    QString Option(const char* option) const {
        // A missing option comes back as a null string.
        return dest ? QString::fromUtf8(cupsGetOption(option, dest->num_options, dest->options)) : QString();
    }

    cups_dest_t* dest = nullptr;
    cups_dinfo_t* info = nullptr;
};

Resolution ResolutionAt(ipp_attribute_t* a, int i) {
    ipp_res_t units = IPP_RES_PER_INCH;
    int y = 0;
    const int x = ippGetResolution(a, i, &y, &units);
    // 118 dots per cm become lround(299.72) = 300 dpi.
    if (units == IPP_RES_PER_CM) return {int(std::lround(x * 2.54)), int(std::lround(y * 2.54))};
    return {x, y};
}

QString LpoptionsPath() {
    return QDir::homePath() + QStringLiteral("/.cups/lpoptions");
}

// The destination a "Dest" or "Default" line names, without its options.
QString LineDestination(const QString& line) {
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "Dest laser sides=one-sided" gives "laser"; a line of one word gives an empty name.
    return words.size() >= 2 ? words[1] : QString();
}

}  // namespace

int PaperCodeOf(int pageSizeId) {
    // Each paper code is the Qt page-size id plus one.
    return pageSizeId + 1;
}

void ReconnectToCups() {
    // Passing null makes CUPS drop its current server and use the default one on the next call.
    cupsSetServer(nullptr);
}

QString DefaultDestinationIn(const QString& lpoptions) {
    for (const QString& line : lpoptions.split(QLatin1Char('\n'))) {
        // The first Default line wins; other lines and later Default lines are ignored.
        if (line.startsWith(QStringLiteral("Default "), Qt::CaseInsensitive)) return LineDestination(line);
    }
    return {};
}

QString WithDefaultDestination(const QString& lpoptions, const QString& name) {
    QStringList out;
    bool placed = false;
    for (QString line : lpoptions.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const bool isDefault = line.startsWith(QStringLiteral("Default "), Qt::CaseInsensitive);
        const bool isDest = line.startsWith(QStringLiteral("Dest "), Qt::CaseInsensitive);
        if (!isDefault && !isDest) {
            out << line;
            continue;
        }
        // The text after the first space is kept, so each line keeps its options when Dest and
        // Default are swapped.
        const QString rest = line.mid(line.indexOf(QLatin1Char(' ')) + 1);
        if (LineDestination(line) == name) {
            out << QStringLiteral("Default ") + rest;
            placed = true;
        } else {
            out << QStringLiteral("Dest ") + rest;
        }
    }
    // With "Default a x=1\nDest b" and name "b", the result is "Dest a x=1\nDefault b\n". Empty
    // lines are dropped, and a name that has no line gets a bare Default line.
    if (!placed) out << QStringLiteral("Default ") + name;
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QStringList CupsCatalog::Printers() const {
    return QPrinterInfo::availablePrinterNames();
}

QString CupsCatalog::DefaultPrinter() const {
    const QStringList known = Printers();
    QFile file(LpoptionsPath());
    if (file.open(QIODevice::ReadOnly)) {
        const QString mine = DefaultDestinationIn(QString::fromUtf8(file.readAll()));
        // A Default that names a printer no longer present falls through to the server's choice,
        // and then to an empty string.
        if (known.contains(mine)) return mine;
    }
    const QString server = QPrinterInfo::defaultPrinterName();
    return known.contains(server) ? server : QString();
}

bool CupsCatalog::SetDefaultPrinter(const QString& name) {
    // Only names Qt lists can be made the default.
    if (!Printers().contains(name)) return false;
    const QString path = LpoptionsPath();
    QString text;
    QFile old(path);
    if (old.open(QIODevice::ReadOnly)) text = QString::fromUtf8(old.readAll());
    // The ~/.cups folder is made first; QSaveFile then replaces lpoptions only on commit.
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(WithDefaultDestination(text, name).toUtf8());
    return file.commit();
}

PrinterIdentity CupsCatalog::Identity(const QString& name) const {
    const DestQuery q(name);
    return {name, q.Option("printer-make-and-model"), q.Option("device-uri")};
}

std::optional<PrinterCapabilities> CupsCatalog::Capabilities(const QString& name) const {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) return std::nullopt;
    PrinterCapabilities caps;
    int unnamed = kFirstUnnamedPaperCode;
    std::set<int> used;
    const QPageSize defaultSize = info.defaultPageSize();
    for (const QPageSize& size : info.supportedPageSizes()) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        // A size the printer lists twice under two names gets a second code.
        int code = size.id() == QPageSize::Custom ? unnamed++ : PaperCodeOf(size.id());
        if (!used.insert(code).second) code = unnamed++;
        caps.papers.push_back(
            {size.name(), code, int(std::lround(mm.width() * 10)), int(std::lround(mm.height() * 10))});
        // When several sizes match the default, the last one's code is kept.
        if (size.isEquivalentTo(defaultSize)) caps.defaultPaperCode = code;
    }
    // The user-defined entry comes last and has no size of its own.
    caps.papers.push_back({QStringLiteral("User-defined size"), kUserPaperCode, 0, 0});
    caps.colour = info.supportedColorModes().contains(QPrinter::Color);
    switch (info.defaultDuplexMode()) {
    case QPrinter::DuplexLongSide:
        // Codes are 1 for simplex or unknown, 2 for long-edge and 3 for short-edge duplex.
        caps.defaultDuplex = 2;
        break;
    case QPrinter::DuplexShortSide:
        caps.defaultDuplex = 3;
        break;
    default:
        caps.defaultDuplex = 1;
    }

    const DestQuery q(name);
    if (ipp_attribute_t* a = q.Supported("media-source")) {
        ipp_attribute_t* d = q.Default("media-source");
        const QString chosen = d ? QString::fromUtf8(ippGetString(d, 0, nullptr)) : QString();
        for (int i = 0; i < ippGetCount(a); ++i) {
            const QString source = QString::fromUtf8(ippGetString(a, i, nullptr));
            // Sources are numbered from 1 in the server's order; the default is found by matching
            // its keyword.
            caps.sources.push_back({source, i + 1});
            if (source == chosen) caps.defaultSourceCode = i + 1;
        }
    }
    if (ipp_attribute_t* a = q.Supported("printer-resolution")) {
        for (int i = 0; i < ippGetCount(a); ++i) caps.resolutions.push_back(ResolutionAt(a, i));
    }
    // With no default resolution reported, defaultResolution keeps what PrinterCapabilities starts
    // with.
    if (ipp_attribute_t* d = q.Default("printer-resolution")) caps.defaultResolution = ResolutionAt(d, 0);
    return caps;
}

bool CupsCatalog::SelectOn(QPrinter& printer, const QString& name) const {
    // Clearing the file name and choosing native format sends the output to the printer rather
    // than to a PDF file. The return value checks that Qt accepted both the format and the name.
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
    return printer.outputFormat() == QPrinter::NativeFormat && printer.printerName() == name;
}

}  // namespace krvvu
