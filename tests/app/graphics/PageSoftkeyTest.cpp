// Softkey bars on dialog pages: the page keeps the bar of its keyboard
// variant, hands softkeys and taps on the bar to it (the softkeys adget asks
// that bar which softkey sits there), level commands stop at the bar, an
// editor softkey goes to the focused field, and the level of each page's bar
// survives hiding and showing the dialog.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "WidgetTestSupport.h"
#include "app/framework/EdCmdC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TouchEvtC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/SKLevelCmdC.h"
#include "app/graphics/SoftkeysAdgIC.h"
#include "app/graphics/SoftkeysWdgC.h"
#include "devices/interface/DunvDoubles.h"

namespace
{
using wtest::TextAdgC;
using wtest::WidgetFixture;

const std::int32_t KEY_SOFTKEY_1 = 31;
const std::int16_t FIELD_1 = 16781;
const std::int16_t FIELD_3 = 16795;
const std::int16_t SOFTKEYS_ADGET = 16783;
const std::int32_t BAR_Y = 230;

// The dialog's softkeys adget as the page reaches it: a key or a tap asks
// the bar the adget is attached to for the softkey id there, records it and
// answers with the command bound to it (level and editor commands for the
// reserved ids, a no-op carrying the id for the others).
class PageSoftkeysAdgD : public LeafAdgC, public SoftkeysAdgIC
{
public:
    explicit PageSoftkeysAdgD(std::int16_t id) : LeafAdgC(42, id, 0, nullptr, 0) {}

    std::int16_t getChangeCount() const override { return m_changes; }
    const SoftkeyEntryT* findSoftkeyEntry(std::int16_t id) const override
    {
        auto it = m_entries.find(id);
        return it != m_entries.end() ? &it->second : nullptr;
    }
    int setSoftkeyOption(std::int16_t id, std::int16_t text) override
    {
        m_entries[id].labelTextId = text;
        ++m_changes;
        return 1;
    }

    void handleEvent(EventC* event, CommandC*& command) override
    {
        if (command != nullptr)
            return;
        auto* bar = dynamic_cast<SoftkeysWdgC*>(getWidget());
        std::int16_t id = -1;
        if (const KeyEvtC* key = KeyEvtC::fromEvent(event))
        {
            if (key->getKeyCode() < 31 || key->getKeyCode() > 34)
                return;
            if (bar != nullptr)
                id = bar->getSoftkeyIdAt(key->getKeyCode());
        }
        else if (const TouchEvtC* touch = TouchEvtC::fromEvent(event))
        {
            PointT point;
            if (!touch->getPoint(point))
                return;
            if (bar != nullptr)
                id = bar->getSoftkeyIdAtPoint(point);
        }
        else
        {
            return;
        }
        m_pressed.push_back(id);
        m_asked.push_back(bar);
        command = commandFor(id);
        command->setTarget(this);
    }

    std::map<std::int16_t, SoftkeyEntryT> m_entries;
    std::int16_t m_changes = 0;
    std::vector<std::int16_t> m_pressed;
    std::vector<const SoftkeysWdgC*> m_asked;

private:
    static CommandC* commandFor(std::int16_t id)
    {
        switch (id)
        {
        case 30001: return new SKLevelCmdC(SKLevelCmdC::OP_NEXT);
        case 30003: return new SKLevelCmdC(SKLevelCmdC::OP_FIRST);
        case 30004:
        {
            auto* edit = new EdCmdC();
            edit->setOperation(EDIT_OP_BEGIN);
            return edit;
        }
        default: return new NopCmdC(static_cast<std::uint16_t>(id > 0 ? id : 0));
        }
    }
};

class PageSoftkeyTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        m_util.m_bool = false; // no numeric keyboard unless a test says so
        SystemUtilityIC::install(&m_util);
        m_fields.push_back(std::make_unique<TextAdgC>(FIELD_1, "1.500"));
        m_fields.push_back(std::make_unique<TextAdgC>(16782, "P7"));
        m_fields.push_back(std::make_unique<TextAdgC>(FIELD_3, "TREE"));
        m_softkeysOwned = std::make_unique<PageSoftkeysAdgD>(SOFTKEYS_ADGET);
        m_dialogOwned = std::make_unique<DialogAdgC>(16780);
    }
    void TearDown() override
    {
        m_dialogOwned.reset();
        m_softkeysOwned.reset();
        SystemUtilityIC::install(nullptr);
        m_fields.clear();
        WidgetFixture::TearDown();
    }

    // Shows the dialog and draws it, which builds the bar's labels.
    DialogWdgC* showAndDraw()
    {
        DialogWdgC* tree = show(*m_dialogOwned);
        if (tree != nullptr)
            draw(tree);
        return tree;
    }
    void draw(DialogWdgC* tree)
    {
        CommandC* pass = nullptr;
        tree->passEvent(&m_dc, pass);
    }
    // The answer to an event, owned by the caller.
    static std::unique_ptr<CommandC> answer(DialogWdgC* tree, EventC* event)
    {
        CommandC* command = nullptr;
        tree->handleEvent(event, command);
        delete event;
        return std::unique_ptr<CommandC>(command);
    }
    static std::unique_ptr<CommandC> softkey(DialogWdgC* tree, std::int32_t code)
    {
        return answer(tree, new KeyEvtC(code, char16_t(0xFFFF)));
    }
    static std::unique_ptr<CommandC> tapAt(DialogWdgC* tree, std::int32_t x, std::int32_t y)
    {
        return answer(tree, new TouchEvtC(PointT(x, y)));
    }
    // The kind and value of an answer, (0, -1) for none.
    static std::pair<int, int> kindValue(const std::unique_ptr<CommandC>& command)
    {
        return command != nullptr ? std::make_pair(int(command->getKind()), int(command->getValue()))
                                  : std::make_pair(0, -1);
    }
    static SoftkeysWdgC* barOf(DialogWdgC* tree, int page)
    {
        return tree->getPage(page) != nullptr ? tree->getPage(page)->findSoftkeysWdg() : nullptr;
    }

    doubles::CallLogC m_log;
    doubles::SystemUtilityD m_util{m_log};
    std::vector<std::unique_ptr<TextAdgC>> m_fields;
    std::unique_ptr<PageSoftkeysAdgD> m_softkeysOwned;
    std::unique_ptr<DialogAdgC> m_dialogOwned;
    // Shorthands for the two above.
    PageSoftkeysAdgD& softkeys() { return *m_softkeysOwned; }
    DialogAdgC& dialog() { return *m_dialogOwned; }
};

TEST_F(PageSoftkeyTest, ThePageKeepsTheBarOfItsKeyboardAndHandsItKeysAndTaps)
{
    const struct
    {
        bool numeric;
        std::int32_t barMode;
        std::int16_t firstId;
    } cases[] = {{false, 1, 16786}, {true, 2, 16787}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.numeric ? "numeric keyboard" : "no numeric keyboard");
        m_util.m_bool = c.numeric;
        DialogWdgC* tree = showAndDraw();
        ASSERT_NE(tree, nullptr);
        // Two fields, the one bar that fits (the other variant is dropped)
        // and the default title.
        EXPECT_EQ(tree->getPage(0)->getChildCount(), 4);
        SoftkeysWdgC* bar = barOf(tree, 0);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getBarMode(), c.barMode);
        EXPECT_EQ(bar->getAdget(), &softkeys());
        ASSERT_NE(barOf(tree, 1), nullptr);
        EXPECT_EQ(barOf(tree, 1)->getBarMode(), 0) << "a bar for every keyboard stays on both";

        // Nothing has bound the adget to this bar yet: the page attaches it
        // before the key, so the adget asks the right bar.
        softkeys().m_pressed.clear();
        softkeys().m_asked.clear();
        std::unique_ptr<CommandC> command = softkey(tree, KEY_SOFTKEY_1);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
        EXPECT_EQ(command->getValue(), c.firstId);
        command = tapAt(tree, 10, BAR_Y);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getValue(), c.firstId);
        // A tap just above the bar is not the bar's.
        EXPECT_EQ(tapAt(tree, 10, 215), nullptr);
        // Place 3 shows nothing on either bar's first level.
        EXPECT_EQ(kindValue(softkey(tree, 34)).first, CMD_KIND_NOP);
        const std::vector<std::int16_t> pressed = {c.firstId, c.firstId, 2};
        EXPECT_EQ(softkeys().m_pressed, pressed);
        for (const SoftkeysWdgC* asked : softkeys().m_asked)
            EXPECT_EQ(asked, bar);

        // On the second page its own bar answers.
        softkey(tree, KEY_PAGE_NEXT);
        draw(tree);
        EXPECT_EQ(kindValue(softkey(tree, KEY_SOFTKEY_1)).second, 16792);
        EXPECT_EQ(softkeys().m_asked.back(), barOf(tree, 1));
        dialog().hide();
        dialog().setRestoreFlag(false);
    }
}

TEST_F(PageSoftkeyTest, LevelCommandsChangeTheLevelAndNeverReachTheCaller)
{
    DialogWdgC* tree = showAndDraw();
    ASSERT_NE(tree, nullptr);
    SoftkeysWdgC* bar = barOf(tree, 0);
    ASSERT_NE(bar, nullptr);
    // Level 0: ABC, MORE (next), EDIT; level 1: REC, FIRST.
    const struct
    {
        bool tap;
        std::int32_t keyOrX;
        std::int16_t pressed;
        std::int16_t levelAfter;
    } steps[] = {
        {false, 32, 30001, 1}, {false, 31, 16790, 1}, {false, 32, 30003, 0},
        {true, 100, 30001, 1}, {true, 100, 30003, 0}, {true, 319, 2, 0},
    };
    for (const auto& s : steps)
    {
        std::unique_ptr<CommandC> command =
            s.tap ? tapAt(tree, s.keyOrX, BAR_Y) : softkey(tree, s.keyOrX);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP) << "pressed " << s.pressed;
        EXPECT_EQ(softkeys().m_pressed.back(), s.pressed);
        EXPECT_EQ(bar->getLevel(), s.levelAfter) << "after " << s.pressed;
        // The next draw shows the new level's labels.
        draw(tree);
    }
    EXPECT_EQ(bar->getSoftkeyIdAt(KEY_SOFTKEY_1), 16786);
}

TEST_F(PageSoftkeyTest, AnEditorSoftkeyGoesToTheFocusedField)
{
    DialogWdgC* tree = showAndDraw();
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(focusedId(tree), FIELD_1);
    std::unique_ptr<CommandC> command = softkey(tree, 33);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->getKind(), CMD_KIND_ED);
    EXPECT_EQ(command->getTarget(), m_fields[0].get());

    // Without a focused field there is nothing to edit.
    tree->getCurrentPage()->setFocusIndex(-1);
    command = softkey(tree, 33);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
    command = tapAt(tree, 200, BAR_Y);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
    EXPECT_EQ(softkeys().m_pressed.back(), 30004);
}

TEST_F(PageSoftkeyTest, HideAndShowKeepTheLevelOfEachPage)
{
    DialogWdgC* tree = showAndDraw();
    ASSERT_NE(tree, nullptr);
    softkey(tree, 32); // page 0: level 1
    softkey(tree, KEY_PAGE_NEXT);
    draw(tree);
    softkey(tree, 32);
    draw(tree);
    softkey(tree, 32); // page 1: level 2
    ASSERT_EQ(barOf(tree, 0)->getLevel(), 1);
    ASSERT_EQ(barOf(tree, 1)->getLevel(), 2);

    dialog().hide();
    tree = showAndDraw();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getCurrentPageIndex(), 1);
    EXPECT_EQ(barOf(tree, 0)->getLevel(), 1);
    EXPECT_EQ(barOf(tree, 1)->getLevel(), 2);
    EXPECT_EQ(kindValue(softkey(tree, KEY_SOFTKEY_1)).second, 16794) << "the restored level's softkeys answer";
    EXPECT_EQ(focusedId(tree), FIELD_3);

    // With a numeric keyboard the first page's bar has one level only: the
    // saved level 1 is refused there and the bar shows its first level.
    dialog().hide();
    m_util.m_bool = true;
    tree = showAndDraw();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(barOf(tree, 0)->getBarMode(), 2);
    EXPECT_EQ(barOf(tree, 0)->getLevel(), 0);
    EXPECT_EQ(barOf(tree, 1)->getLevel(), 2);
}

} // namespace
