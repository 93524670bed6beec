// A plan file read on a thread of its own: the window keeps answering and
// keeps its last picture, refuses what could change or draw the plans until
// the read is done, and lets the reader's questions be answered in its
// message boxes.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <atomic>

#include "FormFixture.h"
#include "settings/Settings.h"
#include "support/Gate.h"
#include "viewer/MessageBoxPrompter.h"

namespace krvvu {
namespace {

namespace w = writer;

// Measures every font alike; once armed, the next measuring (on the
// reader's thread) waits at the gate.
class GatedFonts : public FontMeasurer {
public:
    int CharHeightPixels(const FontQuery&) const override {
        if (armed.exchange(false)) {
            thread = QThread::currentThread();
            if (!gate.Wait()) timedOut = true;
        }
        return 13;
    }
    mutable std::atomic<bool> armed = false;
    mutable std::atomic<QThread*> thread = nullptr;
    mutable std::atomic<bool> timedOut = false;
    mutable test::Gate gate;
};

class OpenFormTest : public test::FormFixture {
protected:
    OpenFormTest() {
        threadedReadBytes = 0;  // every plan file is read on its own thread
        fonts = &gated;
    }
    GatedFonts gated;
};

TEST_F(OpenFormTest, WhileAPlanIsReadTheWindowAnswersButNothingReachesThePlans) {
    auto form = MakeWithPlan(test::SquarePlan(9600));
    form->FinishRepaint();
    QApplication::processEvents();
    const QImage before = form->PlanBitmap();
    const quint8 format = form->UserSettings().dim.usaType;
    std::vector<ElementRec> els;
    for (int i = 0; i < 50; ++i) els.push_back(w::Line({100 * i, 0}, {100 * i + 50, 3200}));
    els.push_back(w::Text({40, 90}, "Hall"));
    const QString big = test::WritePlanFile(dir, QStringLiteral("big.pln"), els);
    const QString other = test::WritePlanFile(dir, QStringLiteral("other.pln"), test::SquarePlan(500));

    gated.armed = true;
    bool ran = false;
    // Runs only while the window's event loop runs during the read, which
    // waits at the gate until this has looked.
    QTimer::singleShot(0, form.get(), [&] {
        ran = true;
        EXPECT_TRUE(form->ReadingPlan());
        // A key command (F7 cycles the distance format), a dropped plan and
        // closing the window are refused.
        QTest::keyClick(form->HorBar(), Qt::Key_F7);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(other)});
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &drop);
        EXPECT_FALSE(form->close());
        // A resize keeps the last picture as it was.
        form->resize(900, 700);
        QApplication::processEvents();
        EXPECT_TRUE(form->PlanBitmap() == before);
        gated.gate.Open();
    });
    ASSERT_TRUE(form->Session().OpenPlan(big));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(gated.timedOut);
    EXPECT_NE(gated.thread.load(), QThread::currentThread());
    EXPECT_FALSE(form->ReadingPlan());
    QApplication::processEvents();
    form->FinishRepaint();

    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->UserSettings().dim.usaType, format);
    ASSERT_EQ(form->Plans().Count(), 2);
    EXPECT_EQ(Current(*form).Count(), 51);
    EXPECT_EQ(Current(*form).fileName, big);
    EXPECT_EQ(form->Recent().Entries().first(), big);
    // The plan read is drawn, at the window's new size.
    EXPECT_EQ(form->PlanBitmap().size(), form->Image()->DeviceSize());
    EXPECT_FALSE(form->PlanBitmap() == before);
    // Once the read is done, keys reach the window again.
    QTest::keyClick(form->HorBar(), Qt::Key_F7);
    EXPECT_NE(form->UserSettings().dim.usaType, format);
}

// The window's own message boxes answer the reader's questions while the
// read runs on its thread (the window's start-up messages go to the script).
class BoxPrompter : public Prompter {
public:
    BoxPrompter(Prompter& script, MessageBoxPrompter& boxes) : script_(script), boxes_(boxes) {}
    Button Ask(MsgKind kind, const QString& text, Buttons buttons) override {
        if (!useBoxes) return script_.Ask(kind, text, buttons);
        threads.push_back(QThread::currentThread());
        return boxes_.Ask(kind, text, buttons);
    }
    bool useBoxes = false;
    std::vector<QThread*> threads;

private:
    Prompter& script_;
    MessageBoxPrompter& boxes_;
};

TEST_F(OpenFormTest, AQuestionAskedDuringTheReadIsAnsweredInTheWindowsMessageBox) {
    MessageBoxPrompter boxes;
    BoxPrompter asking(prompter, boxes);
    windowPrompter = &asking;
    auto form = Make({});
    boxes.SetParent(form.get());
    asking.useBoxes = true;
    const QString path = test::WritePlanFile(
        dir, QStringLiteral("pic.pln"),
        {w::Line({0, 0}, {50, 50}), w::Image({0, 0}, {100, 100}, "/nowhere/gone.bmp"), w::Line({9, 9}, {90, 90})});

    // Clicks Cancel (delete the element) in the box once it shows, through
    // the event filter like a person's click.
    int clicks = 0;
    QTimer clicker;
    clicker.setInterval(10);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (++clicks > 1000) {
            box->hide();  // the click never got through: give up, the test fails below
            return;
        }
        if (QAbstractButton* cancel = box->button(QMessageBox::Cancel)) QTest::mouseClick(cancel, Qt::LeftButton);
    });
    clicker.start();
    ASSERT_TRUE(form->Session().OpenPlan(path));
    clicker.stop();

    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(asking.threads.size(), 1u);
    EXPECT_EQ(asking.threads[0], QThread::currentThread());
    ASSERT_EQ(Current(*form).Count(), 3);
    EXPECT_EQ(Current(*form).At(1).Rec().Task(), TaskUndefined);
}

}  // namespace
}  // namespace krvvu
