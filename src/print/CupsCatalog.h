// The printers CUPS knows: the list and the papers through Qt's print
// support, the paper sources, resolutions and identity through libcups'
// destination queries, the default printer as the user's own choice (the
// "Default" line of ~/.cups/lpoptions, as `lpoptions -d` writes it) before
// the server's.
#pragma once

#include "print/PrinterCatalog.h"

namespace krvvu {

class CupsCatalog : public PrinterCatalog {
public:
    QStringList Printers() const override;
    QString DefaultPrinter() const override;
    // Writes the user's lpoptions file only, never a system one.
    bool SetDefaultPrinter(const QString& name) override;
    PrinterIdentity Identity(const QString& name) const override;
    std::optional<PrinterCapabilities> Capabilities(const QString& name) const override;
    bool SelectOn(QPrinter& printer, const QString& name) const override;
};

// libcups keeps the server it talks to once asked; after CUPS_SERVER has
// changed this makes it read the environment again.
void ReconnectToCups();

// The user's lpoptions file with `name` as the default destination: the
// old "Default" line becomes a "Dest" line, and the named destination's
// line (with its options) becomes the "Default" one. Pure, for the file's text.
QString WithDefaultDestination(const QString& lpoptions, const QString& name);
// The default destination an lpoptions text names; empty when none.
QString DefaultDestinationIn(const QString& lpoptions);

}  // namespace krvvu
