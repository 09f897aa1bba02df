// The conversion engine beside the C library's snprintf over a fixed sweep
// of values and conversions: equal everywhere except the differences the
// engine has on purpose, listed here case by case with the reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "UserFormatFixture.h"

namespace
{
using userformattest::field;
using userformattest::UserFormatFixture;
using userformattest::ValueSourceD;

// Chosen to reach the places where the two sides can part: exact halves (0.5, 2.5, 0.125), values
// that round to a negative zero, a carry into a new digit (999999.5), and numbers whose binary
// value needs more than 17 digits. 1e15 + 0.3 is stored as 1000000000000000.25, which the engine
// cuts to 17 digits as .3. Rows of DIFFERENCES are found by exact equality, so they must spell a
// value so that it yields the same double.
const double DIFF_VALUES[] = {
    0.0,     0.5,      1.0,   1.5,      2.5,         -2.5,     0.125,       -0.375,  0.1,
    0.3,     2.0 / 3.0, 3.14159265358979, -12.3456,   100.0,     1234.5,    12345.6789, 999999.5,
    123456.0, 0.000012345, 1e-5, 0.0001, 1e20,     -1e-10,   6.02214076e23, 1e15 + 0.3,
};

// Empty, shorter than the widths used, and longer than every width and precision in the text
// sweep. Rows of DIFFERENCES name a text by its index here, so a change of order breaks them.
const char* const DIFF_TEXTS[] = {"", "A1", "Point-12345"};

// Builds 53 formats: 13 for each of the three conversions and 14 with flags, widths or a capital
// E.
std::vector<std::string> numberFormats()
{
    std::vector<std::string> formats;
    for (char conversion : {'f', 'e', 'g'})
    {
        // With no precision given, both sides must fall back to the default of 6.
        formats.push_back(std::string("%") + conversion);
        // Precision 11 is the last step on purpose: "%.11e" shows 12 significant digits, just
        // where the engine's limit is reached, so 0.3 prints as 2.99999999999e-01.
        for (int precision = 0; precision <= 11; ++precision)
            formats.push_back("%." + std::to_string(precision) + conversion);
    }
    // The closing bar makes padding on the right visible, and would expose a pad written on the
    // wrong side.
    for (const char* f : {"%10.3f", "%-10.3f|", "%+.2f", "% .2f", "%010.3f", "%+012.4e", "%-+12.4g|", "%#.0f",
                          "%#.0e", "%#g", "%#.3g", "%E", "%12.5E", "% 09.2e"})
        formats.push_back(f);
    return formats;
}

// One difference: the conversion, the value (or text), what the engine
// writes and what snprintf writes.
struct DifferenceT
{
    // Format and value together are the key of a row; the format must match character for
    // character.
    const char* format;
    // For a %s row this is the index into DIFF_TEXTS as a double, so 2 means "Point-12345".
    double value;
    // Both outputs are checked, so a listed difference cannot change its form unnoticed on either
    // side.
    const char* engine;
    // What a correctly rounding snprintf writes, with halves going to even; a C library that
    // rounds otherwise fails on these rows.
    const char* library;
    // Letters from the legend below, more than one where reasons meet: "PH" for "%#.0f" of 2.5
    // covers both the dropped point and the half rounded up to 3. The test does not read it.
    const char* why;
};

// Why each differs:
//  H  halves round up (the C library rounds the exact binary value to even);
//  S  the engine takes a value's first 17 significant digits (rounded on the
//     18th), the C library every digit of the binary value: past 17 digits
//     it writes zeros, and a value a hair below a half at 17 digits is a half;
//  L  digits past the engine's limits are zeros (12 significant digits in
//     'e' and 'g', 11 fraction digits in 'f'), so the digit that would round
//     the last one kept is a zero too;
//  Z  a negative value whose text is exactly "0" prints no sign;
//  G  'g' picks fixed or exponential style by the exponent before rounding
//     (999999.5 is fixed, and rounds to 1000000);
//  P  '#' with %.0f keeps no point;
//  T  a text's precision 0 counts as none (texts are swept by index);
//  E  an empty text gets no padding in front (only after it, left-justified).
const DifferenceT DIFFERENCES[] = {
    {"%f", 6.02214076e23, "602214075999999990000000.000000", "602214075999999987023872.000000", "S"},
    {"%f", 1e15 + 0.3, "1000000000000000.300000", "1000000000000000.250000", "S"},
    {"%.0f", 0.5, "1", "0", "H"},
    {"%.0f", 2.5, "3", "2", "H"},
    {"%.0f", -2.5, "-3", "-2", "H"},
    {"%.0f", -0.375, "0", "-0", "Z"},
    {"%.0f", 1234.5, "1235", "1234", "H"},
    {"%.0f", -1e-10, "0", "-0", "Z"},
    {"%.0f", 6.02214076e23, "602214075999999990000000", "602214075999999987023872", "S"},
    {"%.1f", 6.02214076e23, "602214075999999990000000.0", "602214075999999987023872.0", "S"},
    {"%.1f", 1e15 + 0.3, "1000000000000000.3", "1000000000000000.2", "S"},
    {"%.2f", 0.125, "0.13", "0.12", "H"},
    {"%.2f", 6.02214076e23, "602214075999999990000000.00", "602214075999999987023872.00", "S"},
    {"%.2f", 1e15 + 0.3, "1000000000000000.30", "1000000000000000.25", "S"},
    {"%.3f", 6.02214076e23, "602214075999999990000000.000", "602214075999999987023872.000", "S"},
    {"%.3f", 1e15 + 0.3, "1000000000000000.300", "1000000000000000.250", "S"},
    {"%.4f", 6.02214076e23, "602214075999999990000000.0000", "602214075999999987023872.0000", "S"},
    {"%.4f", 1e15 + 0.3, "1000000000000000.3000", "1000000000000000.2500", "S"},
    {"%.5f", 6.02214076e23, "602214075999999990000000.00000", "602214075999999987023872.00000", "S"},
    {"%.5f", 1e15 + 0.3, "1000000000000000.30000", "1000000000000000.25000", "S"},
    {"%.6f", 6.02214076e23, "602214075999999990000000.000000", "602214075999999987023872.000000", "S"},
    {"%.6f", 1e15 + 0.3, "1000000000000000.300000", "1000000000000000.250000", "S"},
    {"%.7f", 6.02214076e23, "602214075999999990000000.0000000", "602214075999999987023872.0000000", "S"},
    {"%.7f", 1e15 + 0.3, "1000000000000000.3000000", "1000000000000000.2500000", "S"},
    {"%.8f", 0.000012345, "0.00001235", "0.00001234", "S"},
    {"%.8f", 6.02214076e23, "602214075999999990000000.00000000", "602214075999999987023872.00000000", "S"},
    {"%.8f", 1e15 + 0.3, "1000000000000000.30000000", "1000000000000000.25000000", "S"},
    {"%.9f", 6.02214076e23, "602214075999999990000000.000000000", "602214075999999987023872.000000000", "S"},
    {"%.9f", 1e15 + 0.3, "1000000000000000.300000000", "1000000000000000.250000000", "S"},
    {"%.10f", 6.02214076e23, "602214075999999990000000.0000000000", "602214075999999987023872.0000000000", "S"},
    {"%.10f", 1e15 + 0.3, "1000000000000000.3000000000", "1000000000000000.2500000000", "S"},
    {"%.11f", 0.3, "0.29999999999", "0.30000000000", "L"},
    {"%.11f", 2.0 / 3.0, "0.66666666666", "0.66666666667", "L"},
    {"%.11f", 3.14159265358979, "3.14159265358", "3.14159265359", "L"},
    {"%.11f", -12.3456, "-12.34559999999", "-12.34560000000", "L"},
    {"%.11f", 6.02214076e23, "602214075999999990000000.00000000000", "602214075999999987023872.00000000000", "S"},
    {"%.11f", 1e15 + 0.3, "1000000000000000.30000000000", "1000000000000000.25000000000", "S"},
    {"%.0e", 2.5, "3e+00", "2e+00", "H"},
    {"%.0e", -2.5, "-3e+00", "-2e+00", "H"},
    {"%.1e", 0.125, "1.3e-01", "1.2e-01", "H"},
    {"%.3e", 1234.5, "1.235e+03", "1.234e+03", "H"},
    {"%.3e", 0.000012345, "1.235e-05", "1.234e-05", "S"},
    {"%.11e", 0.3, "2.99999999999e-01", "3.00000000000e-01", "L"},
    {"%.11e", 2.0 / 3.0, "6.66666666666e-01", "6.66666666667e-01", "L"},
    {"%.11e", 3.14159265358979, "3.14159265358e+00", "3.14159265359e+00", "L"},
    {"%.11e", -12.3456, "-1.23455999999e+01", "-1.23456000000e+01", "L"},
    {"%.11e", 6.02214076e23, "6.02214075999e+23", "6.02214076000e+23", "L"},
    {"%g", 999999.5, "1000000", "1e+06", "G"},
    {"%.0g", 2.5, "3", "2", "H"},
    {"%.0g", -2.5, "-3", "-2", "H"},
    {"%.1g", 2.5, "3", "2", "H"},
    {"%.1g", -2.5, "-3", "-2", "H"},
    {"%.2g", 0.125, "0.13", "0.12", "H"},
    {"%.4g", 1234.5, "1235", "1234", "H"},
    {"%.4g", 0.000012345, "1.235e-05", "1.234e-05", "S"},
    {"%.6g", 999999.5, "1000000", "1e+06", "G"},
    {"%10.3f", 6.02214076e23, "602214075999999990000000.000", "602214075999999987023872.000", "S"},
    {"%10.3f", 1e15 + 0.3, "1000000000000000.300", "1000000000000000.250", "S"},
    {"%-10.3f|", 6.02214076e23, "602214075999999990000000.000|", "602214075999999987023872.000|", "S"},
    {"%-10.3f|", 1e15 + 0.3, "1000000000000000.300|", "1000000000000000.250|", "S"},
    {"%+.2f", 0.125, "+0.13", "+0.12", "H"},
    {"%+.2f", 6.02214076e23, "+602214075999999990000000.00", "+602214075999999987023872.00", "S"},
    {"%+.2f", 1e15 + 0.3, "+1000000000000000.30", "+1000000000000000.25", "S"},
    {"% .2f", 0.125, " 0.13", " 0.12", "H"},
    {"% .2f", 6.02214076e23, " 602214075999999990000000.00", " 602214075999999987023872.00", "S"},
    {"% .2f", 1e15 + 0.3, " 1000000000000000.30", " 1000000000000000.25", "S"},
    {"%010.3f", 6.02214076e23, "602214075999999990000000.000", "602214075999999987023872.000", "S"},
    {"%010.3f", 1e15 + 0.3, "1000000000000000.300", "1000000000000000.250", "S"},
    {"%-+12.4g|", 1234.5, "+1235       |", "+1234       |", "H"},
    {"%-+12.4g|", 0.000012345, "+1.235e-05  |", "+1.234e-05  |", "S"},
    {"%#.0f", 0, "0", "0.", "P"},
    {"%#.0f", 0.5, "1", "0.", "PH"},
    {"%#.0f", 1, "1", "1.", "P"},
    {"%#.0f", 1.5, "2", "2.", "P"},
    {"%#.0f", 2.5, "3", "2.", "PH"},
    {"%#.0f", -2.5, "-3", "-2.", "PH"},
    {"%#.0f", 0.125, "0", "0.", "P"},
    {"%#.0f", -0.375, "0", "-0.", "PZ"},
    {"%#.0f", 0.1, "0", "0.", "P"},
    {"%#.0f", 0.3, "0", "0.", "P"},
    {"%#.0f", 2.0 / 3.0, "1", "1.", "P"},
    {"%#.0f", 3.14159265358979, "3", "3.", "P"},
    {"%#.0f", -12.3456, "-12", "-12.", "P"},
    {"%#.0f", 100.0, "100", "100.", "P"},
    {"%#.0f", 1234.5, "1235", "1234.", "PH"},
    {"%#.0f", 12345.6789, "12346", "12346.", "P"},
    {"%#.0f", 999999.5, "1000000", "1000000.", "P"},
    {"%#.0f", 123456.0, "123456", "123456.", "P"},
    {"%#.0f", 0.000012345, "0", "0.", "PS"},
    {"%#.0f", 1e-5, "0", "0.", "P"},
    {"%#.0f", 0.0001, "0", "0.", "P"},
    {"%#.0f", 1e20, "100000000000000000000", "100000000000000000000.", "P"},
    {"%#.0f", -1e-10, "0", "-0.", "PZ"},
    {"%#.0f", 6.02214076e23, "602214075999999990000000", "602214075999999987023872.", "PS"},
    {"%#.0f", 1e15 + 0.3, "1000000000000000", "1000000000000000.", "PS"},
    {"%#.0e", 2.5, "3.e+00", "2.e+00", "H"},
    {"%#.0e", -2.5, "-3.e+00", "-2.e+00", "H"},
    {"%#g", 999999.5, "1000000.", "1.e+06", "G"},
    {"%10s", 0, "", "          ", "E"},
    {"%.0s", 1, "A1", "", "T"},
    {"%.0s", 2, "Point-12345", "", "T"},
};
} // namespace

// Adds nothing to the base, which supplies m_format and the line() helper; the class only gives
// this test a suite of its own.
class PrintfDifferentialTest : public UserFormatFixture
{
};

TEST_F(PrintfDifferentialTest, EqualToTheCLibraryExceptTheListedDifferences)
{
    ValueSourceD source;
    CPrintfImpl engine(source);
    // Attached once for the whole sweep: m_format is reset and refilled before each print, but it
    // stays the same object.
    ASSERT_EQ(engine.attach(&m_format), FORMAT_RC_DONE);
    // Holds each met row once, so the final size check also fails if a pair of format and value is
    // listed twice.
    std::set<std::pair<std::string, double>> listedSeen;
    // Gathers every unlisted difference instead of stopping at the first, so one run shows them
    // all.
    std::string unlisted;
    int compared = 0;
    // Judges one pair of outputs. A listed pair must give exactly both listed texts, and they must
    // differ; an unlisted pair must be equal or is added to the report. Every call counts, listed
    // or not, for the coverage check at the end.
    auto compare = [&](const std::string& format, double value, const std::string& ours, const std::string& theirs) {
        ++compared;
        const DifferenceT* listed = nullptr;
        // No early exit: if two rows shared a key, the later one would be used.
        for (const DifferenceT& d : DIFFERENCES)
            if (format == d.format && value == d.value)
                listed = &d;
        if (listed != nullptr)
        {
            listedSeen.insert({format, value});
            EXPECT_EQ(ours, listed->engine) << format << " " << value;
            EXPECT_EQ(theirs, listed->library) << format << " " << value;
            // Keeps the table honest: once engine and library agree on a row, the row has to go.
            EXPECT_NE(ours, theirs) << "listed but equal: " << format << " " << value;
            return;
        }
        if (ours != theirs)
        {
            char row[256];
            // Written in the form of a table row, ready to be copied once its reason is known and
            // added. %.17g gives enough digits to read the same double back, which the equality
            // search needs.
            std::snprintf(row, sizeof row, "    {\"%s\", %.17g, \"%s\", \"%s\"},\n", format.c_str(), value, ours.c_str(),
                          theirs.c_str());
            unlisted += row;
        }
    };

    for (const std::string& format : numberFormats())
        for (double value : DIFF_VALUES)
        {
            // Empties the format before the new line is built. The reference from line() belongs
            // to this round only and is printed before the next reset.
            m_format.reset();
            source.number(1, value);
            FormatLineT& printed = line(format.c_str(), {field(1)});
            // The longest number here is 6.02214076e23 with "%.11f": 24 digits, a point and 11
            // more, 36 characters in all, so no output is cut short by the buffer.
            char ours[256];
            ASSERT_EQ(engine.Print(&printed, ours, sizeof ours, true), FORMAT_RC_DONE);
            char theirs[256];
            // The very same format string goes to the library. Passing a double is right for each
            // entry of numberFormats(), since they use only f, e, g and E.
            std::snprintf(theirs, sizeof theirs, format.c_str(), value);
            compare(format, value, ours, theirs);
        }
    // Covers cutting, padding on either side, and both at once: "%-3.1s|" turns "A1" into "A", two
    // blanks and the bar. These formats need a text argument, so they cannot share the loop above.
    for (const char* format : {"%s", "%.3s", "%10s", "%-10s|", "%.8s", "%.0s", "%-3.1s|"})
        for (std::size_t i = 0; i < std::size(DIFF_TEXTS); ++i)
        {
            m_format.reset();
            source.text(1, DIFF_TEXTS[i]);
            FormatLineT& printed = line(format, {field(1)});
            char ours[256];
            ASSERT_EQ(engine.Print(&printed, ours, sizeof ours, true), FORMAT_RC_DONE);
            char theirs[256];
            std::snprintf(theirs, sizeof theirs, format, DIFF_TEXTS[i]);
            // The index stands in for the value. It cannot be confused with a number of the first
            // sweep, because the format is part of the key and no number format contains %s.
            compare(format, static_cast<double>(i), ours, theirs);
        }
    // Compared with an empty string rather than tested for emptiness, so a failure prints the
    // collected rows.
    EXPECT_EQ(unlisted, "") << "differences not listed";
    // Catches the opposite case: a row whose format or value was dropped from the sweep, or
    // spelled so that it equals no swept double, is never seen and leaves the set too small.
    EXPECT_EQ(listedSeen.size(), std::size(DIFFERENCES)) << "listed differences the sweep no longer meets";
    // 53 formats by 25 values are 1,325 comparisons, and 7 text formats by 3 texts add 21, which
    // makes 1,346. Dropping two number formats would take it to 1,296 and fail, so a sweep that
    // shrinks by much cannot pass by comparing less.
    EXPECT_GT(compared, 1300);
}
