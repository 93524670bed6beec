// The list of texts the largest printed size shrinks, under the off-screen
// platform: its rows, the exemption toggle with its caption and colour, the
// limit switched off, what OK and Cancel keep, and the "Don't show this
// dialog again" panel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "plan/Plan.h"
#include "plan/PlanWriter.h"
#include "plan/Prompter.h"
#include "plan/TestFiles.h"
#include "print/TextLimitedForm.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace krvvu {
namespace {

namespace w = writer;

const QString kGeneral = QStringLiteral("GENERAL PREFERENCES");

// Every test gets the same plan: a measured text at index 0, a line at index 1 and a measured text
// at index 2. It also gets a printed-text limit of 24 and an ini path in a fresh temporary folder,
// so nothing written in one test is seen by another.
class TextLimitedFormTest : public ::testing::Test {
protected:
    TextLimitedFormTest() {
        // The form shows this limit in its max entry and in the second column of every row. The
        // OK/Cancel test checks that it changes only on accept.
        settings.maxPrintedTextSize = 24;
        plan.Add(w::MeasuredText({0, 0}, "Living Room", 120, 12));
        plan.Add(w::Line({0, 0}, {100, 0}));
        ElementRec title = w::MeasuredText({0, 900}, "Title", 200, 12);
        // The exemption lives in the element's ln background colour, so the Title row starts as
        // "Exempt" while Living Room starts as "Limited".
        title.SetLnBkColour(kTextSizeExemptMark);
        plan.Add(title);
    }
    std::unique_ptr<TextLimitedForm> Open(bool fromPrintJob) {
        // fromPrintJob alone decides whether the "Don't show" panel appears. The prompter collects
        // any message the form posts, such as the one from the disable button.
        TextLimitFormEnv env{&plan, &settings, Ini(), &prompter, fromPrintJob, {}};
        auto form = std::make_unique<TextLimitedForm>(
            std::vector<LimitedText>{{"30 pt  Living Room", 0}, {"50 pt  Title", 2}}, env);
        // The form is shown so that isVisible on the panel and the note reflects the form's own
        // choice; an unshown top-level widget reports every child as hidden.
        form->show();
        return form;
    }
    QString Ini() const { return dir.Path("krvvu.ini"); }
    // This assumes the cell holds an item; a missing item would be dereferenced as null.
    QString Cell(const TextLimitedForm& f, int row, int column) const { return f.Grid()->item(row, column)->text(); }

    test::TempFolder dir;
    Settings settings;
    Plan plan;
    ScriptedPrompter prompter;
};

TEST_F(TextLimitedFormTest, RowsShowSizesStatusAndText) {
    auto form = Open(false);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Limiting Printed Text"));
    ASSERT_EQ(form->Grid()->rowCount(), 2);
    // The display line is split at the double space, and the size cell keeps one trailing blank:
    // "30 pt  Living Room" gives "30 pt " and "Living Room". The second column is the 24 from the
    // settings, and the third comes from the element's mark.
    const QString rows[2][4] = {{"30 pt ", "24 pt", "Limited", "Living Room"}, {"50 pt ", "24 pt", "Exempt", "Title"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(Cell(*form, r, c), rows[r][c]) << r << " " << c;
    EXPECT_EQ(form->Grid()->currentRow(), 0);
    EXPECT_EQ(form->MaxEntry()->value(), 24);
    EXPECT_FALSE(form->DontShowPanel()->isVisible());
}

TEST_F(TextLimitedFormTest, ExemptionToggleFollowsTheSelectedRow) {
    auto form = Open(false);
    const QColor silver(192, 192, 192);
    struct Step {
        int row;
        bool click;
        int32_t mark;  // the element's ln.bkcolor afterwards
        const char* status;
        const char* caption;
    };
    // The steps run in order on one form, and each starts from the state the last one left. Two
    // clicks on row 0 mark it and then unmark it. Row 1 starts exempt, and one click clears it.
    const Step steps[] = {
        {0, false, 0, "Limited", "Exempt Selected Text From Limit"},
        {0, true, kTextSizeExemptMark, "Exempt", "Reverse Exemption for Selected Text"},
        {0, true, 0, "Limited", "Exempt Selected Text From Limit"},
        {1, false, kTextSizeExemptMark, "Exempt", "Reverse Exemption for Selected Text"},
        {1, true, 0, "Limited", "Exempt Selected Text From Limit"},
    };
    const int elementOf[2] = {0, 2};
    for (const Step& s : steps) {
        form->Grid()->selectRow(s.row);
        if (s.click) form->ExemptButton()->click();
        // The click writes into the plan element at once; no accept has happened yet when this is
        // read.
        EXPECT_EQ(plan.At(elementOf[s.row]).Rec().LnBkColour(), s.mark) << s.row;
        EXPECT_EQ(Cell(*form, s.row, 2), QString::fromLatin1(s.status));
        EXPECT_EQ(form->ExemptButton()->text(), QString::fromLatin1(s.caption));
        // Grey means a silver colour under a real brush style. A cell whose brush style is NoBrush
        // counts as not grey, whatever colour the brush keeps.
        const bool grey = form->Grid()->item(s.row, 3)->background().color() == silver &&
                          form->Grid()->item(s.row, 3)->background().style() != Qt::NoBrush;
        EXPECT_EQ(grey, s.mark == kTextSizeExemptMark) << s.row;
    }
    // After the steps, row 1's element has lost its mark, so the form reports a change to the
    // plan.
    EXPECT_TRUE(form->Changed());
}

TEST_F(TextLimitedFormTest, OkKeepsAChangedLimitCancelDoesNot) {
    {
        auto form = Open(false);
        form->MaxEntry()->setValue(30);
        // Cancel drops the edited limit: the settings keep 24 and no key is written.
        form->reject();
        EXPECT_EQ(settings.maxPrintedTextSize, 24);
        EXPECT_FALSE(IniReader(Ini()).HasKey(kGeneral, QStringLiteral("Max Printed Text Size")));
    }
    {
        auto form = Open(false);
        form->accept();  // nothing changed: nothing written
        EXPECT_FALSE(IniReader(Ini()).HasKey(kGeneral, QStringLiteral("Max Printed Text Size")));
    }
    auto form = Open(false);
    form->MaxEntry()->setValue(30);
    // The new limit reaches both the settings object and the ini file. The -1 default on the read
    // makes a missing key fail the check.
    form->accept();
    EXPECT_EQ(settings.maxPrintedTextSize, 30);
    EXPECT_EQ(IniReader(Ini()).ReadInteger(kGeneral, QStringLiteral("Max Printed Text Size"), -1), 30);
}

TEST_F(TextLimitedFormTest, DisablingTheLimitSetsZeroAndSaysSo) {
    auto form = Open(false);
    // The disable button sets the entry to 0 and posts exactly one message through the prompter
    // before any OK.
    form->DisableButton()->click();
    EXPECT_EQ(form->MaxEntry()->value(), 0);
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_EQ(prompter.Texts()[0],
              QStringLiteral("The printed text limitation factor has been set to 0. No Text Limiting will take "
                             "place.\r\n\r\n To create a limit to printed text size, you can set the printed text "
                             "limitation factor in the Preferences \"Printing\" tab."));
    form->accept();
    EXPECT_EQ(settings.maxPrintedTextSize, 0);
    // A limit of 0 is written as a real key; the -1 default would show up if it had been skipped.
    EXPECT_EQ(IniReader(Ini()).ReadInteger(kGeneral, QStringLiteral("Max Printed Text Size"), -1), 0);
}

TEST_F(TextLimitedFormTest, DontShowAgainPanelOnlyFromThePrintJob) {
    auto form = Open(true);
    // With fromPrintJob set, the panel shows with its box unchecked, and the note stays hidden
    // until the box is ticked.
    EXPECT_TRUE(form->DontShowPanel()->isVisible());
    EXPECT_FALSE(form->DontShowBox()->isChecked());
    EXPECT_FALSE(form->DontShowNote()->isVisible());
    form->DontShowBox()->setChecked(true);
    EXPECT_TRUE(form->DontShowNote()->isVisible());
    EXPECT_EQ(form->DontShowNote()->text(),
              QStringLiteral(" You have turned off future showings of this doalog.\n You can turn it back on in the "
                             "\"Printing\" tab of the Preferences screen."));
    form->reject();  // also on Cancel the choice is kept
    // The ReadBool default of true means a false read can only come from a written key.
    EXPECT_FALSE(settings.showMaxPrintedForm);
    EXPECT_FALSE(IniReader(Ini()).ReadBool(kGeneral, QStringLiteral("Show Max Printed Form"), true));

    // Opened without the panel, the form leaves the choice alone.
    auto other = Open(false);
    // A form without the panel leaves showMaxPrintedForm as the earlier form set it, even on OK.
    other->accept();
    EXPECT_FALSE(settings.showMaxPrintedForm);
}

}  // namespace
}  // namespace krvvu
