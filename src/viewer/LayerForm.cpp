/*
 * Builds and runs the floating layers panel: a menu bar with Help and Tasks, and a scroll area
 * whose inner box holds a row of radio button, check box and bold name label for each layer.
 * RefreshLayersPanel sorts the plan's layer table and rebuilds the rows; UpdateLayerRows then
 * copies name, visible and active from the table into the rows by index, so row i stands for table
 * entry i. Row clicks, and mouse presses on labels seen through an event filter, change the table
 * directly, then refresh the rows and call the repaint hook. Every hook is tested before it is
 * called, and the panel's position and size are kept in the settings file under its object name.
 */
#include "viewer/LayerForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "plan/AnsiText.h"
#include "plan/Errors.h"
#include "plan/LayerTable.h"
#include "plan/Plan.h"
#include "settings/IniFile.h"
#include "settings/Placement.h"
#include "viewer/HelpServices.h"

namespace krvvu {

namespace {

const char* kFormName = "LayerForm";
// Name colour of a layer that is neither active nor visible.
const QColor kHiddenColour(0x80, 0x80, 0x80);

// Layer names are byte strings; reading them as Latin-1 pairs with the toLatin1 calls in Rename,
// so a name survives the trip to the label and back.
QString Latin1(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

void SetColour(QLabel* l, const QColor& c) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

// Restores the cursor however the rename ends.
class BusyCursor {
public:
    // The override cursor is restored by the destructor, so it also comes back if the rename
    // throws.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

// A tool window that stays above the main window.
LayerForm::LayerForm(QWidget* parent, LayerFormHooks hooks, QString iniPath)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), hooks_(std::move(hooks)), iniPath_(std::move(iniPath)) {
    setObjectName(QLatin1String(kFormName));
    setWindowTitle(QStringLiteral("Layers"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    menu_ = new QMenuBar(this);
    QAction* help = menu_->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("actionLayerHelp"));
    // The page set on the next line is what HelpPageOf finds when the request starts from this
    // panel.
    connect(help, &QAction::triggered, this, [this] { RequestHelp(this); });
    SetHelpPage(this, QStringLiteral("layers.html"));
    QMenu* tasks = menu_->addMenu(QStringLiteral("&Tasks"));
    tasks->setObjectName(QStringLiteral("menuLayerTasks"));
    // Named apart from the main window's entries of the same commands: the
    // dialog is a child of the window, and a search by name sees both.
    hideAction_ = tasks->addAction(QStringLiteral("&Hide Layer Dialog"));
    hideAction_->setObjectName(QStringLiteral("actionHideLayerDialog"));
    allVisibleAction_ = tasks->addAction(QStringLiteral("Make All Layers &Visible"));
    allVisibleAction_->setObjectName(QStringLiteral("actionLayerDialogAllVisible"));
    nonActiveAction_ = tasks->addAction(QStringLiteral("Make All Non-Active Layers &Invisible"));
    nonActiveAction_->setObjectName(QStringLiteral("actionLayerDialogNonActiveInvisible"));
    // Enabled states are set each time the menu opens, so they match whether a plan is open at
    // that moment.
    connect(tasks, &QMenu::aboutToShow, this, &LayerForm::UpdateTasks);
    connect(hideAction_, &QAction::triggered, this, [this] {
        // close() runs closeEvent, which saves the placement before the hidden hook is told.
        close();
        if (hooks_.hidden) hooks_.hidden();
    });
    connect(allVisibleAction_, &QAction::triggered, this, [this] {
        if (hooks_.allVisible) hooks_.allVisible();
    });
    connect(nonActiveAction_, &QAction::triggered, this, [this] {
        if (hooks_.nonActiveInvisible) hooks_.nonActiveInvisible();
    });
    column->setMenuBar(menu_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollBox1"));
    // The box has no layout: its children are placed by absolute geometry, and the box is resized
    // by hand so the scroll area knows how far to scroll.
    box_ = new QWidget;
    activeHeading_ = new QLabel(QStringLiteral("Active"), box_);
    activeHeading_->setObjectName(QStringLiteral("lblActive"));
    // Headings start 10 pixels left of their columns so they sit over the marks.
    activeHeading_->move(kRowLeft - 10, 2);
    activeHeading_->adjustSize();
    auto* visible = new QLabel(QStringLiteral("Visible"), box_);
    visible->setObjectName(QStringLiteral("lblVisible"));
    visible->move(kRowLeft + kMarkWidth + 20 - 10, 2);
    visible->adjustSize();
    // 20 + 3*20 + 40 + 125 = 245 wide: the label column ends at 225 (radio at 20, check at 60,
    // label at 100 plus 125), leaving a 20-pixel margin.
    box_->resize(kRowLeft + 3 * kMarkWidth + 40 + kNameWidth, activeHeading_->geometry().bottom() + 1);
    scroll_->setWidget(box_);
    column->addWidget(scroll_);
    resize(260, 300);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 1024 by 768 when no primary screen is reported.
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    const FormPlacement placed =
        RestorePlacement(iniPath_, QLatin1String(kFormName), {false, 200, 200, width(), height()}, screenSize);
    move(placed.left, placed.top);
    resize(placed.width, placed.height);
    // True only when the settings file already holds a Left key for this form; otherwise
    // PlaceFirstBeside positions the panel once.
    placed_ = IniReader(iniPath_).HasKey(QLatin1String(kFormName), QStringLiteral("Left"));
}

// Runs once; a stored placement or an earlier call makes it return at once.
void LayerForm::PlaceFirstBeside(const QRect& area) {
    if (placed_) return;
    placed_ = true;
    // Height is capped to the area but kept at least 100: a 300-high panel beside a 250-high area
    // becomes 250, beside a 60-high area 100.
    const int h = std::min(height(), std::max(area.height(), 100));
    resize(width(), h);
    const int frameWidth = frameGeometry().width();
    // The frame width, with the window decorations, puts the outer right edge on the area's right
    // edge, but never left of the area's left edge.
    move(std::max(area.right() + 1 - frameWidth, area.left()), area.top());
}

LayerForm::~LayerForm() {
    SavePlacement();
}

void LayerForm::SavePlacement() {
    try {
        // Qualified to reach the free function; unqualified it would name this member.
        krvvu::SavePlacement(iniPath_, QLatin1String(kFormName), {false, x(), y(), width(), height()});
    } catch (const KrvvuError&) {
        // The placement is a convenience; nothing else depends on it.
    }
}

// Saves each time the panel is closed or hidden, not only on destruction.
void LayerForm::closeEvent(QCloseEvent* e) {
    SavePlacement();
    QWidget::closeEvent(e);
}

void LayerForm::UpdateTasks() {
    // Only the two table commands need a plan; the hide command stays enabled.
    const bool open = hooks_.plan && hooks_.plan();
    allVisibleAction_->setEnabled(open);
    nonActiveAction_->setEnabled(open);
}

void LayerForm::ClearRows() {
    // Later: a rename runs from a mouse event of one of these labels.
    auto drop = [](QWidget* w) {
        // Hidden at once so the old rows vanish before the deferred deletion.
        w->hide();
        w->deleteLater();
    };
    for (auto* w : radios_) drop(w);
    for (auto* w : checks_) drop(w);
    for (auto* w : labels_) {
        // A label waiting for deletion sends no more presses to this filter.
        w->removeEventFilter(this);
        drop(w);
    }
    radios_.clear();
    checks_.clear();
    labels_.clear();
}

// Rows must be added in order from 0: each row's top is taken from the previous row's radio, and i
// is captured for the click handlers.
void LayerForm::AddRow(int i) {
    const int top =
        i == 0 ? activeHeading_->geometry().bottom() + 1 : radios_.back()->geometry().top() + radios_.back()->height();
    auto* radio = new QRadioButton(box_);
    radio->setAutoExclusive(false);  // the table decides which one is checked
    radio->setGeometry(kRowLeft, top, kMarkWidth, radio->sizeHint().height());
    auto* check = new QCheckBox(box_);
    // The check box sits 20 pixels past the radio's 20-pixel column, at 60; the label follows the
    // same way at 100.
    check->setGeometry(radio->geometry().left() + kMarkWidth + 20, top, kMarkWidth, radio->height());
    auto* label = new QLabel(box_);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setGeometry(check->geometry().left() + kMarkWidth + 20, top, kNameWidth, radio->height());
    label->installEventFilter(this);
    radios_.push_back(radio);
    checks_.push_back(check);
    labels_.push_back(label);
    connect(radio, &QRadioButton::clicked, this, [this, i] { RadioClicked(i); });
    connect(check, &QCheckBox::clicked, this, [this, i] { CheckClicked(i); });
    // The box grows to 2 pixels below the newest label so the scroll area can reach it.
    box_->resize(box_->width(), label->geometry().bottom() + 2);
    // Children added to a widget that is already shown stay hidden until shown themselves.
    for (QWidget* w : {static_cast<QWidget*>(radio), static_cast<QWidget*>(check), static_cast<QWidget*>(label)})
        w->show();
    // Each added row scrolls into view, so after a rebuild the view rests on the last row.
    scroll_->ensureWidgetVisible(check);
}

void LayerForm::RefreshLayersPanel() {
    // Rows are cleared even without a plan, and UpdateLayerRows still runs so the layersChanged
    // hook fires.
    ClearRows();
    Plan* plan = hooks_.plan ? hooks_.plan() : nullptr;
    if (!plan) {
        UpdateLayerRows();
        return;
    }
    LayerTable& table = plan->Layers();
    // Sorted before the rows are built, so row order is the sorted table order.
    table.SortLayers();
    // Without a file name hook the title ends after "Layers for: ".
    setWindowTitle(QStringLiteral("Layers for: ") +
                   QFileInfo(hooks_.fileName ? hooks_.fileName() : QString()).fileName());
    for (int i = 0; i < table.Count(); ++i) AddRow(i);
    UpdateLayerRows();
}

void LayerForm::UpdateLayerRows() {
    Plan* plan = hooks_.plan ? hooks_.plan() : nullptr;
    if (plan) {
        const LayerTable& table = plan->Layers();
        // Bounded by both counts, so a table that grew or shrank since the last rebuild cannot run
        // past the rows.
        for (int i = 0; i < RowCount() && i < table.Count(); ++i) {
            const LayerEntry& e = table.Entry(i);
            labels_[size_t(i)]->setText(Latin1(e.name));
            checks_[size_t(i)]->setChecked(e.visible != 0);
            radios_[size_t(i)]->setChecked(e.active != 0);
            // Active wins over visibility: red for the active layer, black for visible, grey for
            // hidden.
            SetColour(labels_[size_t(i)], e.active ? QColor(Qt::red) : e.visible ? QColor(Qt::black) : kHiddenColour);
        }
    }
    if (hooks_.layersChanged) hooks_.layersChanged();
}

void LayerForm::RadioClicked(int i) {
    Plan* plan = hooks_.plan ? hooks_.plan() : nullptr;
    if (!plan) return;
    LayerTable& table = plan->Layers();
    // Every layer is cleared first; the chosen one becomes active and is forced visible. An index
    // outside the table leaves no layer active.
    for (int k = 0; k < table.Count(); ++k) table.SetActiveAt(k, false);
    if (i >= 0 && i < table.Count()) {
        table.SetActiveAt(i, true);
        table.SetVisibleAt(i, true);
    }
    UpdateLayerRows();
    if (hooks_.repaint) hooks_.repaint();
}

void LayerForm::CheckClicked(int i) {
    Plan* plan = hooks_.plan ? hooks_.plan() : nullptr;
    if (!plan) return;
    LayerTable& table = plan->Layers();
    if (i < 0 || i >= table.Count()) return;
    const LayerEntry& e = table.Entry(i);
    // Flips the layer's visibility.
    table.SetVisibleAt(i, e.visible == 0);
    // An active layer found hidden here is made visible again, and the person is told why in the
    // flashing message.
    if (e.active && !e.visible) {
        table.SetVisibleAt(i, true);
        if (hooks_.flash) hooks_.flash(QStringLiteral("Active layer cannot be made invisible"));
    }
    UpdateLayerRows();
    if (hooks_.repaint) hooks_.repaint();
}

void LayerForm::ShowAlone(int i) {
    Plan* plan = hooks_.plan ? hooks_.plan() : nullptr;
    if (!plan) return;
    LayerTable& table = plan->Layers();
    if (i < 0 || i >= table.Count()) return;
    // Ctrl+left-click on a name: every other layer is hidden and deactivated, leaving the chosen
    // one active and visible.
    for (int k = 0; k < table.Count(); ++k) {
        table.SetActiveAt(k, false);
        table.SetVisibleAt(k, false);
    }
    table.SetActiveAt(i, true);
    table.SetVisibleAt(i, true);
    UpdateLayerRows();
    if (hooks_.repaint) hooks_.repaint();
}

void LayerForm::Rename(int i) {
    Plan* plan = hooks_.plan ? hooks_.plan() : nullptr;
    // Bounded by the rows, since the old name is read from the row's label.
    if (!plan || i < 0 || i >= RowCount()) return;
    LayerTable& table = plan->Layers();
    const std::string oldName = labels_[size_t(i)]->text().toLatin1().toStdString();
    int entry = -1;
    for (int k = 0; k < table.Count(); ++k)
        if (table.Entry(k).name == oldName) entry = k;
    if (entry < 0 || !hooks_.askName) return;
    const std::optional<QString> answer =
        hooks_.askName(QStringLiteral("Enter New Layer Name  (10 characters max)"), Latin1(oldName));
    // Cancelling the prompt returns nothing and changes nothing.
    if (!answer) return;
    auto say = [this](const char* text) {
        if (hooks_.message) hooks_.message(QString::fromLatin1(text));
    };
    if (answer->isEmpty()) {
        say("blank layer names are not allowed");
        return;
    }
    // Cut to kLayerNameMax characters; toLatin1 turns characters outside Latin-1 into '?'.
    const std::string name = answer->left(kLayerNameMax).toLatin1().toStdString();
    for (int k = 0; k < table.Count(); ++k) {
        // Compared with every other entry; a clash rejects the new name.
        if (k != entry && AnsiSameText(table.Entry(k).name, name)) {
            say("Duplicate layer names are not allowed");
            return;
        }
    }
    // A name that matches the current one under AnsiSameText is left as it is.
    if (AnsiSameText(table.Entry(entry).name, name)) return;
    show();
    // Holds the wait cursor until the function returns, covering the element rename and the
    // rebuild.
    BusyCursor busy;
    table.RenameEntry(entry, name);
    // Layer references held by the plan's elements follow the new name, found by the old one.
    LayerTable::RenameLayerInElements(*plan, oldName, name);
    // The rebuild deletes the label whose right-click started this rename, which is why ClearRows
    // defers the deletion.
    RefreshLayersPanel();
}

bool LayerForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(event);
        for (int i = 0; i < RowCount(); ++i) {
            if (watched != labels_[size_t(i)]) continue;
            // Only presses on name labels are handled: Ctrl+left shows the layer alone, right
            // renames it; both are consumed so the label never sees them.
            if (me->button() == Qt::LeftButton && (me->modifiers() & Qt::ControlModifier)) {
                ShowAlone(i);
                return true;
            }
            if (me->button() == Qt::RightButton) {
                Rename(i);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace krvvu
