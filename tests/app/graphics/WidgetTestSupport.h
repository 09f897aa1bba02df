#pragma once
// Shared fixture of the widget and dialog tests: the test language file
// (the English sources plus tests/app/graphics/lang), a colour display
// context with the built-in font, the tab and title pictures, a
// pending-event queue and leaf adgets that show their text.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "app/framework/DialogAdgC.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/LeafEdAdgC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "support/TempRootC.h"

class DialogWdgC;
class EventC;
class CommandC;

// The page key (KeyCodes.h has the other keys the widget tests press).
inline constexpr std::int32_t KEY_PAGE_NEXT = 18;

namespace wtest
{

// A field that shows its own text.
class TextAdgC : public LeafAdgC
{
public:
    TextAdgC(std::int16_t id, const char* text, CommandC* prototype = nullptr);
    const FixStringT* getDisplayText() const override;
};

// An editable field that shows its own text and counts how editing ended.
class EditAdgC : public LeafEdAdgC
{
public:
    EditAdgC(std::int16_t id, const char* text, CommandC* prototype = nullptr);
    const FixStringT* getDisplayText() const override;
    int m_editTexts = 0;
    int m_cancels = 0;
    bool onEditText(EdCmdC& command) override;
    bool onEditCancel(EdCmdC& command) override;
};

class QueueC : public EventQueueIC
{
public:
    ~QueueC() override;
    void push(EventC* event) override;
    bool isEmpty() const override { return m_events.empty(); }
    EventC* pop() override;
    void clear();
    std::deque<EventC*> m_events;
};

class WidgetFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Leaf adgets of the test dialogs 16500 and 16501.
    void makeAdgets();
    // Shows the dialog; its tree.
    DialogWdgC* show(DialogAdgC& dialog);
    // Hands an event to the tree as the application does; the answer's
    // kind (0 for none). The command is deleted.
    int key(DialogWdgC* tree, std::int32_t code);
    int tap(DialogWdgC* tree, std::int32_t x, std::int32_t y);
    int send(DialogWdgC* tree, EventC* event);
    // Draws the tree and compares the frame with golden/<name>.png.
    void expectFrame(DialogWdgC* tree, const char* name);
    // The adget id of the shown page's focused child, 0 for none.
    int focusedId(DialogWdgC* tree) const;

    TempRootC m_root;
    std::vector<std::uint8_t> m_language;
    QuillColorTessmarkDcC m_dc;
    QueueC m_queue;
    std::vector<std::unique_ptr<TextAdgC>> m_adgets;
};

} // namespace wtest
