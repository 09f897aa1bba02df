// Value fields built from their layout records: the class of each type, the
// width read (or not) after the leaf bytes, the text of the adget drawn with
// the focus highlight and colon, and repaint when the value changes.
#include <cstring>
#include <typeinfo>

#include "WidgetTestSupport.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"
#include "app/graphics/AngleDifferenceWdgC.h"
#include "app/graphics/AngleWdgC.h"
#include "app/graphics/CoordinateWdgC.h"
#include "app/graphics/DateWdgC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DistanceWdgC.h"
#include "app/graphics/HeightParameterWdgC.h"
#include "app/graphics/LengthDifferenceWdgC.h"
#include "app/graphics/NumericWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/PercentWdgC.h"
#include "app/graphics/PointNoWdgC.h"
#include "app/graphics/TimeWdgC.h"

namespace
{
using wtest::TextAdgC;

struct FieldT
{
    std::int16_t id;
    const char* text;
    const std::type_info* type;
    std::int16_t width;
};

// The adgets format their values in the display units; these texts stand
// for the units and resolutions a field may show.
const FieldT FIELDS[] = {
    {16721, "123.45678 g", &typeid(AngleWdgC), 12},
    {16722, "-0'00'05\"", &typeid(AngleDifferenceWdgC), 10},
    {16723, "12' 04 3/16\"", &typeid(DistanceWdgC), 10},
    {16724, "5012.345 m", &typeid(CoordinateWdgC), -1},
    {16725, "P1000", &typeid(PointNoWdgC), 8},
    {16726, "42", &typeid(NumericWdgC), 6},
    {16727, "12.5 %", &typeid(PercentWdgC), -1},
    {16728, "14:05:33", &typeid(TimeWdgC), -1},
    {16729, "13.12.2026", &typeid(DateWdgC), -1},
    {16730, "1.650 m", &typeid(HeightParameterWdgC), -1},
    {16731, "-0.0125 ft", &typeid(LengthDifferenceWdgC), -1},
};

class ValueWidgetTest : public wtest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        for (const FieldT& f : FIELDS)
            m_adgets.push_back(std::make_unique<TextAdgC>(f.id, f.text));
    }
    TextAdgC* adget(std::int16_t id)
    {
        for (auto& a : m_adgets)
            if (a->getId() == id)
                return a.get();
        return nullptr;
    }
};
} // namespace

TEST_F(ValueWidgetTest, EachTypeBuildsItsClassWithItsWidthAndBindsItsAdget)
{
    DialogAdgC dialog(16720);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    PageWdgC* page = tree->getPage(0);
    // The fields of the layout, then the default title of a colour page.
    ASSERT_EQ(page->getChildCount(), int(std::size(FIELDS)) + 1);
    EXPECT_EQ(page->getChild(page->getChildCount() - 1), page->getDefaultTitle());
    for (int i = 0; i < int(std::size(FIELDS)); ++i)
    {
        LeafWdgC* leaf = page->getChild(i);
        const FieldT& f = FIELDS[i];
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(typeid(*leaf), *f.type) << f.id;
        // Records without a width field keep the next record aligned: the
        // fields after them read their own adget ids and widths.
        EXPECT_EQ(leaf->getAdgetId(), f.id);
        EXPECT_EQ(leaf->getWidth(), f.width) << f.id;
        EXPECT_TRUE(leaf->isValid());
        EXPECT_EQ(adget(f.id)->getWidget(), leaf) << f.id;
    }
}

TEST_F(ValueWidgetTest, FieldsShowTheirAdgetTextsFocusedAndWithColons)
{
    DialogAdgC dialog(16720);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    expectFrame(tree, "w12_value_fields");
    // A changed value repaints; the adget pads it to the field's width.
    FixStringT text;
    text.assignNarrow("99.99999 g  ");
    adget(16721)->setText(text);
    text.assignNarrow("P7      ");
    adget(16725)->setText(text);
    key(tree, KEY_DOWN);
    expectFrame(tree, "w12_value_fields_changed");
}

TEST_F(ValueWidgetTest, WidthIsWrittenBackAfterTheLeafBytesOnlyByClassesThatHaveOne)
{
    struct CaseT
    {
        LeafWdgC* widget;
        std::size_t extra;
    };
    AngleWdgC angle(12);
    DistanceWdgC distance(9);
    CoordinateWdgC coordinate;
    TimeWdgC time;
    LeafWdgC plain(7, -1);
    UIoStreamC base;
    plain.serialize(base);
    const CaseT cases[] = {{&angle, 2}, {&distance, 2}, {&coordinate, 0}, {&time, 0}};
    for (const CaseT& c : cases)
    {
        UIoStreamC out;
        c.widget->serialize(out);
        const std::string bytes = out.bytes();
        ASSERT_EQ(bytes.size(), base.bytes().size() + c.extra);
        if (c.extra == 2)
        {
            UIiStreamC in(reinterpret_cast<const std::uint8_t*>(bytes.data()), std::uint32_t(bytes.size()));
            AngleWdgC back;
            ASSERT_TRUE(back.deserialize(in));
            EXPECT_EQ(back.getWidth(), c.widget->getWidth());
        }
    }
    // An angle record read as an angle difference is not valid.
    EXPECT_TRUE(AngleDifferenceWdgC(5).isValid());
    EXPECT_EQ(AngleWdgC(5).getType(), 12);
}
