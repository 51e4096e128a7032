/*
 * Compares GeneralNumberText with FloatToStr over hand-picked and random doubles, under English
 * and German settings, since the two functions must give identical text.
 */
#include "expr/NumberText.h"

#include <gtest/gtest.h>

#include <random>

using namespace Bxr;

namespace {

// The fast general text must agree with FloatToStr everywhere.
TEST(NumberText, AgreesWithFloatToStr)
{
    const TFormatSettings en = TFormatSettings::fromName(QStringLiteral("en_US"));
    const TFormatSettings de = TFormatSettings::fromName(QStringLiteral("de_DE"));
    // Many of these sit near 1e-4 and 1e15 or need more than 15 digits, such as 0.1 + 0.2, where
    // rounding can change the digits or the length of the text.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1,
                                  -1,
                                  0.5,
                                  7.5,
                                  0.1 + 0.2,
                                  1e-4,
                                  9.99999999999999e-5,
                                  1e15,
                                  999999999999999.0,
                                  999999999999999.5,
                                  99999999999999.95,
                                  0.000123456789012345678,
                                  123456789.123456789,
                                  2.675,
                                  1.0000000000000005,
                                  -45296.75,
                                  1e300,
                                  -1e-300,
                                  2443240000,
                                  0.9999999999999999};
    // The fixed seed repeats the same values on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-8, 18);
    // Magnitudes reach up to about 1e19 and go below 1e-8, which covers both very small and very
    // large texts.
    for (int i = 0; i < 200000; ++i) values.push_back(mantissa(gen) * std::pow(10.0, exponent(gen)));
    // Rounding to whole cents first and then dividing by 100 gives two decimals: 1.2345678 becomes
    // 1234568 and then 12345.68.
    for (int i = 0; i < 20000; ++i) values.push_back(std::round(mantissa(gen) * 1e6) / 100.0);   // money-like values
    for (double v : values) {
        // ASSERT stops at the first mismatch, which keeps one fault from printing thousands of
        // lines.
        ASSERT_EQ(GeneralNumberText(v, en), FloatToStr(v, en)) << v;
        ASSERT_EQ(GeneralNumberText(v, de), FloatToStr(v, de)) << v;
    }
}

}   // namespace
