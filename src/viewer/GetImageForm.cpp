/*
 * Builds the picture browser dialog: a folder tree on the right, a scrolling grid of ThumbnailCell
 * widgets on the left, and labels for the selected name and a preview. ShowFolder resets the
 * selection and calls Fill. Fill replaces every cell and starts one pool task per shown picture to
 * load and scale it; each task posts its result back to the GUI thread as a ThumbnailRead call. A
 * generation counter, raised by each Fill, lets ThumbnailRead drop results for a folder no longer
 * shown. Left clicks select a cell, right clicks report its size, and AcceptChoice ends the
 * dialog.
 */
#include "viewer/GetImageForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

#include "draw/canvas/Bitmap.h"
#include "draw/picture/Picture.h"
#include "plan/Prompter.h"
#include "session/PictureFolder.h"
#include "viewer/HelpServices.h"

namespace krvvu {

namespace {

// Serves as both the name line and the instructions whenever nothing is selected.
const QString kNothingSelected = QStringLiteral("Left Click an Image to Select.  Right Click for Image Info");
constexpr int kNameLineHeight = 14;
constexpr int kCellBorder = 4;

}  // namespace

ThumbnailCell::ThumbnailCell(int index, const QString& path, QWidget* parent)
    : QWidget(parent), index_(index), path_(path) {
    setObjectName(QStringLiteral("pnl%1").arg(index));
    // Each cell is the thumbnail box plus the name line, with a 4-pixel border on each side.
    setFixedSize(kThumbnailBox.width() + 2 * kCellBorder, kThumbnailBox.height() + kNameLineHeight + 2 * kCellBorder);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    // Cells start white; selection turns them cyan.
    SetSelected(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kCellBorder, 2, kCellBorder, kCellBorder);
    column->setSpacing(0);
    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("img%1").arg(index));
    image_->setFixedSize(kThumbnailBox);
    image_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* name = new QLabel(QFileInfo(path).fileName().toLower(), this);
    name->setObjectName(QStringLiteral("lbl%1").arg(index));
    name->setAlignment(Qt::AlignCenter);
    name->setFixedHeight(kNameLineHeight);
    QFont f(QStringLiteral("Arial"), 8);
    f.setBold(true);
    f.setUnderline(true);
    name->setFont(f);
    name->setStyleSheet(QStringLiteral("color: navy; background: white;"));
    column->addWidget(image_);
    column->addWidget(name);
}

void ThumbnailCell::SetPicture(const QImage& thumbnail) { image_->setPixmap(QPixmap::fromImage(thumbnail)); }

void ThumbnailCell::SetSelected(bool on) {
    QPalette p = palette();
    p.setColor(QPalette::Window, on ? QColor(Qt::cyan) : QColor(Qt::white));
    setPalette(p);
}

void ThumbnailCell::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton)
        emit RightClicked(index_);
    else if (e->button() == Qt::LeftButton)
        emit Clicked(index_);
}

void ThumbnailCell::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // Tabbing into a cell selects it as a left click would. Focus gained by a mouse press has a
    // different reason and emits nothing here, because mousePressEvent already handled the press.
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason) emit Clicked(index_);
}

GetImageForm::GetImageForm(const QString& defaultFolder, const QString& startFolder, Prompter& prompter,
                           QWidget* parent)
    : QDialog(parent), defaultFolder_(defaultFolder), prompter_(prompter), maximum_(kMaxThumbnailsDefault) {
    setObjectName(QStringLiteral("GetImageForm"));
    setWindowTitle(QStringLiteral(" Select Image"));
    resize(760, 520);

    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    // File > Exit goes through AcceptChoice, so it accepts a selected picture like the Accept
    // button. With nothing selected it asks for a selection instead of closing.
    connect(exit, &QAction::triggered, this, &GetImageForm::AcceptChoice);
    QMenu* configure = menus->addMenu(QStringLiteral("Configure"));
    QAction* maximum = configure->addAction(QStringLiteral("&Maximum Images to Show in One Folder..."));
    maximum->setObjectName(QStringLiteral("actionMaximum"));
    connect(maximum, &QAction::triggered, this, &GetImageForm::AskMaximum);
    QAction* help = menus->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("actionHelp"));
    connect(help, &QAction::triggered, this, [this] { RequestHelp(this); });
    SetHelpPage(this, QStringLiteral("picture_browser.html"));

    auto* outer = new QVBoxLayout(this);
    outer->setMenuBar(menus);
    name_ = new QLabel(kNothingSelected, this);
    name_->setObjectName(QStringLiteral("lblFName"));
    name_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    outer->addWidget(name_);

    auto* columns = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("ImgSelected"));
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumHeight(kThumbnailBox.height() + 8);
    preview_->setStyleSheet(QStringLiteral("background: white;"));
    left->addWidget(preview_);
    instructions_ = new QLabel(kNothingSelected, this);
    instructions_->setObjectName(QStringLiteral("lblInstructions"));
    left->addWidget(instructions_);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollBox1"));
    area_ = new QWidget(scroll_);
    scroll_->setWidget(area_);
    left->addWidget(scroll_, 1);
    // Parented to the scroll area rather than placed in a layout; Fill raises it above the cells
    // while thumbnails load.
    loading_ = new QLabel(QStringLiteral("Loading..."), scroll_);
    loading_->setObjectName(QStringLiteral("pnlLoading"));
    loading_->setStyleSheet(QStringLiteral("background: yellow; padding: 6px;"));
    loading_->hide();
    columns->addLayout(left, 3);

    auto* right = new QVBoxLayout();
    model_ = new QFileSystemModel(this);
    // Only directories are listed, without the . and .. entries.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QDir::rootPath());
    folders_ = new QTreeView(this);
    folders_->setObjectName(QStringLiteral("DirectoryListBox1"));
    folders_->setModel(model_);
    // Only the name column stays visible.
    for (int c = 1; c < model_->columnCount(); ++c) folders_->hideColumn(c);
    folders_->header()->hide();
    right->addWidget(folders_, 1);
    defaultFolderButton_ = new QPushButton(QStringLiteral("Go to &Default Image Folder"), this);
    defaultFolderButton_->setObjectName(QStringLiteral("btnDefaultFolder"));
    accept_ = new QPushButton(QStringLiteral(" &Accept "), this);
    accept_->setObjectName(QStringLiteral("btnAccept"));
    accept_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    right->addWidget(defaultFolderButton_);
    right->addWidget(accept_);
    right->addWidget(cancel);
    columns->addLayout(right, 2);
    outer->addLayout(columns, 1);

    connect(defaultFolderButton_, &QPushButton::clicked, this, [this] { ShowFolder(defaultFolder_); });
    connect(accept_, &QPushButton::clicked, this, &GetImageForm::AcceptChoice);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(folders_, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { ShowFolder(model_->filePath(index)); });

    // Opens on the default folder when it exists, and on startFolder otherwise.
    ShowFolder(QDir(defaultFolder_).exists() ? defaultFolder_ : startFolder);
}

GetImageForm::~GetImageForm() {
    // Readers still running post to this window: they must end first.
    readers_.clear();
    readers_.waitForDone();
}

void GetImageForm::ShowFolder(const QString& folder) {
    // The path is made absolute so that the comparison with the default folder below matches equal
    // folders.
    folder_ = QDir(folder).absolutePath();
    selected_.clear();
    name_->setText(kNothingSelected);
    instructions_->setText(kNothingSelected);
    preview_->clear();
    const QModelIndex index = model_->index(folder_);
    if (index.isValid()) {
        folders_->setCurrentIndex(index);
        folders_->scrollTo(index);
    }
    // The button is disabled while the default folder is the one shown.
    defaultFolderButton_->setEnabled(QDir(defaultFolder_).absolutePath() != folder_);
    Fill();
}

void GetImageForm::Fill() {
    // For a folder that does not exist, nothing is read and the earlier cells stay on screen.
    if (!QDir(folder_).exists()) return;
    loading_->show();
    loading_->raise();
    // Raising the generation makes ThumbnailRead ignore results from tasks already running for the
    // previous folder.
    ++generation_;
    readers_.clear();
    for (ThumbnailCell* c : cells_) delete c;
    cells_.clear();
    pictureSizes_.clear();

    const QStringList files = PictureFilesOf(folder_);
    // At most maximum_ pictures get cells, taken in the order PictureFilesOf returns them.
    const int shown = std::min<int>(int(files.size()), maximum_);
    // The layout width is the viewport's, but never less than two thumbnails plus 40 pixels.
    const int width = std::max(scroll_->viewport()->width(), 2 * kThumbnailBox.width() + 40);
    // Updates are suspended while cells are added, so the area is not repainted once per cell.
    area_->setUpdatesEnabled(false);
    QPoint last(0, 0);
    for (int i = 0; i < shown; ++i) {
        const QString path = QDir(folder_).filePath(files[i]);
        auto* cell = new ThumbnailCell(i, path, area_);
        cell->move(ThumbnailCellPosition(i, width));
        cell->show();
        last = cell->geometry().bottomRight();
        connect(cell, &ThumbnailCell::Clicked, this, &GetImageForm::Select);
        connect(cell, &ThumbnailCell::RightClicked, this, &GetImageForm::ShowDetails);
        cells_.push_back(cell);
        // An invalid size marks a picture not yet read; ThumbnailRead stores the real one.
        pictureSizes_.push_back(QSize());
        // Copied by value so each task carries the generation current when it was started.
        const quint64 generation = generation_;
        readers_.start([this, generation, i, path] {
            Bitmap bitmap;
            QImage thumbnail;
            QSize size;
            // A picture that fails to load posts a null thumbnail and an invalid size, and its
            // cell stays blank.
            if (LoadPicture(path, bitmap)) {
                const QImage& picture = BitmapImage(bitmap);
                size = picture.size();
                // IgnoreAspectRatio scales to FitThumbnail's size exactly, so any keeping of
                // proportions comes from FitThumbnail.
                thumbnail = picture.scaled(FitThumbnail(size), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
            // The queued call runs ThumbnailRead on the form's thread, so the worker itself never
            // touches a widget.
            QMetaObject::invokeMethod(
                this, [this, generation, i, thumbnail, size] { ThumbnailRead(generation, i, thumbnail, size); },
                Qt::QueuedConnection);
        });
    }
    // The area is sized to hold the last cell plus a 10-pixel margin, so the scroll area can reach
    // every cell.
    area_->resize(std::max(width, last.x() + 10), last.y() + 10);
    area_->setUpdatesEnabled(true);

    if (files.isEmpty()) instructions_->setText(QStringLiteral("No images in this folder. Select a new folder."));
    // With no cells, no result will arrive to hide the loading label, so it is hidden here.
    if (shown == 0) loading_->hide();
    // Said only when pictures were left out, not when the folder holds
    // exactly as many as may be shown.
    if (files.size() > shown) prompter_.Ask(MsgKind::Information, TooManyPicturesText(maximum_), BtnOk);
}

void GetImageForm::ThumbnailRead(quint64 generation, int index, const QImage& thumbnail, QSize size) {
    if (generation != generation_ || index >= int(cells_.size())) return;  // an earlier folder's
    pictureSizes_[size_t(index)] = size;
    if (!thumbnail.isNull()) cells_[size_t(index)]->SetPicture(thumbnail);
    // The loading label hides only once every cell has a valid size.
    if (std::all_of(pictureSizes_.begin(), pictureSizes_.end(), [](QSize s) { return s.isValid(); }))
        loading_->hide();
}

void GetImageForm::WaitForThumbnails() {
    readers_.waitForDone();
    // Finished tasks have only posted their results; this delivers the queued ThumbnailRead calls
    // at once.
    QCoreApplication::sendPostedEvents(this);
}

void GetImageForm::Select(int index) {
    // Clearing every cell first leaves exactly one highlighted.
    for (ThumbnailCell* c : cells_) c->SetSelected(false);
    ThumbnailCell* cell = cells_[size_t(index)];
    cell->SetSelected(true);
    selected_ = cell->Path();
    name_->setText(selected_);
    // The preview copies whatever the cell's label shows, which is nothing if its thumbnail has
    // not arrived.
    preview_->setPixmap(cell->Picture()->pixmap(Qt::ReturnByValue));
}

void GetImageForm::ShowDetails(int index) {
    const QString path = cells_[size_t(index)]->Path();
    QSize size = pictureSizes_[size_t(index)];
    // A picture whose size is not known yet is loaded here on the GUI thread; if that load fails,
    // the details report 0 by 0.
    if (!size.isValid()) {
        Bitmap bitmap;
        if (LoadPicture(path, bitmap)) size = BitmapImage(bitmap).size();
    }
    prompter_.Ask(MsgKind::Information, PictureDetailsText(QFileInfo(path), size.isValid() ? size : QSize(0, 0)), BtnOk);
}

void GetImageForm::AcceptChoice() {
    if (selected_.isEmpty()) {
        prompter_.Ask(MsgKind::Information, QStringLiteral("Select an Image First"), BtnOk);
        return;
    }
    // The path is checked again because the file may have gone since the folder was read; a
    // missing file shows an error and ends the dialog rejected.
    const QString path = QFileInfo(selected_).absoluteFilePath();
    if (QFileInfo::exists(path)) {
        chosen_ = path;
        accept();
        return;
    }
    prompter_.Ask(MsgKind::Error, QStringLiteral("Can't find Image file:  ") + path, BtnOk);
    reject();
}

void GetImageForm::AskMaximum() {
    // A small modal dialog owned by the stack; its widgets are parented to it and go with it.
    QDialog ask(this);
    ask.setObjectName(QStringLiteral("MaxImagesForm"));
    ask.setWindowTitle(QStringLiteral(" Maximum Logos to Display"));
    auto* column = new QVBoxLayout(&ask);
    auto* text = new QLabel(QStringLiteral(" Displaying many images can quickly use up your computer's resources.\r\n "
                                           "Set the maximum that you want to display in any one folder."),
                            &ask);
    text->setWordWrap(true);
    column->addWidget(text);
    auto* spin = new QSpinBox(&ask);
    // The new maximum takes effect at the next Fill; the cells shown now stay. Only Close keeps
    // the value, and closing the window leaves the old one.
    spin->setRange(1, kMaxThumbnailsLimit);
    spin->setValue(maximum_);
    column->addWidget(spin);
    auto* close = new QPushButton(QStringLiteral("&Close"), &ask);
    column->addWidget(close);
    connect(close, &QPushButton::clicked, &ask, &QDialog::accept);
    if (ask.exec() == QDialog::Accepted) maximum_ = spin->value();
}

std::optional<QString> GetImageForm::Choose(const QString& defaultFolder, const QString& startFolder,
                                            Prompter& prompter, QWidget* parent) {
    GetImageForm form(defaultFolder, startFolder, prompter, parent);
    // An empty chosen path also counts as nothing chosen.
    if (form.exec() != QDialog::Accepted || form.Chosen().isEmpty()) return std::nullopt;
    return form.Chosen();
}

}  // namespace krvvu
