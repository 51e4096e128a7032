/*
 * Checks how numbers become text: through a picture, in the general form and as a scaled currency.
 * The tables pair a value with its text, mostly for US English and German, which swap the decimal
 * and thousand separators. The difficult part is the order of steps, because rounding can change
 * the digit count, the exponent, the sign and the section used.
 */
#include "Locales.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Bxr;

namespace {

// One value with its expected texts. Sections leaves de empty and does not check it; GeneralForm
// leaves picture empty because FloatToStr takes none.
struct PictureCase {
    const char* picture;
    double value;
    const char* en;
    const char* de;
};

TEST(FormatFloat, Pictures)
{
    // Halves round away from zero: 2.5 gives 3 and -0.5 gives -1. 2.675 and 1.005 are stored
    // slightly below their written value but still round up, so rounding has to follow the decimal
    // digits. -9.999 rounds to 10.00 and must then be scaled again to -1.00E+01. In 0-00 the
    // literal keeps its place among the digits, so 123 gives 1-23.
    const PictureCase cases[] = {
        {"0.00", 1234.567, "1234.57", "1234,57"},
        {"#,##0.00", 1234567.891, "1,234,567.89", "1.234.567,89"},
        {"#,##0.00", -1234.5, "-1,234.50", "-1.234,50"},
        {"#,##0", 999.5, "1,000", "1.000"},
        {",0.00", 5, "5.00", "5,00"},
        {",00.00", 5, "05.00", "05,00"},
        {"0,000", 12, "0,012", "0.012"},
        {"#.##", 0.5, ".5", ",5"},
        {"#.##", 2, "2", "2"},
        {"0.##", 2.1, "2.1", "2,1"},
        {"0.0#", 2, "2.0", "2,0"},
        {"#", 0, "", ""},
        {"0", 0.5, "1", "1"},
        {"0", -0.5, "-1", "-1"},
        {"0", 2.5, "3", "3"},
        {"0.00", 2.675, "2.68", "2,68"},
        {"0.00", 1.005, "1.01", "1,01"},
        {"0.", 3.14159, "3", "3"},
        {"000", 7, "007", "007"},
        {"0-00", 123, "1-23", "1-23"},
        {"0.00 'kg'", 1.5, "1.50 kg", "1,50 kg"},
        {"\"#\"0", 4, "#4", "#4"},
        {"$#,##0.00", 1234.5, "$1,234.50", "$1.234,50"},
        {"0.00E+00", 1234.5, "1.23E+03", "1,23E+03"},
        {"0.00E+00", 0.000123, "1.23E-04", "1,23E-04"},
        {"0.00E-00", 1234.5, "1.23E03", "1,23E03"},
        {"0.00e-0", 0.000123, "1.23e-4", "1,23e-4"},
        {"00.00E+0", 1234.5, "12.35E+2", "12,35E+2"},
        {"0.0E+0", 0, "0.0E+0", "0,0E+0"},
        {"0.00E+00", -9.999, "-1.00E+01", "-1,00E+01"},
        {"0", 1e20, "100000000000000000000", "100000000000000000000"},
        {"", 1.5, "1.5", "1,5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloat(c.picture, c.value, enUS()), QString::fromUtf8(c.en)) << c.picture << " " << c.value;
        EXPECT_EQ(FormatFloat(c.picture, c.value, deDE()), QString::fromUtf8(c.de)) << c.picture << " " << c.value;
    }
}

TEST(FormatFloat, Sections)
{
    // The sections are for positive, negative and zero values, in that order. A negative section
    // gets no minus of its own: -5 gives (5.00). The choice depends on the rounded value, so
    // -0.001 with two decimals counts as zero.
    const PictureCase cases[] = {
        {"0.00;(0.00)", 5, "5.00", ""},
        {"0.00;(0.00)", -5, "(5.00)", ""},
        {"0.00;(0.00);'zero'", 0, "zero", ""},
        {"0.00;(0.00);'zero'", -0.001, "zero", ""},   // rounds to zero: the zero section
        {"0.00;;'zero'", -1.5, "-1.50", ""},   // empty negative section: the first, with a minus
        {"0.00", -0.001, "0.00", ""},   // no minus on a value that shows as zero
        {"0;-0;", 0, "0", ""},   // empty zero section: the first
        {"'a;b'0", 3, "a;b3", ""},   // ";" inside quotes does not split
        {";0", 2, "2", ""},   // empty first section: the general form
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.picture, c.value, enUS()), QString::fromUtf8(c.en)) << c.picture << " " << c.value;
}

TEST(FormatFloat, NonFiniteValues)
{
    // NaN and infinity have no digits to lay out, so fixed words replace the picture.
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN(), enUS()), "NAN");
    EXPECT_EQ(FormatFloat("0.00", -std::numeric_limits<double>::infinity(), enUS()), "-INF");
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity(), enUS()), "INF");
}

TEST(FloatToStr, GeneralForm)
{
    // Fifteen significant digits are kept, which turns 0.1 + 0.7, stored just below 0.8, into 0.8.
    // The exponent form begins with the sixteenth integer digit and, for small values, below
    // 0.0001. Negative zero loses its sign.
    const PictureCase cases[] = {
        {"", 0, "0", "0"},
        {"", -0.0, "0", "0"},
        {"", 100, "100", "100"},
        {"", 0.1, "0.1", "0,1"},
        {"", 0.0001, "0.0001", "0,0001"},
        {"", 0.00001, "1E-5", "1E-5"},
        {"", 123456789012345.0, "123456789012345", "123456789012345"},
        {"", 1234567890123456.0, "1.23456789012346E15", "1,23456789012346E15"},
        {"", 2.0 / 3.0, "0.666666666666667", "0,666666666666667"},
        {"", -1e-300, "-1E-300", "-1E-300"},
        {"", 0.1 + 0.7, "0.8", "0,8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToStr(c.value, enUS()), c.en) << c.value;
        EXPECT_EQ(FloatToStr(c.value, deDE()), c.de) << c.value;
    }
}

TEST(CurrToStr, UpToFourDecimals)
{
    // The integer is the amount times 10000, so 12345 means 1.2345, and trailing zeros are
    // dropped. The smallest qint64 has no positive counterpart, so simply negating it would
    // overflow. Its 19 digits are also more than a double can hold.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0"},
        {10000, "1"},
        {12345, "1.2345"},
        {-5000, "-0.5"},
        {std::numeric_limits<qint64>::min(), "-922337203685477.5808"},
    };
    for (const auto& [scaled, text] : cases) EXPECT_EQ(CurrToStr(scaled, enUS()), text);
    EXPECT_EQ(CurrToStr(12345, deDE()), "1,2345");
}

}   // namespace
