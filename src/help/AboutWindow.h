// The about window: the program's name and version, its licence, and the
// libraries it is built on with their licences.
#pragma once

#include <QDialog>

namespace krvvu {

// The text of the window, as HTML.
QString AboutText(const QString& programTitle, const QString& version);

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow(const QString& programTitle, const QString& version, QWidget* parent = nullptr);
};

}  // namespace krvvu
