/*
 * Builds the Preferences dialog: the constructor makes each tab in turn, and each tab seeds its
 * controls from start_, a snapshot of the settings taken when the dialog opens. A few handlers
 * write straight into env_.settings: the drawing cursor, the USA and metric dimension formats, and
 * the centre line. Save() collects every control through Values() and hands the result to
 * SavePreferences. reject() restores only the dimension style copied into openedDim_. Values()
 * reads every control pointer, so all the tabs must exist before it or Save() runs.
 */
#include "viewer/PreferencesForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "draw/view/LengthFormat.h"
#include "viewer/PlanImage.h"

namespace krvvu {

namespace {

// These values are the int that ShowSample takes: 0 keeps the view's own mode, 1 forces USA
// formatting and 2 forces metric.
enum SampleMode { kCurrentMode, kUsaMode, kMetricMode };

// The layout is installed on the page, so Check and RadioGroup can add to it through
// page->layout(). Call this before either of them, or they would dereference a null layout.
QVBoxLayout* Column(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setAlignment(Qt::AlignTop);
    return column;
}

// Adds the box to the parent's existing layout, so the parent must already have one, as Column
// gives it.
QCheckBox* Check(QWidget* parent, const char* name, const QString& caption, bool checked) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    parent->layout()->addWidget(box);
    return box;
}

// checkedId() is -1 when no button is checked, for example when RadioGroup got an index with no
// button. That case reads as item 0, so Values() never indexes with -1.
int Checked(const QButtonGroup* group) { return std::max(group->checkedId(), 0); }

}  // namespace

// The initialisers run in declaration order. env_ is moved in first, so openedDim_ and start_ read
// the settings through the moved env_. windowColour_ and outlineColour_ then copy from the already
// built start_.
PreferencesForm::PreferencesForm(PreferencesEnv env, QWidget* parent)
    : QDialog(parent), env_(std::move(env)), openedDim_(env_.settings->dim),
      start_(PreferenceValuesOf(*env_.settings)), windowColour_(start_.windowColour),
      outlineColour_(start_.windowOutlineColour) {
    setObjectName(QStringLiteral("PrefForm"));
    setWindowTitle(QStringLiteral(" Preferences "));
    auto* column = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->addTab(GeneralTab(), QStringLiteral("General"));
    tabs_->addTab(DimensionsTab(), QStringLiteral("Dimensions"));
    tabs_->addTab(WallsTab(), QStringLiteral("Walls"));
    tabs_->addTab(PrintingTab(), QStringLiteral("Printing"));
    tabs_->addTab(StartupTab(), QStringLiteral("Start up"));
    tabs_->addTab(DrawingTab(), QStringLiteral("Drawing"));
    tabs_->addTab(DoorsTab(), QStringLiteral("Doors"));
    tabs_->addTab(WindowsTab(), QStringLiteral("Windows"));
    tabs_->addTab(ImagesTab(), QStringLiteral("Images"));
    tabs_->addTab(ConfigureTab(), QStringLiteral("Configure"));
    tabs_->addTab(FiguresTab(), QStringLiteral("Figures"));
    // Opens on the General tab whatever order the tabs were added in.
    tabs_->setCurrentIndex(0);
    column->addWidget(tabs_);

    auto* buttons = new QHBoxLayout();
    save_ = new QPushButton(QStringLiteral(" &Save Settings "), this);
    save_->setObjectName(QStringLiteral("btnSave"));
    cancel_ = new QPushButton(QStringLiteral(" &Cancel "), this);
    cancel_->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    column->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this, &PreferencesForm::Save);
    connect(cancel_, &QPushButton::clicked, this, &PreferencesForm::reject);
    // Runs last because sample_ is created by DimensionsTab. kCurrentMode keeps the view's own
    // metric or USA mode for the first sample.
    ShowSample(kCurrentMode);
}

// Each radio's id in the group is its index in items, so a checked id maps straight to an item
// number. The box and the group share one object name; Item() finds the group by that name.
QButtonGroup* PreferencesForm::RadioGroup(QWidget* parent, const char* name, const QString& caption,
                                          const QStringList& items, int checked) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    group->setObjectName(QLatin1String(name));
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    // An out-of-range checked index has no button, so nothing is checked; Checked() then reports
    // item 0.
    if (QAbstractButton* b = group->button(checked)) b->setChecked(true);
    parent->layout()->addWidget(box);
    return group;
}

QAbstractButton* PreferencesForm::Item(const QString& group, int item) const {
    // Returns the first group with a matching name. QButtonGroup::button gives nullptr for an id
    // it lacks, so an unknown item also yields nullptr.
    for (QButtonGroup* g : findChildren<QButtonGroup*>())
        if (g->objectName() == group) return g->button(item);
    return nullptr;
}

QWidget* PreferencesForm::GeneralTab() {
    auto* page = new QWidget(this);
    Column(page);
    crossHairs_ = Check(page, "cbCrossHairs", QStringLiteral(" Use Full Screen Cross Hairs"), start_.useCrossHairs);
    cursor_ = new QComboBox(page);
    cursor_->setObjectName(QStringLiteral("cbDrawingCursor"));
    cursor_->addItems({QStringLiteral("CrossHair"), QStringLiteral("Cross"), QStringLiteral("Arrow"),
                       QStringLiteral("IBeam")});
    // CursorItem turns the stored cursor value into a combo index; the handler below turns an
    // index back into a value through kCursorValues.
    cursor_->setCurrentIndex(CursorItem(start_.drawingCursor));
    page->layout()->addWidget(new QLabel(QStringLiteral("Drawing Cursor"), page));
    page->layout()->addWidget(cursor_);
    testArea_ = new QLabel(QStringLiteral("Test Area"), page);
    testArea_->setObjectName(QStringLiteral("pnlTestArea"));
    testArea_->setMinimumSize(120, 60);
    testArea_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    testArea_->setCursor(DrawingCursorShape(start_.drawingCursor));
    page->layout()->addWidget(testArea_);
    // The cursor chosen is in use at once, also when the dialog is cancelled.
    connect(cursor_, &QComboBox::currentIndexChanged, this, [this](int item) {
        // currentIndexChanged sends -1 when the combo has no current item; the clamp turns that
        // into the first entry of kCursorValues instead of indexing out of range.
        const int value = kCursorValues[size_t(std::clamp(item, 0, int(kCursorValues.size()) - 1))];
        // Written to the settings at once, which is why Values() reads the cursor from the
        // settings rather than from the combo.
        env_.settings->drawingCursor = value;
        testArea_->setCursor(DrawingCursorShape(value));
        env_.host->SetDrawingCursor(value);
    });
    return page;
}

QWidget* PreferencesForm::DimensionsTab() {
    auto* page = new QWidget(this);
    Column(page);
    dimFont_ = new QFontComboBox(page);
    dimFont_->setObjectName(QStringLiteral("cbDimFont"));
    dimFont_->setCurrentFont(QFont(start_.dimFontName));
    page->layout()->addWidget(dimFont_);
    page->layout()->addWidget(new QLabel(QStringLiteral("Font Size"), page));
    dimSize_ = new QSpinBox(page);
    dimSize_->setObjectName(QStringLiteral("seDimFontSize"));
    // Font sizes are limited to 4 through 72 points; a stored size outside that range is clamped
    // by the spin box.
    dimSize_->setRange(4, 72);
    dimSize_->setValue(start_.dimFontSize);
    page->layout()->addWidget(dimSize_);
    dimBold_ = Check(page, "cbDimBold", QStringLiteral(" Bold Font"), start_.dimBold);
    dimItalic_ = Check(page, "cbDimItalic", QStringLiteral(" Italic Font"), start_.dimItalic);
    sample_ = new QLabel(page);
    sample_->setObjectName(QStringLiteral("lblSample"));
    page->layout()->addWidget(sample_);
    usa_ = RadioGroup(page, "rgUsaOptions", QStringLiteral(" USA Options "),
                      {QStringLiteral("Feet && Inches"), QStringLiteral("Inches / fractions"),
                       QStringLiteral("Inches w/ decimals"), QStringLiteral("Feet w/ decimals")},
                      start_.usaType);
    metric_ = RadioGroup(page, "rgMetricOptions", QStringLiteral(" Metric Options "),
                         {QStringLiteral("millimeters"), QStringLiteral("centimeters"), QStringLiteral("meters")},
                         MetricItem(env_.settings->dim.metricUnit));
    numbersOnly_ = Check(page, "cbNumbersOnly", QStringLiteral("Numbers Only"), start_.numbersOnly);
    dimText_ = RadioGroup(page, "rgDimText", QString(),
                          {QStringLiteral("Inline text on dimensions"), QStringLiteral("Above line text on dimensions"),
                           QStringLiteral("All dimension text left to right")},
                          start_.dimensionTextItem);

    // A format chosen is the one in use at once; Cancel puts the old one back.
    connect(usa_, &QButtonGroup::idClicked, this, [this](int item) {
        // The clicked id is the item index, so it is stored as the USA type unchanged. The sample
        // is then forced to USA formatting, so the new format shows even while the view is metric.
        env_.settings->dim.usaType = quint8(item);
        ShowSample(kUsaMode);
    });
    connect(metric_, &QButtonGroup::idClicked, this, [this](int item) {
        // Metric items are converted by MetricTypeOfItem before being stored, unlike the USA
        // items. The sample is forced to metric formatting.
        env_.settings->dim.metricUnit = quint8(MetricTypeOfItem(item));
        ShowSample(kMetricMode);
    });
    // Builds the sample label's font from the four font controls. Values() reads the dimension
    // font back from sample_->font(), so the sample font is what gets saved.
    auto font = [this] {
        QFont f = dimFont_->currentFont();
        f.setPointSize(dimSize_->value());
        f.setBold(dimBold_->isChecked());
        f.setItalic(dimItalic_->isChecked());
        sample_->setFont(f);
    };
    connect(dimFont_, &QFontComboBox::currentFontChanged, this, font);
    connect(dimSize_, &QSpinBox::valueChanged, this, font);
    connect(dimBold_, &QCheckBox::toggled, this, font);
    connect(dimItalic_, &QCheckBox::toggled, this, font);
    // Called once so the sample carries the starting font. Without it, Values() would read the
    // label's default font if the reader never touched a font control.
    font();
    return page;
}

QWidget* PreferencesForm::WallsTab() {
    auto* page = new QWidget(this);
    Column(page);
    // The stored value is clamped to 0–2 so that a value outside the three items still checks a
    // button; 5, for example, checks item 2.
    centreLine_ = RadioGroup(page, "rgCenterLine", QStringLiteral("  Center Reference Line "),
                             {QStringLiteral("Don't draw a center line"), QStringLiteral("Always draw a center line"),
                              QStringLiteral("Draw a center line on screen only")},
                             std::clamp(int(env_.settings->drawCenterReferenceLine), 0, 2));
    // Applied for this run only; the file keeps its own value.
    connect(centreLine_, &QButtonGroup::idClicked, this,
            [this](int item) { env_.settings->drawCenterReferenceLine = quint8(item); });
    return page;
}

QWidget* PreferencesForm::PrintingTab() {
    auto* page = new QWidget(this);
    Column(page);
    boldness_ = RadioGroup(page, "rgLineBoldness", QStringLiteral("  Print Line Boldness  "),
                           {QStringLiteral(" Normal"), QStringLiteral(" 2x"), QStringLiteral(" 4x"),
                            QStringLiteral(" 6x"), QStringLiteral(" 8x"), QStringLiteral(" 10x")},
                           BoldnessItem(env_.settings->printLineBoldness));
    QStringList factors;
    // The labels come from kTextSizeFactors in order, so item i stands for kTextSizeFactors[i],
    // the same index Values() uses.
    for (int f : kTextSizeFactors) factors << QStringLiteral(" %1%").arg(f);
    textFactor_ = RadioGroup(page, "rgTextSizeFactor", QStringLiteral(" Text Size Factor  "), factors,
                             TextSizeFactorItem(env_.settings->textSizeFactor));
    centrePlan_ = Check(page, "cbCenterPlan", QStringLiteral("Center Plan on Paper"), start_.centerPrintedPlan);
    printerManager_ =
        Check(page, "cbPrinterManager", QStringLiteral("Use Printer Manager"), start_.usePrinterManager);
    printPreview_ = RadioGroup(page, "rgPrintPreview", QStringLiteral("  Print Screen Preview "),
                               {QStringLiteral("Show Outline of Printout"), QStringLiteral("Show  Preview of Printout")},
                               start_.usePrintPreview ? 1 : 0);
    return page;
}

QWidget* PreferencesForm::StartupTab() {
    auto* page = new QWidget(this);
    Column(page);
    auto* icons = new QGroupBox(QStringLiteral(" Create ") + env_.programTitle + QStringLiteral(" Icons for Easier Access"),
                                page);
    icons->setObjectName(QStringLiteral("gbIcons"));
    auto* iconsLayout = new QVBoxLayout(icons);
    iconPlace_ = new QComboBox(icons);
    iconPlace_->setObjectName(QStringLiteral("cbIconLocation"));
    iconPlace_->addItems({QStringLiteral("Desktop"), QStringLiteral("Start Menu"), QStringLiteral("Start up Folder")});
    iconsLayout->addWidget(new QLabel(QStringLiteral("  Icon Location "), icons));
    iconsLayout->addWidget(iconPlace_);
    auto* create = new QPushButton(QStringLiteral(" Create Icon "), icons);
    create->setObjectName(QStringLiteral("btnCreateIcon"));
    auto* remove = new QPushButton(QStringLiteral(" Remove Icon "), icons);
    remove->setObjectName(QStringLiteral("btnRemoveIcon"));
    iconsLayout->addWidget(create);
    iconsLayout->addWidget(remove);
    page->layout()->addWidget(icons);
    auto* associate = new QPushButton(QStringLiteral("Associate Plan Files with ") + env_.programTitle, page);
    associate->setObjectName(QStringLiteral("btnAssociate"));
    page->layout()->addWidget(associate);
    connect(create, &QPushButton::clicked, this, &PreferencesForm::CreateIcon);
    connect(remove, &QPushButton::clicked, this, &PreferencesForm::RemoveIcon);
    connect(associate, &QPushButton::clicked, this, &PreferencesForm::Associate);
    readOnly_ = RadioGroup(page, "rgReadOnly", QStringLiteral(" File Read-only Attribute "),
                           {QStringLiteral("Check when Loading"), QStringLiteral("Don't Check")},
                           start_.checkReadonlyAttribute ? 0 : 1);
    return page;
}

QWidget* PreferencesForm::DrawingTab() {
    auto* page = new QWidget(this);
    Column(page);
    textScaling_ = RadioGroup(page, "rgTextScaling", QStringLiteral("  Scaling Text  "),
                              {QStringLiteral("Automatically  Decide "), QStringLiteral("Never Scale Text"),
                               QStringLiteral("Always Scale Text to Drawing Size")},
                              start_.textScaling);
    return page;
}

QWidget* PreferencesForm::DoorsTab() {
    auto* page = new QWidget(this);
    Column(page);
    doorDims_ = Check(page, "cbDoorDims", QStringLiteral(" Display Door Dimensions"), start_.displayDoorDimensions);
    page->layout()->addWidget(new QLabel(QStringLiteral("Font Size"), page));
    doorFont_ = new QSpinBox(page);
    doorFont_->setObjectName(QStringLiteral("seDoorFontSize"));
    doorFont_->setRange(4, 20);
    doorFont_->setValue(start_.doorDimFontHeight);
    page->layout()->addWidget(doorFont_);
    return page;
}

QWidget* PreferencesForm::WindowsTab() {
    auto* page = new QWidget(this);
    Column(page);
    clearBackground_ =
        Check(page, "cbClearBackground", QStringLiteral("Draw Clear Window Background"), start_.clearBackground);
    windowColourButton_ = new QPushButton(QStringLiteral("Window Color"), page);
    windowColourButton_->setObjectName(QStringLiteral("btnWindowColor"));
    outlineColourButton_ = new QPushButton(QStringLiteral("Window Outline Color"), page);
    outlineColourButton_->setObjectName(QStringLiteral("btnWindowOutlineColor"));
    page->layout()->addWidget(windowColourButton_);
    page->layout()->addWidget(outlineColourButton_);
    // The buttons show the dialog's own copies of the colours. PickColour changes those copies by
    // reference, and Values() saves them.
    ShowColourButton(windowColourButton_, windowColour_);
    ShowColourButton(outlineColourButton_, outlineColour_);
    connect(windowColourButton_, &QPushButton::clicked, this,
            [this] { PickColour(windowColourButton_, windowColour_); });
    connect(outlineColourButton_, &QPushButton::clicked, this,
            [this] { PickColour(outlineColourButton_, outlineColour_); });
    return page;
}

QWidget* PreferencesForm::ImagesTab() {
    auto* page = new QWidget(this);
    Column(page);
    bitmapStorage_ =
        RadioGroup(page, "rgBitmapStorage", QStringLiteral("  Bitmap Image Storage Method  "),
                   {QStringLiteral("Keep Bitmap Images in Memory"), QStringLiteral("Access Bitmap Images from Disk")},
                   start_.keepBitmapImagesInMemory ? 0 : 1);
    return page;
}

QWidget* PreferencesForm::ConfigureTab() {
    auto* page = new QWidget(this);
    Column(page);
    scrollWithMouse_ =
        Check(page, "cbScrollWithMouse", QStringLiteral("  Scroll Plan with Mouse "), start_.scrollWithMouse);
    auto* note = new QLabel(QStringLiteral("Scroll the plan whenever the cursor is near the edge of the screen. The "
                                           "Control key temporarily reverses this setting."),
                            page);
    note->setWordWrap(true);
    page->layout()->addWidget(note);
    return page;
}

QWidget* PreferencesForm::FiguresTab() {
    auto* page = new QWidget(this);
    Column(page);
    scaleFigures_ =
        Check(page, "cbScaleFigures", QStringLiteral("Scale US Figures to Metric "), start_.scaleFiguresToMetric);
    return page;
}

void PreferencesForm::ShowSample(int mode) {
    // Works on a copy, so forcing the mode for the sample never changes env_.view.
    ViewState view = env_.view;
    if (mode == kUsaMode) view.metricMode = false;
    if (mode == kMetricMode) view.metricMode = true;
    const DimensionStyle& dim = env_.settings->dim;
    // The length passed is 100 times the zoom divisor, with a divisor below 1 taken as 1: a
    // divisor of 4 gives 400, and 0 gives 100.
    const int32_t hundredPixels = 100 * std::max(view.zoomDivisor, 1);
    sample_->setText(QLatin1Char(' ') +
                     QString::fromStdString(FormatLength(view, hundredPixels, dim.usaType, dim.metricUnit)) +
                     QLatin1Char(' '));
}

void PreferencesForm::ShowColourButton(QPushButton* button, int colour) {
    // The int holds red in its low byte, then green, then blue. For 0x80FF80: red 128, green 255,
    // blue 128.
    const int red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    // The caption turns black on light colours: 128 + 255 + 128 = 511 reaches 440, so it is black.
    // 0x000080 sums to 128 and gets white.
    const QString text = red + green + blue >= 440 ? QStringLiteral("black") : QStringLiteral("white");
    button->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3); color: %4;")
                              .arg(red)
                              .arg(green)
                              .arg(blue)
                              .arg(text));
    // Keeps the int colour on the button as a dynamic property named "colour", readable through
    // property().
    button->setProperty("colour", colour);
}

void PreferencesForm::PickColour(QPushButton* button, int& colour) {
    // With no chooser supplied, the button does nothing.
    if (!env_.chooseColour) return;
    // An empty optional means the chooser was cancelled, and the colour and button stay as they
    // were.
    if (const std::optional<int> chosen = env_.chooseColour(colour)) {
        colour = *chosen;
        ShowColourButton(button, colour);
    }
}

PreferenceValues PreferencesForm::Values() const {
    // Starting from start_ keeps the opening values of any field with no control here.
    PreferenceValues v = start_;
    v.useCrossHairs = crossHairs_->isChecked();
    v.drawingCursor = env_.settings->drawingCursor;
    const QFont f = sample_->font();
    v.dimFontName = f.family();
    v.dimFontSize = f.pointSize();
    v.dimBold = f.bold();
    v.dimItalic = f.italic();
    v.usaType = Checked(usa_);
    v.metricType = MetricTypeOfItem(Checked(metric_));
    v.numbersOnly = numbersOnly_->isChecked();
    v.dimensionTextItem = Checked(dimText_);
    v.printLineBoldness = Checked(boldness_) * 2;
    // Checked() returns an item the group has, and the group was built from kTextSizeFactors, so
    // the index stays inside the array.
    v.textSizeFactor = kTextSizeFactors[size_t(Checked(textFactor_))];
    v.centerPrintedPlan = centrePlan_->isChecked();
    v.usePrinterManager = printerManager_->isChecked();
    v.usePrintPreview = Checked(printPreview_) == 1;
    v.checkReadonlyAttribute = Checked(readOnly_) == 0;
    v.textScaling = Checked(textScaling_);
    v.displayDoorDimensions = doorDims_->isChecked();
    v.doorDimFontHeight = doorFont_->value();
    v.clearBackground = clearBackground_->isChecked();
    v.windowColour = windowColour_;
    v.windowOutlineColour = outlineColour_;
    v.keepBitmapImagesInMemory = Checked(bitmapStorage_) == 0;
    v.scrollWithMouse = scrollWithMouse_->isChecked();
    v.scaleFiguresToMetric = scaleFigures_->isChecked();
    return v;
}

void PreferencesForm::Save() {
    // Gets the values from the controls and hands them, with the live settings, the ini path and
    // the host, to SavePreferences, which returns the outcome.
    const PreferencesSaved saved = SavePreferences(Values(), *env_.settings, env_.iniPath, *env_.host);
    windowColoursChanged_ = saved.windowColoursChanged;
    // An error is shown but the dialog is still accepted, so it closes even when saving reports a
    // failure.
    if (saved.error) env_.host->ShowError(*saved.error);
    // accept() does not run reject(), so the dimension format changed while the dialog was open is
    // kept.
    accept();
}

void PreferencesForm::CreateIcon() {
    // The combo index is clamped to 0–2 before becoming a ShortcutPlace; -1, for no selection,
    // becomes 0.
    const auto place = ShortcutPlace(std::clamp(iconPlace_->currentIndex(), 0, 2));
    // Only the start-up folder asks first, and any answer but Yes stops before anything is
    // created.
    if (place == ShortcutPlace::StartupFolder &&
        env_.prompter->Ask(MsgKind::Confirmation, StartupShortcutQuestion(env_.program), BtnYes | BtnCancel) != BtnYes)
        return;
    // The reader is told the outcome either way: a place-specific message on success, a fixed
    // error text otherwise.
    if (CreateShortcut(env_.places, place, env_.program))
        env_.prompter->Ask(MsgKind::Information, ShortcutCreatedMessage(place), BtnOk);
    else
        env_.prompter->Ask(MsgKind::Error, QStringLiteral("Error creating icon"), BtnOk);
}

void PreferencesForm::RemoveIcon() {
    const auto place = ShortcutPlace(std::clamp(iconPlace_->currentIndex(), 0, 2));
    // Unlike CreateIcon, removal asks for no confirmation, even for the start-up folder.
    if (RemoveShortcut(env_.places, place, env_.program))
        env_.prompter->Ask(MsgKind::Information, ShortcutRemovedMessage(place), BtnOk);
    else
        env_.prompter->Ask(MsgKind::Error, QStringLiteral("Error removing icon"), BtnOk);
}

void PreferencesForm::Associate() {
    // An empty optional means the file type was registered. A string is the error text, shown as
    // it is.
    if (const std::optional<QString> error = RegisterPlanFileType(env_.places, env_.program))
        env_.prompter->Ask(MsgKind::Error, *error, BtnOk);
    else
        env_.prompter->Ask(MsgKind::Information, AssociatedMessage(env_.program), BtnOk);
}

void PreferencesForm::reject() {
    // Only the dimension style is restored. The drawing cursor and the centre line, also written
    // live, keep whatever the reader last picked.
    env_.settings->dim = openedDim_;
    QDialog::reject();
}

}  // namespace krvvu
