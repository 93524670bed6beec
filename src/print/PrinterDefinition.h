// The print manager's printer: the installed printers, the one in use with
// its papers, sources and qualities, the reader's settings for it and the
// use-driver-defaults mask, applied to a Qt printer (which stands for the
// printer's settings block). No widgets: the print setup shows its lists.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "print/PrinterCatalog.h"
#include "settings/PrinterSettings.h"

class QPrinter;

namespace krvvu {

// The values last handed to the printer, in the units printers use.
struct DeviceMode {
    int paperCode = 0;
    int paperWidth = 0;   // tenths of a millimetre, for the reader's own paper
    int paperLength = 0;  // only; 0 otherwise
    int sourceCode = 0;
    int orientation = 1;  // 1 portrait, 2 landscape
    int copies = 1;
    int quality = kQualityHigh;
    int duplex = 1;  // 1 one-sided, 2 long edge, 3 short edge
};

// "Draft", "Low", "Medium", "High" for -1..-4; for 1..1200 the resolution
// whose horizontal value is nearest, as "%d x %d dpi"; else empty.
QString QualityText(int quality, const std::vector<Resolution>& resolutions);

class PrinterDefinition {
public:
    PrinterDefinition(const PrinterCatalog& catalog, QPrinter& printer);

    // Fills the printer list and selects `preferred` when installed, else
    // the default printer, else the first; false when none can be used.
    bool Start(const QString& preferred);
    // Asks the printer list again; when it changed, selects the remembered
    // printer again (or, gone, the default one). True when it changed.
    bool RefreshPrinters();

    const QStringList& PrinterList() const { return printers_; }
    const QString& PrinterName() const { return name_; }
    // Switches printer: reads its lists and applies the settings; false
    // (nothing changed) when it is not installed or cannot be asked.
    bool SetPrinterName(const QString& name);

    const PrinterCapabilities& Capabilities() const { return caps_; }
    QStringList PaperNames() const;
    QStringList SourceNames() const;
    QStringList QualityTexts() const;
    int QualityCode(int index) const { return qualityCodes_[size_t(index)]; }

    const PrinterSettings& Settings() const { return settings_; }
    int PaperCode() const { return paperCode_; }
    // The current entries' indexes in the three lists, -1 when none.
    int PaperIndex() const;
    int SourceIndex() const;
    int QualityIndex() const;

    void SetPaperName(const QString& name);
    void SetSourceName(const QString& name);
    void SetQualityText(const QString& text);
    void SetQuality(int code);
    void SetLandscape(bool landscape);
    void SetCopies(int copies);
    void SetDuplex(quint8 duplex);
    // Taken only while the paper is the reader's own (code 256).
    void SetUserPaperMm(double width, double length);

    qint32 DriverDefaults() const { return mask_; }
    // Setting the mask applies the settings again.
    void SetDriverDefaults(qint32 mask);

    // Loading and saving happen only while the profile is more than blanks.
    void SetProfile(const QString& profile) { profile_ = profile.left(80); }
    bool HasProfile() const { return profile_ > QStringLiteral(" "); }
    // Reads prt.ini, each key with the current value as its default, and
    // applies it; false when the printer could not be given the settings.
    bool Load(const QString& path);
    // Writes prt.ini; throws EIniWriteError when it cannot.
    void Save(const QString& path) const;

    // Hands the settings to the printer; false when there is no printer.
    bool Apply();
    const DeviceMode& Mode() const { return mode_; }

private:
    std::optional<int> PaperCodeOfName(const QString& name) const;
    const PaperEntry* PaperByCode(int code) const;
    void ApplyToPrinter();

    const PrinterCatalog& catalog_;
    QPrinter& printer_;
    QStringList printers_;
    QString name_;
    PrinterCapabilities caps_;
    std::vector<int> qualityCodes_;
    QStringList qualityTexts_;
    PrinterSettings settings_;
    int paperCode_ = 0;
    int sourceCode_ = 0;
    qint32 mask_ = 0;
    QString profile_;
    bool loading_ = false;
    bool ready_ = false;
    DeviceMode mode_;
};

}  // namespace krvvu
