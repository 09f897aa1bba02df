// Leaf adgets and field editing: the edit commands that keys and taps make,
// how the field processes them on their way back (begin, end with the value,
// cancel), the event wait mask during editing, and the display styles.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "app/framework/DevFacade.h"
#include "app/framework/EdCmdC.h"
#include "app/framework/EditingServicesIC.h"
#include "app/adgets/editors/DefaultEditorC.h"
#include "app/framework/EditorIC.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/LeafEdAdgC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TouchEvtC.h"
#include "app/framework/UserCmdC.h"
#include "app/graphics/LeafWdgC.h"

namespace
{
const std::int32_t KEY_5 = 6;
const std::int32_t KEY_ESCAPE = 14;
const std::int32_t KEY_ENTER = 15;
const std::int32_t KEY_UP = 19;

class EditorDoubleC : public DefaultEditorC
{
public:
    EditorDoubleC() : DefaultEditorC(m_text, m_output, 4) {}
    char m_text[5] = "   0";
    char m_output[5] = {};
};

// The editors' side: records what the field asks of it.
class EditingDoubleC : public EditingServicesIC
{
public:
    EditorIC* getActiveEditor() override { return m_running ? &m_editor : nullptr; }
    void editorHandleKey(EditorIC&, CommandC*&, const KeyEvtC& key) override { m_keys.push_back(key.getKeyCode()); }
    void editorHandleTouch(EditorIC&, CommandC*&, const TouchEvtC&) override { ++m_touches; }
    void editorSetUpInputMethod(EditorIC&) override {}
    EventHandlerC* getInputMethod(bool create) override
    {
        if (create)
            m_exists = true;
        return m_exists ? &m_method : nullptr;
    }
    void switchInputMethod(bool on) override { m_on = on; }
    void setInputMethodPosition(const PointT& p) override { m_position = p; }
    bool inputMethodFollowsField() override { return true; }
    PointT computeInputMethodPosition(const SizeT& field) override { return PointT(field.width, 200); }

    EditorDoubleC m_editor;
    EventHandlerC m_method;
    bool m_running = false;
    bool m_exists = false;
    bool m_on = false;
    PointT m_position;
    std::vector<std::int32_t> m_keys;
    int m_touches = 0;
};

class QueueDoubleC : public EventQueueIC
{
public:
    ~QueueDoubleC() override
    {
        for (EventC* e : m_events)
            delete e;
    }
    void push(EventC* e) override { m_events.push_back(e); }
    bool isEmpty() const override { return m_events.empty(); }
    EventC* pop() override
    {
        EventC* e = m_events.front();
        m_events.pop_front();
        return e;
    }
    std::deque<EventC*> m_events;
};

class FieldC : public LeafEdAdgC
{
public:
    explicit FieldC(CommandC* prototype = nullptr) : LeafEdAdgC(6, 700, LeafAdgC::MAX_TEXT, prototype, 0) {}
    bool onEditText(EdCmdC& c) override
    {
        ++m_texts;
        return LeafEdAdgC::onEditText(c);
    }
    bool onEditCancel(EdCmdC& c) override
    {
        ++m_cancels;
        return LeafEdAdgC::onEditCancel(c);
    }
    int m_texts = 0;
    int m_cancels = 0;
};

class LeafAdgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EditingServicesIC::install(&m_editing);
        EventQueueIC::install(&m_queue);
        setEventWaitMask(WAIT_MASK_ALL);
    }
    void TearDown() override
    {
        EditingServicesIC::install(nullptr);
        EventQueueIC::install(nullptr);
        setEventWaitMask(WAIT_MASK_ALL);
    }
    static unsigned short mask()
    {
        unsigned short m = 0;
        getEventWaitMask(m);
        return m;
    }
    // The field handles the event as the chain's deepest handler would.
    static CommandC* handle(LeafEdAdgC& field, EventC* event)
    {
        CommandC* command = nullptr;
        field.handleEvent(event, command);
        delete event;
        return command;
    }

    EditingDoubleC m_editing;
    QueueDoubleC m_queue;
};

TEST_F(LeafAdgetTest, KeysStartEditingWithTheInputMethodAndNarrowedWaitMask)
{
    FieldC field;
    std::unique_ptr<CommandC> answer(handle(field, new KeyEvtC(KEY_5, u'5')));
    EdCmdC* edit = toEdCmd(answer.get());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->getOperation(), EDIT_OP_DONE);
    EXPECT_EQ(edit->getOwner(), &field);
    EXPECT_EQ(edit->getTarget(), &field);
    EXPECT_EQ(edit->getKeyCode(), KEY_5);
    EXPECT_EQ(mask(), 223);
    EXPECT_TRUE(m_editing.m_on);
    EXPECT_EQ(field.getNextHandler(), &m_editing.m_method);

    // Keys that start nothing without an editor.
    std::unique_ptr<CommandC> none(handle(field, new KeyEvtC(KEY_UP, 0xFFFF)));
    EXPECT_EQ(none, nullptr);
}

TEST_F(LeafAdgetTest, EnterEndsWithTheValueAndEscapeCancels)
{
    struct CaseT
    {
        std::int32_t key;
        int texts;
        int cancels;
    };
    const CaseT cases[] = {{KEY_ENTER, 1, 0}, {KEY_ESCAPE, 0, 1}};
    for (const CaseT& c : cases) {
        FieldC field;
        delete handle(field, new KeyEvtC(KEY_5, u'5'));
        ASSERT_EQ(mask(), 223);
        m_editing.m_running = true;
        std::unique_ptr<CommandC> answer(handle(field, new KeyEvtC(c.key, 0xFFFF)));
        m_editing.m_running = false;
        ASSERT_NE(toEdCmd(answer.get()), nullptr) << c.key;
        EXPECT_EQ(toEdCmd(answer.get())->getOperation(), EDIT_OP_DONE);
        EXPECT_EQ(field.m_texts, c.texts) << c.key;
        EXPECT_EQ(field.m_cancels, c.cancels) << c.key;
        EXPECT_EQ(mask(), WAIT_MASK_ALL) << c.key;
        EXPECT_FALSE(m_editing.m_on);
        EXPECT_EQ(field.getNextHandler(), nullptr);
    }
    // Enter reached the editor's key handling before the field took the value.
    EXPECT_EQ(m_editing.m_keys.size(), 1u);
}

TEST_F(LeafAdgetTest, AFieldWithAPrototypeAnswersItsCopyWhenEditingEnds)
{
    UserCmdC prototype(CMD_KIND_USER, 42);
    FieldC field(&prototype);
    delete handle(field, new KeyEvtC(KEY_5, u'5'));
    m_editing.m_running = true;
    std::unique_ptr<CommandC> answer(handle(field, new KeyEvtC(KEY_ENTER, 0xFFFF)));
    ASSERT_NE(answer, nullptr);
    EXPECT_NE(answer.get(), &prototype);
    EXPECT_EQ(answer->getKind(), CMD_KIND_USER);
    EXPECT_EQ(answer->getValue(), 42);
    EXPECT_EQ(answer->getTarget(), &field);
    EXPECT_EQ(mask(), WAIT_MASK_ALL);
}

TEST_F(LeafAdgetTest, SecondFlagKeepsTheFieldFromEditing)
{
    FieldC field;
    field.setSecondFlag(true);
    std::unique_ptr<CommandC> answer(handle(field, new KeyEvtC(KEY_5, u'5')));
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(mask(), WAIT_MASK_ALL);
}

TEST_F(LeafAdgetTest, TapsOnTheFieldAndElsewhereInTheBody)
{
    FieldC field;
    LeafWdgC widget(6, 8);
    widget.setAdget(&field);
    field.attachWidget(1, &widget);
    widget.setRect(RectT(100, 100, 180, 115));
    // A tap on the field without an editor begins editing.
    std::unique_ptr<CommandC> begin(handle(field, new TouchEvtC(PointT(120, 105))));
    ASSERT_NE(toEdCmd(begin.get()), nullptr);
    ASSERT_NE(toEdCmd(begin.get())->getTouchEvent(), nullptr);
    EXPECT_EQ(mask(), 223);
    // With the editor running, a tap elsewhere in the body ends editing with
    // the value (key 35) and is queued to be handled again.
    m_editing.m_running = true;
    std::unique_ptr<CommandC> end(handle(field, new TouchEvtC(PointT(20, 150))));
    m_editing.m_running = false;
    ASSERT_NE(toEdCmd(end.get()), nullptr);
    EXPECT_EQ(field.m_texts, 1);
    EXPECT_EQ(m_editing.m_keys.back(), 35);
    ASSERT_EQ(m_queue.m_events.size(), 1u);
    EXPECT_EQ(TouchEvtC::fromEvent(m_queue.m_events[0])->getX(), 20);
    EXPECT_EQ(mask(), WAIT_MASK_ALL);
    // A tap on the softkey bar while editing goes to the editor.
    m_editing.m_running = true;
    delete handle(field, new TouchEvtC(PointT(20, 230)));
    m_editing.m_running = false;
    EXPECT_EQ(m_editing.m_touches, 1);
    field.attachWidget(0, nullptr);
}

TEST(LeafAdget, UsableOnlyUpTo56CharactersAndDisplayStyles)
{
    LeafAdgC ok(6, 710, 56, nullptr, 0);
    LeafAdgC tooLong(6, 711, 57, nullptr, 0);
    EXPECT_TRUE(ok.isUsable());
    EXPECT_FALSE(tooLong.isUsable());

    struct StyleT
    {
        int style;
        COLOUR_CODE c[5];
    };
    const StyleT styles[] = {
        {1, {254, 0, 0, 254, 209}},   {2, {169, 254, 254, 169, 209}}, {4, {0, 254, 254, 169, 209}},
        {5, {0, 254, 0, 169, 209}},   {6, {254, 169, 254, 169, 209}}, {9, {0, 254, 254, 0, 209}},
    };
    for (const StyleT& s : styles) {
        ok.setDisplayStyle(s.style);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(ok.getColours().c[i], s.c[i]) << "style " << s.style << " byte " << i + 1;
        EXPECT_EQ(ok.getColours().c[5], 255);
    }
    // Editing (states other than 0 and 3) makes a field unfocusable.
    ok.setEditState(nullptr, 1);
    EXPECT_FALSE(ok.isFocusable());
    ok.setEditState(nullptr, 3);
    EXPECT_TRUE(ok.isFocusable());
}

} // namespace
