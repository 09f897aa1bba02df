// The choice field's model: which item is selected as items come and go,
// the neighbours left and right walk to (wrapping), the commands the keys
// answer with, the committed choice that escape returns to, and the limit
// of 20 items.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/CommandC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/TouchEvtC.h"
#include "devices/TMCMgr/TMCMgrIC.h"

namespace
{
constexpr std::uint16_t NONE = SelectionListAdgC::NO_SELECTION;

// A command that tells which item it came from by its value.
class MarkCmdC : public CommandC
{
public:
    explicit MarkCmdC(std::uint16_t value) : CommandC(CMD_KIND_USER, value) {}
    CommandC* clone() const override { return new MarkCmdC(*this); }
    bool execute() override { return true; }
};

class TmcD : public TMCMgrIC
{
public:
    short measDist(TMC_MEASURE_PRG program, bool wait) override
    {
        m_calls.push_back({int(program), wait});
        return 0;
    }
    short waitOnDist(long) override { return 0; }
    short measAngle() override { return 0; }
    short measIncl(double&, double&) override { return 0; }
    short offsetDist(bool, double, double, double) override { return 0; }
    void requestEdmVersion() override {}
    void setElectricBubbleMode(bool) override {}
    struct CallT
    {
        int program;
        bool wait;
    };
    std::vector<CallT> m_calls;
};

// The answer of a handler placed before the list.
class MarkingC : public EventHandlerC
{
public:
    void handleEvent(EventC*, CommandC*& command) override { command = new MarkCmdC(999); }
};

struct AnswerT
{
    std::uint16_t kind = 0; // 0 none
    std::uint16_t value = 0;
    bool targeted = false;
};

class SelectionListAdgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TMCMgrIC::install(&m_tmc);
        for (int i = 0; i < SelectionListAdgC::MAX_ITEMS; ++i)
        {
            m_texts[i].format("item %d", i);
            m_commands.push_back(std::make_unique<MarkCmdC>(std::uint16_t(100 + i)));
        }
    }
    void TearDown() override { TMCMgrIC::install(nullptr); }

    // Items at the given indexes, each with its own text and command.
    void fill(SelectionListAdgC& list, std::initializer_list<std::uint16_t> used)
    {
        for (std::uint16_t i : used)
            list.setItemTextAndCommand(i, &m_texts[i], m_commands[i].get());
    }

    AnswerT key(SelectionListAdgC& list, std::int32_t code)
    {
        KeyEvtC event(code, char16_t(0xFFFF));
        CommandC* command = nullptr;
        list.handleEvent(&event, command);
        AnswerT answer;
        if (command != nullptr)
        {
            answer.kind = command->getKind();
            answer.value = command->getValue();
            answer.targeted = command->getTarget() == &list;
        }
        delete command;
        return answer;
    }

    TmcD m_tmc;
    FixStringT m_texts[SelectionListAdgC::MAX_ITEMS];
    std::vector<std::unique_ptr<MarkCmdC>> m_commands;
};
} // namespace

TEST_F(SelectionListAdgTest, LeftAndRightWalkTheUsedItemsWrappingAtBothEnds)
{
    struct CaseT
    {
        std::uint16_t from;
        std::int32_t key;
        std::uint16_t to;
    };
    const CaseT cases[] = {
        {7, KEY_RIGHT, 0}, {0, KEY_LEFT, 7}, {0, KEY_RIGHT, 3}, {3, KEY_RIGHT, 7},
        {7, KEY_LEFT, 3},  {3, KEY_LEFT, 0},
    };
    for (const CaseT& c : cases)
    {
        SelectionListAdgC list(SelectionListAdgC::NO_ID);
        fill(list, {0, 3, 7});
        list.setSelectionAndInitial(c.from);
        const AnswerT answer = key(list, c.key);
        EXPECT_EQ(list.getSelection(), c.to) << c.from << " key " << c.key;
        // Each step commits and answers with the new item's command.
        EXPECT_EQ(list.getCommittedSelection(), c.to);
        EXPECT_EQ(answer.value, 100 + c.to);
        EXPECT_TRUE(answer.targeted);
        EXPECT_EQ(list.getSelectedText()->differs(m_texts[c.to]), false);
    }
    // Every step asked for distance program 8 without waiting.
    ASSERT_EQ(m_tmc.m_calls.size(), std::size(cases));
    for (const TmcD::CallT& call : m_tmc.m_calls)
    {
        EXPECT_EQ(call.program, 8);
        EXPECT_FALSE(call.wait);
    }
}

TEST_F(SelectionListAdgTest, StepsWithoutItemCommandsOrItemsAnswerNop)
{
    SelectionListAdgC list(SelectionListAdgC::NO_ID);
    EXPECT_EQ(key(list, KEY_RIGHT).kind, CMD_KIND_NOP);
    EXPECT_EQ(key(list, KEY_LEFT).kind, CMD_KIND_NOP);
    EXPECT_EQ(list.getSelection(), NONE);
    list.setItemText(2, &m_texts[2]);
    list.setItemText(5, &m_texts[5]);
    const AnswerT answer = key(list, KEY_RIGHT);
    EXPECT_EQ(answer.kind, CMD_KIND_NOP);
    EXPECT_TRUE(answer.targeted);
    EXPECT_EQ(list.getSelection(), 5);
}

TEST_F(SelectionListAdgTest, EnterUpAndDownCommitAChoiceMadeByTheDialogAndEscapeGoesBack)
{
    for (std::int32_t confirm : {KEY_ENTER, KEY_UP, KEY_DOWN})
    {
        SelectionListAdgC list(SelectionListAdgC::NO_ID);
        fill(list, {0, 2, 4});
        EXPECT_EQ(list.getCommittedSelection(), 0);
        // Nothing to commit yet.
        EXPECT_EQ(key(list, confirm).kind, 0);
        list.select(2);
        const AnswerT answer = key(list, confirm);
        EXPECT_EQ(answer.value, 102) << confirm;
        EXPECT_EQ(list.getCommittedSelection(), 2);
        EXPECT_EQ(key(list, confirm).kind, 0) << "committed already";
    }
    SelectionListAdgC list(SelectionListAdgC::NO_ID);
    fill(list, {0, 2, 4});
    list.select(2);
    EXPECT_EQ(key(list, KEY_ESC).kind, 0);
    EXPECT_EQ(list.getSelection(), 0);
    EXPECT_TRUE(list.getSelectedText()->equals(m_texts[0]));
    // Other keys do nothing.
    list.select(4);
    EXPECT_EQ(key(list, 5).kind, 0);
    EXPECT_EQ(list.getSelection(), 4);
}

TEST_F(SelectionListAdgTest, AHandlerBeforeTheListAnswersFirst)
{
    SelectionListAdgC list(SelectionListAdgC::NO_ID);
    fill(list, {0, 1});
    MarkingC before;
    list.setNextHandler(&before);
    const AnswerT answer = key(list, KEY_RIGHT);
    EXPECT_EQ(answer.value, 999);
    EXPECT_TRUE(answer.targeted);
    EXPECT_EQ(list.getSelection(), 0);
    list.setNextHandler(nullptr);
    // A touch is not a key: the list does not step.
    TouchEvtC tap(PointT(1, 1));
    CommandC* command = nullptr;
    list.handleEvent(&tap, command);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(list.getSelection(), 0);
}

TEST_F(SelectionListAdgTest, SelectionFollowsItemsThatComeAndGo)
{
    struct CaseT
    {
        const char* what;
        std::uint16_t selectBefore;
        std::uint16_t change;
        std::uint16_t selection;
        std::uint16_t committed;
    };
    // Items 0, 3 and 7, item 0 committed; the change frees one item.
    const CaseT cases[] = {
        {"selected last item goes back", 7, 7, 3, 0},
        {"selected middle item goes on", 3, 3, 7, 0},
        {"committed first item follows the selection", 0, 0, 3, 3},
        {"unselected item leaves the selection", 7, 3, 7, 0},
        {"free item changes nothing", 7, 5, 7, 0},
    };
    for (const CaseT& c : cases)
    {
        SelectionListAdgC list(SelectionListAdgC::NO_ID);
        fill(list, {0, 3, 7});
        list.select(c.selectBefore);
        list.removeItem(c.change);
        EXPECT_EQ(list.getSelection(), c.selection) << c.what;
        EXPECT_EQ(list.getCommittedSelection(), c.committed) << c.what;
        EXPECT_EQ(list.getItemCount(), c.change == 5 ? 3 : 2) << c.what;
    }
    // Setting an item to none or -1 frees it as removing does.
    SelectionListAdgC list(SelectionListAdgC::NO_ID);
    fill(list, {1, 2});
    list.select(2);
    list.setItemText(2, nullptr);
    EXPECT_EQ(list.getSelection(), 1);
    list.setItemTextId(1, -1);
    // Nothing is left to select: the list shows and commits nothing.
    EXPECT_EQ(list.getSelection(), NONE);
    EXPECT_EQ(list.getCommittedSelection(), NONE);
    EXPECT_TRUE(list.getSelectedText()->isEmpty());
    EXPECT_FALSE(list.isUsable());
    // The next item used becomes the selection and the committed one.
    list.setItemText(9, &m_texts[9]);
    EXPECT_EQ(list.getSelection(), 9);
    EXPECT_EQ(list.getCommittedSelection(), 9);
    EXPECT_TRUE(list.isUsable());
}

TEST_F(SelectionListAdgTest, SettingTheSelectedItemAgainRefreshesItsText)
{
    SelectionListAdgC list(SelectionListAdgC::NO_ID);
    FixStringT first;
    first.assignNarrow("Prism");
    FixStringT second;
    second.assignNarrow("Reflectorless");
    list.addItemText(&first, nullptr);
    EXPECT_TRUE(list.getSelectedText()->equals(first));
    EXPECT_EQ(list.getSelectedTextId(), -1);
    list.setItemText(0, &second);
    EXPECT_TRUE(list.getSelectedText()->equals(second));
    // A text id replaces the literal text; the id of a language text that
    // is not loaded shows as an empty text.
    list.setItemTextId(0, 16761);
    EXPECT_EQ(list.getSelectedTextId(), 16761);
    EXPECT_EQ(list.getItemCount(), 1);
}

TEST_F(SelectionListAdgTest, TwentyItemsAtMostAndIndexesBeyondAreIgnored)
{
    SelectionListAdgC list(SelectionListAdgC::NO_ID);
    for (int i = 0; i < SelectionListAdgC::MAX_ITEMS + 2; ++i)
        list.addItemText(&m_texts[i % SelectionListAdgC::MAX_ITEMS], m_commands[0].get());
    EXPECT_EQ(list.getItemCount(), SelectionListAdgC::MAX_ITEMS);
    for (std::uint16_t bad : {std::uint16_t(20), std::uint16_t(21), NONE})
    {
        list.setItemText(bad, &m_texts[1]);
        list.setItemTextIdAndCommand(bad, 5, nullptr);
        list.removeItem(bad);
        list.select(bad);
        list.setSelectionAndInitial(bad);
        EXPECT_FALSE(list.isItemUsed(bad));
    }
    EXPECT_EQ(list.getItemCount(), SelectionListAdgC::MAX_ITEMS);
    EXPECT_EQ(list.getSelection(), 0);
    // The last item wraps to the first.
    list.select(19);
    key(list, KEY_RIGHT);
    EXPECT_EQ(list.getSelection(), 0);
    // A free slot is filled again by add.
    list.removeItem(4);
    list.addItemTextId(16762, nullptr);
    EXPECT_TRUE(list.isItemUsed(4));
}

TEST_F(SelectionListAdgTest, ConstructionGivesKindStyleAndDefaults)
{
    SelectionListAdgC list(SelectionListAdgC::NO_ID);
    EXPECT_EQ(list.getKind(), 11);
    EXPECT_EQ(list.getMaxLength(), 56);
    EXPECT_EQ(list.getCommandPrototype(), nullptr);
    EXPECT_EQ(list.getAlignment(), 0);
    EXPECT_TRUE(list.showsArrowsAlways());
    EXPECT_EQ(list.getSelection(), NONE);
    EXPECT_EQ(list.getSelectedTextId(), -1);
    ASSERT_NE(list.getSelectedText(), nullptr);
    EXPECT_TRUE(list.getSelectedText()->isEmpty());
    // Display style 4.
    LeafAdgC styled(11, LeafAdgC::NO_ID, 56, nullptr, 0);
    styled.setDisplayStyle(4);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list.getColours().c[i], styled.getColours().c[i]);
}
