// The print manager's panel in the print setup: the printer list and the
// paper size, paper source and print quality boxes, filled from the
// printer the reader chooses. It owns the PrinterDefinition while the
// print manager is in use, and looks at the installed printers every two
// seconds while it is shown, so a printer added or removed shows at once.
#pragma once

#include <QWidget>
#include <memory>

#include "print/PrinterDefinition.h"

class QComboBox;
class QPrinter;
class QTimer;

namespace krvvu {

class PrinterPanel : public QWidget {
    Q_OBJECT
public:
    PrinterPanel(const PrinterCatalog& catalog, QPrinter& printer, QWidget* parent = nullptr);
    ~PrinterPanel() override;

    // Makes the printer component on the Qt printer's printer (else the
    // default one): the driver's values taken once, then imposed, and the
    // profile set. False, and no component, when no printer can be used.
    bool Create();
    PrinterDefinition* Definition() const { return definition_.get(); }

    // Shows the component's lists and choices in the boxes.
    void Fill();
    // Chooses the reader's own paper of that size, in millimetres.
    void ChooseUserPaper(double widthMm, double lengthMm);
    // Looks at the installed printers now (the poll's step).
    void PollPrinters();

    QComboBox* PrinterBox() const { return printers_; }
    QComboBox* PaperBox() const { return papers_; }
    QComboBox* SourceBox() const { return sources_; }
    QComboBox* QualityBox() const { return qualities_; }

    static constexpr int kPollMs = 2000;

signals:
    // The printer, its paper or its orientation changed: the fill scale may
    // differ, so the setup lets the ratio start again from it.
    void PrinterChanged();
    void PaperChanged();
    // A resolution changes the printer's pixels but not the sheet.
    void QualityChanged();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void PrinterChosen(int index);
    void PaperChosen(int index);
    void SourceChosen(int index);
    void QualityChosen(int index);

    const PrinterCatalog& catalog_;
    QPrinter& printer_;
    std::unique_ptr<PrinterDefinition> definition_;
    QComboBox* printers_ = nullptr;
    QComboBox* papers_ = nullptr;
    QComboBox* sources_ = nullptr;
    QComboBox* qualities_ = nullptr;
    QTimer* poll_ = nullptr;
    bool filling_ = false;
};

}  // namespace krvvu
