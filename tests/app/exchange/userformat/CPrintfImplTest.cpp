// The conversion engine: the template walk, every conversion with its flags,
// width and precision, the descriptor flags, the missing-value texts, the
// result codes, the bounds of its buffers and its own number text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "UserFormatFixture.h"

namespace
{
using userformattest::field;
using userformattest::UserFormatFixture;
using userformattest::ValueSourceD;

// Prints lines against m_source, a value source the tests fill by id. Ids that were not filled,
// such as 90 and 99, serve as missing values.
class CPrintfImplTest : public UserFormatFixture
{
protected:
    void SetUp() override
    {
        UserFormatFixture::SetUp();
        // The values are chosen for their edges: 2.5 is an exact half, -0.3 vanishes when rounded
        // to whole numbers, and 70000 does not fit 16 bits. Id 14 is a text value that is present
        // but has no text, which differs from a missing one. Id 17 is single precision.
        m_source.text(1, "A1");
        m_source.number(2, -12.3456);
        m_source.number(3, 2.5);
        m_source.text(4, "123456789");
        m_source.integer(5, 255);
        m_source.integer(6, -5);
        m_source.number(7, 0.000012345);
        m_source.number(8, 1e20);
        m_source.number(9, 123456.0);
        m_source.number(10, 3.14159);
        FormatValueT q;
        q.kind = FORMAT_KIND_CHAR;
        q.character = 'Q';
        m_source.values[11] = q;
        m_source.integer(12, 0);
        m_source.integer(13, 70000);
        m_source.absentText(14);
        m_source.text(15, "ab");
        m_source.number(16, -0.3);
        m_source.number(17, 1.0, FORMAT_KIND_FLOAT);
    }
    // Builds a line from the template and prints it at once. Each call uses up another line of
    // m_format, so tests that print from a table reset the format between rows.
    std::string printed(const char* text, std::initializer_list<FormatFieldT> fields, short* rc = nullptr,
                        bool optional = true)
    {
        return print(m_source, line(text, fields), rc, optional);
    }

    ValueSourceD m_source;
};
} // namespace

TEST_F(CPrintfImplTest, TemplateWalk)
{
    // Worked numbers: -12.3456 with %8.3f rounds to -12.346, seven characters, so one blank goes
    // in front. 2.5 with %.0f gives 3, since halves go up where the C library would give 2. -0.3
    // with %.0f gives 0 without a sign, because no digit other than zero is left.
    const struct
    {
        // A percent sign with a letter the engine does not convert is dropped and the letter
        // printed, so %n writes no count to memory. The same happens when the parts are out of
        // order: %5.2.3f gives up at the second point and prints the rest as text. A percent sign
        // at the very end prints nothing.
        const char* text;
        // The ids go to the conversions from left to right. %% and rejected letters take none,
        // which is why those rows have an empty list and still end with the done result.
        std::vector<std::uint16_t> ids;
        // For whole numbers: 70000 with %hd keeps the low 16 bits, 70000 - 65536 = 4464, or 1170
        // in hex. A precision switches zero filling off, so %05.2d of -5 is "-05" behind two
        // blanks. Zero prints nothing with %.0d and has no 0x with %#x.
        const char* expected;
    } cases[] = {
        {"%%", {}, "%"},
        {"%G", {}, "G"},
        {"%.f", {}, "f"},
        {"%X%", {}, "X"},
        {"100%% %n%p%y", {}, "100% npy"},
        {"a\\\\b\\c\\", {}, "a\\b\\c\\"},
        {"P%s;%8.3f", {1, 2}, "PA1; -12.346"},
        {"%lld", {}, "ld"},
        {"%5.2.3f", {}, ".3f"},
        {"%-0+ #s|", {15}, "ab|"},
        {"%5s|%-5s|%.1s|%.0s|", {15, 15, 15, 15}, "   ab|ab   |a|ab|"},
        {"%s", {14}, "(null)"},
        {"%c%3c", {11, 11}, "Q  Q"},
        {"%+.1f|% .1f|%08.2f|%-8.2f|%+08.2f", {10, 10, 2, 2, 10}, "+3.1| 3.1|-0012.35|-12.35  |+0003.14"},
        {"%.0f|%.1f|%.0f", {16, 16, 3}, "0|-0.3|3"},
        {"%e|%g|%g|%E", {8, 7, 9, 9}, "1.000000e+20|1.2345e-05|123456|1.234560E+05"},
        {"%lf|%Lf|%hf", {10, 10, 10}, "3.141590|3.141590|3.141590"},
        {"%f", {17}, "1.000000"},
        {"%5d|%x|%#x|%#o|%o|%+d|% d|%-4d|", {5, 5, 5, 5, 5, 6, 5, 6}, "  255|ff|0xff|0377|377|-5| 255|-5  |"},
        {"%.3d|%.0d|%#x|%#o|%05d|%05.2d", {6, 12, 12, 12, 6, 6}, "-005||0|0|-0005|  -05"},
        {"%hd|%hx|%d", {13, 13, 13}, "4464|1170|70000"},
        {"%i", {6}, "-5"},
        {"ends %", {}, "ends "},
        {"ends %-5.", {}, "ends "},
    };
    for (const auto& c : cases)
    {
        m_format.reset();
        // The line is made without fields because their number differs from row to row; the loop
        // below adds one for each id.
        FormatLineT& printedLine = line(c.text, {});
        for (std::uint16_t id : c.ids)
            printedLine.addField(field(id));
        short rc = 0;
        EXPECT_EQ(print(m_source, printedLine, &rc), c.expected) << c.text;
        EXPECT_EQ(rc, FORMAT_RC_DONE) << c.text;
    }
}

TEST_F(CPrintfImplTest, EachConversionAsksForItsValueKind)
{
    // h narrows whole numbers and l widens them: %d asks for 4, %hd for 2, %ld for 6. Unsigned %x
    // asks for 3 and %hx for 1, but %lx shares 6 with %ld. For floating point, l and L ask for 9
    // instead of 8 and h changes nothing, just as L changes nothing for %d.
    const struct
    {
        const char* text;
        std::uint8_t kind;
    } cases[] = {
        {"%c", 12}, {"%e", 8}, {"%f", 8},  {"%g", 8}, {"%E", 8}, {"%lf", 9}, {"%Le", 9}, {"%hg", 8},
        {"%s", 11}, {"%d", 4}, {"%i", 4},  {"%hd", 2}, {"%ld", 6}, {"%Ld", 4}, {"%o", 3},  {"%x", 3},
        {"%ho", 1}, {"%hx", 1}, {"%lx", 6},
    };
    for (const auto& c : cases)
    {
        m_format.reset();
        // The source keeps the kind it was last asked for by id. Clearing it stops the answer of
        // the row before from passing for this one.
        m_source.asked.clear();
        FormatLineT& printedLine = line(c.text, {field(99)});
        print(m_source, printedLine);
        EXPECT_EQ(m_source.asked[99], c.kind) << c.text;
        // Printing writes into the line: the kind the conversion implies is stored in the field's
        // descriptor.
        EXPECT_EQ(printedLine.fields[0].valueKind, c.kind) << c.text;
    }
}

TEST_F(CPrintfImplTest, MissingValuesPrintTheFormatsTexts)
{
    // One text is set for each group of value kinds. %x asks for a different whole-number kind
    // than %d and %c for a different one than %s, yet they print the same texts.
    m_format.setMissingText(FORMAT_KIND_INT32, "-int-");
    m_format.setMissingText(FORMAT_KIND_DOUBLE, "-dbl-");
    m_format.setMissingText(FORMAT_KIND_TEXT, "-txt-");
    EXPECT_EQ(printed("%d|%x|%f|%e|%s|%c|%8s|%-7f|", {field(90), field(90), field(90), field(90), field(90),
                                                     field(90), field(90), field(90)}),
              "-int-|-int-|-dbl-|-dbl-|-txt-|-txt-|   -txt-|-dbl-  |");
    // Flag 32: nothing at all for a missing value, not even its padding.
    EXPECT_EQ(printed("a%8fb%-5sc", {field(90, 0, FIELD_SKIP_MISSING), field(90, 0, FIELD_SKIP_MISSING)}), "abc");
    // Flag 32 skips an empty text too; without it the padding stays.
    m_source.text(20, "");
    // The second field has no skip flag and still prints nothing: blanks in front are not written
    // for an empty text.
    EXPECT_EQ(printed("a%3sb%3sc", {field(20, 0, FIELD_SKIP_MISSING), field(20)}), "abc");
    // Left-aligned the width does count for an empty text, and three blanks follow the a.
    EXPECT_EQ(printed("a%-3sb", {field(20)}), "a   b");
}

TEST_F(CPrintfImplTest, DescriptorFlagsCutAndSkip)
{
    // Flags change how width and precision work, so most rows have a neighbour with the same value
    // and another flag or width, to show what the flag alone does.
    const struct
    {
        const char* text;
        // Id 4 is the text of nine characters. With the keep-last flag %5s keeps 56789; without it
        // the width is a minimum and the text stays whole. %12s only pads, and a width of 0 counts
        // as no width, so nothing is cut.
        std::uint16_t id;
        // The cut flag drops digits instead of rounding, so 2.5 with %.0f gives 2. Keep-last does
        // that too and then applies the width: 3.14159 with %3.2f becomes 3.14, of which the last
        // three characters are ".14". The negative flag puts a minus before a positive value.
        std::uint32_t flags;
        // Passed on to the print call. A field marked optional prints nothing when this is false;
        // the text around it stays.
        bool optional;
        const char* expected;
    } cases[] = {
        {"%5s", 4, FIELD_CUT_KEEP_LAST, true, "56789"},
        {"%5s", 4, 0, true, "123456789"},
        {"%12s", 4, FIELD_CUT_KEEP_LAST, true, "   123456789"},
        {"%0s", 4, FIELD_CUT_KEEP_LAST, true, "123456789"},
        {"%.0f", 3, 0, true, "3"},
        {"%.0f", 3, FIELD_CUT, true, "2"},
        {"%.0f", 3, FIELD_CUT_KEEP_LAST, true, "2"},
        {"%3.2f", 10, FIELD_CUT_KEEP_LAST, true, ".14"},
        {"%.3f", 10, FIELD_NEGATIVE, true, "-3.142"},
        {"[%s]", 15, FIELD_OPTIONAL, false, "[]"},
        {"[%s]", 15, FIELD_OPTIONAL, true, "[ab]"},
    };
    for (const auto& c : cases)
    {
        m_format.reset();
        EXPECT_EQ(printed(c.text, {field(c.id, 0, c.flags)}, nullptr, c.optional), c.expected) << c.text << " " << c.flags;
    }
}

TEST_F(CPrintfImplTest, ResultCodes)
{
    short rc = 0;
    // Three conversions but two fields: the line ends where the third value should stand, so
    // neither it nor the D after it is printed.
    EXPECT_EQ(printed("A%sB%sC%sD", {field(1), field(15)}, &rc), "AA1BabC");
    EXPECT_EQ(rc, FORMAT_RC_NOT_FOUND);

    // A text where a double is asked, a double where a text is: 12, the line
    // so far kept. A single-precision value passes for 'f'.
    EXPECT_EQ(printed("x%fy", {field(1)}, &rc), "x");
    EXPECT_EQ(rc, FORMAT_RC_WRONG_KIND);
    EXPECT_EQ(printed("%sy", {field(17)}, &rc), "");
    EXPECT_EQ(rc, FORMAT_RC_WRONG_KIND);
    printed("%f", {field(17)}, &rc);
    EXPECT_EQ(rc, FORMAT_RC_DONE);

    CPrintfImpl engine(m_source);
    EXPECT_EQ(engine.getState(), CPrintfImpl::STATE_DETACHED);
    FormatLineT& printedLine = line("text %s", {field(1)});
    char output[64] = "old";
    // Printing before attach is not an error for the caller, but the output must come back empty,
    // not with its old content.
    EXPECT_EQ(engine.Print(&printedLine, output, sizeof output, true), FORMAT_RC_DONE);
    EXPECT_STREQ(output, "");
    EXPECT_EQ(engine.attach(nullptr), FORMAT_RC_MISSING_ARGUMENT);
    EXPECT_EQ(engine.getState(), CPrintfImpl::STATE_DETACHED);
    EXPECT_EQ(engine.attach(&m_format), FORMAT_RC_DONE);
    EXPECT_EQ(engine.getState(), CPrintfImpl::STATE_ATTACHED);
    // Attaching also makes the format the current one of the shared adaptor, so the effect reaches
    // beyond this engine.
    EXPECT_EQ(CAdaptorQuill::instance().getFormat(), &m_format);
    EXPECT_EQ(engine.Print(nullptr, output, sizeof output, true), FORMAT_RC_MISSING_ARGUMENT);
    EXPECT_EQ(engine.Print(&printedLine, nullptr, sizeof output, true), FORMAT_RC_MISSING_ARGUMENT);
    // A size of 0 leaves no room even for the terminator, so it is refused like a null pointer.
    EXPECT_EQ(engine.Print(&printedLine, output, 0, true), FORMAT_RC_MISSING_ARGUMENT);
    EXPECT_EQ(engine.Print(&printedLine, output, sizeof output, true), FORMAT_RC_DONE);
    EXPECT_STREQ(output, "text A1");
    // The cursor counts the fields used by the last print and is kept in the line itself.
    EXPECT_EQ(printedLine.cursor, 1);
}

// One engine prints a line many times and keeps the line's template as it
// read it: every change of the text in between must show in the next print.
TEST_F(CPrintfImplTest, OneEngineShowsEveryChangeOfATemplateBetweenPrints)
{
    CPrintfImpl engine(m_source);
    ASSERT_EQ(engine.attach(&m_format), FORMAT_RC_DONE);
    FormatLineT& first = line("P%s;%8.3f", {field(1), field(2)});
    FormatLineT& second = line("%s|%%|%.1f", {field(15), field(10)});
    char output[256];
    // Hides the fixture's own helper on purpose of scope: here the same engine must serve each
    // print, because what it remembers between prints is what is tested. The output is copied
    // since the next print overwrites it.
    const auto printed = [&](FormatLineT& printedLine) {
        EXPECT_EQ(engine.Print(&printedLine, output, sizeof output, true), FORMAT_RC_DONE);
        return std::string(output);
    };
    EXPECT_EQ(printed(first), "PA1; -12.346");
    EXPECT_EQ(printed(second), "ab|%|3.1");
    // Back to the first line after another was printed in between: its template must not have been
    // replaced by the second one's.
    EXPECT_EQ(printed(first), "PA1; -12.346");

    // The rows build on each other, since each changes the text the row before left. "Q%s|%8.1f"
    // has nine characters like the template before it, so comparing lengths would miss the change.
    // In it, index 3 is the bar and index 8 the final f, the two characters the next rows
    // overwrite.
    const struct
    {
        const char* change;
        std::function<void(FormatLineT&)> apply;
        const char* expected;
        short rc;
    } cases[] = {
        {"another template of the same length",
         [](FormatLineT& l) { EXPECT_EQ(l.setText("Q%s|%8.1f"), FORMAT_RC_DONE); }, "QA1|   -12.3", FORMAT_RC_DONE},
        {"one character written in place", [](FormatLineT& l) { l.text[3] = ':'; }, "QA1:   -12.3", FORMAT_RC_DONE},
        {"a conversion changed in place", [](FormatLineT& l) { l.text[8] = 'e'; }, "QA1:-1.2e+01", FORMAT_RC_DONE},
        {"cut short in place", [](FormatLineT& l) { l.text[3] = '\0'; }, "QA1", FORMAT_RC_DONE},
        {"grown past the old end",
         [](FormatLineT& l) { EXPECT_EQ(l.setText("Q%s and more %%"), FORMAT_RC_DONE); }, "QA1 and more %",
         FORMAT_RC_DONE},
        {"emptied", [](FormatLineT& l) { l.text[0] = '\0'; }, "", FORMAT_RC_DONE},
        {"more conversions than fields",
         [](FormatLineT& l) { EXPECT_EQ(l.setText("%s%8.1f|%s"), FORMAT_RC_DONE); }, "A1   -12.3|",
         FORMAT_RC_NOT_FOUND},
    };
    for (const auto& c : cases)
    {
        c.apply(first);
        // Calls the engine directly because the last row expects a result other than done, which
        // the helper above would report as a failure.
        const short rc = engine.Print(&first, output, sizeof output, true);
        EXPECT_EQ(std::string(output), c.expected) << c.change;
        EXPECT_EQ(rc, c.rc) << c.change;
        // The other line's template is its own throughout.
        EXPECT_EQ(printed(second), "ab|%|3.1") << c.change;
    }

    // The format read anew into the same slots, and then another format on
    // the same engine: each prints its own templates.
    m_format.reset();
    FormatLineT& reread = line("R%s", {field(15)});
    // Makes sure the new line really sits at the old address. Otherwise the test would not show
    // that an engine recognising lines by their address notices the new content.
    ASSERT_EQ(&reread, &first);
    ASSERT_EQ(engine.attach(&m_format), FORMAT_RC_DONE);
    EXPECT_EQ(printed(reread), "Rab");
    // Kept on the heap because a format is large: 299 lines with 1,527 characters and a terminator
    // each take about 457 KB for the texts alone.
    auto other = std::make_unique<CFormat>();
    other->reset();
    FormatLineT* otherLine = nullptr;
    ASSERT_EQ(other->addLine({}, otherLine), FORMAT_RC_DONE);
    ASSERT_EQ(otherLine->setText("O%s"), FORMAT_RC_DONE);
    ASSERT_EQ(otherLine->addField(field(1)), FORMAT_RC_DONE);
    ASSERT_EQ(engine.attach(other.get()), FORMAT_RC_DONE);
    EXPECT_EQ(printed(*otherLine), "OA1");
    // This line belongs to the format that is no longer attached, yet it prints its own template:
    // the text comes from the line passed in.
    EXPECT_EQ(printed(reread), "Rab");
    // The adaptor is shared and would otherwise be left holding a pointer to the second format,
    // which is freed when the test ends.
    ASSERT_EQ(engine.attach(&m_format), FORMAT_RC_DONE);
}

// More lines than the engine keeps: the oldest are read again, never
// mixed up with the newer ones.
TEST_F(CPrintfImplTest, ManyLinesOnOneEngineEachPrintTheirOwnTemplate)
{
    CPrintfImpl engine(m_source);
    ASSERT_EQ(engine.attach(&m_format), FORMAT_RC_DONE);
    std::vector<FormatLineT*> lines;
    // Half the capacity of a format, so the store itself does not run full. The number in the text
    // makes each template unique and any mix-up visible.
    for (int i = 0; i < 150; ++i)
    {
        const std::string text = "L" + std::to_string(i) + " %s";
        lines.push_back(&line(text.c_str(), {field(15)}));
    }
    char output[64];
    // The first round prints the lines in order, so the oldest templates have made way by its end.
    // The second goes back to 0, 7, 14 and on to 147, which mixes lines that must be read again
    // with ones that may still be kept.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 150; i += round == 0 ? 1 : 7)
        {
            ASSERT_EQ(engine.Print(lines[static_cast<std::size_t>(i)], output, sizeof output, true), FORMAT_RC_DONE);
            EXPECT_EQ(std::string(output), "L" + std::to_string(i) + " ab") << round;
        }
}

TEST_F(CPrintfImplTest, UnitIsFilledInFromTheLetterOnce)
{
    m_format.setUnitLetter(FORMAT_CLASS_ANGLE, 'G');
    m_format.setUnitLetter(FORMAT_CLASS_LENGTH, 'F');
    // The four fields show the cases: angle with letter G becomes unit 11, length with F becomes
    // 21, a unit of 13 already set is left alone, and class none stays at 0.
    FormatLineT& printedLine =
        line("%f%f%f%f", {field(10, FORMAT_CLASS_ANGLE), field(10, FORMAT_CLASS_LENGTH),
                          field(10, FORMAT_CLASS_ANGLE, 0, 13), field(10, FORMAT_CLASS_NONE)});
    print(m_source, printedLine);
    EXPECT_EQ(printedLine.fields[0].unit, 11);
    EXPECT_EQ(printedLine.fields[1].unit, 21);
    EXPECT_EQ(printedLine.fields[2].unit, 13);
    EXPECT_EQ(printedLine.fields[3].unit, 0);
    // The unit was stored in the line by the first print, so a new letter no longer affects it.
    // Letters have to be set before a line is first printed.
    m_format.setUnitLetter(FORMAT_CLASS_ANGLE, 'D');
    print(m_source, printedLine);
    EXPECT_EQ(printedLine.fields[0].unit, 11);
}

// Templates come from files and the serial line: whatever they ask, the
// output and the work buffer are never passed and always terminated.
TEST_F(CPrintfImplTest, WritesStayInsideTheBuffers)
{
    m_source.text(30, std::string(17, 'T'));
    m_source.number(31, 1.5);
    m_source.number(32, 1e300);
    // The first width does not fit a 32-bit integer, and the others ask for more than the work
    // buffer holds. Together they call for far more than the 2,048 characters of output.
    FormatLineT& wide = line("%99999999999s|%-2000s|%.5000f|%5000.3000e", {field(30), field(30), field(31), field(32)});
    // Sixteen extra bytes behind the size the engine is told, filled with a mark, so a write past
    // the end shows.
    std::vector<char> output(2048 + 16, '#');
    CPrintfImpl engine(m_source);
    engine.attach(&m_format);
    EXPECT_EQ(engine.Print(&wide, output.data(), 2048, true), FORMAT_RC_DONE);
    // The output is filled to its last usable place: 2,047 characters and the terminator.
    EXPECT_EQ(std::strlen(output.data()), 2047u);
    for (std::size_t i = 2048; i < output.size(); ++i)
        EXPECT_EQ(output[i], '#') << i;

    // One field alone is cut at the work buffer: 1,524 characters.
    FormatLineT& precise = line("%.5000f", {field(31)});
    EXPECT_EQ(engine.Print(&precise, output.data(), 2048, true), FORMAT_RC_DONE);
    // The output has room for 2,047 characters, so the shorter result shows that the work buffer
    // set the limit here.
    EXPECT_EQ(std::strlen(output.data()), CPrintfImpl::WORK_SIZE - 1);
    EXPECT_EQ(std::string(output.data(), 4), "1.50");

    // A small buffer: cut, terminated.
    char small[8];
    FormatLineT& text = line("P%s;%8.3f", {field(1), field(2)});
    EXPECT_EQ(engine.Print(&text, small, sizeof small, true), FORMAT_RC_DONE);
    // The whole text would be "PA1; -12.346"; seven characters and the terminator fit.
    EXPECT_STREQ(small, "PA1; -1");
    char one[1] = {'x'};
    EXPECT_EQ(engine.Print(&text, one, sizeof one, true), FORMAT_RC_DONE);
    EXPECT_EQ(one[0], '\0');

    // A template without its terminator stops at the end of its slot.
    FormatLineT& unterminated = line("", {});
    // Fills the slot to its last byte, so there is no terminator to find and the size of the slot
    // must end the walk.
    std::memset(unterminated.text, 'u', sizeof unterminated.text);
    EXPECT_EQ(engine.Print(&unterminated, output.data(), 2048, true), FORMAT_RC_DONE);
    EXPECT_EQ(std::strlen(output.data()), FormatLineT::TEXT_SIZE);
}

TEST_F(CPrintfImplTest, NumberText)
{
    // The rules behind the table: the value is taken to 17 digits, at most 11 digits after the
    // point are kept and the rest become zeros, and halves go up. 0.125 at two places gives 0.13,
    // while 1.005 gives 1.00 because the stored double lies just below the half. Signs are not
    // written here, so -2.5 gives 3, and values that are not finite print as zero.
    const struct
    {
        double value;
        char conversion;
        // Digits past the eleventh are dropped before rounding, so 0.123456789016 at eleven places
        // ends in 01, not 02. One place fewer still sees a kept digit: 1.23456789016 at ten places
        // rounds its 6 and ends in 02.
        int precision;
        // Strip removes trailing zeros for 'g'. Alternate keeps the point: 3.0 gives "3." with 'g'
        // and "3.e+00" with 'e', but a plain 3 with 'f' and precision 0.
        bool strip, alternate, cut, upper;
        // With 'g' the form is chosen from the exponent before rounding: 999999.5 has exponent 5,
        // below the precision of 6, so it stays fixed and prints 1000000, while 1e6 itself prints
        // 1e+06.
        const char* expected;
    } cases[] = {
        {0.000012345, 'g', 6, true, false, false, false, "1.2345e-05"},
        {1e20, 'e', 6, false, false, false, false, "1.000000e+20"},
        {123456.0, 'g', 6, true, false, false, false, "123456"},
        {2.5, 'f', 0, false, false, false, false, "3"},
        {2.5, 'f', 0, false, false, true, false, "2"},
        {-2.5, 'f', 0, false, false, false, false, "3"},
        {0.5, 'f', 0, false, false, false, false, "1"},
        {0.125, 'f', 2, false, false, false, false, "0.13"},
        {1234.5, 'f', 0, false, false, false, false, "1235"},
        {1.005, 'f', 2, false, false, false, false, "1.00"},
        {0.006, 'f', 1, false, false, false, false, "0.0"},
        {0.96, 'f', 1, false, false, false, false, "1.0"},
        {9.9996, 'e', 3, false, false, false, false, "1.000e+01"},
        {9.9999996, 'g', 6, true, false, false, false, "10"},
        {999999.5, 'g', 6, true, false, false, false, "1000000"},
        {0.0001, 'g', 6, true, false, false, false, "0.0001"},
        {0.00009999, 'g', 6, true, false, false, false, "9.999e-05"},
        {1e6, 'g', 6, true, false, false, false, "1e+06"},
        {100.0, 'g', 6, true, false, false, false, "100"},
        {3.0, 'g', 6, false, true, false, false, "3.00000"},
        {3.0, 'g', 1, true, true, false, false, "3."},
        {3.0, 'f', 0, false, true, false, false, "3"},
        {3.0, 'e', 0, false, true, false, false, "3.e+00"},
        {3.0, 'e', 0, false, false, false, false, "3e+00"},
        {0.0, 'e', 2, false, false, false, false, "0.00e+00"},
        {0.0, 'g', 6, true, false, false, false, "0"},
        {0.0, 'f', 3, false, false, false, false, "0.000"},
        {1e100, 'e', 2, false, false, false, false, "1.00e+100"},
        {1e-300, 'e', 1, false, false, false, false, "1.0e-300"},
        {4.9406564584124654e-324, 'e', 1, false, false, false, false, "4.9e-324"},
        {1.7976931348623157e308, 'e', 3, false, false, false, false, "1.798e+308"},
        {12345.678, 'e', 3, false, false, false, true, "1.235E+04"},
        {0.1, 'f', 20, false, false, false, false, "0.10000000000000000000"},
        {0.123456789012345678, 'f', 15, false, false, false, false, "0.123456789010000"},
        {0.123456789016, 'f', 11, false, false, false, false, "0.12345678901"},
        {1.23456789012345, 'e', 14, false, false, false, false, "1.23456789012000e+00"},
        {1.23456789012999, 'e', 11, false, false, false, false, "1.23456789012e+00"},
        {1.2345678901299, 'e', 10, false, false, false, false, "1.2345678901e+00"},
        {1.23456789016, 'e', 10, false, false, false, false, "1.2345678902e+00"},
        {123456789.123456789, 'f', 10, false, false, false, false, "123456789.1234567900"},
        {1e20, 'f', 1, false, false, false, false, "100000000000000000000.0"},
        {123456789012345678.0, 'f', 0, false, false, false, false, "123456789012345680"},
        {std::numeric_limits<double>::quiet_NaN(), 'f', 2, false, false, false, false, "0.00"},
        {std::numeric_limits<double>::infinity(), 'g', 6, true, false, false, false, "0"},
    };
    for (const auto& c : cases)
    {
        char text[CPrintfImpl::WORK_SIZE];
        // The order of the flags differs from the table: upper comes first here but last in a row.
        const std::size_t length = CPrintfImpl::formatDouble(c.value, text, sizeof text, c.conversion, c.precision,
                                                             c.upper, c.strip, c.alternate, c.cut);
        EXPECT_STREQ(text, c.expected) << c.value << " " << c.conversion << c.precision;
        EXPECT_EQ(length, std::strlen(text));
    }
    char tiny[4];
    // The returned length is what was written, 3, not what the whole text would need, unlike
    // snprintf.
    EXPECT_EQ(CPrintfImpl::formatDouble(123456.0, tiny, sizeof tiny, 'f', 2, false, false, false, false), 3u);
    EXPECT_STREQ(tiny, "123");
}

// Rounding edges of the precisions the export formats use (a half that the
// 17 digits make or unmake, carries through nines, the digit limits), the
// ends of the double range, and texts cut to a small output: the point and
// the trailing zeros are found in what fits, as a writer bounded at every
// character finds them. The texts are those the earlier digit-by-digit
// formatting wrote.
TEST_F(CPrintfImplTest, NumberTextAtRoundingEdgesAndInSmallOutputs)
{
    // Neighbouring cases can go either way: 2.00005 at four places gives 2.0000, since its 17
    // digits end up below the half, but 0.00005 gives 0.0001. 2/3 shows where the 11 digits are
    // counted from: the point for 'f', giving eleven sixes and a zero at twelve places, but the
    // first digit for 'g', giving twelve sixes.
    const struct
    {
        double value;
        char conversion;
        int precision;
        bool strip;
        bool alternate;
        bool cut;
        // The small sizes show the order of the steps. 1.05 in 4 bytes is first cut to "1.0" and
        // then stripped to "1". 100.5 in 4 bytes is cut to "100", which has no point, so its zeros
        // belong to the number and stay.
        std::size_t size;
        const char* expected;
    } cases[] = {
        {2.00005, 'f', 4, false, false, false, 1525, "2.0000"},
        {-2.00005, 'f', 4, false, false, false, 1525, "2.0000"},
        {9.99995, 'f', 4, false, false, false, 1525, "10.0000"},
        {999.99999, 'f', 4, false, false, false, 1525, "1000.0000"},
        {0.00004999, 'f', 4, false, false, false, 1525, "0.0000"},
        {0.00005, 'f', 4, false, false, false, 1525, "0.0001"},
        {1.0000000005, 'f', 9, false, false, false, 1525, "1.000000001"},
        {0.9999999995, 'f', 9, false, false, false, 1525, "0.999999999"},
        {399.9999999996, 'f', 9, false, false, false, 1525, "400.000000000"},
        {6.283185307179586, 'f', 9, false, false, false, 1525, "6.283185307"},
        {1234567.123456789, 'f', 9, false, false, false, 1525, "1234567.123456789"},
        {12345678901234.5, 'f', 4, false, false, false, 1525, "12345678901234.5000"},
        {0.1 + 0.2, 'f', 17, false, false, false, 1525, "0.30000000000000000"},
        {2.0 / 3.0, 'f', 12, false, false, false, 1525, "0.666666666660"},
        {2.0 / 3.0, 'e', 12, false, false, false, 1525, "6.666666666660e-01"},
        {2.0 / 3.0, 'g', 13, true, false, false, 1525, "0.666666666666"},
        {0.99999999999949996, 'g', 12, true, false, false, 1525, "0.999999999999"},
        {9.9999999999995e-5, 'g', 12, true, false, false, 1525, "9.99999999999e-05"},
        {123456.5, 'g', 6, true, false, false, 1525, "123457"},
        {0.000123456789, 'e', 5, false, false, true, 1525, "1.23456e-04"},
        {99999.99999, 'e', 3, false, false, false, 1525, "1.000e+05"},
        {1e22, 'f', 2, false, false, false, 1525, "10000000000000000000000.00"},
        {2.2250738585072014e-308, 'e', 16, false, false, false, 1525, "2.2250738585000000e-308"},
        {2.2250738585072014e-308, 'f', 4, false, false, false, 1525, "0.0000"},
        {1e-310, 'g', 6, true, false, false, 1525, "1e-310"},
        {1.7976931348623157e308, 'g', 17, true, false, false, 1525, "1.79769313486e+308"},
        {-0.0, 'f', 4, false, false, false, 1525, "0.0000"},
        {0.0, 'g', 6, false, true, false, 1525, "0.00000"},
        {1.05, 'g', 3, true, false, false, 4, "1"},
        {1.05, 'g', 3, true, false, false, 3, "1"},
        {10.5, 'g', 4, true, true, false, 3, "10"},
        {100.5, 'f', 3, true, false, false, 4, "100"},
        {123.456, 'e', 4, false, false, false, 9, "1.2346e+"},
        {0.5, 'f', 0, false, true, false, 2, "1"},
        {1.25, 'f', 30, false, false, false, 8, "1.25000"},
    };
    for (const auto& c : cases)
    {
        // One byte more than the largest size in the table, so the mark behind the output can be
        // checked for each row.
        char text[CPrintfImpl::WORK_SIZE + 1];
        std::memset(text, 'Z', sizeof text);
        const std::size_t length = CPrintfImpl::formatDouble(c.value, text, c.size, c.conversion, c.precision, false,
                                                             c.strip, c.alternate, c.cut);
        EXPECT_STREQ(text, c.expected) << c.value << " " << c.conversion << c.precision << " in " << c.size;
        EXPECT_EQ(length, std::strlen(text));
        EXPECT_EQ(text[c.size], 'Z') << "written past the output";
    }
}

// The fixed text by the engine's rules, built on the C library's exact
// digits: the value's first 18 digits, 17 kept and rounded half up on the
// 18th, at most 11 fraction digits of them, then rounded half up at the
// precision (a carry through nines puts a 1 in front); no sign. The engine
// finds the 17 digits in extended precision, right to one unit of the 17th
// (large exponents take many scaling steps): nudge moves them by that unit.
static std::string referenceFixed(double value, int precision, int nudge = 0)
{
    // Drops the sign and turns NaN and infinity into zero, as the engine does.
    const double magnitude = std::isfinite(value) ? std::fabs(value) : 0.0;
    // Index 0 is the digit worth ten to the exponent. Indexes 0 to 16 are the 17 digits kept and
    // index 17 serves for rounding. Zero keeps this string of zeros and exponent 0.
    std::string digits(18, '0');
    int exponent = 0;
    if (magnitude != 0.0)
    {
        char exact[64];
        // Gives 31 digits, well past the 18 needed. The text has the form d.ddd with the exponent
        // behind, so after the first digit the point shifts each digit by one: digit i stands at i
        // + 1.
        std::snprintf(exact, sizeof exact, "%.30e", magnitude);
        digits[0] = exact[0];
        for (int i = 1; i < 18; ++i)
            digits[static_cast<std::size_t>(i)] = exact[i + 1];
        exponent = std::atoi(std::strchr(exact, 'e') + 1);
    }
    // Adds one at index count - 1; false when every digit before was 9.
    const auto carry = [&digits](int count) {
        // Walks back over nines, turning them to zeros, until a digit can take the one. With a
        // count of 0 there is no digit to take it, and the answer is false at once.
        int i = count - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
            digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            return false;
        ++digits[static_cast<std::size_t>(i)];
        return true;
    };
    // Called when a carry ran through the front: nines became zeros, so the value is now a 1 one
    // place higher, as 9.99 becoming 10.
    const auto overflow = [&digits, &exponent]() {
        digits.assign(18, '0');
        digits[0] = '1';
        ++exponent;
    };
    // Read before the rounding digit is cleared, since the clearing would lose the decision.
    const bool up17 = digits[17] >= '5';
    digits[17] = '0';
    if (up17 && !carry(17))
        overflow();
    if (magnitude != 0.0 && nudge > 0 && !carry(17))
        overflow();
    if (magnitude != 0.0 && nudge < 0)
    {
        int i = 16;
        // Borrows through zeros. A value other than zero has a digit above zero among the 17, so
        // the walk stops before it leaves the front.
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '0')
            digits[static_cast<std::size_t>(i--)] = '9';
        --digits[static_cast<std::size_t>(i)];
        // The leading 1 was used up by the borrow: 1 followed by sixteen zeros became 0 and
        // sixteen nines. The digits move up one place, a 9 fills the seventeenth and the exponent
        // drops, giving 0.99999999999999999.
        if (digits[0] == '0')
        {
            digits = digits.substr(1, 16) + "90";
            --exponent;
        }
    }
    // The number of digits up to the eleventh after the point: exponent + 1 before it and 11
    // behind, within 0 and 17. Exponent 0 gives 12; exponent 8 would give 20 and is held at 17.
    // The rest is zeroed without rounding.
    const int through = std::max(0, std::min(exponent + 12, 17));
    for (int i = through; i < 18; ++i)
        digits[static_cast<std::size_t>(i)] = '0';
    // How many of the digits the text shows, counted from the first one. It is negative when the
    // value starts more than one place behind the last one printed, and then nothing can round up.
    const int count = exponent + 1 + precision;
    int kept = std::max(0, std::min(count, 18));
    // The carry itself happens in this condition; the branch runs only when it passes the front.
    // For 99.5 at precision 0, exponent is 1 and count 2, the digit at index 2 is 5 and both nines
    // turn, so the result is 1 with exponent 2 and three places kept: 100. For 0.5 the count is 0
    // and the carry fails at once, which gives 1.
    if (count >= 0 && count < through && digits[static_cast<std::size_t>(count)] >= '5' && !carry(count))
    {
        digits.assign(18, '0');
        digits[0] = '1';
        ++exponent;
        kept = std::min(kept + 1, 18);
    }
    // Places outside the kept digits read as 0. This supplies the zeros behind the point of a
    // small value, whose index is negative, and those behind the last kept digit.
    const auto digitAt = [&](int index) {
        return index >= 0 && index < kept ? digits[static_cast<std::size_t>(index)] : '0';
    };
    std::string text;
    if (exponent < 0)
        text = "0";
    for (int i = 0; i <= exponent; ++i)
        text += digitAt(i);
    if (precision > 0)
        text += '.';
    for (int i = 1; i <= precision; ++i)
        text += digitAt(exponent + i);
    return text;
}

// The fixed number text beside the reference: a table of hard cases (ties
// made or unmade by the 17 digits, carries through nines, -0, the ends of
// the range, missing values) and a few hundred thousand pseudo-random
// values of every magnitude, exact decimals and their neighbours, and raw
// bit patterns, at precisions on both sides of the quick path's limits, in
// full and in small outputs.
TEST_F(CPrintfImplTest, FixedNumberTextEqualsTheReferenceForEveryKindOfValue)
{
    // There is no column for the expected text: it comes from referenceFixed(), so fixed and
    // random values go through the same check.
    std::vector<std::pair<double, int>> cases = {
        {9.9995, 3}, {0.5, 0}, {1.5, 0}, {2.5, 0}, {0.125, 2}, {1.0049999999999999, 2}, {1.005, 2},
        {4.35, 1}, {0.0005, 3}, {0.00049999999999999999, 3}, {-0.0, 4}, {1e14, 0}, {99999999999999.5, 0},
        {99999999999999.49, 0}, {9999999999999.95, 1}, {1e-320, 10}, {5e-11, 10}, {0.99999999995, 10},
        {0.999999999949999, 10}, {std::numeric_limits<double>::max(), 2}, {123456789.123456789, 10},
        {9007199254740993.0, 0}, {6.283185307179586, 9}, {399.99999999995, 10}, {-1234.56785, 4},
        {std::numeric_limits<double>::quiet_NaN(), 3}, {std::numeric_limits<double>::infinity(), 2},
        {-std::numeric_limits<double>::infinity(), 0}, {std::numeric_limits<double>::denorm_min(), 10},
        {0.3, 11}, {0.1 + 0.2, 12}, {2.0 / 3.0, 10}, {1e15 / 3.0, 1},
    };
    // A fixed seed makes the generator repeat its sequence, so a failing value turns up again in
    // the next run.
    std::mt19937_64 random(83);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // From values that lie wholly behind the eleventh decimal to those with 17 digits before the
    // point. The precisions go to 12, one past the digit limit.
    std::uniform_int_distribution<int> magnitude(-14, 16);
    std::uniform_int_distribution<int> precisions(0, 12);
    std::uniform_int_distribution<int> decimals(0, 11);
    std::uniform_int_distribution<std::uint64_t> wholes(0, 999999999999ULL);
    for (int i = 0; i < 300000; ++i)
    {
        double value = 0.0;
        switch (i % 3)
        {
        case 0:
            value = mantissa(random) * std::pow(10.0, magnitude(random));
            break;
        case 1:
        {
            // A decimal of a few places, its half-way neighbours and their
            // next doubles.
            const int places = decimals(random);
            // Dividing a whole number plus a half by a power of ten puts the value at a half of
            // some decimal place: 123.5 / 100 is 1.235, a half at two places. Moving to the next
            // double on either side then tests that the rounding follows the stored value.
            value = (static_cast<double>(wholes(random) % 100000000ULL) + (i % 2 == 0 ? 0.5 : 0.0)) /
                    std::pow(10.0, places);
            const int nudge = static_cast<int>(random() % 3);
            if (nudge == 1)
                value = std::nextafter(value, 0.0);
            else if (nudge == 2)
                value = std::nextafter(value, 1e300);
            break;
        }
        default:
        {
            // Any 64 bits are a double, so this also brings NaN, infinities and denormals, and
            // exponents over the whole range.
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            break;
        }
        }
        cases.emplace_back(random() % 2 == 0 ? value : -value, precisions(random));
    }
    int failures = 0;
    int nudged = 0;
    for (std::size_t i = 0; i < cases.size() && failures < 10; ++i)
    {
        const auto [value, precision] = cases[i];
        std::string expected = referenceFixed(value, precision);
        char text[CPrintfImpl::WORK_SIZE];
        // For 'f' this flag adds nothing, not even a point at precision 0, so the reference has no
        // counterpart and the texts must still agree.
        const bool alternate = i % 5 == 0;
        const std::size_t length = CPrintfImpl::formatDouble(value, text, sizeof text, 'f', precision, false, false,
                                                             alternate, false);
        for (const int nudge : {-1, 1})
        {
            // Accepts the engine's text if it is what one unit more or less in the 17th digit
            // would give. Once accepted, expected equals the text, so the second direction is not
            // tried and the value is counted once.
            if (expected != text && referenceFixed(value, precision, nudge) == text)
            {
                expected = text;
                ++nudged;
            }
        }
        // A small output takes what fits of the same text.
        const std::size_t size = 1 + i % 23;
        char small[24];
        std::memset(small, 'Z', sizeof small);
        const std::size_t smallLength =
            CPrintfImpl::formatDouble(value, small, size, 'f', precision, false, false, alternate, false);
        const std::string cutExpected = expected.substr(0, size - 1);
        // The small output must hold the beginning of the full text, not a text rounded anew to
        // the shorter length.
        if (expected != text || length != expected.size() || cutExpected != small ||
            smallLength != cutExpected.size() || small[size] != 'Z')
        {
            ++failures;
            // Hexadecimal floating point shows the exact double, so a failure can be repeated
            // where decimal digits would hide the last bits.
            ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << " (" << value << ") %." << precision
                          << "f: " << text << " / " << small << " in " << size << ", expected " << expected;
        }
    }
    // The unit of the 17th digit shows only where that digit is printed or
    // decides a half.
    EXPECT_LT(nudged, static_cast<int>(cases.size() / 100));
    std::printf("17th digit a unit off in %d of %zu\n", nudged, cases.size());
}

// Plain fixed numbers and texts, the fields an export prints most, are
// written straight into the line; a field the general path must take (here
// flag 32, which changes nothing for a value that is there) shows what that
// path writes for the same value.
TEST_F(CPrintfImplTest, CommonFieldsWriteWhatTheGeneralPathWrites)
{
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, 0.125, 9.9995, -1234.56785, 1.005, 0.00049,
                                  1e14, 99999999999999.5, 9999999999999.95, 1e15 / 3.0, 6.283185307179586,
                                  -0.0000000001, 5e-11, 399.99999999995, 1e300, -1e-320,
                                  std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> magnitude(-12, 15);
    for (int i = 0; i < 20000; ++i)
    {
        const double value = mantissa(random) * std::pow(10.0, magnitude(random));
        values.push_back(i % 2 == 0 ? value : -value);
    }
    CPrintfImpl engine(m_source);
    ASSERT_EQ(engine.attach(&m_format), FORMAT_RC_DONE);
    // These five cover a missing precision, precision 0 and the flags #, - and 0 without a width.
    // The loop adds precisions 1 to 11 with text on both sides of the number.
    std::vector<std::string> templates = {"%f", "<%.0f>", "%#.0f", "%-.3f", "%0.4f"};
    for (int precision = 1; precision <= 11; ++precision)
        templates.push_back("a%." + std::to_string(precision) + "f,b");
    int failures = 0;
    for (const std::string& text : templates)
    {
        // Flag 8 (negative) as the value source sets it, and a float value.
        for (const std::uint32_t flags : {0U, static_cast<std::uint32_t>(FIELD_NEGATIVE)})
        {
            // Two lines that differ in the skip flag alone. The engine chooses its path by the
            // flags, so the first takes the direct one and the second the general one.
            FormatLineT& common = line(text.c_str(), {field(30, FORMAT_CLASS_NONE, flags)});
            FormatLineT& general = line(text.c_str(), {field(30, FORMAT_CLASS_NONE, flags | FIELD_SKIP_MISSING)});
            for (std::size_t i = 0; i < values.size() && failures < 10; ++i)
            {
                // The lines stay as they are and only the value behind id 30 changes. Each seventh
                // value is marked single precision, a kind that 'f' accepts as well.
                m_source.number(30, values[i], i % 7 == 0 ? FORMAT_KIND_FLOAT : 0);
                // 1e300 needs more than 300 characters, so for it both paths have to cut, and they
                // must cut alike.
                char fast[256];
                char slow[256];
                ASSERT_EQ(engine.Print(&common, fast, sizeof fast, true), FORMAT_RC_DONE);
                ASSERT_EQ(engine.Print(&general, slow, sizeof slow, true), FORMAT_RC_DONE);
                if (std::strcmp(fast, slow) != 0)
                {
                    ++failures;
                    ADD_FAILURE() << text << " flags " << flags << " value " << std::hexfloat << values[i] << ": "
                                  << fast << " / " << slow;
                }
            }
        }
    }
    // Texts: cut by the precision, "(null)" for none, nothing for an
    // optional field printed without; a small output takes what fits.
    EXPECT_EQ(printed("[%s|%.2s|%.9s|%0s]", {field(4), field(4), field(15), field(14)}), "[123456789|12|ab|(null)]");
    EXPECT_EQ(printed("[%s]", {field(1, FORMAT_CLASS_NONE, FIELD_OPTIONAL)}, nullptr, false), "[]");
    EXPECT_EQ(printed("[%s]", {field(1, FORMAT_CLASS_NONE, FIELD_OPTIONAL)}, nullptr, true), "[A1]");
    FormatLineT& cut = line("x%sy%.3f", {field(4), field(2)});
    CPrintfImpl small(m_source);
    ASSERT_EQ(small.attach(&m_format), FORMAT_RC_DONE);
    // The text has 18 characters and needs 19 bytes, so sizes 1 to 18 cut it at each possible
    // place, within a text as well as within a number, and 19 and 20 hold it whole.
    for (std::size_t size = 1; size <= 20; ++size)
    {
        char output[24];
        std::memset(output, 'Z', sizeof output);
        ASSERT_EQ(small.Print(&cut, output, size, true), FORMAT_RC_DONE);
        EXPECT_EQ(std::string(output), std::string("x123456789y-12.346").substr(0, size - 1)) << size;
        EXPECT_EQ(output[size], 'Z') << size;
    }
}

TEST_F(CPrintfImplTest, FullCircleOfHorizontalAndVerticalAnglesPrintsZero)
{
    // What counts is the rounded text, not the value: 399.99996 at four places would read
    // 400.0000, a full circle, and becomes 0.0000, while 399.99 stays. The full circle depends on
    // the unit: 400 for 11, 360 for 13, 359.5960 for 12, where 60 seconds complete the last
    // minute, and 6400 for 14. Unit 10 has none.
    const struct
    {
        double value;
        // Ids 21 and 22 are treated as circle angles. Id 23 with the same value and unit keeps its
        // 400.0000.
        std::uint16_t id;
        std::uint8_t unit;
        // Matters in the rows with unit 1, which take the full circle from this setting: 0 means
        // 400, 1 means 360, 2 means 359.5960 and 3 means 6400. With 7 there is none, so 6400.00
        // stays.
        short angleSetting;
        int precision;
        const char* expected;
    } cases[] = {
        {399.99996, 21, 11, 0, 4, "0.0000"},
        {399.99996, 22, 11, 0, 4, "0.0000"},
        {399.99996, 21, 10, 0, 4, "400.0000"},
        {399.99996, 23, 11, 0, 4, "400.0000"},
        {399.99, 21, 11, 0, 4, "399.9900"},
        {359.99999, 21, 13, 0, 3, "0.000"},
        {359.595999, 21, 12, 0, 4, "0.0000"},
        {6399.999, 22, 14, 0, 2, "0.00"},
        {399.99996, 21, 1, 0, 4, "0.0000"},
        {399.99996, 21, 1, 1, 4, "400.0000"},
        {359.99999, 21, 1, 1, 3, "0.000"},
        {359.595999, 21, 1, 2, 4, "0.0000"},
        {6399.999, 21, 1, 3, 2, "0.00"},
        {6399.999, 21, 1, 7, 2, "6400.00"},
    };
    for (const auto& c : cases)
    {
        m_status.put(40, c.angleSetting);
        char text[64];
        CPrintfImpl::formatAngleValue(c.value, text, sizeof text, 'f', c.precision, false, c.id, c.unit, false, false,
                                      false);
        EXPECT_STREQ(text, c.expected) << c.value << " id " << c.id << " unit " << int(c.unit);
    }

    // Through the engine: the value delivered unchanged, unit 11 given.
    m_status.put(40, 0);
    m_source.number(21, 399.99996);
    EXPECT_EQ(printed("%.4f", {field(21, FORMAT_CLASS_ANGLE, 0, 11)}), "0.0000");
    EXPECT_EQ(printed("%.4f", {field(21, FORMAT_CLASS_ANGLE, 0, 10)}), "400.0000");
}

TEST_F(CPrintfImplTest, IntegerText)
{
    // The old content shows whether a call really writes, above all the one below that must leave
    // an empty text.
    char text[16] = "old";
    CPrintfImpl::formatInteger(42, text, sizeof text, 10);
    EXPECT_STREQ(text, "42");
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int has no
    // direct literal. It also has no positive counterpart, which makes it the hard case for
    // turning a sign around.
    CPrintfImpl::formatInteger(-2147483647 - 1, text, sizeof text, 10);
    EXPECT_STREQ(text, "-2147483648");
    // Base 16 is not served: the result is an empty text, not the decimal one.
    CPrintfImpl::formatInteger(42, text, sizeof text, 16);
    EXPECT_STREQ(text, "");
    // The leading digits are kept when the output is short: three of them and the terminator.
    CPrintfImpl::formatInteger(123456, text, 4, 10);
    EXPECT_STREQ(text, "123");
}
