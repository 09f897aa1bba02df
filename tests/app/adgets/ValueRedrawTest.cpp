// A distance field redraws when what it shows changes and only then: the
// real status pool, unit conversion, widget and adget on the widget tests'
// display context. A changed setting with an unchanged value redraws in the
// new unit or resolution; a value that moves within its shown resolution,
// or a change of a status no text depends on, draws nothing. The key that
// decides it is held against the formatter itself across the rounding edges.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ValueAdgetFixture.h"
#include "WidgetTestSupport.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/DistanceUnitSupport.h"
#include "app/adgets/editors/DefaultEditorC.h"
#include "app/adgets/editors/EditorFramework.h"
#include "app/framework/CommandC.h"
#include "app/framework/DevFacade.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/DisplayUnitSettings.h"
#include "app/graphics/DistanceWdgC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/Units/UnitConversionC.h"
#include "platform/CoreTypes.h"

namespace
{
using vtest::bytes;

// The widget tests' display context, counting the texts drawn.
class RedrawCountingDcC : public QuillColorTessmarkDcC
{
public:
    void drawText(const PointT& p, const FixStringT& text, const SizeT& cell) override
    {
        ++m_texts;
        m_last = bytes(text);
        QuillColorTessmarkDcC::drawText(p, text, cell);
    }
    int m_texts = 0;
    std::string m_last;
};

class ValueRedrawTest : public wtest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(m_root.host("Windows"));
        fs::create_directories(m_root.host("Internal Memory/System"));
        fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/CPLDEFAULT.conf",
                      m_root.host("Windows/CPLDEFAULT.conf"), fs::copy_options::overwrite_existing);
        ASSERT_EQ(CPLMgr::getInstance()->init(), 1);
        m_conversion = UnitConversionIC::instance();
        UnitConversionIC::install(UnitConversionC::getInstance());
        ASSERT_EQ(m_countingDc.open(), 0);
        m_countingDc.addFont(Ansi16x9FntC::getInstance());
    }
    void TearDown() override
    {
        UnitConversionIC::install(m_conversion);
        CPLMgr::destroyInstance();
        WidgetFixture::TearDown();
    }
    void status(unsigned short id, short value) { ASSERT_EQ(devSetStatus(id, value), 0) << id; }
    // One draw of the field as its page draws it; the texts it drew.
    int draw(DistanceWdgC& widget)
    {
        const int before = m_countingDc.m_texts;
        CommandC* pass = nullptr;
        widget.draw(&m_countingDc, pass);
        delete pass;
        return m_countingDc.m_texts - before;
    }

    RedrawCountingDcC m_countingDc;
    UnitConversionIC* m_conversion = nullptr;
};

// One unit setting: the value drawn first, one that shows the same, one that
// shows differently, and the texts of the first and the third.
struct RedrawUnitCaseT
{
    short status41;
    short status51;
    double first;
    double same;
    double other;
    const char* firstText;
    const char* otherText;
};

// A setting changed with the value kept, and the text then drawn (0 for a
// status no text depends on: nothing is drawn).
struct RedrawSettingCaseT
{
    unsigned short id;
    short value;
    const char* text;
};
} // namespace

TEST_F(ValueRedrawTest, AnUnchangedShownValueDrawsNothingAChangedOneRedraws)
{
    const RedrawUnitCaseT cases[] = {
        // Metres, three and four decimals; a negative value that shows as
        // zero shows as zero does.
        {0, 3, 12.3451, 12.34549, 12.3456, "    12.345 m", "    12.346 m"},
        {0, 4, 12.34561, 12.345649, 12.34566, "    12.3456m", "    12.3457m"},
        {0, 3, 0.0004, -0.0004, -0.0006, "     0.000 m", "    -0.001 m"},
        // International and US feet.
        {1, 3, 0.3048, 0.30481, 0.3052, "    1.000 ft", "    1.001 ft"},
        {2, 4, 0.3048, 0.304801, 0.30482, "    1.0000fi", "    1.0001fi"},
        // Feet, inches and sixteenths: the conversion rounds to 1/16".
        {7, 3, 0.3048, 0.3049, 0.3063, "     1\xB7" "00\xB7" "00", "     1\xB7" "00\xB7" "01"},
        // No value: the dashes.
        {0, 3, INVALID_DOUBLE, INVALID_DOUBLE, 1.0, " -----.--- m", "     1.000 m"},
    };
    for (const RedrawUnitCaseT& c : cases)
    {
        SCOPED_TRACE(c.firstText);
        status(41, c.status41);
        status(51, c.status51);
        double value = c.first;
        DistanceAdgC field(1, &value, nullptr, 0, 0.0);
        DistanceWdgC widget(12);
        widget.setAdget(&field);
        field.attachWidget(1, &widget);
        EXPECT_EQ(draw(widget), 1);
        EXPECT_EQ(m_countingDc.m_last, c.firstText);
        EXPECT_EQ(draw(widget), 0) << "drawn again unchanged";
        value = c.same;
        EXPECT_EQ(draw(widget), 0) << "a value that shows the same";
        value = c.other;
        EXPECT_EQ(draw(widget), 1);
        EXPECT_EQ(m_countingDc.m_last, c.otherText);
        field.attachWidget(0, nullptr);
    }
}

TEST_F(ValueRedrawTest, AChangedSettingWithAnUnchangedValueRedraws)
{
    status(41, 0);
    status(51, 3);
    double value = 0.3048;
    DistanceAdgC field(1, &value, nullptr, 0, 0.0);
    DistanceWdgC widget(12);
    widget.setAdget(&field);
    field.attachWidget(1, &widget);
    EXPECT_EQ(draw(widget), 1);
    EXPECT_EQ(m_countingDc.m_last, "     0.305 m");
    const RedrawSettingCaseT cases[] = {
        {51, 4, "     0.3048m"},
        {41, 1, "    1.0000ft"},
        {41, 2, "    1.0000fi"},
        {51, 3, "    1.000 fi"},
        {41, 7, "     1\xB7" "00\xB7" "00"},
        {41, 0, "     0.305 m"},
        // Statuses no distance text depends on: nothing drawn.
        {161, 9, nullptr},
        {171, 1, nullptr},
        {40, 1, nullptr},
    };
    for (const RedrawSettingCaseT& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.value));
        status(c.id, c.value);
        if (c.text == nullptr)
        {
            EXPECT_EQ(draw(widget), 0);
            continue;
        }
        EXPECT_EQ(draw(widget), 1);
        EXPECT_EQ(m_countingDc.m_last, c.text);
        EXPECT_EQ(draw(widget), 0);
    }
    // A range that leaves the value out shows the dashes at the next draw,
    // and a value put back inside it shows again.
    field.setRange(0.0, 0.1);
    EXPECT_EQ(draw(widget), 1);
    EXPECT_EQ(m_countingDc.m_last, " -----.--- m");
    value = 0.05;
    EXPECT_EQ(draw(widget), 1);
    EXPECT_EQ(m_countingDc.m_last, "     0.050 m");
    field.attachWidget(0, nullptr);
}

// A line editor over a buffer of its own, as a field's editor runs.
class RedrawEditorC : public DefaultEditorC
{
public:
    RedrawEditorC() : DefaultEditorC(m_text, m_output, 4) {}
    char m_text[5] = "  42";
    char m_output[5] = {};
};

TEST_F(ValueRedrawTest, WhileEditedTheEditorsTextShowsAndAfterItTheValuesAgain)
{
    status(41, 0);
    status(51, 3);
    double value = 1.5;
    DistanceAdgC field(1, &value, nullptr, 0, 0.0);
    DistanceWdgC widget(12);
    widget.setAdget(&field);
    field.attachWidget(1, &widget);
    EXPECT_EQ(draw(widget), 1);
    EXPECT_EQ(m_countingDc.m_last, "     1.500 m");
    RedrawEditorC editor;
    setCurrentEditAdget(&field);
    setCurrentEditor(&editor);
    EXPECT_EQ(bytes(*field.getDisplayText()), "  42");
    EXPECT_EQ(draw(widget), 1);
    EXPECT_EQ(m_countingDc.m_last, "  42");
    // Cancelled: the value is the one before, and its text shows again.
    setCurrentEditor(nullptr);
    setCurrentEditAdget(nullptr);
    EXPECT_EQ(draw(widget), 1);
    EXPECT_EQ(m_countingDc.m_last, "     1.500 m");
    EXPECT_EQ(draw(widget), 0);
    field.attachWidget(0, nullptr);
}

TEST_F(ValueRedrawTest, OneAdgetInTwoWidthsShowsEachItsOwnText)
{
    // The dialog's two pages show one adget in fields of two widths.
    status(41, 0);
    status(51, 3);
    double value = 1.5;
    DistanceAdgC field(1, &value, nullptr, 0, 0.0);
    DistanceWdgC wide(16);
    DistanceWdgC narrow(9);
    for (int turn = 0; turn < 2; ++turn)
    {
        field.attachWidget(1, &wide);
        EXPECT_EQ(bytes(*field.getDisplayText()), "         1.500 m");
        field.attachWidget(1, &narrow);
        // Cut at its end, as every field cuts a text too wide for it.
        EXPECT_EQ(bytes(*field.getDisplayText()), "   1.500 ");
    }
    field.attachWidget(0, nullptr);
}

// The key against the formatter: across the places where the shown value
// turns (halves of the last place, the ties printf rounds to even, negative
// values near zero, the sixteenths of an inch), two values share a key
// exactly when they share a text.
TEST_F(ValueRedrawTest, TheKeyTellsTwoValuesApartExactlyWhenTheirTextsDiffer)
{
    struct UnitT
    {
        std::int32_t unit;
        short status51;
        double step;
    };
    const UnitT units[] = {{1, 3, 0.001}, {1, 4, 0.0001}, {2, 3, 0.001}, {4, 3, 0.0001}};
    for (const UnitT& u : units)
    {
        status(51, u.status51);
        const bool four = dunit::fourDecimalsShown();
        std::vector<double> values;
        for (int k = -40; k <= 40; ++k)
        {
            const double edge = (k + 0.5) * u.step;
            for (const double hair : {0.0, 1e-12, -1e-12, 1e-9, -1e-9, 1e-7, -1e-7})
                values.push_back(edge + hair);
            values.push_back(std::nextafter(edge, 1.0));
            values.push_back(std::nextafter(edge, -1.0));
            values.push_back(k * u.step);
        }
        // Exact ties in binary: the print rounds them to even.
        for (const double tie : {0.0625, -0.0625, 0.1875, 1.0625, 0.03125, -0.03125, 0.09375})
            values.push_back(tie);
        // Whole feet, inches and sixteenths in the packed form.
        for (const double packed : {1.0, 1.0001, 1.0015, 1.0016, 1.1115, 1.12, -1.0001, -0.0, 12345.0703})
            values.push_back(packed);
        for (const double big : {99999.9995, -99999.9995, 123456.78945, 1e12, 1e14})
            values.push_back(big);
        struct ShownT
        {
            double value;
            dunit::ShownValueKeyT key;
            std::string text;
        };
        std::vector<ShownT> keyed;
        for (const double value : values)
        {
            ShownT shown{value, {}, {}};
            if (!dunit::shownValueKey(value, false, u.unit, four, shown.key))
                continue;
            FixStringT text;
            DistanceAdgC::formatDistance(value, false, u.unit, text);
            shown.text = bytes(text);
            keyed.push_back(shown);
        }
        for (const ShownT& a : keyed)
            for (const ShownT& b : keyed)
                EXPECT_EQ(a.key == b.key, a.text == b.text)
                    << "unit " << u.unit << " decimals " << u.status51 << ": " << a.value << " \"" << a.text
                    << "\" against " << b.value << " \"" << b.text << "\"";
        // Most values are keyed; only those within a hair of a half are not.
        EXPECT_GT(keyed.size(), values.size() / 2) << u.unit;
    }
    // No value and an unknown unit have keys of their own.
    dunit::ShownValueKeyT none;
    dunit::ShownValueKeyT unknown;
    dunit::ShownValueKeyT zero;
    ASSERT_TRUE(dunit::shownValueKey(INVALID_DOUBLE, true, 1, false, none));
    ASSERT_TRUE(dunit::shownValueKey(0.0, false, 9, false, unknown));
    ASSERT_TRUE(dunit::shownValueKey(0.0, false, 1, false, zero));
    EXPECT_FALSE(none == zero);
    EXPECT_FALSE(unknown == zero);
    EXPECT_FALSE(none == unknown);
}
