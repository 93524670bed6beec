/*
 * Keeps the state of one chosen printer: the installed list from the catalog, that printer's
 * capabilities, a quality list built from fixed grades followed by its resolutions, the reader's
 * settings, and a mask of fields left to the driver. Each setter records a value in settings_ or
 * in the paper and source codes, then calls Apply. Apply builds a DeviceMode from those values and
 * the mask, and ApplyToPrinter hands it to the QPrinter. Apply does nothing until SetPrinterName
 * has succeeded, through Start or RefreshPrinters, because ready_ stays false until then. Load
 * raises loading_ so the setters it calls skip Apply, and a single Apply runs at the end.
 */
#include "print/PrinterDefinition.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <cmath>
#include <cstdlib>

#include "print/NameLookup.h"

namespace krvvu {

namespace {

// Pairs a quality grade code with its display text; kGrades sets the order in which the grades
// head the quality list.
struct Grade {
    int code;
    const char* text;
};
constexpr Grade kGrades[] = {
    {kQualityDraft, "Draft"}, {kQualityLow, "Low"}, {kQualityMedium, "Medium"}, {kQualityHigh, "High"}};
constexpr int kHighestResolutionCode = 1200;

QString ResolutionText(const Resolution& r) {
    return QStringLiteral("%1 x %2 dpi").arg(r.x).arg(r.y);
}

// Qt names a few paper trays; the IPP keywords of the others have no Qt
// equivalent and leave the printer's own tray.
std::optional<QPrinter::PaperSource> QtSourceOf(const QString& name) {
    // Matching ignores case, so "Tray-1" and "tray-1" both give the upper tray.
    const QString n = name.toLower();
    if (n == QLatin1String("auto")) return QPrinter::Auto;
    if (n == QLatin1String("manual")) return QPrinter::Manual;
    if (n == QLatin1String("main") || n == QLatin1String("top") || n == QLatin1String("tray-1")) return QPrinter::Upper;
    if (n == QLatin1String("middle") || n == QLatin1String("tray-2")) return QPrinter::Middle;
    if (n == QLatin1String("bottom") || n == QLatin1String("tray-3")) return QPrinter::Lower;
    if (n == QLatin1String("envelope")) return QPrinter::Envelope;
    if (n == QLatin1String("large-capacity")) return QPrinter::LargeCapacity;
    return std::nullopt;
}

}  // namespace

// Grade codes are matched first. Any other code from 1 to 1200 picks the resolution whose
// horizontal dpi is closest, and the earlier one wins a tie. With 300 x 300 and 600 x 600 listed,
// 500 gives "600 x 600 dpi", and 450 (150 from each) gives "300 x 300 dpi". A code outside that
// range, or an empty resolution list, gives an empty string.
QString QualityText(int quality, const std::vector<Resolution>& resolutions) {
    for (const Grade& g : kGrades) {
        if (g.code == quality) return QString::fromLatin1(g.text);
    }
    if (quality < 1 || quality > kHighestResolutionCode || resolutions.empty()) return {};
    const Resolution* nearest = &resolutions.front();
    for (const Resolution& r : resolutions) {
        if (std::abs(r.x - quality) < std::abs(nearest->x - quality)) nearest = &r;
    }
    return ResolutionText(*nearest);
}

PrinterDefinition::PrinterDefinition(const PrinterCatalog& catalog, QPrinter& printer)
    : catalog_(catalog), printer_(printer) {}

// Takes a fresh list from the catalog, then tries the preferred name, then the catalog's default,
// then each listed printer in order. Every try goes through SetPrinterName, so a printer whose
// capabilities cannot be read, or that cannot be selected, is passed over for the next one.
bool PrinterDefinition::Start(const QString& preferred) {
    printers_ = catalog_.Printers();
    if (printers_.contains(preferred) && SetPrinterName(preferred)) return true;
    const QString fallback = catalog_.DefaultPrinter();
    if (printers_.contains(fallback) && SetPrinterName(fallback)) return true;
    for (const QString& name : printers_) {
        if (SetPrinterName(name)) return true;
    }
    return false;
}

// An unchanged list returns false without touching the selection. If the current printer is gone
// or can no longer be selected, the default is tried, then the first in the list. When those fail,
// or the list is empty, the previous name and capabilities stay, and true is still returned
// because the list changed.
bool PrinterDefinition::RefreshPrinters() {
    const QStringList now = catalog_.Printers();
    if (now == printers_) return false;
    printers_ = now;
    if (!printers_.contains(name_) || !SetPrinterName(name_)) {
        const QString fallback = catalog_.DefaultPrinter();
        if (!(printers_.contains(fallback) && SetPrinterName(fallback)) && !printers_.isEmpty())
            SetPrinterName(printers_.front());
    }
    return true;
}

bool PrinterDefinition::SetPrinterName(const QString& name) {
    if (!printers_.contains(name)) return false;
    // Capabilities are read and the printer selected before any member changes, so a failure
    // leaves the previous printer fully in place.
    std::optional<PrinterCapabilities> caps = catalog_.Capabilities(name);
    if (!caps || !catalog_.SelectOn(printer_, name)) return false;
    name_ = name;
    caps_ = std::move(*caps);
    ready_ = true;
    // qualityCodes_ and qualityTexts_ run in parallel: the grades first, then one entry per
    // resolution keyed by its horizontal dpi. Index i of the quality list therefore maps to
    // qualityCodes_[i].
    qualityCodes_.clear();
    qualityTexts_.clear();
    for (const Grade& g : kGrades) {
        qualityCodes_.push_back(g.code);
        qualityTexts_ << QString::fromLatin1(g.text);
    }
    for (const Resolution& r : caps_.resolutions) {
        qualityCodes_.push_back(r.x);
        qualityTexts_ << ResolutionText(r);
    }
    // The paper and tray carry over when the new printer has them too;
    // otherwise its own are taken (a near name of another paper would be a
    // different sheet).
    if (paperCode_ != kUserPaperCode || !PaperByCode(kUserPaperCode)) {
        // This block runs unless the current paper is the reader's own size and the new printer
        // offers that paper too; in that case code, size and name are all kept. Otherwise a code
        // the new printer lacks falls back to its default paper, and if that is also missing, to
        // its first paper. The name is copied only when a paper was found, so a printer with no
        // papers leaves the old name.
        if (!PaperByCode(paperCode_)) paperCode_ = caps_.defaultPaperCode;
        if (!PaperByCode(paperCode_) && !caps_.papers.empty()) paperCode_ = caps_.papers.front().code;
        if (const PaperEntry* paper = PaperByCode(paperCode_)) settings_.paperName = paper->name;
    }
    // The tray carries over by name, not by code. If the new printer lists a source with the same
    // name, its code is taken; otherwise the default source code is used. The loop then takes the
    // name of the entry holding that code, and a default code that no entry holds leaves the old
    // name.
    const int source = int(SourceNames().indexOf(settings_.sourceName));
    sourceCode_ = source >= 0 ? caps_.sources[size_t(source)].code : caps_.defaultSourceCode;
    for (const SourceEntry& s : caps_.sources) {
        if (s.code == sourceCode_) settings_.sourceName = s.name;
    }
    // ready_ is already true here, so this Apply reaches the printer.
    Apply();
    return true;
}

QStringList PrinterDefinition::PaperNames() const {
    QStringList names;
    for (const PaperEntry& p : caps_.papers) names << p.name;
    return names;
}

QStringList PrinterDefinition::SourceNames() const {
    QStringList names;
    for (const SourceEntry& s : caps_.sources) names << s.name;
    return names;
}

QStringList PrinterDefinition::QualityTexts() const {
    return qualityTexts_;
}

int PrinterDefinition::PaperIndex() const {
    for (size_t i = 0; i < caps_.papers.size(); ++i) {
        if (caps_.papers[i].code == paperCode_) return int(i);
    }
    return -1;
}

int PrinterDefinition::SourceIndex() const {
    for (size_t i = 0; i < caps_.sources.size(); ++i) {
        if (caps_.sources[i].code == sourceCode_) return int(i);
    }
    return -1;
}

int PrinterDefinition::QualityIndex() const {
    // The code goes through QualityText, so a dpi code is matched by its display text. A code with
    // no text gives an empty string, which no entry equals, so the result is -1.
    const int i = int(qualityTexts_.indexOf(QualityText(settings_.quality, caps_.resolutions)));
    return i;
}

std::optional<int> PrinterDefinition::PaperCodeOfName(const QString& name) const {
    // LookUpName returns an index into PaperNames, which follows the order of caps_.papers, so the
    // index is valid for caps_.papers.
    const std::optional<int> i = LookUpName(name, PaperNames());
    if (!i) return std::nullopt;
    return caps_.papers[size_t(*i)].code;
}

const PaperEntry* PrinterDefinition::PaperByCode(int code) const {
    for (const PaperEntry& p : caps_.papers) {
        if (p.code == code) return &p;
    }
    return nullptr;
}

void PrinterDefinition::SetPaperName(const QString& name) {
    // While the driver owns the paper, any requested name is replaced by the name of the driver's
    // default paper, so the reader's choice has no effect.
    QString chosen = name;
    if ((mask_ & kDriverPaper) && PaperByCode(caps_.defaultPaperCode))
        chosen = PaperByCode(caps_.defaultPaperCode)->name;
    const std::optional<int> code = PaperCodeOfName(chosen);
    if (!code) return;
    paperCode_ = *code;
    const PaperEntry* entry = PaperByCode(paperCode_);
    // The reader's own paper keeps the millimetre size set by SetUserPaperMm. A listed paper
    // converts from tenths of a millimetre, so 2100 by 2970 becomes 210 by 297 mm.
    if (paperCode_ != kUserPaperCode) {
        settings_.paperWidthMm = entry->widthTenthsMm * 0.1;
        settings_.paperLengthMm = entry->lengthTenthsMm * 0.1;
    }
    settings_.paperName = entry->name;
    Apply();
}

void PrinterDefinition::SetSourceName(const QString& name) {
    QString chosen = name;
    // While the driver owns the source, the requested name is replaced by the name of the entry
    // holding the default source code. If no entry holds it, the requested name is looked up as
    // given.
    if (mask_ & kDriverSource) {
        for (const SourceEntry& s : caps_.sources) {
            if (s.code == caps_.defaultSourceCode) chosen = s.name;
        }
    }
    const std::optional<int> i = LookUpName(chosen, SourceNames());
    if (!i) return;
    sourceCode_ = caps_.sources[size_t(*i)].code;
    settings_.sourceName = caps_.sources[size_t(*i)].name;
    Apply();
}

void PrinterDefinition::SetQualityText(const QString& text) {
    // Finds the text in qualityTexts_ and sets the code stored at the same index of qualityCodes_.
    const std::optional<int> i = LookUpName(text, qualityTexts_);
    if (!i) return;
    SetQuality(qualityCodes_[size_t(*i)]);
}

void PrinterDefinition::SetQuality(int code) {
    settings_.quality = code;
    Apply();
}

void PrinterDefinition::SetLandscape(bool landscape) {
    settings_.landscape = landscape;
    Apply();
}

void PrinterDefinition::SetCopies(int copies) {
    // Copy counts below one are raised to one, so 0 and -3 both become 1.
    settings_.copies = std::max(1, copies);
    Apply();
}

void PrinterDefinition::SetDuplex(quint8 duplex) {
    settings_.duplex = duplex;
    Apply();
}

void PrinterDefinition::SetUserPaperMm(double width, double length) {
    // Ignored unless the paper is already the reader's own size, so SetPaperName with that paper
    // must be called first.
    if (paperCode_ != kUserPaperCode) return;
    settings_.paperWidthMm = width;
    settings_.paperLengthMm = length;
    Apply();
}

void PrinterDefinition::SetDriverDefaults(qint32 mask) {
    mask_ = mask;
    Apply();
}

bool PrinterDefinition::Load(const QString& path) {
    // Without a profile of more than blanks, nothing is read and false is returned.
    if (!HasProfile()) return false;
    PrinterChoices now{name_, settings_, mask_};
    const PrinterChoices read = ReadPrinterChoices(path, now);
    // With loading_ set, every setter below skips its Apply, so the printer sees only the finished
    // combination when Apply runs at the end.
    loading_ = true;
    if (read.printerName != name_) SetPrinterName(read.printerName);
    // The mask is set before the paper and source, so a driver-owned paper or source overrides the
    // names read from the file.
    mask_ = read.driverDefaults;
    SetPaperName(read.settings.paperName);
    SetSourceName(read.settings.sourceName);
    settings_.landscape = read.settings.landscape;
    settings_.quality = read.settings.quality;
    settings_.duplex = read.settings.duplex;
    settings_.copies = read.settings.copies;
    loading_ = false;
    return Apply();
}

void PrinterDefinition::Save(const QString& path) const {
    if (!HasProfile()) return;
    WritePrinterChoices(path, PrinterChoices{name_, settings_, mask_});
}

bool PrinterDefinition::Apply() {
    // During Load this reports success without touching the printer. Without a selected printer it
    // returns false.
    if (loading_) return true;
    if (!ready_) return false;
    DeviceMode m;
    m.orientation = settings_.landscape ? 2 : 1;
    m.copies = settings_.copies;
    // Driver-owned quality and duplex are written back into settings_, not just into the mode, so
    // the reader's own values are replaced. Quality becomes the driver's default horizontal dpi,
    // or kQualityHigh when that value is not positive.
    if (mask_ & kDriverQuality) {
        settings_.quality = caps_.defaultResolution.x > 0 ? caps_.defaultResolution.x : kQualityHigh;
    }
    m.quality = settings_.quality;
    // settings_.duplex counts from 0, while the mode counts from 1, so a settings value of 1 sends
    // mode 2, the long edge.
    if (mask_ & kDriverDuplex) settings_.duplex = quint8(caps_.defaultDuplex - 1);
    m.duplex = settings_.duplex + 1;
    m.sourceCode = (mask_ & kDriverSource) ? caps_.defaultSourceCode : sourceCode_;
    m.paperCode = (mask_ & kDriverPaper) ? caps_.defaultPaperCode : paperCode_;
    // Millimetres become rounded tenths only for the reader's own paper when the driver does not
    // own the paper, so 215.9 mm gives 2159. Otherwise width and length stay 0.
    if (m.paperCode == kUserPaperCode && !(mask_ & kDriverPaper)) {
        m.paperWidth = int(std::lround(settings_.paperWidthMm * 10));
        m.paperLength = int(std::lround(settings_.paperLengthMm * 10));
    }
    const bool differs = m.quality != mode_.quality || m.duplex != mode_.duplex || m.sourceCode != mode_.sourceCode ||
                         m.paperCode != mode_.paperCode || m.orientation != mode_.orientation ||
                         m.copies != mode_.copies;
    mode_ = m;
    ApplyToPrinter();
    // changed is flagged only while the printer is Active, that is, in the middle of a job. The
    // comparison covers the codes, orientation and copies, not the user paper size.
    settings_.changed = differs && printer_.printerState() == QPrinter::Active;
    return true;
}

void PrinterDefinition::ApplyToPrinter() {
    // The reader's own size is applied only when both dimensions are positive; otherwise the
    // printer keeps its previous page size.
    if (mode_.paperCode == kUserPaperCode) {
        if (mode_.paperWidth > 0 && mode_.paperLength > 0) {
            printer_.setPageSize(QPageSize(QSizeF(mode_.paperWidth / 10.0, mode_.paperLength / 10.0),
                                           QPageSize::Millimeter, QStringLiteral("User-defined size"),
                                           QPageSize::ExactMatch));
        }
    } else if (const PaperEntry* paper = PaperByCode(mode_.paperCode)) {
        // Codes below kFirstUnnamedPaperCode are one more than Qt's PageSizeId, so code 1 selects
        // PageSizeId 0. Higher codes build a size from the stored tenths and carry the paper's
        // name.
        if (paper->code < kFirstUnnamedPaperCode) {
            printer_.setPageSize(QPageSize(QPageSize::PageSizeId(paper->code - 1)));
        } else {
            printer_.setPageSize(QPageSize(QSizeF(paper->widthTenthsMm / 10.0, paper->lengthTenthsMm / 10.0),
                                           QPageSize::Millimeter, paper->name));
        }
    }
    printer_.setPageOrientation(mode_.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer_.setCopyCount(mode_.copies);
    // Only a positive quality is passed on as dpi; any other value leaves the printer's resolution
    // unchanged.
    if (mode_.quality > 0) printer_.setResolution(mode_.quality);
    printer_.setDuplex(mode_.duplex == 2   ? QPrinter::DuplexLongSide
                       : mode_.duplex == 3 ? QPrinter::DuplexShortSide
                                           : QPrinter::DuplexNone);
    // The tray is matched by name through QtSourceOf, and a source name with no Qt value leaves
    // the printer's current tray.
    for (const SourceEntry& s : caps_.sources) {
        if (s.code != mode_.sourceCode) continue;
        if (std::optional<QPrinter::PaperSource> source = QtSourceOf(s.name)) printer_.setPaperSource(*source);
    }
}

}  // namespace krvvu
