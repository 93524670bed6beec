// The picture browser: the pictures of a folder as thumbnails, chosen with
// a click, for a picture element whose file is missing. Thumbnails are read
// on worker threads and appear as they arrive, so a folder of a thousand
// pictures does not hold the window.
#pragma once

#include <QDialog>
#include <QThreadPool>
#include <optional>
#include <vector>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QScrollArea;
class QTreeView;

namespace krvvu {

class Prompter;

// One thumbnail: a white panel with the picture and its name below.
class ThumbnailCell : public QWidget {
    Q_OBJECT
public:
    ThumbnailCell(int index, const QString& path, QWidget* parent);
    QString Path() const { return path_; }
    void SetPicture(const QImage& thumbnail);
    void SetSelected(bool on);
    QLabel* Picture() const { return image_; }

signals:
    void Clicked(int index);
    void RightClicked(int index);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    int index_;
    QString path_;
    QLabel* image_ = nullptr;
};

class GetImageForm : public QDialog {
    Q_OBJECT
public:
    // defaultFolder: the picture folder setting; startFolder: where the
    // folder list starts (the user data folder).
    GetImageForm(const QString& defaultFolder, const QString& startFolder, Prompter& prompter,
                 QWidget* parent = nullptr);
    ~GetImageForm() override;

    // The folder whose pictures are shown; fills the thumbnails again.
    void ShowFolder(const QString& folder);
    QString Folder() const { return folder_; }
    // The chosen picture once " &Accept " found it.
    QString Chosen() const { return chosen_; }
    void SetMaximum(int maximum) { maximum_ = maximum; }
    int Maximum() const { return maximum_; }
    // Waits until every thumbnail of the folder is read and shown (tests).
    void WaitForThumbnails();

    const std::vector<ThumbnailCell*>& Cells() const { return cells_; }
    QLabel* NameLine() const { return name_; }
    QLabel* Instructions() const { return instructions_; }
    QLabel* Preview() const { return preview_; }
    QPushButton* AcceptButton() const { return accept_; }
    QPushButton* DefaultFolderButton() const { return defaultFolderButton_; }

    // Runs the browser; the picture chosen, or nothing.
    static std::optional<QString> Choose(const QString& defaultFolder, const QString& startFolder, Prompter& prompter,
                                         QWidget* parent);

private:
    void Fill();
    void Select(int index);
    void ShowDetails(int index);
    void AcceptChoice();
    void AskMaximum();
    void ThumbnailRead(quint64 generation, int index, const QImage& thumbnail, QSize size);

    QString defaultFolder_;
    QString folder_;
    Prompter& prompter_;
    int maximum_ = 0;
    QString selected_;
    QString chosen_;
    quint64 generation_ = 0;
    std::vector<ThumbnailCell*> cells_;
    std::vector<QSize> pictureSizes_;
    QThreadPool readers_;

    QLabel* name_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* instructions_ = nullptr;
    QLabel* loading_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* area_ = nullptr;
    QTreeView* folders_ = nullptr;
    QFileSystemModel* model_ = nullptr;
    QPushButton* defaultFolderButton_ = nullptr;
    QPushButton* accept_ = nullptr;
};

}  // namespace krvvu
