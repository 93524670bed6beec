/*
 * Tests the text of dimension lengths. FormatFloatPicture prints a double by a picture such as
 * "0.00". SplitInches breaks a length counted in 1/r inch into whole inches, feet, remaining
 * inches and a fraction reduced by halving. FormatLength builds US or metric text from these,
 * optionally converted to the other system and with or without unit designations. The fixture's
 * Usa and Metric give preset options, and its DrawContext feeds the overloads that read the same
 * options from the view state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <ostream>

#include "draw/render/DrawContext.h"
#include "draw/view/LengthFormat.h"
#include "draw/view/ViewState.h"

namespace krvvu {

// Readable failure messages for the split.
void PrintTo(const InchSplit& s, std::ostream* os) {
    *os << "{" << s.wholeInches << ", " << s.feet << ", " << s.inchRemainder << ", " << s.numerator << "/"
        << s.denominator << "}";
}

namespace {

// 2.675 is stored just below 2.675, so printing it straight to two places gives 2.67. Reading it
// to 15 significant digits first restores the 5, which then rounds away from zero to 2.68. Ties
// here go away from zero (2.5 to 3), not to even as in RoundInt.
TEST(FormatFloatPicture, RoundsLikeThePlatform) {
    struct Case {
        double v;
        const char* picture;
        const char* expected;
    };
    // -0.05 prints as "-0.1" because its printed digits are not all zero, while -0.049 rounds to
    // "0.0" and loses its sign. Large values such as 1e20 print every digit rather than an
    // exponent.
    const Case cases[] = {
        // Read to 15 significant digits first, then rounded half away from zero.
        {2.675, "0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        {0.15, "0.0", "0.2"},
        {0.125, "0.00", "0.13"},
        {-0.125, "0.00", "-0.13"},
        {0.5, "0", "1"},
        {1.5, "0", "2"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {999.995, "0.00", "1000.00"},
        {9.96, "0.0", "10.0"},
        {62.5, "0.00", "62.50"},
        {123.4, "00.0", "123.4"},
        // Integer digits padded to the picture's minimum.
        {0.5, "00.0", "00.5"},
        {0.0, "00.0", "00.0"},
        {39.37, "000", "039"},
        {-39.37, "000", "-039"},
        {1234, "000", "1234"},
        {0.0, "0.00", "0.00"},
        // No sign when every printed digit is zero.
        {-0.001, "0.00", "0.00"},
        {-0.4, "000", "000"},
        {-0.049, "0.0", "0.0"},
        {-0.05, "0.0", "-0.1"},
        {-0.0, "0", "0"},
        {1e-20, "0.00", "0.00"},
        {2147483648.0, "0", "2147483648"},
        {1e20, "0", "100000000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "0.00", "NAN"},
        {std::numeric_limits<double>::infinity(), "0", "INF"},
        {-std::numeric_limits<double>::infinity(), "0", "-INF"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFloatPicture(c.v, c.picture), c.expected) << c.v << " " << c.picture;
}

// Worked for 2000 at r = 32: 62 whole inches, which are 5 feet and 2 inches, and 16/32 halved four
// times to 1/2. Halving stops once either part is odd, so 0/32 goes down to 0/1 but 0/25 stays as
// it is. The 2147483648 row lies past int32: 67108864 inches are 5592405 feet and 4 inches.
TEST(SplitInches, WholeInchesFeetAndReducedFraction) {
    struct Case {
        int64_t a;
        int32_t r;
        InchSplit expected;  // whole, feet, remainder, numerator, denominator
    };
    const Case cases[] = {
        {0, 32, {0, 0, 0, 0, 1}},
        {16, 32, {0, 0, 0, 1, 2}},
        {33, 32, {1, 0, 1, 1, 32}},
        {383, 32, {11, 0, 11, 31, 32}},
        {384, 32, {12, 1, 0, 0, 1}},
        {2000, 32, {62, 5, 2, 1, 2}},
        {2147483648LL, 32, {67108864, 5592405, 4, 0, 1}},
        {30, 25, {1, 0, 1, 5, 25}},
        {50, 25, {2, 0, 2, 0, 25}},  // an odd denominator stops the halving at once
    };
    for (const Case& c : cases) EXPECT_EQ(SplitInches(c.a, c.r), c.expected) << c.a << "/" << c.r;

    // A zero reference zoom must not hang the fraction reduction.
    const InchSplit zero = SplitInches(16, 0);
    // Halving 0/0 never reaches an odd part, so the split has to end some other way; both parts
    // come back 0.
    EXPECT_EQ(zero.denominator, 0);
    EXPECT_EQ(zero.numerator, 0);
}

// Every test starts from and leaves behind the view state it found.
class LengthFormatTest : public ::testing::Test {
protected:
    DrawContext ctx;
    // The second option is the reference zoom. Usa passes 32, matching the 1/32-inch units of the
    // SplitInches rows, and Metric passes 25.
    static LengthFormatOptions Usa(bool convert = false, bool designations = true) {
        return {false, 32, convert, designations};
    }
    static LengthFormatOptions Metric(bool convert = false, bool designations = true) {
        return {true, 25, convert, designations};
    }

private:
};

// Types 0 to 3 give feet, inches and fraction; inches and fraction; decimal inches; and decimal
// feet. So 2000 units become 5' 2 1/2", 62 1/2", 62.50" or 5.21', and type 4 gives only the sign.
// INT32_MIN is 2147483648 units, or 5592405' 4", so its magnitude is taken wider than int32.
TEST_F(LengthFormatTest, UsaPrimaryText) {
    struct Case {
        int32_t v;
        int usaType;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, " 0\""},
        {16, 0, " 0 1/2\""},
        {208, 0, " 6 1/2\""},
        {384, 0, "1' 0\""},
        {2112, 0, "5' 6\""},
        {2000, 0, "5' 2 1/2\""},
        {-2000, 0, "-5' 2 1/2\""},
        {-1, 0, "- 0 1/32\""},
        {INT32_MIN, 0, "-5592405' 4\""},
        {INT32_MAX, 0, "5592405' 3 31/32\""},
        {2000, 1, "62 1/2\""},
        {-2000, 1, "-62 1/2\""},
        {4, 1, "0 1/8\""},
        {2000, 2, "62.50\""},
        {-2000, 2, "-62.50\""},
        {1, 2, "0.03\""},
        {2000, 3, "5.21'"},
        {-384, 3, "-1.00'"},
        {2000, 4, ""},
        {-2000, 4, "-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatLength(c.v, c.usaType, 2, Usa()), c.expected) << c.v << " type " << c.usaType;
    }
}

// 32 units are one inch, 25.4 mm, printed per unit as 25mm, 0.3dm, 2.5cm or 0.03m. 384 units are a
// foot, 304.8 mm, hence 0.30m. -1 unit is -0.79 mm, which rounds to -1mm.
TEST_F(LengthFormatTest, UsaConvertedToMetric) {
    struct Case {
        int32_t v;
        int metricUnit;
        bool designations;
        const char* expected;
    };
    const Case cases[] = {
        {32, 0, true, "25mm"},  {32, 0, false, "25"},    {-32, 0, true, "-25mm"}, {32, 1, true, "0.3dm"},
        {32, 2, true, "2.5cm"}, {-32, 2, false, "-2.5"}, {32, 3, true, "0.03m"},  {384, 3, true, "0.30m"},
        {0, 2, true, "0.0cm"},  {-1, 0, true, "-1mm"},   {32, 4, true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatLength(c.v, 0, c.metricUnit, Usa(true, c.designations)), c.expected)
            << c.v << " unit " << c.metricUnit;
    }
}

// Values here are millimetres, with one picture per unit. 5 is 0.5 cm, padded to "00.5", and 1235
// is 1.235 m, rounded away from zero to 1.24. -1 keeps its minus as "-0.00m", although
// FormatFloatPicture alone prints -0.001 as "0.00".
TEST_F(LengthFormatTest, MetricPrimaryText) {
    struct Case {
        int32_t v;
        int metricUnit;
        bool designations;
        const char* expected;
    };
    const Case cases[] = {
        {1234, 2, true, "123.4cm"},
        {5, 2, true, "00.5cm"},
        {-5, 2, true, "-00.5cm"},
        {0, 2, true, "00.0cm"},
        {1234, 0, false, "1234"},
        {1234, 0, true, "1234mm"},
        {-1234, 0, true, "-1234mm"},
        {1234, 1, true, "12.3dm"},
        {1235, 3, true, "1.24m"},
        {1234, 3, false, "1.23"},
        {-1, 3, true, "-0.00m"},
        {1234, 9, true, ""},
        {INT32_MIN, 0, false, "-2147483648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatLength(c.v, 0, c.metricUnit, Metric(false, c.designations)), c.expected)
            << c.v << " unit " << c.metricUnit;
    }
}

// 1000 mm is 39.37 inches, printed as "039" through the picture "000". -5 mm is -0.197 inches,
// whose printed digits are all zero, so it gets no sign.
TEST_F(LengthFormatTest, MetricConvertedToInches) {
    struct Case {
        int32_t v;
        const char* expected;
    };
    const Case cases[] = {{1000, "039\""}, {-1000, "-039\""}, {0, "000\""}, {-5, "000\""}, {100000, "3937\""}};
    for (const Case& c : cases) EXPECT_EQ(FormatLength(c.v, 0, 2, Metric(true)), c.expected) << c.v;
}

// One flag of ctx.view is changed between calls, so each option is seen to reach the output.
TEST_F(LengthFormatTest, ViewOptionsAreUsed) {
    ctx.view.metricMode = true;
    ctx.view.referenceZoom = 25;
    ctx.view.showMMDesignations = false;
    ctx.view.convertDims = false;
    EXPECT_EQ(FormatLength(ctx.view, 1234, 0, 2), "123.4");
    ctx.view.convertDims = true;
    EXPECT_EQ(FormatLength(ctx.view, 1000, 0, 2), "039\"");

    ctx.view.metricMode = false;
    ctx.view.referenceZoom = 32;
    ctx.view.showMMDesignations = true;
    EXPECT_EQ(FormatLength(ctx.view, 32, 0, 0), "25mm");
    ctx.view.convertDims = false;
    EXPECT_EQ(FormatLength(ctx.view, 2000, 0, 0), "5' 2 1/2\"");
    EXPECT_EQ(SplitInches(ctx.view, 2000), (InchSplit{62, 5, 2, 1, 2}));
}

TEST_F(LengthFormatTest, ZeroReferenceZoomGivesTextNotACrash) {
    const LengthFormatOptions broken{false, 0, false, true};
    for (int type = 0; type < 4; ++type) EXPECT_FALSE(FormatLength(100, type, 0, broken).empty()) << type;
    // Dividing by a zero reference zoom gives infinity, which prints as INF.
    EXPECT_EQ(FormatLength(100, 2, 0, broken), "INF\"");
}

// The fraction is counted in units of 1/r and reduced only while both parts are even. So 0.2 at r
// = 25 stays 5/25, and 0.4 gives 10/25.
TEST_F(LengthFormatTest, FormatFraction) {
    struct Case {
        double x;
        int32_t r;
        const char* expected;
    };
    const Case cases[] = {
        {0.5, 32, "0  1/2"},  {2, 32, " 2 "},       {1.0 / 32, 32, "0  1/32"},  {1.75, 32, " 1  3/4"},
        {3, 32, " 3 "},       {64, 32, "64 "},      {12345.5, 32, "1234  1/2"},  // the whole text keeps four characters
        {0.2, 25, "0  5/25"}, {0.4, 25, "0 10/25"}, {-0.5, 32, "0 -1/2"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFraction(c.x, c.r), c.expected) << c.x << " r=" << c.r;

    ctx.view.referenceZoom = 32;
    // The view overload takes r from ctx.view.referenceZoom: 0.25 at 32 is 8/32, reduced to 1/4.
    EXPECT_EQ(FormatFraction(ctx.view, 0.25), "0  1/4");
    // No hang and no crash on values the label never gets.
    EXPECT_EQ(FormatFraction(std::numeric_limits<double>::quiet_NaN(), 32), "0 ");
    EXPECT_EQ(FormatFraction(0.5, 0), "0 ");
}

}  // namespace
}  // namespace krvvu
