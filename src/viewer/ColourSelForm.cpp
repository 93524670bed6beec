/*
 * Builds the colour chooser dialog from three SwatchArea widgets: the chart, a row of basic
 * colours and a row of recent colours. Each area holds a list of ChartCell rectangles with colour
 * codes, and it paints them and hit-tests the pointer against them. Every area's Hovered signal
 * drives Preview, which tints the preview strip and labels. Its Chosen signal drives ChooseCode,
 * which records the colour, moves the code into the recent list, rewrites the recent file when
 * that list changed, and accepts the dialog. Choose wraps one modal run and returns the colour
 * only on acceptance.
 */
#include "viewer/ColourSelForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "draw/canvas/CanvasQt.h"
#include "viewer/HelpServices.h"

namespace krvvu {

namespace {

constexpr int kBasicRowWidth = 160;
constexpr int kRecentRowWidth = 120;
constexpr int kRowHeight = 10;
constexpr int kPreviewSwatch = 40;

// A code that ColourOfCode cannot read falls back to colour number 0, so a bad code paints as that
// colour instead of failing.
QColor ColorOfCode(const QString& code) { return ToQColor(ColourRef(ColourOfCode(code).value_or(0))); }

}  // namespace

SwatchArea::SwatchArea(std::vector<ChartCell> cells, QSize size, QWidget* parent)
    : QWidget(parent), cells_(std::move(cells)) {
    setFixedSize(size);
    // Mouse tracking makes mouseMoveEvent arrive with no button held, and that is what feeds
    // Hovered.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void SwatchArea::SetCells(std::vector<ChartCell> cells) {
    cells_ = std::move(cells);
    // Repaints so the new cells show; the widget keeps the fixed size set in the constructor
    // whatever area the cells cover.
    update();
}

void SwatchArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Cells are filled in list order, so where two rectangles overlap the later one shows.
    for (const ChartCell& c : cells_) p.fillRect(c.area, ColorOfCode(c.code));
}

void SwatchArea::mouseMoveEvent(QMouseEvent* e) {
    // A position outside every cell emits nothing, so the preview keeps the last code hovered.
    if (auto code = ChartCodeAt(cells_, e->position().toPoint())) emit Hovered(*code);
}

void SwatchArea::mouseReleaseEvent(QMouseEvent* e) {
    // Only a left-button release chooses; releases of other buttons are ignored.
    if (e->button() != Qt::LeftButton) return;
    if (auto code = ChartCodeAt(cells_, e->position().toPoint())) emit Chosen(*code);
}

// Each edge is i*width/n rounded down, so cell widths differ by at most one pixel and together
// fill the width exactly. For example, 16 codes across 160 pixels give cells 10 wide, and 3 codes
// across 10 give edges 0, 3, 6, 10. An empty list gives no cells.
std::vector<ChartCell> SwatchRow(const QStringList& codes, int width, int height) {
    std::vector<ChartCell> out;
    const int n = int(codes.size());
    for (int i = 0; i < n; ++i) {
        const int left = i * width / n, right = (i + 1) * width / n;
        // Codes are stored upper-cased, so the rows emit upper-case codes whatever case the list
        // held.
        out.push_back({QRect(left, 0, right - left, height), codes[i].toUpper()});
    }
    return out;
}

ColourSelForm::ColourSelForm(const QString& recentFile, QWidget* parent)
    : QDialog(parent, Qt::Tool), recentFile_(recentFile), recentCodes_(ReadRecentColours(recentFile)) {
    setObjectName(QStringLiteral("ColorSelForm"));
    setWindowTitle(QStringLiteral("Select a Color"));
    setSizeGripEnabled(true);

    auto* column = new QVBoxLayout(this);
    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("actionExit"));
    connect(exit, &QAction::triggered, this, &QDialog::reject);
    QAction* help = menus->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("actionHelp"));
    connect(help, &QAction::triggered, this, [this] { RequestHelp(this); });
    SetHelpPage(this, QStringLiteral("colour_chooser.html"));
    column->setMenuBar(menus);

    auto* preview = new QHBoxLayout();
    swatch_ = new QLabel(this);
    // The preview swatch is 40 by 20 pixels; auto-fill makes the palette's Window colour, which
    // Preview sets, show as its background.
    swatch_->setFixedSize(kPreviewSwatch, kPreviewSwatch / 2);
    swatch_->setAutoFillBackground(true);
    code_ = new QLabel(this);
    code_->setObjectName(QStringLiteral("lblCode"));
    number_ = new QLabel(this);
    number_->setObjectName(QStringLiteral("lblNumber"));
    preview->addWidget(swatch_);
    preview->addWidget(code_);
    preview->addWidget(number_, 1);
    column->addLayout(preview);

    chart_ = new SwatchArea(WebSafeChart(), QSize(kChartWidth, kChartHeight), this);
    chart_->setObjectName(QStringLiteral("chart"));
    column->addWidget(chart_);
    column->addWidget(new QLabel(QStringLiteral("16 Basic Colors"), this));
    basic_ = new SwatchArea(SwatchRow(BasicColourCodes(), kBasicRowWidth, kRowHeight),
                            QSize(kBasicRowWidth, kRowHeight), this);
    basic_->setObjectName(QStringLiteral("basicColors"));
    column->addWidget(basic_);
    column->addWidget(new QLabel(QStringLiteral("Recently Used Colors"), this));
    recent_ = new SwatchArea(SwatchRow(recentCodes_, kRecentRowWidth, kRowHeight), QSize(kRecentRowWidth, kRowHeight),
                             this);
    recent_->setObjectName(QStringLiteral("recentColors"));
    column->addWidget(recent_);

    // All three areas share the same two slots, so a code from any of them previews and chooses in
    // the same way.
    for (SwatchArea* area : {chart_, basic_, recent_}) {
        connect(area, &SwatchArea::Hovered, this, &ColourSelForm::Preview);
        connect(area, &SwatchArea::Chosen, this, &ColourSelForm::ChooseCode);
    }
}

// The swatch background and the code text take the same colour. The number shows ColourOfCode's
// value, 0 for an unreadable code, unless F12 has switched it off.
void ColourSelForm::Preview(const QString& code) {
    const QColor c = ColorOfCode(code);
    QPalette pal = swatch_->palette();
    pal.setColor(QPalette::Window, c);
    swatch_->setPalette(pal);
    code_->setText(code.toUpper());
    QPalette text = code_->palette();
    text.setColor(QPalette::WindowText, c);
    code_->setPalette(text);
    number_->setText(showNumber_ ? QString::number(ColourOfCode(code).value_or(0)) : QString());
}

void ColourSelForm::ChooseCode(const QString& code) {
    const std::optional<int> colour = ColourOfCode(code);
    // An unreadable code returns without closing the dialog, so clicking it does nothing.
    if (!colour) return;
    colour_ = colour;
    const QStringList updated = WithRecentColour(recentCodes_, code);
    // The recent row and the file change only when WithRecentColour returns a list different from
    // the current one.
    if (updated != recentCodes_) {
        recentCodes_ = updated;
        recent_->SetCells(SwatchRow(recentCodes_, kRecentRowWidth, kRowHeight));
        // The list is a convenience: a folder that cannot be written loses
        // it, not the colour chosen.
        WriteRecentColours(recentFile_, recentCodes_);
    }
    // Accepting ends exec in Choose, which then reads colour_.
    accept();
}

void ColourSelForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F12) {
        // Switching off clears the number at once; switching on leaves it empty until the next
        // hover fills it.
        showNumber_ = !showNumber_;
        if (!showNumber_) number_->clear();
        return;
    }
    QDialog::keyPressEvent(e);  // Escape closes without a colour
}

std::optional<int> ColourSelForm::Choose(const QString& recentFile, QWidget* parent) {
    ColourSelForm form(recentFile, parent);
    // Any end but acceptance, such as Escape, File > Exit or closing the window, gives no colour.
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.Colour();
}

}  // namespace krvvu
