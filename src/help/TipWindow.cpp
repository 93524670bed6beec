/*
 * Builds a non-modal, stay-on-top tool dialog that shows one tip picture at a time, loading
 * TIP<n>.bmp from the tips folder for the shared TipWiz's current index. The Next and Prev buttons
 * step that TipWiz and redraw. The constructor draws no tip, so DrawTip must be called before the
 * first picture appears. When the TipWiz has a state path, the window's position is restored from
 * that file and saved back to it. Every way of closing runs KeepState, which stores the start-up
 * flag, the tip index and the placement.
 */
#include "help/TipWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "help/TipWiz.h"
#include "plan/Errors.h"
#include "settings/Placement.h"

namespace krvvu {

namespace {

constexpr const char* kFormName = "TipWizFrm";
constexpr QSize kPictureArea(305, 119);

}  // namespace

QImage TipPicture(const QString& tipsFolder, int index) {
    return QImage(QDir(tipsFolder).filePath(QStringLiteral("TIP%1.bmp").arg(index)));
}

TipWindow::TipWindow(TipWiz& tips, QString tipsFolder, const QString& programTitle, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), tips_(tips), folder_(std::move(tipsFolder)) {
    setObjectName(QLatin1String(kFormName));
    // The dialog deletes itself once closed, so a caller must not use its pointer afterwards, and
    // the TipWiz it refers to must outlive it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(programTitle + QStringLiteral(" Tip of the Day"));

    auto* column = new QVBoxLayout(this);
    auto* strip = new QLabel(QStringLiteral("    Did you know..."));
    strip->setObjectName(QStringLiteral("tipCaption"));
    QFont big = strip->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    strip->setFont(big);
    column->addWidget(strip);
    picture_ = new QLabel;
    picture_->setObjectName(QStringLiteral("tipPicture"));
    picture_->setFixedSize(kPictureArea);
    column->addWidget(picture_, 0, Qt::AlignHCenter);
    showBox_ = new QCheckBox(QStringLiteral(" Show Tips on Startup"));
    showBox_->setObjectName(QStringLiteral("tipShowOnStartup"));
    showBox_->setChecked(tips_.ShowOnStartup());
    column->addWidget(showBox_);

    auto* row = new QHBoxLayout;
    auto* next = new QPushButton(QStringLiteral(" &Next Tip "));
    next->setObjectName(QStringLiteral("tipNext"));
    auto* prev = new QPushButton(QStringLiteral("&Prev Tip"));
    prev->setObjectName(QStringLiteral("tipPrev"));
    auto* closeButton = new QPushButton(QStringLiteral(" &Close "));
    closeButton->setObjectName(QStringLiteral("tipClose"));
    row->addWidget(next);
    row->addWidget(prev);
    row->addStretch(1);
    row->addWidget(closeButton);
    column->addLayout(row);
    // Next and Previous wrap around inside 0..kLastTip, so stepping always lands on a valid tip
    // number.
    connect(next, &QPushButton::clicked, this, [this] {
        tips_.Next();
        DrawTip();
    });
    connect(prev, &QPushButton::clicked, this, [this] {
        tips_.Previous();
        DrawTip();
    });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // The window keeps its place in the tip state file, beside the state.
    if (!tips_.StatePath().isEmpty()) {
        // Lays the dialog out first so that width() and height() give its real size for the
        // default placement.
        adjustSize();
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The current geometry is the default when the file holds none; 1024x768 stands in for the
        // screen size when there is no primary screen. Only the position is applied, and the size
        // stays the laid-out one.
        const FormPlacement p = RestorePlacement(tips_.StatePath(), QLatin1String(kFormName),
                                                 FormPlacement{false, x(), y(), width(), height()},
                                                 screen ? screen->size() : QSize(1024, 768));
        move(p.left, p.top);
    }
}

void TipWindow::DrawTip() {
    // A fresh white area on each draw, so a missing or smaller picture leaves nothing of the
    // previous tip behind.
    QImage area(kPictureArea, QImage::Format_RGB32);
    area.fill(Qt::white);
    const QImage tip = TipPicture(folder_, tips_.Current());
    if (!tip.isNull()) {
        // The painter is scoped to this block, so painting has ended before the image is turned
        // into a pixmap.
        QPainter p(&area);
        p.drawImage(QPoint(1, 0), tip);
    }
    picture_->setPixmap(QPixmap::fromImage(area));
}

QImage TipWindow::Shown() const {
    return picture_->pixmap().toImage();
}

void TipWindow::KeepState() {
    // The check box is read only here, at close, not on each toggle.
    tips_.SetShowOnStartup(showBox_->isChecked());
    tips_.Save();
    if (!tips_.StatePath().isEmpty()) {
        try {
            SavePlacement(tips_.StatePath(), QLatin1String(kFormName),
                          FormPlacement{false, x(), y(), width(), height()});
        } catch (const KrvvuError&) {
            // The state itself was saved (or its failure shown); the place is a nicety.
        }
    }
}

// Escape arrives here; sending it to close() makes it pass through closeEvent and keep the state
// like the other ways of closing.
void TipWindow::reject() {
    close();
}

// Every way of closing (the button, Escape, the frame) ends here. The
// dialog's own close handling would turn the close into a rejection, which
// comes back to close(): it is left out.
void TipWindow::closeEvent(QCloseEvent* e) {
    KeepState();
    e->accept();
}

}  // namespace krvvu
