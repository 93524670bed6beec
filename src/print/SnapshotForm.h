// The snapshot's own preview window: the picture of the whole plan on one
// page, with a toolbar to close, change the margins, print and set up the
// printer, a zoom list, the page's orientation and a status bar. Its place
// on the screen is kept in the settings file.
#pragma once

#include <QDialog>
#include <QImage>
#include <functional>

#include "print/Snapshot.h"
#include "print/SystemPrintDialogs.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QPrintPreviewWidget;
class QPrinter;
class QRadioButton;
class QStatusBar;

namespace krvvu {

class PageMarginForm;
class Prompter;

struct SnapshotEnv {
    QImage picture;
    QPrinter* printer = nullptr;
    Prompter* prompter = nullptr;
    QString iniPath;  // where the window's place is kept; empty: not kept
    // The system print dialog before printing; false when cancelled.
    // Empty: QPrintDialog.
    PrintDialogRunner runPrintDialog;
    // The system printer setup. Empty: QPageSetupDialog.
    PageSetupRunner runPageSetup;
    // The margin form; true on OK. Empty: its own modal loop.
    std::function<bool(PageMarginForm&)> runPageMargins;
};

class SnapshotForm : public QDialog {
    Q_OBJECT
public:
    // The zoom list's entries, in their order.
    enum Zoom { WholePage, PageWidth, PageHeight, Percent25, Percent50, Percent75, Percent100, Percent150, Percent200 };

    explicit SnapshotForm(SnapshotEnv env, QWidget* parent = nullptr);

    // The toolbar's commands.
    void PrintPage();
    void SetUpPrinter();
    void ChangeMargins();

    const SnapshotMargins& Margins() const { return margins_; }
    QAction* CloseAction() const { return close_; }
    QAction* MarginAction() const { return margin_; }
    QAction* PrintAction() const { return print_; }
    QAction* SetupAction() const { return setup_; }
    QComboBox* ZoomBox() const { return zoom_; }
    QRadioButton* LandscapeButton() const { return landscape_; }
    QRadioButton* PortraitButton() const { return portrait_; }
    QPrintPreviewWidget* Preview() const { return preview_; }
    QStatusBar* StatusBar() const { return status_; }

    void done(int result) override;

private:
    void ApplyZoom(int index);
    void SetOrientation(bool landscape);
    void ShowPrinterOrientation();
    void ShowStatus();

    SnapshotEnv env_;
    SnapshotMargins margins_;

    QAction* close_ = nullptr;
    QAction* margin_ = nullptr;
    QAction* print_ = nullptr;
    QAction* setup_ = nullptr;
    QComboBox* zoom_ = nullptr;
    QButtonGroup* orientation_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QPrintPreviewWidget* preview_ = nullptr;
    QStatusBar* status_ = nullptr;
};

}  // namespace krvvu
