/*
 * Checks macro expansion in label text. ExpandMacros replaces macro words, found in any case, with
 * values taken from a MacroContext. HoldsMacroWord only reports whether a whole macro word is
 * present. FormatMacroTime gives the twelve-hour time that the time macros use. The fixture sets a
 * fixed clock, user, file name and scale. It pins the default locale to US English so month names
 * and am/pm are known, and restores the system locale afterwards.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "plan/Macros.h"

namespace krvvu {
namespace {

class MacrosTest : public ::testing::Test {
protected:
    MacrosTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ctx.now = QDateTime(QDate(2026, 3, 5), QTime(15, 7, 9));
        ctx.userName = "Ada Lovelace";
        ctx.planFileName = QStringLiteral("/plans/House.pln");
        ctx.printScaleText = "1/4 inch per foot";
        // Records the path it was asked about. While fileExists is false it returns no time, as
        // for a file that is not there.
        ctx.fileModified = [this](const QString& p) -> std::optional<QDateTime> {
            asked = p;
            if (!fileExists) return std::nullopt;
            return QDateTime(QDate(2025, 12, 1), QTime(0, 30, 0));
        };
    }
    ~MacrosTest() override { QLocale::setDefault(QLocale::system()); }

    MacroContext ctx;
    bool fileExists = true;
    QString asked;
};

TEST_F(MacrosTest, Table) {
    struct Case {
        const char* in;
        bool printing;
        const char* out;
    };
    // Each row holds input, printing flag and expected output. The PRINT words stay as written
    // unless printing is set.
    const std::vector<Case> cases = {
        {"Drawn CURRENTDATE", false, "Drawn March 5, 2026 "},
        {"drawn currentdate!", false, "drawn March 5, 2026 !"},
        {"XXCURRENTDATEYY", false, "XXMarch 5, 2026 YY"},
        {"FIXEDDATE: here", false, " March 5, 2026 here"},  // the word and two characters after it go
        {"FIXEDDATE", false, " March 5, 2026 "},
        {"At CURRENTTIME", false, "At time: 03:07:09 pm "},
        {"BYLINE", false, "Plan By: Ada Lovelace"},
        {"LASTAREA", false, "Total area: 0.00 sq ft"},
        {"FILENAME and FILENAME", false, "/plans/House.pln and FILENAME"},
        {"Saved LASTSAVED", false, "Saved December 1, 2025 "},
        {"DATE_SAVED", false, "December 1, 2025 "},
        {"DATE_TIME_SAVED", false, "December 1, 2025 12:30:00 am "},
        {"PRINTDATE PRINTTIME PRINTSCALE", false, "PRINTDATE PRINTTIME PRINTSCALE"},
        {"PRINTDATE PRINTTIME PRINTSCALE", true, "March 5, 2026  03:07:09 pm  1/4 inch per foot"},
        {"no macros here", false, "no macros here"},
        {"", false, ""},
        // Each macro at most once, in table order; later ones see earlier results.
        {"CURRENTDATE CURRENTDATE BYLINE", false, "March 5, 2026  CURRENTDATE Plan By: Ada Lovelace"},
    };
    for (const auto& c : cases) {
        // The fixture's context is shared by every row, so the printing flag has to be set on each
        // one.
        ctx.printing = c.printing;
        EXPECT_EQ(ExpandMacros(c.in, ctx), c.out) << c.in;
    }
}

TEST(Macros, HoldsMacroWordInAnyCaseAndOnlyWhole) {
    struct Case {
        const char* text;
        bool holds;
    };
    // A word split by a space or hyphen, or missing its last letter, does not count.
    const std::vector<Case> cases = {
        {"", false},
        {"Room label text", false},
        {"drawn currentdate!", true},
        {"xxBylinexx", true},
        {"Date_Saved", true},
        {"PRINTSCALE", true},  // a word even where it stays (not printing)
        {"BYLIN", false},
        {"BY LINE", false},
        {"PRINTSCAL", false},
        {"DATE-SAVED", false},
        {"FILENAM", false},
        {"\xe9" "filename\xff", true},  // Latin-1 letters around it
        {"\xe2yline", false},            // no Latin-1 letter reads as an ASCII one
    };
    for (const Case& c : cases) EXPECT_EQ(HoldsMacroWord(c.text), c.holds) << c.text;
}

TEST_F(MacrosTest, MetricAreaAndUnnamedPlan) {
    // Metric mode changes the unit text of LASTAREA. Clearing the plan file name makes FILENAME
    // expand to the unnamed-plan text.
    ctx.metricMode = true;
    EXPECT_EQ(ExpandMacros("LASTAREA", ctx), "Total area: 0.00 m");
    ctx.planFileName.clear();
    EXPECT_EQ(ExpandMacros("File: FILENAME", ctx), "File:  Unnamed Plan ");
}

TEST_F(MacrosTest, SavedDatesOfAMissingFile) {
    fileExists = false;
    // The word stays in the working text and the result is empty...
    EXPECT_EQ(ExpandMacros("Saved LASTSAVED", ctx), "");
    // ...until a later macro is replaced, which brings the working text back.
    ctx.printing = true;
    // PRINTTIME is replaced, so the working text, still holding LASTSAVED, becomes the result.
    EXPECT_EQ(ExpandMacros("LASTSAVED at PRINTTIME", ctx), "LASTSAVED at 03:07:09 pm ");
    EXPECT_EQ(asked, QStringLiteral("/plans/House.pln"));
    // An unnamed plan has no file at all.
    ctx.planFileName.clear();
    ctx.printing = false;
    EXPECT_EQ(ExpandMacros("DATE_SAVED", ctx), "");
}

TEST_F(MacrosTest, TwelveHourClock) {
    // Hours 0 and 12 both show as 12: am before noon, pm from noon on.
    const std::vector<std::pair<QTime, const char*>> cases = {
        {QTime(0, 0, 0), "12:00:00 am "},
        {QTime(11, 59, 59), "11:59:59 am "},
        {QTime(12, 0, 1), "12:00:01 pm "},
        {QTime(23, 5, 6), "11:05:06 pm "},
    };
    for (auto [t, want] : cases) EXPECT_EQ(FormatMacroTime(QDateTime(QDate(2026, 1, 1), t)), want);
}

TEST(Macros, UserNameIsNotEmpty) { EXPECT_FALSE(CurrentUserName().empty()); }

}  // namespace
}  // namespace krvvu
