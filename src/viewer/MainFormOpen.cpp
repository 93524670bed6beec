// Reading a large plan file off the window's thread: the window keeps
// painting its last picture and answering (moving, resizing, the reader's
// questions) while input that could change or draw the plans is refused
// until the read is done.
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include "session/PlanReadThread.h"
#include "viewer/MainForm.h"

namespace krvvu {

namespace {

bool IsWithin(const QObject* target, const QObject* owner) {
    for (const QObject* o = target; o; o = o->parent())
        if (o == owner) return true;
    return false;
}

}  // namespace

void MainForm::RunPlanRead(const QString& path, const ReadAnswering& answering, const PlanRead& read) {
    if (reading_ || QFileInfo(path).size() < options_.threadedReadBytes) {
        read(answering);
        return;
    }
    reading_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct ReadEnd {
        MainForm& form;
        ~ReadEnd() {
            QApplication::restoreOverrideCursor();
            form.reading_ = false;
            // A size change while reading was left for now; the plan read is
            // shown first, by the session, when this returns.
            QTimer::singleShot(0, &form, &MainForm::ImageResized);
        }
    } readEnd{*this};
    ReadOnAnotherThread(answering, read);
}

bool MainForm::RefusedWhileReading(const QObject* target) const {
    if (!reading_) return false;
    // The reader's questions are asked in modal dialogs of this window.
    if (const QWidget* modal = QApplication::activeModalWidget(); modal && IsWithin(target, modal)) return false;
    return IsWithin(target, this);
}

}  // namespace krvvu
