#include "session/PlanReadThread.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <exception>
#include <thread>

#include "plan/Prompter.h"
#include "plan/ReadServices.h"

namespace krvvu {

namespace {

// Runs `call` on the thread of `home` and waits for it there; a failure it
// throws is thrown again on the calling thread. A wait cursor shown for the
// read gives way to the normal one while the person is asked.
template <typename Call>
void OnHomeThread(QObject& home, bool asksPerson, Call&& call) {
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        &home,
        [&] {
            const bool busy = asksPerson && QGuiApplication::overrideCursor();
            if (busy) QGuiApplication::restoreOverrideCursor();
            try {
                call();
            } catch (...) {
                failure = std::current_exception();
            }
            if (busy) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        },
        Qt::BlockingQueuedConnection);
    if (failure) std::rethrow_exception(failure);
}

class ForwardingPrompter final : public Prompter {
public:
    ForwardingPrompter(QObject& home, Prompter& target) : home_(home), target_(target) {}
    Button Ask(MsgKind kind, const QString& text, Buttons buttons) override {
        Button answer = BtnNone;
        OnHomeThread(home_, true, [&] { answer = target_.Ask(kind, text, buttons); });
        return answer;
    }

private:
    QObject& home_;
    Prompter& target_;
};

class ForwardingChooser final : public PictureChooser {
public:
    ForwardingChooser(QObject& home, PictureChooser& target) : home_(home), target_(target) {}
    std::optional<QString> ChoosePicture(const QString& startFolder, const QString& fileName) override {
        std::optional<QString> chosen;
        OnHomeThread(home_, true, [&] { chosen = target_.ChoosePicture(startFolder, fileName); });
        return chosen;
    }

private:
    QObject& home_;
    PictureChooser& target_;
};

class ForwardingPreloader final : public PicturePreloader {
public:
    ForwardingPreloader(QObject& home, PicturePreloader& target) : home_(home), target_(target) {}
    int32_t Preload(const ElementRec& image) override {
        int32_t slot = -1;
        OnHomeThread(home_, false, [&] { slot = target_.Preload(image); });
        return slot;
    }

private:
    QObject& home_;
    PicturePreloader& target_;
};

}  // namespace

void ReadOnAnotherThread(const ReadAnswering& here, const PlanRead& read) {
    QObject home;  // lives on this thread: the calls passed on run where it lives
    ForwardingPrompter prompter(home, *here.prompter);
    std::optional<ForwardingChooser> chooser;
    if (here.chooser) chooser.emplace(home, *here.chooser);
    std::optional<ForwardingPreloader> preloader;
    if (here.preloader) preloader.emplace(home, *here.preloader);
    const ReadAnswering there{&prompter, chooser ? &*chooser : nullptr, preloader ? &*preloader : nullptr};

    QEventLoop loop;
    std::exception_ptr failure;
    std::thread reader([&] {
        try {
            read(there);
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued: the loop below may not have started yet; it ends once it does.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    reader.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace krvvu
