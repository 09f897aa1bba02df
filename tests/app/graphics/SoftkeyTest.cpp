// The softkey bar: key and tap mapping of the worked examples, levels and
// level commands, labels fitted to their keys, repainting by the adget's
// change count, golden frames of two levels; the input methods' label row.
#include <gtest/gtest.h>

#include <map>

#include "GraphicsTestSupport.h"
#include "WidgetTestSupport.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/SKLevelCmdC.h"
#include "app/graphics/SoftkeyRowT.h"
#include "app/graphics/SoftkeysAdgIC.h"
#include "app/graphics/SoftkeysWdgC.h"

namespace
{
// A dialog's softkeys as the bar reads them.
class SoftkeysAdgD : public LeafAdgC, public SoftkeysAdgIC
{
public:
    SoftkeysAdgD() : LeafAdgC(42, 16790, 0, nullptr, 0) {}
    std::int16_t getChangeCount() const override { return m_changes; }
    const SoftkeyEntryT* findSoftkeyEntry(std::int16_t id) const override
    {
        // The returned pointer aims into the map. Adding other entries does not move map nodes, so
        // it stays good until that entry is erased.
        auto it = m_entries.find(id);
        return it != m_entries.end() ? &it->second : nullptr;
    }
    int setSoftkeyOption(std::int16_t id, std::int16_t text) override
    {
        // Indexing creates the entry if the id is unknown, so this call succeeds for every id.
        m_entries[id].labelTextId = text;
        ++m_changes;
        return 1;
    }
    void add(std::int16_t id, std::int16_t text)
    {
        m_entries[id] = SoftkeyEntryT{text, 0, false};
        ++m_changes;
    }
    std::map<std::int16_t, SoftkeyEntryT> m_entries;
    std::int16_t m_changes = 0;
};

class SoftkeyTest : public wtest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // The base SetUp runs first because this needs its m_root. The bitmap is copied there,
        // then registered under its device path.
        gfx::writeHostFile(m_root.host("Application Data/IconSoftkeyBar.bmp"),
                           gfx::readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Application Data/IconSoftkeyBar.bmp"));
        BitmapStoreC::getInstance()->add(99, "\\Application Data\\IconSoftkeyBar.bmp");
        // Level 0: four keys; level 1: two keys; level 2: one key.
        const std::int16_t level0[][2] = {{16700, 101}, {16701, 102}, {16702, 103}, {16703, 104}};
        for (const auto& e : level0)
        {
            m_adget.add(e[1], e[0]);
            m_bar.addToLevel(0, e[0], e[1]);
        }
        m_adget.add(105, 16704);
        m_adget.add(106, 16706);
        m_bar.addToLevel(1, 16704, 105);
        m_bar.addToLevel(1, 16706, 106);
        m_adget.add(107, 16707);
        m_bar.addToLevel(2, 16707, 107);
        m_bar.setAdget(&m_adget);
        m_bar.attachAdget();
    }

    void TearDown() override
    {
        // Members are destroyed in reverse order, so the bar goes before the adget. Cutting the
        // link here keeps the adget from holding a pointer to a destroyed bar.
        m_adget.setWidget(nullptr);
        WidgetFixture::TearDown();
    }

    void draw()
    {
        CommandC* pass = nullptr;
        m_bar.draw(&m_dc, pass);
    }

    void expectBarFrame(const char* name)
    {
        // The whole 320 by 240 frame is compared, so leftovers from earlier drawing count as
        // differences; callers clear the display first.
        const std::string message =
            gfx::compareGolden(name, gfx::frameCodes(m_dc, false, false), 320, 240);
        EXPECT_TRUE(message.empty()) << message;
    }

    SoftkeysAdgD m_adget;
    SoftkeysWdgC m_bar;
};

TEST_F(SoftkeyTest, KeysAndTapsOnA320By240Display)
{
    draw();
    EXPECT_EQ(m_bar.getKeyWidth(), 77);
    EXPECT_EQ(m_bar.getBarHeight(), 24);
    // Keys are 77 wide and start every 81 pixels, so the gap from 77 to 80 is shared: 78 still
    // hits key 31, 79 already hits 32. The bar's top row is 240 - 24 = 216. The far edges 320 and
    // 240 still count as inside, one pixel further gives 0.
    const struct
    {
        std::int32_t x, y, key;
    } taps[] = {{0, 230, 31},  {78, 230, 31},  {79, 230, 32}, {319, 230, 34}, {320, 240, 34},
                {10, 215, 0},  {10, 216, 31},  {10, 241, 0},  {321, 230, 0}};
    for (const auto& t : taps)
        EXPECT_EQ(m_bar.getKeyAtPoint(PointT(t.x, t.y)), t.key) << t.x << "," << t.y;
    EXPECT_EQ(m_bar.getSoftkeyIdAtPoint(PointT(10, 215)), -1);
    EXPECT_EQ(m_bar.getSoftkeyIdAtPoint(PointT(10, 216)), 101);
    EXPECT_EQ(m_bar.getSoftkeyIdAt(31), 101);
    EXPECT_EQ(m_bar.getSoftkeyIdAt(34), 104);
    // A key outside 31 to 34 yields id 2, whereas a point outside the bar yields -1 above.
    EXPECT_EQ(m_bar.getSoftkeyIdAt(30), 2);
    EXPECT_EQ(m_bar.getSoftkeyIdAt(35), 2);
}

TEST_F(SoftkeyTest, LevelsWrapAndShortLevelsLeaveEmptyPlaces)
{
    EXPECT_EQ(m_bar.getLastLevel(), 2);
    m_bar.previousLevel();
    EXPECT_EQ(m_bar.getLevel(), 2) << "previous from the first is the last";
    m_bar.nextLevel();
    EXPECT_EQ(m_bar.getLevel(), 0) << "next from the last is the first";
    m_bar.nextLevel();
    draw();
    EXPECT_EQ(m_bar.getSoftkeyIdAt(31), 105);
    EXPECT_EQ(m_bar.getSoftkeyIdAt(32), 106);
    // Places without a softkey on this level answer with the same id 2 as keys out of range.
    EXPECT_EQ(m_bar.getSoftkeyIdAt(33), 2);
    EXPECT_EQ(m_bar.getSoftkeyIdAt(34), 2);
    EXPECT_TRUE(m_bar.getLabel(2).isEmpty());
    // A refused level returns 0 and leaves the current one, here 1, in place.
    EXPECT_EQ(m_bar.setLevel(3), 0);
    EXPECT_EQ(m_bar.getLevel(), 1);
    EXPECT_EQ(m_bar.setLevel(2), 1);
    EXPECT_EQ(m_bar.addToLevel(4, 16700, 101), 0);
    EXPECT_EQ(m_bar.addToLevel(0, 16700, 101), 0) << "level 0 is full";
}

TEST_F(SoftkeyTest, LevelCommandsAreAnsweredByTheBar)
{
    const struct
    {
        std::int32_t op;
        std::int16_t from, to;
    } cases[] = {{SKLevelCmdC::OP_NEXT, 0, 1}, {SKLevelCmdC::OP_NEXT, 2, 0}, {SKLevelCmdC::OP_PREVIOUS, 0, 2},
                 {SKLevelCmdC::OP_PREVIOUS, 2, 1}, {SKLevelCmdC::OP_FIRST, 2, 0}};
    for (const auto& c : cases)
    {
        m_bar.setLevel(c.from);
        CommandC* command = new SKLevelCmdC(c.op);
        // The bar changes the caller's pointer, which afterwards holds a no-op command. The test
        // still owns whatever it holds and deletes it.
        m_bar.filterCommand(command);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP) << "a level command never reaches the main loop";
        EXPECT_EQ(m_bar.getLevel(), c.to) << c.op << " from " << c.from;
        delete command;
    }

    // Executed on its target, the softkeys adget shown by this bar.
    m_bar.setLevel(0);
    SKLevelCmdC next(SKLevelCmdC::OP_NEXT);
    EXPECT_FALSE(next.execute()) << "no target";
    next.setTarget(&m_adget);
    EXPECT_TRUE(next.execute());
    EXPECT_EQ(m_bar.getLevel(), 1);
    SKLevelCmdC bad(9);
    bad.setTarget(&m_adget);
    EXPECT_FALSE(bad.execute());
    EXPECT_FALSE(SKLevelCmdC(0).isValid());
    // With two arguments the value comes first and the operation second; with one, the argument is
    // the operation.
    std::unique_ptr<CommandC> copy(SKLevelCmdC(5, 2).clone());
    EXPECT_EQ(static_cast<SKLevelCmdC*>(copy.get())->getOperation(), 2);
    EXPECT_EQ(copy->getValue(), 5);
}

TEST_F(SoftkeyTest, GoldenLevelsAndLongLabelCutAndCentred)
{
    m_dc.clear();
    draw();
    expectBarFrame("w13_softkeys_level0");

    m_bar.nextLevel();
    m_dc.clear();
    draw();
    // "Reflectorless" is 13 glyphs of 8 pixels: 9 fit the 75-pixel budget,
    // and the 72 pixels they use are centred in the key.
    EXPECT_EQ(m_bar.getLabel(1).length(), 9u);
    // The budget is 77 - 2 = 75, and a tenth glyph would need 80. Integer division gives 3 / 2 =
    // 1, so the label starts at 1 + 81 + 1 = 83.
    EXPECT_EQ(m_bar.getTextPosition(1).x, (77 - 72 - 2) / 2 + 81 + 1);
    expectBarFrame("w13_softkeys_level1");
}

TEST_F(SoftkeyTest, RepaintsOnlyWhenTheAdgetChanges)
{
    draw();
    m_dc.clear();
    // Drawing onto a cleared display shows whether the bar painted: if the frame still equals this
    // one, draw skipped its work.
    const std::vector<std::uint8_t> blank = gfx::frameCodes(m_dc, false, false);
    draw();
    EXPECT_EQ(gfx::frameCodes(m_dc, false, false), blank) << "nothing changed, nothing drawn";
    // State 1 hides softkey 104, the fourth key, which has index 3 and key code 34.
    m_adget.m_entries[104].state = 1;
    ++m_adget.m_changes;
    draw();
    EXPECT_NE(gfx::frameCodes(m_dc, false, false), blank);
    EXPECT_FALSE(m_bar.isShown(3));
    EXPECT_EQ(m_bar.getSoftkeyIdAt(34), 2) << "a hidden softkey gives no id";
    m_dc.clear();
    // Here the change count stays the same, so the repaint comes from clearContent alone.
    m_bar.clearContent(0);
    draw();
    EXPECT_NE(gfx::frameCodes(m_dc, false, false), blank) << "cleared content repaints";
}

TEST_F(SoftkeyTest, LabelRowCutsToWholeCellsAndCentres)
{
    SoftkeyRowT row;
    FixStringT texts[4];
    texts[0].assignNarrow("ABC");
    texts[1].assignNarrow("ABCDEFGHIJKLMNOP");
    row.setLabels(texts);
    const std::int32_t w = row.getCell().width;
    // Stops the test before w is used as a divisor.
    ASSERT_GT(w, 0);
    const std::uint32_t fit = std::uint32_t((77 - 2) / w);
    EXPECT_EQ(row.getLabel(0).length(), 3u);
    EXPECT_EQ(row.getLabel(1).length(), fit) << "whole cells within the key";
    // With cells 8 wide, for example, "ABC" would start at (77 - 24 - 2) / 2 + 1 = 26.
    EXPECT_EQ(row.getPosition(0).x, (77 - 3 * w - 2) / 2 + 1);
    EXPECT_EQ(row.getPosition(1).x, (77 - std::int32_t(fit) * w - 2) / 2 + 81 + 1);
    EXPECT_EQ(row.getPosition(0).y, 240 - (24 - row.getCell().height) / 2 - row.getCell().height);
    // An empty row keeps the previous cell.
    FixStringT none[4];
    row.setLabels(none);
    EXPECT_EQ(row.getCell().width, w);
}

} // namespace
