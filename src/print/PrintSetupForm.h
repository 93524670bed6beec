// The print setup: the sheet of paper with the plan placed on it, the
// scale (fill the paper, five presets or a manual ratio 1:N), the page
// margins, the orientation and the printer's own setup, and the "&Print"
// button that runs the print job. It owns the print geometry while it is
// open and recomputes it after every change; the plan stays moved to its
// corner from its creation to its closing.
#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "print/PrintGeometry.h"
#include "print/SystemPrintDialogs.h"

class QButtonGroup;
class QDoubleSpinBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QAction;
class QWidget;

namespace krvvu {

class Plan;
class Prompter;
class TextLimitedForm;
class DetailedInfoForm;
class DetailForm;
class PrinterCatalog;
class PrinterInfoForm;
class PrinterPanel;
class PrinterSelectionForm;
class UserPaperForm;
struct PrintScaleInfoSource;
struct Settings;

// What the setup works on and the outside dialogs it runs; tests answer
// those with their own functions.
struct PrintSetupEnv {
    Plan* plan = nullptr;
    // The window's drawing context: it measures the plan, and the print
    // draws with a copy of its own view.
    DrawContext ctx;
    Settings* settings = nullptr;
    QString iniPath;
    QPrinter* printer = nullptr;
    Prompter* prompter = nullptr;
    // The window's drawing and where the plan lies on it, for the preview.
    QImage viewPicture;
    QRect planScreenRect;
    // The system print dialog; false when cancelled. Empty: QPrintDialog.
    PrintDialogRunner runPrintDialog;
    // The system page setup. Empty: QPageSetupDialog.
    PageSetupRunner runPageSetup;
    // Opens a page of the help folder; empty: the help items are disabled.
    std::function<void(const QString& page)> openHelp;
    // Runs the list of texts the print will shrink and returns its result.
    // Empty: the form's own modal loop.
    std::function<int(TextLimitedForm&)> runTextLimits;
    // Runs the print scale information. Empty: its own modal loop.
    std::function<void(DetailedInfoForm&)> runScaleInformation;
    // Runs the detailed preview and returns its result. Empty: its own
    // modal loop.
    std::function<int(DetailForm&)> runDetailedPreview;
    // The window's "Print Preview": the detailed preview opens as soon as
    // the setup first comes up, and printing from it closes the setup.
    bool openPreviewAtOnce = false;

    // The print manager: the printing system it asks (empty: CUPS), the
    // file that keeps its choices ("prt.ini"), and its three dialogs, each
    // run modally when empty.
    PrinterCatalog* catalog = nullptr;
    QString printerIniPath;
    std::function<void(PrinterSelectionForm&)> runPrinterSelection;
    std::function<void(PrinterInfoForm&)> runPrinterInformation;
    std::function<int(UserPaperForm&)> runUserPaper;
};

class PrintSetupForm : public QDialog {
    Q_OBJECT
public:
    enum MarginSide { Top, Bottom, Left, Right };
    // The result that asks the caller to switch the print manager on or off
    // and open the setup again.
    static constexpr int Retry = 2;

    explicit PrintSetupForm(PrintSetupEnv env, QWidget* parent = nullptr);
    ~PrintSetupForm() override;

    // What each activation of the window runs: the change handlers go live
    // and the scale goes back to filling the paper.
    void Activate();
    bool Activated() const { return activated_; }
    bool OpensPreviewAtOnce() const { return env_.openPreviewAtOnce; }

    // The "&Print" command: the system print dialog, then one page.
    void PrintPlan();
    // "Detailed Pre&view": the large preview, then print, stay or close.
    void ShowDetailedPreview();
    // The "Print Scale Information" button and menu item.
    void ShowScaleInformation();
    // "Printer &Detailed Information".
    void ShowPrinterInformation();
    // "C&ustom": the reader's own paper size for the print manager.
    void ChooseCustomPaper();
    // "Use Printer Manager": ends the setup with Retry.
    void TogglePrintManager();
    // What the print scale information starts from: the choices now made.
    PrintScaleInfoSource ScaleInformation() const;

    const PrintGeometry& Geometry() const { return geometry_; }
    const PageMargins& Margins() const { return margins_; }
    QRadioButton* FillButton() const { return fill_; }
    QRadioButton* PresetButton(int i) const { return presets_[size_t(i)]; }
    QSpinBox* RatioEntry() const { return ratio_; }
    QLabel* RatioCaption() const { return ratioCaption_; }
    QDoubleSpinBox* MarginEntry(MarginSide side) const { return marginEntries_[size_t(side)]; }
    QRadioButton* LandscapeButton() const { return landscape_; }
    QRadioButton* PortraitButton() const { return portrait_; }
    QLabel* PaperCaption() const { return paperCaption_; }
    QLabel* ScaleCaption() const { return scaleCaption_; }
    QPushButton* PrintButton() const { return printButton_; }
    // "Printing..." while a confirmed print runs.
    QLabel* FlashLabel() const { return flash_; }
    QAction* ShowPreviewAction() const { return showPreview_; }
    QAction* PrinterSetupAction() const { return printerSetup_; }
    QAction* PrintManagerAction() const { return useManager_; }
    QAction* CustomAction() const { return custom_; }
    QAction* PrinterInformationAction() const { return printerInfo_; }
    QAction* PrintPreviewAction() const { return printPreview_; }
    // The print manager's panel; shown only while its printer exists.
    PrinterPanel* ManagerPanel() const { return panel_; }
    QLabel* ManagerNote() const { return managerNote_; }
    // The preview picture as last drawn.
    const QImage& PreviewPicture() const { return picture_; }
    QRect PreviewPlanRect() const { return previewPlan_; }
    // The ratio now chosen as words: the PRINTSCALE text macro's value.
    std::string RatioTextNow() const { return RatioText(geometry_.n, metric_); }

    void done(int result) override;

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildLayout();
    void BuildMenus();
    QWidget* BuildLeftColumn();
    QWidget* BuildRightColumn();

    GeometryInputs Inputs() const;
    void Recompute(int n);
    void Redraw();
    void DrawPicture(QSize size);
    void ShowMargins();
    void StartPrintManager();
    bool CreatePrinterComponent();
    void SavePrinterChoices();
    void PrinterOrPaperChanged();
    void SyncScaleButtons(int n);

    void ManualRatioChanged(int n);
    void ScaleClicked();
    void MarginChanged(MarginSide side);
    void RevertMargins();
    void OrientationClicked(bool landscape);
    void PrinterSetup();
    void TogglePreview();
    void AskAboutTextFactor();
    bool ConfirmTextLimits(const std::vector<LimitedText>& limited, DrawContext& print);

    PrintSetupEnv env_;
    bool metric_ = false;
    int savedTextFactor_ = 100;
    PlanPoint savedCorner_;
    PlanExtent extent_;
    bool minSet_ = false;
    bool activated_ = false;
    bool closed_ = false;
    PageMargins margins_;
    PrintGeometry geometry_;
    QImage picture_;
    QRect previewPlan_;

    QButtonGroup* scaleGroup_ = nullptr;
    QRadioButton* fill_ = nullptr;
    std::array<QRadioButton*, kPresetCount> presets_{};
    QSpinBox* ratio_ = nullptr;
    QLabel* ratioCaption_ = nullptr;
    std::array<QDoubleSpinBox*, 4> marginEntries_{};
    QRadioButton* landscape_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QWidget* rightColumn_ = nullptr;
    QLabel* paperCaption_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* scaleCaption_ = nullptr;
    QWidget* buttonPanel_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QLabel* flash_ = nullptr;
    QAction* showPreview_ = nullptr;
    QAction* printerSetup_ = nullptr;

    std::unique_ptr<PrinterCatalog> ownCatalog_;
    PrinterCatalog* catalog_ = nullptr;
    PrinterPanel* panel_ = nullptr;
    QLabel* managerNote_ = nullptr;
    QAction* useManager_ = nullptr;
    QAction* custom_ = nullptr;
    QAction* printerInfo_ = nullptr;
    QAction* printPreview_ = nullptr;
    bool managerTried_ = false;
};

}  // namespace krvvu
