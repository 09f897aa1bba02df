// The input methods: which one the instrument gets, the softkey pages
// (second level, paging, numeric pages, the page syntax, escape, built-in
// pages), multi-tap on the keypad (as a table, the hand-over to the next
// key through the pending queue, the time-out on the manual clock, own
// flags, key repeat, timers), an editable field beginning an edit with its
// input method, and the frames of the edit strip and the cursor.
#include "EntryFixture.h"
#include "GraphicsTestSupport.h"
#include "app/adgets/input/ChoiceCtrlC.h"
#include "app/adgets/input/ImeViewC.h"
#include "app/adgets/input/NumKeyImeC.h"
#include "app/adgets/input/SoftkeysImeC.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimerEvtC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/DialogWdgC.h"

namespace imt
{
// Key codes: digit d is d + 1, minus 11, point 12.
std::int32_t digitKey(int digit)
{
    return digit + 1;
}

class InputMethodTest : public entry::EntryFixture
{
protected:
    // One key through an input method; the answer, kept.
    CommandC* press(InputMethodEditorC& method, std::int32_t code, char16_t c = 0xFFFF)
    {
        KeyEvtC event(code, c);
        CommandC* command = nullptr;
        method.handleEvent(&event, command);
        m_lastCode = event.getKeyCode();
        return command;
    }
    // The operation and character of an edit command (0 and 0 for none),
    // deleted.
    std::pair<int, char> edit(CommandC* command)
    {
        std::pair<int, char> result{0, 0};
        if (EdCmdC* e = toEdCmd(command))
            result = {e->getOperation(), static_cast<char>(e->getKeyChar())};
        else if (command != nullptr)
            result = {-1, 0};
        delete command;
        return result;
    }
    static FixStringT text(const char* s)
    {
        FixStringT out;
        out.assignNarrow(s);
        return out;
    }
    static std::string labels(const SoftkeysImeC& method)
    {
        std::string out;
        for (int i = 0; i < 4; ++i)
        {
            char buffer[64] = {};
            method.getShownLabel(i).toNarrow(buffer, sizeof buffer);
            out += std::string(i ? "|" : "") + buffer;
        }
        return out;
    }
    NumKeyImeC* keypad(bool alpha, const char* allowed)
    {
        NumKeyImeC* method = NumKeyImeC::getInstance();
        method->setActive(true);
        method->setFlags(alpha ? InputMethodEditorC::FLAG_ALPHA : InputMethodEditorC::FLAG_NUMERIC);
        method->clearFlags(alpha ? InputMethodEditorC::FLAG_NUMERIC : InputMethodEditorC::FLAG_ALPHA);
        method->setAllowedChars(text(allowed));
        return method;
    }
    SoftkeysImeC* pages(bool alpha, const char* allowed)
    {
        m_utility.keypad = false;
        auto* method = dynamic_cast<SoftkeysImeC*>(createInputMethod());
        EXPECT_NE(method, nullptr);
        method->setActive(true);
        method->setFlags(alpha ? InputMethodEditorC::FLAG_ALPHA : InputMethodEditorC::FLAG_NUMERIC);
        method->clearFlags(alpha ? InputMethodEditorC::FLAG_NUMERIC : InputMethodEditorC::FLAG_ALPHA);
        method->setAllowedChars(text(allowed));
        return method;
    }
    void expectFrameAsItIs(const char* name)
    {
        const std::string diff = gfx::compareGolden(name, gfx::frameCodes(m_dc, false, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }
    std::int32_t m_lastCode = 0;
};
} // namespace imt

using imt::InputMethodTest;

TEST_F(InputMethodTest, TheKeypadDecidesTheInputMethodAndOneIsCurrent)
{
    InputMethodEditorC* keypad = createInputMethod();
    ASSERT_NE(dynamic_cast<NumKeyImeC*>(keypad), nullptr);
    EXPECT_EQ(keypad->getId(), InputMethodEditorC::ID_NUM_KEYS);
    EXPECT_EQ(getCurrentInputMethod(), keypad);
    EXPECT_EQ(createInputMethod(), keypad);
    // Without a keypad the softkey pages replace it (the keypad one goes).
    m_utility.keypad = false;
    InputMethodEditorC* softkeys = createInputMethod();
    ASSERT_NE(dynamic_cast<SoftkeysImeC*>(softkeys), nullptr);
    EXPECT_EQ(softkeys->getId(), InputMethodEditorC::ID_SOFTKEYS);
    EXPECT_EQ(getCurrentInputMethod(), softkeys);
    dropCurrentInputMethod();
    EXPECT_EQ(getCurrentInputMethod(), nullptr);
    // The editing services create it on demand, and only then.
    EditingServicesIC* services = EditingServicesIC::instance();
    EXPECT_EQ(services->getInputMethod(false), nullptr);
    EXPECT_NE(services->getInputMethod(true), nullptr);
    EXPECT_FALSE(services->inputMethodFollowsField());
}

TEST_F(InputMethodTest, SoftkeyPagesSecondLevelAndPaging)
{
    // Softkey 2 on page 0 shows D, E, F, G; softkey 3 types F when allowed,
    // else beeps; the first level comes back either way.
    struct CaseT
    {
        const char* allowed;
        std::pair<int, char> typed;
        int beeps;
    };
    for (const CaseT& c : {CaseT{"ABCDEFG", {EDIT_OP_TYPE_CHAR, 'F'}, 0}, CaseT{"ABC", {-1, 0}, 1}})
    {
        SoftkeysImeC* method = pages(true, c.allowed);
        const int before = calls("beepAlarm");
        EXPECT_EQ(labels(*method), "*ABC|DEFG|HIJK|>>>");
        EXPECT_EQ(edit(press(*method, 32)).first, -1);
        EXPECT_TRUE(method->isSecondLevel());
        EXPECT_EQ(labels(*method), "D|E|F|G");
        EXPECT_EQ(edit(press(*method, 33)), c.typed);
        EXPECT_EQ(calls("beepAlarm") - before, c.beeps);
        EXPECT_FALSE(method->isSecondLevel());
        EXPECT_EQ(labels(*method), "*ABC|DEFG|HIJK|>>>");
        dropCurrentInputMethod();
    }
    // "^" made softkey 4 the advance key and a final "|" another page
    // follow; page 3 is the last, and softkey 4 there shows page 0.
    SoftkeysImeC* method = pages(true, "ABC");
    EXPECT_EQ(method->getAdvanceKey(), 3);
    EXPECT_FALSE(method->isLastPage());
    const char* expected[] = {"LMNO|PQRS|TUVW|>>>", "XYZ_|%/+-|!@&?|>>>", "1234|5678|90. |>>>",
                              "*ABC|DEFG|HIJK|>>>"};
    for (int page = 1; page <= 4; ++page)
    {
        EXPECT_EQ(edit(press(*method, 34)).first, -1);
        EXPECT_EQ(method->getPage(), page % 4);
        EXPECT_EQ(labels(*method), expected[page - 1]);
        if (page == 3)
        {
            EXPECT_TRUE(method->isLastPage());
        }
    }
    // Digits type themselves when allowed and are left alone when not.
    method->setAllowedChars(text("7"));
    EXPECT_EQ(edit(press(*method, imt::digitKey(7), u'7')), (std::pair<int, char>{EDIT_OP_TYPE_CHAR, '7'}));
    EXPECT_EQ(edit(press(*method, imt::digitKey(8), u'8')).first, 0);
}

TEST_F(InputMethodTest, NumericPagesNeverChangeAndEscapeStepsBack)
{
    SoftkeysImeC* method = pages(false, "0123456789.-");
    EXPECT_EQ(method->getPageGroup(), SoftkeysImeC::NUMERIC_PAGES);
    EXPECT_EQ(labels(*method), "1234|5678|90.-|*/+-");
    for (std::int32_t softkey : {31, 32, 33, 34})
    {
        EXPECT_EQ(edit(press(*method, softkey)).first, -1);
        EXPECT_TRUE(method->isSecondLevel());
        // Escape on the second level returns to the page, answered, so it
        // does not end the edit.
        EXPECT_EQ(edit(press(*method, 14)).first, -1);
        EXPECT_FALSE(method->isSecondLevel());
        EXPECT_EQ(method->getPage(), 0);
        EXPECT_EQ(labels(*method), "1234|5678|90.-|*/+-");
    }
    // On the first level escape is left to the field.
    EXPECT_EQ(press(*method, 14), nullptr);
    // The switch to alphanumeric entry starts on its page 0.
    method->setFlags(InputMethodEditorC::FLAG_ALPHA);
    method->clearFlags(InputMethodEditorC::FLAG_NUMERIC);
    EXPECT_EQ(method->getPageGroup(), SoftkeysImeC::ALPHA_PAGES);
    EXPECT_EQ(labels(*method), "*ABC|DEFG|HIJK|>>>");
    // Not active: keys pass untouched.
    method->setActive(false);
    EXPECT_EQ(press(*method, 31), nullptr);
}

TEST_F(InputMethodTest, BuiltInPagesWhenTheTextsAreMissing)
{
    // A language without the page texts.
    shutdownUiSingletons();
    SoftkeysImeC* method = pages(true, "ABC");
    EXPECT_EQ(labels(*method), "*ABC|DEFG|HIJK|>>>");
    EXPECT_EQ(method->getAdvanceKey(), 3);
    const char* expected[] = {"LMNO|PQRS|TUVW|>>>", "XYZ_|%/+-|!@&?|>>>", "1234|5678|90. |>>>"};
    for (const char* page : expected)
    {
        delete press(*method, 34);
        EXPECT_EQ(labels(*method), page);
    }
    EXPECT_TRUE(method->isLastPage());
    method->setFlags(InputMethodEditorC::FLAG_NUMERIC);
    EXPECT_EQ(labels(*method), "1234|5678|90.-|*/+-");
    EXPECT_EQ(method->getAdvanceKey(), -1);
    // The edit labels of the keypad fall back as well.
    NumKeyImeC* keys = NumKeyImeC::getInstance();
    keys->setActive(true);
    keys->getView().setSwitchLock(false);
    char label[16] = {};
    keys->getView().getLabel(0).toNarrow(label, sizeof label);
    EXPECT_STREQ(label, "Insert");
    keys->getView().getLabel(3).toNarrow(label, sizeof label);
    EXPECT_STREQ(label, "SHIFT");
}

TEST_F(InputMethodTest, MultiTapAsATable)
{
    const char* all = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789*?!+-._@&/$% ";
    struct CaseT
    {
        bool alpha;
        const char* allowed;
        std::vector<std::int32_t> keys;
        std::string shown;
    };
    const CaseT cases[] = {
        {true, all, {8, 8, 8, 8, 8}, "ABC7A"},     // key 7 five times
        {true, all, {11, 11, 11, 11, 11}, "*?!+-"}, // minus
        {true, all, {1, 1, 1, 1}, "/$%0"},          // key 0
        {true, all, {12, 12, 12, 12}, "_@&."},      // point
        {true, "ABC", {8, 8, 8, 8}, "ABCA"},        // only what is allowed counts
        {false, all, {8, 8}, "77"},                 // numeric entry: the digit
    };
    for (const CaseT& c : cases)
    {
        NumKeyImeC* method = keypad(c.alpha, c.allowed);
        std::string shown;
        for (std::int32_t code : c.keys)
        {
            const std::pair<int, char> e = edit(press(*method, code, static_cast<char16_t>(u'0' + code - 1)));
            EXPECT_EQ(e.first, EDIT_OP_REPLACE_CHAR);
            shown += e.second;
            EXPECT_TRUE(method->isComposing());
        }
        EXPECT_EQ(shown, c.shown) << c.allowed;
        dropCurrentInputMethod();
    }
    // With only A, B and C allowed, key 8 finds nothing: the character stays.
    NumKeyImeC* method = keypad(true, "ABC");
    method->setCurrentChar(u'x');
    EXPECT_EQ(edit(press(*method, 9, u'8')), (std::pair<int, char>{EDIT_OP_REPLACE_CHAR, 'x'}));
    EXPECT_EQ(method->getChoiceCtrl().getColumn(), 1);
    EXPECT_EQ(method->getCurrentChar(), u'x');
}

TEST_F(InputMethodTest, AnotherKeyAcceptsAndComesBackFromTheQueue)
{
    NumKeyImeC* method = keypad(true, "ABCDEF");
    EXPECT_EQ(edit(press(*method, 8, u'7')), (std::pair<int, char>{EDIT_OP_REPLACE_CHAR, 'A'}));
    // Key 8 accepts A and is queued again.
    EXPECT_EQ(edit(press(*method, 9, u'8')), (std::pair<int, char>{EDIT_OP_TYPE_CHAR, 'A'}));
    EXPECT_FALSE(method->isComposing());
    EventC* again = getNextEvent();
    ASSERT_NE(KeyEvtC::fromEvent(again), nullptr);
    EXPECT_EQ(KeyEvtC::fromEvent(again)->getKeyCode(), 9);
    CommandC* command = nullptr;
    method->handleEvent(again, command);
    delete again;
    EXPECT_EQ(edit(command), (std::pair<int, char>{EDIT_OP_REPLACE_CHAR, 'D'}));
    // Cursor keys end the sequence and go on as operation 8.
    EXPECT_EQ(edit(press(*method, 22)), (std::pair<int, char>{EDIT_OP_DONE, 'D'}));
    EXPECT_FALSE(method->isComposing());
    // Without multi-tap a digit types itself when allowed; a refused digit
    // is swallowed, a refused minus left alone.
    method->setMultiTap(false);
    method->setAllowedChars(text("7"));
    EXPECT_EQ(edit(press(*method, 8, u'7')), (std::pair<int, char>{EDIT_OP_TYPE_CHAR, '7'}));
    EXPECT_EQ(edit(press(*method, 9, u'8')).first, -1);
    EXPECT_EQ(press(*method, 11, u'-'), nullptr);
}

TEST_F(InputMethodTest, TheTimeOutBeepsShortAndAcceptsOnTheManualClock)
{
    NumKeyImeC* method = keypad(true, "ABC");
    EXPECT_EQ(edit(press(*method, 8, u'7')).second, 'A');
    EXPECT_EQ(edit(press(*method, 8, u'7')).second, 'B');
    ASSERT_TRUE(method->getChoiceCtrl().getTimer().isRunning());
    EXPECT_EQ(method->getChoiceCtrl().getTimer().getPeriod(), 800);
    const std::uint64_t start = m_clock.nowMs();
    std::atomic<bool> done{false};
    EventC* tick = nullptr;
    {
        entry::ClockPumpC pump(m_clock, 20,
                               [&] { return done.load() || EventMgrC::getInstance()->hasQueuedEvents(); });
        tick = getNextEvent();
        done = true;
    }
    ASSERT_NE(TimerEvtC::fromEvent(tick), nullptr);
    EXPECT_GE(m_clock.nowMs() - start, 800u);
    EXPECT_LT(m_clock.nowMs() - start, 1000u);
    CommandC* command = nullptr;
    method->handleEvent(tick, command);
    delete tick;
    EdCmdC* accepted = toEdCmd(command);
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(accepted->getOperation(), EDIT_OP_TIMEOUT_CHAR);
    EXPECT_EQ(accepted->getKeyCode(), 28);
    EXPECT_EQ(accepted->getKeyChar(), u'B');
    delete command;
    EXPECT_EQ(calls("beepShort"), 1);
    EXPECT_FALSE(method->isComposing());
    EXPECT_FALSE(method->getChoiceCtrl().getTimer().isRunning());
}

TEST_F(InputMethodTest, OwnFlagsKeyRepeatAndTimers)
{
    // Own flags by entry mode: numeric entry leaves neither digits nor
    // letters, alphanumeric entry the letters.
    struct FlagsT
    {
        bool alpha;
        std::uint16_t own;
    };
    for (const FlagsT& c : {FlagsT{false, 0}, FlagsT{true, NumKeyImeC::OWN_LETTERS}})
    {
        NumKeyImeC* method = keypad(c.alpha, "");
        EXPECT_EQ(method->getOwnFlags() & (NumKeyImeC::OWN_LETTERS | NumKeyImeC::OWN_DIGITS), c.own);
        dropCurrentInputMethod();
    }
    // Cursor flags by mode, switch lock on and off.
    struct ModeT
    {
        bool lock;
        std::int16_t mode;
        bool cursorFlags;
    };
    for (const ModeT& c : {ModeT{true, 1, true}, ModeT{true, 2, true}, ModeT{true, 3, false},
                           ModeT{false, 3, true}, ModeT{false, 2, true}})
    {
        NumKeyImeC* method = keypad(true, "");
        method->getView().setSwitchLock(c.lock);
        method->setMode(c.mode);
        const std::uint16_t cursor = NumKeyImeC::OWN_STEADY_CURSOR | NumKeyImeC::OWN_HIGHLIGHT_CHAR |
                                     NumKeyImeC::OWN_NO_BAR;
        EXPECT_EQ((method->getOwnFlags() & cursor) == cursor, c.cursorFlags) << c.lock << " " << c.mode;
        EXPECT_EQ((method->getOwnFlags() & cursor) == 0, !c.cursorFlags);
        // A blinking cursor has its timer; a steady one none.
        EXPECT_EQ(method->getView().getBlinkTimer().isRunning(), !c.cursorFlags);
        dropCurrentInputMethod();
    }
    // Key repeat of softkeys 1 and 2 while active; no timer left after.
    NumKeyImeC* method = keypad(true, "ABC");
    EXPECT_TRUE(method->isKeyRepeatOn());
    method->setMode(InputMethodEditorC::MODE_PUSH);
    delete press(*method, 8, u'7');
    EXPECT_TRUE(method->getChoiceCtrl().getTimer().isRunning());
    EXPECT_TRUE(method->getView().getBlinkTimer().isRunning());
    method->setActive(false);
    EXPECT_FALSE(method->isKeyRepeatOn());
    EXPECT_FALSE(method->isComposing());
    EXPECT_FALSE(method->getChoiceCtrl().getTimer().isRunning());
    EXPECT_FALSE(method->getView().getBlinkTimer().isRunning());
    EXPECT_TRUE(method->isValid());
    // Inactive, keys are left alone.
    EXPECT_EQ(press(*method, 8, u'7'), nullptr);
}

TEST_F(InputMethodTest, AFieldBeginsItsEditWithTheInputMethodToldEverything)
{
    entry::FieldC field(9301, "AB12", "0123456789");
    DialogAdgC dialog(9300);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    const auto send = [&](std::int32_t code, char16_t c) {
        CommandC* command = nullptr;
        tree->passEvent(&m_dc, command);
        KeyEvtC* event = new KeyEvtC(code, c);
        tree->handleEvent(event, command);
        delete event;
        if (EdCmdC* e = toEdCmd(command))
            e->execute();
        delete command;
    };
    send(15, 0xFFFF);
    ASSERT_EQ(field.m_begins, 1);
    auto* method = dynamic_cast<NumKeyImeC*>(getCurrentInputMethod());
    ASSERT_NE(method, nullptr);
    // Current, linked, active, and told mode, flags, cursor and characters.
    EXPECT_EQ(field.getNextHandler(), method);
    EXPECT_TRUE(method->isActive());
    EXPECT_EQ(method->getMode(), InputMethodEditorC::MODE_OVERWRITE);
    EXPECT_NE(method->getFlags() & InputMethodEditorC::FLAG_NUMERIC, 0);
    EXPECT_EQ(method->getFlags() & InputMethodEditorC::FLAG_ALPHA, 0);
    EXPECT_EQ(method->getView().getOrigin().x, field.getPosition().x);
    EXPECT_EQ(method->getView().getCursorPosition().x, field.getPosition().x);
    EXPECT_TRUE(method->isAllowed(u'7'));
    EXPECT_FALSE(method->isAllowed(u'A'));
    EXPECT_EQ(method->getCurrentChar(), u'A');
    // Key 7 composes the digit, the time-out or Enter takes it; Enter ends
    // the edit with the value, and the input method is switched off and
    // unlinked with no timer left.
    send(imt::digitKey(7), u'7');
    EXPECT_TRUE(method->isComposing());
    send(15, 0xFFFF);
    EXPECT_EQ(field.m_commits, 1);
    EXPECT_EQ(field.m_value, "7B12");
    EXPECT_EQ(field.getNextHandler(), nullptr);
    EXPECT_FALSE(method->isActive());
    EXPECT_FALSE(method->isKeyRepeatOn());
    EXPECT_FALSE(method->getChoiceCtrl().getTimer().isRunning());
    EXPECT_FALSE(method->getView().getBlinkTimer().isRunning());
    dialog.hide();
}

TEST_F(InputMethodTest, EscapeOnTheSecondLevelStaysInTheEditOnTheFirstEndsIt)
{
    m_utility.keypad = false;
    setCharMode(CHAR_MODE_ALPHA);
    entry::FieldC field(9301, "AB12", "ABCDEFG");
    DialogAdgC dialog(9300);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    const auto send = [&](std::int32_t code) {
        CommandC* command = nullptr;
        tree->passEvent(&m_dc, command);
        KeyEvtC* event = new KeyEvtC(code, 0xFFFF);
        tree->handleEvent(event, command);
        delete event;
        if (EdCmdC* e = toEdCmd(command))
            e->execute();
        delete command;
    };
    send(15);
    auto* method = dynamic_cast<SoftkeysImeC*>(getCurrentInputMethod());
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->getPageGroup(), SoftkeysImeC::ALPHA_PAGES);
    send(32);
    EXPECT_TRUE(method->isSecondLevel());
    // The second level's frame: the four characters on the softkeys.
    CommandC* pass = nullptr;
    tree->passEvent(&m_dc, pass);
    expectFrameAsItIs("w30_softkey_pages_second_level");
    send(14);
    EXPECT_FALSE(method->isSecondLevel());
    EXPECT_EQ(field.m_cancels, 0);
    EXPECT_NE(getCurrentEditor(), nullptr);
    // Softkey 2, then 3: F typed into the field.
    send(32);
    send(33);
    send(15);
    EXPECT_EQ(field.m_commits, 1);
    EXPECT_EQ(field.m_value, "FB12");
    send(15);
    send(14);
    EXPECT_EQ(field.m_cancels, 1);
    EXPECT_EQ(getCurrentEditor(), nullptr);
    EXPECT_FALSE(method->isActive());
    dialog.hide();
}

TEST_F(InputMethodTest, FramesOfTheEditStripAndTheCursor)
{
    entry::FieldC field(9301, "AB12", "0123456789ABC");
    DialogAdgC dialog(9300);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    CommandC* pass = nullptr;
    const auto send = [&](std::int32_t code, char16_t c) {
        CommandC* command = nullptr;
        tree->passEvent(&m_dc, command);
        KeyEvtC* event = new KeyEvtC(code, c);
        tree->handleEvent(event, command);
        delete event;
        if (EdCmdC* e = toEdCmd(command))
            e->execute();
        delete command;
    };
    send(15, 0xFFFF);
    auto* method = dynamic_cast<NumKeyImeC*>(getCurrentInputMethod());
    ASSERT_NE(method, nullptr);
    // Overwrite entry: the steady cursor; the switch lock hides softkey 4.
    tree->passEvent(&m_dc, pass);
    expectFrameAsItIs("w30_edit_strip_en_locked");
    method->getView().setSwitchLock(false);
    tree->passEvent(&m_dc, pass);
    expectFrameAsItIs("w30_edit_strip_en_shift");
    method->getView().setSwitchLock(true);
    // Push entry: the cursor blinks (shown in its on phase).
    method->setMode(InputMethodEditorC::MODE_PUSH);
    ASSERT_TRUE(method->getView().getBlinkState());
    tree->passEvent(&m_dc, pass);
    expectFrameAsItIs("w30_cursor_blink");
    // Composing a character hides the blinking cursor.
    setCharMode(CHAR_MODE_ALPHA);
    method->setFlags(InputMethodEditorC::FLAG_ALPHA);
    method->clearFlags(InputMethodEditorC::FLAG_NUMERIC);
    delete press(*method, imt::digitKey(7), u'7');
    ASSERT_TRUE(method->isComposing());
    tree->passEvent(&m_dc, pass);
    expectFrameAsItIs("w30_cursor_composing");
    dialog.hide();
}

// A code field (a PIN) never shows a typed digit, not even in the entry
// cursor while the digit is being composed.
TEST_F(InputMethodTest, TheCursorOfAMaskedFieldShowsAStarForTheDigitBeingTyped)
{
    entry::FieldC field(9301, "AB12", "0123456789");
    DialogAdgC dialog(9300);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    const auto send = [&](std::int32_t code, char16_t c) {
        CommandC* command = nullptr;
        tree->passEvent(&m_dc, command);
        KeyEvtC* event = new KeyEvtC(code, c);
        tree->handleEvent(event, command);
        delete event;
        if (EdCmdC* e = toEdCmd(command))
            e->execute();
        delete command;
    };
    send(15, 0xFFFF);
    auto* method = dynamic_cast<NumKeyImeC*>(getCurrentInputMethod());
    ASSERT_NE(method, nullptr);
    send(imt::digitKey(7), u'7');
    ASSERT_TRUE(method->isComposing());
    const auto frameWith = [&](bool masked, char16_t digit) {
        field.m_masked = masked;
        method->setCurrentChar(digit);
        CommandC* pass = nullptr;
        tree->passEvent(&m_dc, pass);
        delete pass;
        return gfx::frameCodes(m_dc, false, false);
    };
    const auto plain7 = frameWith(false, u'7');
    const auto plain9 = frameWith(false, u'9');
    const auto masked7 = frameWith(true, u'7');
    const auto masked9 = frameWith(true, u'9');
    EXPECT_NE(plain7, plain9) << "the cursor shows the digit of a plain field";
    EXPECT_EQ(masked7, masked9) << "a masked field's cursor tells no digit";
    EXPECT_NE(masked7, plain7);
    dialog.hide();
}

TEST_F(InputMethodTest, TheEditStripInGerman)
{
    std::vector<std::uint8_t> german =
        gfx::readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_Deutsch.lay");
    ASSERT_FALSE(german.empty());
    loadUiResources(german.data(), static_cast<std::uint32_t>(german.size()));
    NumKeyImeC* method = keypad(false, "0123456789");
    method->setOrigin(PointT(110, 40));
    method->setCursor(0);
    method->setCurrentChar(u'7');
    method->setMode(InputMethodEditorC::MODE_OVERWRITE);
    CommandC* pass = nullptr;
    method->passEvent(&m_dc, pass);
    expectFrameAsItIs("w30_edit_strip_de_locked");
    method->getView().setSwitchLock(false);
    method->passEvent(&m_dc, pass);
    expectFrameAsItIs("w30_edit_strip_de_shift");
    char label[32] = {};
    method->getView().getLabel(0).toNarrow(label, sizeof label);
    EXPECT_EQ(std::string(label), "Einf\xfcgen");
    dropCurrentInputMethod();
    loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
}
