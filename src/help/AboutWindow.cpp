/*
 * Shows the about dialog: a rich-text label with the program's title and version, its licence and
 * the libraries it is built on, and an OK button that closes it. AboutText builds that HTML and
 * fills in the versions that the Qt and libzip libraries report when the program runs.
 */
#include "help/AboutWindow.h"

#include <zip.h>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "viewer/HelpServices.h"

namespace krvvu {

QString AboutText(const QString& programTitle, const QString& version) {
    // Title and version are HTML-escaped because the label shows rich text, and markup in them
    // would otherwise be rendered.
    return QStringLiteral(
               "<h2>%1</h2>"
               "<p>krvvu version %2</p>"
               "<p>A viewer for architectural floor plans: open plans, look at them at any zoom, measure them, "
               "print them to scale and export them.</p>"
               "<p>krvvu is free software under the GNU General Public Licence, version 3; see the LICENSE file that "
               "comes with it.</p>"
               "<p><b>Built with</b></p>"
               "<ul>"
               "<li>Qt %3 (LGPL 3)</li>"
               "<li>libzip %4 (BSD 3-clause)</li>"
               "<li>libjpeg-turbo (IJG and BSD licences)</li>"
               "<li>giflib (MIT licence)</li>"
               "</ul>")
        .arg(programTitle.toHtmlEscaped(), version.toHtmlEscaped(), QString::fromLatin1(qVersion()),
             QString::fromLatin1(zip_libzip_version()));
}

AboutWindow::AboutWindow(const QString& programTitle, const QString& version, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About ") + programTitle);
    // Sets the page this window answers with when help is asked for in it.
    SetHelpPage(this, QStringLiteral("overview.html"));
    // The layout is given the dialog as its parent, and the widgets added to it become the
    // dialog's children, which are deleted with it.
    auto* column = new QVBoxLayout(this);
    auto* text = new QLabel(AboutText(programTitle, version));
    text->setObjectName(QStringLiteral("aboutText"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    column->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    // OK accepts the dialog, which ends the exec that shows it.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    column->addWidget(buttons);
}

}  // namespace krvvu
