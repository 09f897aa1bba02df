// The value source over the real temporary pool and unit conversions: each
// unit class and unit to its conversion code, the value limit, the scale
// flag and the sign flag, texts, the unit code of id 341, areas and volumes,
// and the values written back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "UserFormatFixture.h"
#include "app/framework/DevFacade.h"
#include "platform/CoreTypes.h"

namespace
{
using userformattest::field;
using userformattest::UserFormatFixture;

// Feet are expected with this one factor whether the field asks for unit 21 or unit 22, so both
// units have to give the same number for the same stored length.
constexpr double QUILLTEST_FOOT = 0.3048;
constexpr double QUILLTEST_PI = 3.14159265358979323846;

// The helpers write to the pool through the device facade and read back through the CAdaptorQuill
// singleton. A test therefore covers the whole way from a stored entry to the delivered value,
// including the installed unit conversions.
class CAdaptorQuillTest : public UserFormatFixture
{
protected:
    // A number goes in with the unit kind NUMBER2 unless told otherwise; that is the kind the
    // source converts by the field's unit class. ASSERT_EQ inside a helper returns from the helper
    // alone, so after a failed store the calling test still runs on.
    static void put(std::uint16_t id, double value, SPL_UNIT kind = SPL_UNIT_NUMBER2)
    {
        ASSERT_EQ(devSetTempPoolData(id, "", value, kind, 0, false), 0) << id;
    }
    static void putText(std::uint16_t id, const char* text)
    {
        ASSERT_EQ(devSetTempPoolData(id, text, 0.0, SPL_UNIT_TEXT, 0, false), 0) << id;
    }
    // The field's value as a double; rc in the out parameter.
    static double value(FormatFieldT f, short* rc = nullptr)
    {
        FormatValueT v;
        // A start value no case expects: if the source reported success without writing a number,
        // -999 would come back and the comparison would fail.
        v.number = -999.0;
        const short result = CAdaptorQuill::instance().getFieldValue(f, v, FORMAT_KIND_DOUBLE);
        if (rc != nullptr)
            *rc = result;
        return result == FORMAT_RC_DONE ? v.number : INVALID_DOUBLE;
    }
    static std::string text(FormatFieldT f, short* rc = nullptr)
    {
        FormatValueT v;
        const short result = CAdaptorQuill::instance().getFieldValue(f, v, FORMAT_KIND_TEXT);
        if (rc != nullptr)
            *rc = result;
        return result == FORMAT_RC_DONE && v.text != nullptr ? v.text : "<none>";
    }
    // Expected values come from the same conversion the source uses, so a table built on them
    // checks which conversion code is chosen, not the arithmetic. If the conversion itself fails,
    // the expectation here reports it and INVALID_DOUBLE becomes the expected value.
    static double converted(double system, SPL_UNIT kind, short code)
    {
        double out = INVALID_DOUBLE;
        EXPECT_EQ(devConvertSystemToUnit(0, system, kind, code, out), 0) << code;
        return out;
    }
};
} // namespace

// A unit such as 11 or 21 fixes the conversion code, while unit 1 takes it from the instrument's
// setting. Several rows pair a fixed unit with a setting that would lead elsewhere: unit 20 with
// length setting 1 must still deliver metres, although unit 1 with a foot setting delivers feet.
// Units 15 and 31 are read through the setting as well, so 31 gives Fahrenheit with setting 1 and
// the stored value with setting 0.
TEST_F(CAdaptorQuillTest, EachUnitKindConvertsWithItsCode)
{
    const double angle = 1.2345678;
    const double length = 123.456;
    const double temperature = 20.5;
    const double pressure = 1013.25;
    put(100, angle);
    put(101, length);
    put(102, temperature);
    put(103, pressure);
    const struct
    {
        std::uint16_t id;
        std::uint8_t unitClass;
        std::uint8_t unit;
        short setting; // the instrument's unit setting of the class
        double expected;
    } cases[] = {
        // Radians are the system unit: delivered as stored.
        {100, 1, 10, 0, angle},
        {100, 1, 11, 1, converted(angle, SPL_UNIT_ANGLE, 0)},
        {100, 1, 12, 0, converted(angle, SPL_UNIT_ANGLE, 2)},
        {100, 1, 13, 0, converted(angle, SPL_UNIT_ANGLE, 1)},
        {100, 1, 14, 0, converted(angle, SPL_UNIT_ANGLE, 3)},
        {100, 1, 1, 1, converted(angle, SPL_UNIT_ANGLE, 1)},
        {100, 1, 15, 3, converted(angle, SPL_UNIT_ANGLE, 3)},
        {101, 2, 20, 1, length},
        {101, 2, 21, 0, length / QUILLTEST_FOOT},
        {101, 2, 22, 0, length / QUILLTEST_FOOT},
        {101, 2, 1, 2, length / QUILLTEST_FOOT},
        {101, 2, 1, 0, length},
        {102, 3, 30, 1, temperature},
        {102, 3, 32, 0, temperature * 1.8 + 32.0},
        {102, 3, 31, 1, temperature * 1.8 + 32.0},
        {102, 3, 31, 0, temperature},
        {103, 4, 40, 1, converted(pressure, SPL_UNIT_PRESSURE, 2)},
        {103, 4, 41, 0, converted(pressure, SPL_UNIT_PRESSURE, 1)},
        {103, 4, 42, 1, pressure},
        {103, 4, 43, 0, converted(pressure, SPL_UNIT_PRESSURE, 4)},
        {103, 4, 1, 5, converted(pressure, SPL_UNIT_PRESSURE, 5)},
        {100, 0, 0, 0, angle},
    };
    for (const auto& c : cases)
    {
        // The setting of a class lies at status id 39 plus the class: 40 for angles, 41 for
        // lengths, 42 for temperatures and 43 for pressures.
        m_status.put(static_cast<unsigned short>(39 + c.unitClass), c.setting);
        short rc = 0;
        const double got = value(field(c.id, c.unitClass, 0, c.unit), &rc);
        EXPECT_EQ(rc, FORMAT_RC_DONE) << int(c.unitClass) << " " << int(c.unit);
        // The tolerance is relative, because the expected values run from about 1 for an angle to
        // above 1000 for a pressure.
        EXPECT_NEAR(got, c.expected, 1e-9 * std::fabs(c.expected)) << int(c.unitClass) << " " << int(c.unit);
        // Put back to 0 so that the setting of this row does not decide a later read of the same
        // class.
        m_status.put(static_cast<unsigned short>(39 + c.unitClass), 0);
    }
    // Known numbers, not only the conversion's own answers.
    EXPECT_NEAR(value(field(100, 1, 0, 11)), angle * 200.0 / QUILLTEST_PI, 1e-9);
    // 1.2345678 rad is about 70.7355 degrees, and about 78.5950 gon in the check above.
    EXPECT_NEAR(value(field(100, 1, 0, 13)), angle * 180.0 / QUILLTEST_PI, 1e-9);
    EXPECT_NEAR(value(field(103, 4, 0, 41)), pressure / 1.3332, 1e-6); // mmHg
    // A class the source does not know, and a conversion that fails.
    short rc = 0;
    value(field(100, 5, 0, 0), &rc);
    EXPECT_EQ(rc, FORMAT_RC_NOT_FOUND);
    // Unit 1 hands the length setting on as conversion code, and 9 is not one the conversion
    // accepts. The field then has to count as missing instead of showing the unconverted metres.
    m_status.put(41, 9);
    value(field(101, 2, 0, 1), &rc);
    EXPECT_EQ(rc, FORMAT_RC_NOT_FOUND);
}

// The limit applies to the magnitude and excludes 1e11 itself: 99999999999 is delivered, 1e11 is
// not, and -2.5e11 is refused like its positive counterpart. The entry's unit kind is decided
// separately: NUMBER and NUMBER2 can give a number through a field, the other kinds tried here
// cannot, even with an ordinary value such as 1.5.
TEST_F(CAdaptorQuillTest, EntryKindsAndTheValueLimit)
{
    const struct
    {
        double stored;
        SPL_UNIT kind;
        std::uint8_t unitClass;
        short rc;
        double delivered;
    } cases[] = {
        {2.5e11, SPL_UNIT_NUMBER, 0, FORMAT_RC_NOT_FOUND, 0.0},
        {-2.5e11, SPL_UNIT_NUMBER2, 2, FORMAT_RC_NOT_FOUND, 0.0},
        {1e11, SPL_UNIT_NUMBER, 0, FORMAT_RC_NOT_FOUND, 0.0},
        {99999999999.0, SPL_UNIT_NUMBER, 0, FORMAT_RC_DONE, 99999999999.0},
        {INVALID_DOUBLE, SPL_UNIT_NUMBER2, 2, FORMAT_RC_NOT_FOUND, 0.0},
        // Plain numbers are delivered unchanged whatever the class.
        {1.5, SPL_UNIT_NUMBER, 1, FORMAT_RC_DONE, 1.5},
        // Entries of any other unit kind give no number.
        {1.5, SPL_UNIT_COORDINATE, 2, FORMAT_RC_NOT_FOUND, 0.0},
        {1.5, SPL_UNIT_ANGLE, 1, FORMAT_RC_NOT_FOUND, 0.0},
        {1.5, SPL_UNIT_TEXT, 0, FORMAT_RC_NOT_FOUND, 0.0},
    };
    for (const auto& c : cases)
    {
        put(110, c.stored, c.kind);
        short rc = 0;
        // Each row asks for unit 20, also with class 0 or 1. The row with a NUMBER entry and class
        // 1 still gives 1.5, which shows that no unit is looked up for that kind.
        const double got = value(field(110, c.unitClass, 0, 20), &rc);
        EXPECT_EQ(rc, c.rc) << c.stored << " kind " << c.kind;
        // For a refused row value() returns INVALID_DOUBLE, so the 0.0 in the table is a filler
        // and must not be compared.
        if (c.rc == FORMAT_RC_DONE)
            EXPECT_EQ(got, c.delivered);
    }
    // Kinds other than double and text deliver nothing.
    put(110, 5.0, SPL_UNIT_NUMBER);
    // Writing is wider than reading: putValue accepts kinds 1, 2, 3, 4, 6, 9 and 10 in
    // ValuesWrittenBackByKind, but a field read with them finds nothing even though a valid number
    // is stored.
    for (std::uint8_t kind : {1, 2, 3, 4, 6, 9, 10, 12})
    {
        FormatFieldT f = field(110);
        FormatValueT v;
        EXPECT_EQ(CAdaptorQuill::instance().getFieldValue(f, v, kind), FORMAT_RC_NOT_FOUND) << int(kind);
    }
    FormatFieldT outside = field(5000);
    FormatValueT v;
    EXPECT_EQ(CAdaptorQuill::instance().getFieldValue(outside, v, FORMAT_KIND_DOUBLE), FORMAT_RC_NOT_FOUND);
    EXPECT_EQ(CAdaptorQuill::instance().getSourceKind(), 3);
}

// The factor is applied where the field carries FIELD_SCALE and its class has a factor. With 10 m
// stored, factor 2 and feet, the result is 20 / 0.3048, about 65.617; without the flag it is about
// 32.808. Class 0 keeps 10 despite the flag.
TEST_F(CAdaptorQuillTest, ScaleFactorWithFlagOneAndTheSignFlag)
{
    put(101, 10.0);
    CAdaptorQuill::setScaleFactor(FORMAT_CLASS_LENGTH, 2.0);
    CAdaptorQuill::setScaleFactor(FORMAT_CLASS_ANGLE, 3.0);
    EXPECT_DOUBLE_EQ(value(field(101, 2, FIELD_SCALE, 21)), 2.0 * 10.0 / QUILLTEST_FOOT);
    EXPECT_DOUBLE_EQ(value(field(101, 2, 0, 21)), 10.0 / QUILLTEST_FOOT);
    EXPECT_DOUBLE_EQ(value(field(101, 1, FIELD_SCALE, 10)), 30.0);
    EXPECT_DOUBLE_EQ(value(field(101, 0, FIELD_SCALE, 0)), 10.0);
    // A class outside the known ones is ignored when set and reads as the neutral factor 1, so a
    // caller may multiply by the result without checking the class first.
    CAdaptorQuill::setScaleFactor(9, 7.0);
    EXPECT_DOUBLE_EQ(CAdaptorQuill::getScaleFactor(9), 1.0);
    EXPECT_DOUBLE_EQ(CAdaptorQuill::getScaleFactor(FORMAT_CLASS_TEMPERATURE), 1.0);

    // The source writes the sign into the field passed to it, so the same object is kept for both
    // reads below.
    FormatFieldT f = field(101, 2, FIELD_SCALE, 20);
    put(101, -0.001);
    FormatValueT v;
    ASSERT_EQ(CAdaptorQuill::instance().getFieldValue(f, v, FORMAT_KIND_DOUBLE), FORMAT_RC_DONE);
    EXPECT_NE(f.flags & FIELD_NEGATIVE, 0u);
    // The flag is still set from the negative read. A source that set it without ever clearing it
    // would fail here, and a reused field would go on showing a minus.
    put(101, 0.001);
    ASSERT_EQ(CAdaptorQuill::instance().getFieldValue(f, v, FORMAT_KIND_DOUBLE), FORMAT_RC_DONE);
    EXPECT_EQ(f.flags & FIELD_NEGATIVE, 0u);

    // Printed: the sign follows the converted value even where the text
    // rounds to zero.
    put(101, -0.3);
    EXPECT_EQ(print(CAdaptorQuill::instance(), line("%.0f", {field(101, 2, 0, 20)})), "-0");
}

// Ids 45 and 11 are stored alike but read differently: 45 counts as missing, 11 is a successful
// read. The same difference shows in print, where the missing text replaces field 45 and field 11
// is printed as delivered.
TEST_F(CAdaptorQuillTest, TextsOfCodeAttributesAndOrdinaryIds)
{
    putText(45, "");
    putText(46, "oak");
    putText(11, "");
    putText(12, "P100");
    short rc = 0;
    EXPECT_EQ(text(field(45), &rc), "<none>");
    EXPECT_EQ(rc, FORMAT_RC_NOT_FOUND);
    EXPECT_EQ(text(field(46), &rc), "oak");
    EXPECT_EQ(text(field(11), &rc), "");
    EXPECT_EQ(rc, FORMAT_RC_DONE);
    EXPECT_EQ(text(field(12)), "P100");
    // An entry holding a number is not turned into text; asking for its text finds nothing.
    put(13, 1.0);
    EXPECT_EQ(text(field(13), &rc), "<none>");
    EXPECT_EQ(rc, FORMAT_RC_NOT_FOUND);

    m_format.setMissingText(FORMAT_KIND_TEXT, "n/a");
    EXPECT_EQ(print(CAdaptorQuill::instance(), line("[%s][%s][%s]", {field(45), field(11), field(46)})),
              "[n/a][][oak]");
}

// The code is worked out from a later field of the printed line, not read from the pool. For
// angles it is the conversion code plus 2: unit 12 converts with code 2 and prints "4", and unit 1
// with setting 3 prints "5". For lengths, metres give "0" and both foot units "1". A unit or
// setting without a code gives ".", still as a successful read.
TEST_F(CAdaptorQuillTest, UnitCodeOfTheNextAngleOrLengthField)
{
    putText(CAdaptorQuill::UNIT_CODE_ID, "");
    put(21, 1.0);
    put(31, 10.0);
    const struct
    {
        std::uint8_t unitClass;
        std::uint8_t unit;
        short setting;
        char letter;
        const char* code;
    } cases[] = {
        {2, 20, 0, 'M', "0"}, {2, 21, 0, 'M', "1"}, {2, 22, 0, 'M', "1"}, {1, 11, 0, 'R', "2"},
        {1, 13, 0, 'R', "3"}, {1, 12, 0, 'R', "4"}, {1, 14, 0, 'R', "5"}, {1, 10, 0, 'R', "."},
        {1, 1, 0, 'R', "2"},  {1, 1, 1, 'R', "3"},  {1, 1, 2, 'R', "4"},  {1, 1, 3, 'R', "5"},
        {1, 1, 9, 'R', "."},  {2, 1, 0, 'M', "0"},  {2, 1, 1, 'M', "1"},  {2, 1, 2, 'M', "1"},
        {2, 1, 7, 'M', "."},  {2, 29, 0, 'M', "."},
        // A later field's unit still to be filled in from the letter.
        {1, 0, 0, 'G', "2"},  {2, 0, 0, 'S', "1"},  {2, 0, 0, 'M', "0"},
        // Neither angle nor length: no code.
        {3, 30, 0, 'C', "."}, {0, 0, 0, 'M', "."},
    };
    for (const auto& c : cases)
    {
        m_format.reset();
        m_format.setUnitLetter(c.unitClass, c.letter);
        m_status.put(static_cast<unsigned short>(39 + c.unitClass), c.setting);
        FormatLineT& printed = line("%s", {field(CAdaptorQuill::UNIT_CODE_ID), field(31, c.unitClass, 0, c.unit)});
        CAdaptorQuill::instance().setFormat(&m_format);
        // The source needs the line to look beyond the current field, and the format for the
        // letter when that field's unit is 0. Both must be set before the read; here it is done by
        // hand because getFieldValue is called without print.
        CAdaptorQuill::instance().setPrintedLine(&printed);
        FormatValueT v;
        ASSERT_EQ(CAdaptorQuill::instance().getFieldValue(printed.fields[0], v, FORMAT_KIND_TEXT), FORMAT_RC_DONE);
        EXPECT_STREQ(v.text, c.code) << int(c.unitClass) << " " << int(c.unit) << " " << c.setting;
        m_status.put(static_cast<unsigned short>(39 + c.unitClass), 0);
    }

    // Printed: the field after 341 decides, a field before it does not; a
    // temperature between them is passed over.
    m_format.reset();
    // The first 341 is followed by an angle in gon and gives "2". The second passes over the
    // temperature, finds the length in feet and gives "1". The last has no field after it and
    // gives ".". The numbers are 1 rad as 63.6620 gon and 10 m as 32.8 ft.
    FormatLineT& printed = line("%s;%.4f;%s;%.1f;%.1f;%s",
                                {field(CAdaptorQuill::UNIT_CODE_ID), field(21, 1, 0, 11),
                                 field(CAdaptorQuill::UNIT_CODE_ID), field(31, 3, 0, 30), field(31, 2, 0, 21),
                                 field(CAdaptorQuill::UNIT_CODE_ID)});
    CAdaptorQuill::instance().setPrintedLine(&printed);
    EXPECT_EQ(print(CAdaptorQuill::instance(), printed), "2;63.6620;1;10.0;32.8;.");
    // Another line than the one being printed: no code.
    FormatLineT& other = line("%s", {field(CAdaptorQuill::UNIT_CODE_ID), field(21, 1, 0, 11)});
    // This line also begins with 341 and a gon angle, yet no "2" appears: the field is looked up
    // as part of the line set before, not by its id. It also shows that print does not set the
    // line itself, so the caller has to call setPrintedLine for each line.
    EXPECT_EQ(print(CAdaptorQuill::instance(), other), ".");
}

// The id decides how often the length factor is applied: twice for 600, 1872, 2214 and 2215, three
// times for 540, 1969 and 2217. The ids 540 and 541 are neighbours with different results, so a
// range of ids would not do. In metres nothing is applied, whatever the power.
TEST_F(CAdaptorQuillTest, AreasAndVolumesConvertAsSquaresAndCubes)
{
    const struct
    {
        std::uint16_t id;
        double stored;
        std::uint8_t unit;
        double expected;
    } cases[] = {
        {600, 10000.0, 21, 10000.0 / (QUILLTEST_FOOT * QUILLTEST_FOOT)},
        {600, 10000.0, 22, 10000.0 / (QUILLTEST_FOOT * QUILLTEST_FOOT)},
        {600, 10000.0, 20, 10000.0},
        {1872, 50.0, 21, 50.0 / (QUILLTEST_FOOT * QUILLTEST_FOOT)},
        {2214, 50.0, 21, 50.0 / (QUILLTEST_FOOT * QUILLTEST_FOOT)},
        {2215, 50.0, 21, 50.0 / (QUILLTEST_FOOT * QUILLTEST_FOOT)},
        {540, 1000.0, 21, 1000.0 / (QUILLTEST_FOOT * QUILLTEST_FOOT * QUILLTEST_FOOT)},
        {1969, 1000.0, 22, 1000.0 / (QUILLTEST_FOOT * QUILLTEST_FOOT * QUILLTEST_FOOT)},
        {2217, 1000.0, 21, 1000.0 / (QUILLTEST_FOOT * QUILLTEST_FOOT * QUILLTEST_FOOT)},
        {2217, 1000.0, 20, 1000.0},
        // An ordinary length id: once.
        {541, 1000.0, 21, 1000.0 / QUILLTEST_FOOT},
    };
    for (const auto& c : cases)
    {
        put(c.id, c.stored);
        EXPECT_NEAR(value(field(c.id, 2, 0, c.unit)), c.expected, 1e-9 * c.expected) << c.id << " " << int(c.unit);
    }
    // A number written out in full, so that a wrong foot constant in this test cannot hide an
    // equal error in the source.
    EXPECT_NEAR(value(field(600, 2, 0, 21)), 107639.1041671, 1e-6);
}

// Each integer is narrowed to its kind before it is stored as a double. Kind 1 keeps 16 bits, so
// 70000 becomes 70000 - 65536 = 4464; kind 3 is unsigned with 32 bits, so -1 becomes 4294967295.
// Kind 4 keeps -70000. Kind 7 stores 0 although both members hold 99, and kind 10 goes through
// float, which turns 0.1 into 0.1f.
TEST_F(CAdaptorQuillTest, ValuesWrittenBackByKind)
{
    putText(120, "last");
    FormatValueT last;
    CAdaptorQuill::instance().getValue(120, last, FORMAT_KIND_TEXT);
    const struct
    {
        std::uint8_t kind;
        std::int64_t integer;
        double number;
        double stored;
    } cases[] = {
        {1, 70000, 0.0, 4464.0},         {2, -1, 0.0, -1.0},        {3, -1, 0.0, 4294967295.0},
        {5, 7, 0.0, 7.0},                {4, -70000, 0.0, -70000.0}, {6, -3, 0.0, -3.0},
        {7, 99, 99.0, 0.0},              {8, 0, 1.25, 1.25},         {9, 0, -2.5, -2.5},
        {10, 0, 0.1, static_cast<double>(0.1f)},
    };
    for (const auto& c : cases)
    {
        FormatValueT v;
        v.integer = c.integer;
        v.number = c.number;
        ASSERT_EQ(CAdaptorQuill::instance().putValue(121, v, c.kind), FORMAT_RC_DONE) << int(c.kind);
        char* t = nullptr;
        double display = 0.0, stored = 0.0;
        // Started with a kind the check does not expect, so NUMBER2 below must come from the pool.
        SPL_UNIT unit = SPL_UNIT_TEXT;
        char precision = 0;
        ASSERT_EQ(devGetTempPoolData(121, t, display, stored, unit, precision), 0);
        EXPECT_EQ(stored, c.stored) << int(c.kind);
        EXPECT_EQ(unit, SPL_UNIT_NUMBER2);
        // The cast keeps the comparison right where char is signed: there the stored byte reads as
        // -1, and a plain 255 would not match.
        EXPECT_EQ(precision, static_cast<char>(255));
    }
    // The missing value is not written.
    FormatValueT missing;
    missing.number = INVALID_DOUBLE;
    // Success is reported although nothing is stored, so a missing value does not stop the caller
    // and does not erase what the pool holds.
    EXPECT_EQ(CAdaptorQuill::instance().putValue(121, missing, FORMAT_KIND_DOUBLE), FORMAT_RC_DONE);
    FormatValueT read;
    ASSERT_EQ(CAdaptorQuill::instance().getValue(121, read, FORMAT_KIND_DOUBLE), FORMAT_RC_DONE);
    // This is the value left by the last table row. A row added after the one for kind 10 changes
    // what must be expected here.
    EXPECT_EQ(read.number, static_cast<double>(0.1f));

    FormatValueT text;
    text.text = "P7";
    FormatFieldT f = field(122);
    EXPECT_EQ(CAdaptorQuill::instance().putFieldValue(f, text, FORMAT_KIND_TEXT), FORMAT_RC_DONE);
    FormatValueT character;
    character.character = 'Z';
    // A single character is stored as a text of length one, which is why it is read back with the
    // text kind below.
    EXPECT_EQ(CAdaptorQuill::instance().putValue(123, character, FORMAT_KIND_CHAR), FORMAT_RC_DONE);
    EXPECT_EQ(CAdaptorQuill::instance().getValue(122, read, FORMAT_KIND_TEXT), FORMAT_RC_DONE);
    EXPECT_STREQ(read.text, "P7");
    EXPECT_EQ(CAdaptorQuill::instance().getValue(123, read, FORMAT_KIND_TEXT), FORMAT_RC_DONE);
    EXPECT_STREQ(read.text, "Z");

    // Refused: an unknown kind, a text the pool cannot hold, an id it does not.
    EXPECT_EQ(CAdaptorQuill::instance().putValue(121, text, 13), FORMAT_RC_NOT_FOUND);
    text.text = "eighteen-chars-xyz";
    // The text has 18 characters. The pool's refusal has to reach the caller as a return code and
    // not end in a shortened entry reported as written.
    EXPECT_EQ(CAdaptorQuill::instance().putValue(122, text, FORMAT_KIND_TEXT), FORMAT_RC_NOT_FOUND);
    EXPECT_EQ(CAdaptorQuill::instance().putValue(5000, character, FORMAT_KIND_CHAR), FORMAT_RC_NOT_FOUND);
}

// A plain read is wider than a field read: an angle or pressure entry gives its number here, while
// EntryKindsAndTheValueLimit expects nothing for an angle entry read through a field. The asked
// kind must still suit the entry, so a text entry gives no number, an angle gives no text although
// "t" was passed with it, and kind 4 gives nothing.
TEST_F(CAdaptorQuillTest, GetValueByKind)
{
    const struct
    {
        SPL_UNIT kind;
        double stored;
        std::uint8_t asked;
        short rc;
    } cases[] = {
        {SPL_UNIT_ANGLE, 1.0, 8, 1},  {SPL_UNIT_PRESSURE, 1.0, 8, 1}, {SPL_UNIT_NUMBER, 1.0, 8, 1},
        {SPL_UNIT_COORDINATE, INVALID_DOUBLE, 8, 3}, {SPL_UNIT_HZ_DIRECTION, 1.0, 8, 3},
        {SPL_UNIT_TEXT, 1.0, 8, 3},   {SPL_UNIT_TEXT, 1.0, 11, 1},    {SPL_UNIT_ANGLE, 1.0, 11, 3},
        {SPL_UNIT_ANGLE, 1.0, 4, 3},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(devSetTempPoolData(130, "t", c.stored, c.kind, 0, false), 0);
        FormatValueT v;
        EXPECT_EQ(CAdaptorQuill::instance().getValue(130, v, c.asked), c.rc) << c.kind << " " << int(c.asked);
        // The number must be the stored system value; display units do not enter into a plain
        // read.
        if (c.rc == FORMAT_RC_DONE && c.asked == FORMAT_KIND_DOUBLE)
            EXPECT_EQ(v.number, c.stored);
        if (c.rc == FORMAT_RC_DONE && c.asked == FORMAT_KIND_TEXT)
            EXPECT_STREQ(v.text, "t");
    }
    FormatValueT v;
    EXPECT_EQ(CAdaptorQuill::instance().getValue(5000, v, FORMAT_KIND_DOUBLE), FORMAT_RC_NOT_FOUND);
}

// A line printed from the pool as the export prints it: numbers in the
// format's units, the missing texts where the source has no value.
TEST_F(CAdaptorQuillTest, LinePrintedFromThePool)
{
    // The fields below for ids 21, 81 and 82 name a class but no unit, so these letters choose gon
    // and feet.
    m_format.setUnitLetter(FORMAT_CLASS_LENGTH, 'F');
    m_format.setUnitLetter(FORMAT_CLASS_ANGLE, 'G');
    m_format.setMissingText(FORMAT_KIND_INT32, "-int-");
    m_format.setMissingText(FORMAT_KIND_DOUBLE, "-.---");
    putText(11, "P7");
    put(21, QUILLTEST_PI);
    put(81, 304.8);
    put(82, 2.5e11);
    put(83, 12.0, SPL_UNIT_NUMBER);
    // Pi rad prints as 200.0000 gon and 304.8 m as 1000.000 ft. Id 82 is over the value limit and
    // takes the missing text. Id 83 holds 12, but %d asks for an integer kind the source does not
    // deliver, hence "-int-"; with %5.1f the same entry prints unconverted as " 12.0". Id 84 is
    // not stored in this test, and FIELD_SKIP_MISSING leaves its place empty instead of printing
    // "-.---".
    FormatLineT& printed =
        line("%s,%.4f,%.3f,%.3f,%d,%c,%5.1f,%f|",
             {field(11), field(21, 1), field(81, 2), field(82, 2), field(83), field(11), field(83, 2, FIELD_SKIP_MISSING),
              field(84, 2, FIELD_SKIP_MISSING)});
    short rc = 0;
    // The character conversion's text missing value is not set: "0".
    EXPECT_EQ(print(CAdaptorQuill::instance(), printed, &rc), "P7,200.0000,1000.000,-.---,-int-,0, 12.0,|");
    EXPECT_EQ(rc, FORMAT_RC_DONE);
}

// "Missing" is decided by the pool's answer as before: a number whose
// display conversion fails (or has no conversion to go through) is missing
// for a plain read, numbers read as they stand are not, and without a pool
// nothing is there.
TEST_F(CAdaptorQuillTest, MissingWhereThePoolsReadFailsWhateverTheWay)
{
    // Display conversions of angles fail; the rest as the real ones.
    class NoAnglesC : public UnitConversionIC
    {
    public:
        UnitConversionIC& real = *UnitConversionC::getInstance();
        short convertMmiToSystem(unsigned short id, double v, SPL_UNIT kind, double& out) override
        {
            return real.convertMmiToSystem(id, v, kind, out);
        }
        short convertSystemToMmi(unsigned short id, double v, SPL_UNIT kind, double& out, bool flag) override
        {
            // Any code other than 0 means failure; out is left untouched. The conversion to a
            // given unit is still passed on, so this class disturbs display values alone.
            return kind == SPL_UNIT_ANGLE ? 9 : real.convertSystemToMmi(id, v, kind, out, flag);
        }
        short convertSystemToUnit(unsigned short id, double v, SPL_UNIT kind, short unit, double& out) override
        {
            return real.convertSystemToUnit(id, v, kind, unit, out);
        }
        short convertUnitToSystem(double v, SPL_UNIT kind, short unit, double& out) override
        {
            return real.convertUnitToSystem(v, kind, unit, out);
        }
        short convertHgt2Press(double h, double& p) override { return real.convertHgt2Press(h, p); }
        short convertPress2Hgt(double p, double& h) override { return real.convertPress2Hgt(p, h); }
        short atmCorr(bool s, double a, double b, double c, double& ppm) override { return real.atmCorr(s, a, b, c, ppm); }
        short geomReduction(bool s, double a, double b, double& ppm) override { return real.geomReduction(s, a, b, ppm); }
        short geomProjection(bool s, double a, double b, double c, double& ppm) override
        {
            return real.geomProjection(s, a, b, c, ppm);
        }
    } noAngles;
    enum UnitsT
    {
        REAL,
        NO_ANGLES,
        NONE
    };
    // The two result columns differ because getValue depends on the pool's display conversion,
    // while a field read depends on the entry being a plain number or text. A distance is readable
    // by getValue as long as some conversion handles it, but not through a field. NUMBER and
    // NUMBER2 entries need no conversion in either way, so they are found even with none
    // installed; INVALID_DOUBLE is missing in each row that stores it.
    const struct
    {
        UnitsT units;
        SPL_UNIT kind;
        double stored;
        std::uint8_t asked;
        short getValueRc;
        short fieldRc;
    } cases[] = {
        {REAL, SPL_UNIT_ANGLE, 1.0, FORMAT_KIND_DOUBLE, FORMAT_RC_DONE, FORMAT_RC_NOT_FOUND},
        {NO_ANGLES, SPL_UNIT_ANGLE, 1.0, FORMAT_KIND_DOUBLE, FORMAT_RC_NOT_FOUND, FORMAT_RC_NOT_FOUND},
        {NONE, SPL_UNIT_ANGLE, 1.0, FORMAT_KIND_DOUBLE, FORMAT_RC_NOT_FOUND, FORMAT_RC_NOT_FOUND},
        {NO_ANGLES, SPL_UNIT_ANGLE, INVALID_DOUBLE, FORMAT_KIND_DOUBLE, FORMAT_RC_NOT_FOUND, FORMAT_RC_NOT_FOUND},
        {NO_ANGLES, SPL_UNIT_DISTANCE, 2.0, FORMAT_KIND_DOUBLE, FORMAT_RC_DONE, FORMAT_RC_NOT_FOUND},
        {NONE, SPL_UNIT_DISTANCE, 2.0, FORMAT_KIND_DOUBLE, FORMAT_RC_NOT_FOUND, FORMAT_RC_NOT_FOUND},
        {NO_ANGLES, SPL_UNIT_NUMBER2, 2.5, FORMAT_KIND_DOUBLE, FORMAT_RC_DONE, FORMAT_RC_DONE},
        {NONE, SPL_UNIT_NUMBER2, 2.5, FORMAT_KIND_DOUBLE, FORMAT_RC_DONE, FORMAT_RC_DONE},
        {NONE, SPL_UNIT_NUMBER, 3.5, FORMAT_KIND_DOUBLE, FORMAT_RC_DONE, FORMAT_RC_DONE},
        {NONE, SPL_UNIT_NUMBER2, INVALID_DOUBLE, FORMAT_KIND_DOUBLE, FORMAT_RC_NOT_FOUND, FORMAT_RC_NOT_FOUND},
        {NONE, SPL_UNIT_TEXT, 0.0, FORMAT_KIND_TEXT, FORMAT_RC_DONE, FORMAT_RC_DONE},
    };
    for (const auto& c : cases)
    {
        // The cast gives the branches a common type; pointers to two sibling classes would not
        // combine in a conditional expression.
        UnitConversionIC::install(c.units == REAL ? static_cast<UnitConversionIC*>(UnitConversionC::getInstance())
                                  : c.units == NO_ANGLES ? &noAngles
                                                         : nullptr);
        ASSERT_EQ(devSetTempPoolData(130, "t", c.stored, c.kind, 0, false), 0);
        FormatValueT v;
        EXPECT_EQ(CAdaptorQuill::instance().getValue(130, v, c.asked), c.getValueRc) << c.units << " " << c.kind;
        if (c.getValueRc == FORMAT_RC_DONE && c.asked == FORMAT_KIND_DOUBLE)
            EXPECT_EQ(v.number, c.stored);
        FormatFieldT f = field(130);
        FormatValueT fv;
        EXPECT_EQ(CAdaptorQuill::instance().getFieldValue(f, fv, c.asked), c.fieldRc) << c.units << " " << c.kind;
        if (c.fieldRc == FORMAT_RC_DONE && c.asked == FORMAT_KIND_DOUBLE)
            EXPECT_EQ(fv.number, c.stored);
        if (c.fieldRc == FORMAT_RC_DONE && c.asked == FORMAT_KIND_TEXT)
            EXPECT_STREQ(fv.text, "t");
    }
    // A field with a unit of its own: missing while no conversion is
    // installed, converted again once one is.
    put(131, 1.0);
    UnitConversionIC::install(nullptr);
    const std::pair<std::uint8_t, std::uint8_t> ownUnits[] = {{1, 11}, {2, 21}, {3, 32}, {4, 41}};
    // The entry itself is readable without conversions, so the failure must come from the field's
    // unit. Delivering the stored 1.0 would print a number in the wrong unit.
    for (const auto& [unitClass, unit] : ownUnits)
    {
        short rc = 0;
        value(field(131, unitClass, 0, unit), &rc);
        EXPECT_EQ(rc, FORMAT_RC_NOT_FOUND) << int(unitClass);
    }
    // The double is local to this test, so the installed pointer must not refer to it once the
    // test ends. The reads below also show that the source picks up a newly installed conversion
    // without being set up again.
    UnitConversionIC::install(UnitConversionC::getInstance());
    EXPECT_NEAR(value(field(131, 1, 0, 11)), 200.0 / QUILLTEST_PI, 1e-9);
    EXPECT_NEAR(value(field(131, 2, 0, 21)), 1.0 / QUILLTEST_FOOT, 1e-9);
    // Nothing is there without a pool; a number put before is not read.
    put(130, 4.5, SPL_UNIT_NUMBER);
    // The pool is kept and put back, not built anew, so the 4.5 stored before must be readable
    // again at the end. The failed reads in between prove that the source asks the pool each time
    // and holds no copy of the number.
    TPLMgrIC* const pool = TPLMgrIC::instance();
    TPLMgrIC::install(nullptr);
    FormatValueT v;
    FormatFieldT f = field(130);
    EXPECT_EQ(CAdaptorQuill::instance().getValue(130, v, FORMAT_KIND_DOUBLE), FORMAT_RC_NOT_FOUND);
    EXPECT_EQ(CAdaptorQuill::instance().getFieldValue(f, v, FORMAT_KIND_DOUBLE), FORMAT_RC_NOT_FOUND);
    TPLMgrIC::install(pool);
    EXPECT_EQ(CAdaptorQuill::instance().getFieldValue(f, v, FORMAT_KIND_DOUBLE), FORMAT_RC_DONE);
    EXPECT_EQ(v.number, 4.5);
}
