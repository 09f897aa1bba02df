// The text editor in a field of a test dialog with the real input methods:
// a start by a digit that comes back from the queue, the free place at the
// right end with a keypad, the character classes of the field's mask, the
// sub-mode that outlives the editor and follows the status bar's toggle,
// the insert, clear, time-out and tap rows, and the widths the factory
// refuses.
#include "EntryFixture.h"
#include "app/adgets/editors/AlphaEdC.h"
#include "app/adgets/editors/CharClassMaskIC.h"
#include "app/adgets/editors/EditorFactory.h"
#include "app/adgets/input/NumKeyImeC.h"
#include "app/adgets/input/SoftkeysImeC.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/TouchEvtC.h"
#include "app/graphics/DialogWdgC.h"

namespace alphat
{
std::string bytesOf(const FixStringT& text)
{
    std::string out;
    for (std::uint32_t i = 0; i < text.length(); ++i)
        out.push_back(static_cast<char>(text.data()[i] & 0xFF));
    return out;
}

// A text field that begins its edit with the text editor, as the string
// and point-number fields do, and limits the characters by its mask.
class TextFieldC : public LeafEdAdgC, public CharClassMaskIC
{
public:
    explicit TextFieldC(std::int16_t id) : LeafEdAdgC(6, id, 56, nullptr, 0) {}
    ~TextFieldC() override
    {
        if (getCurrentEditAdget() == this)
            endEdit();
    }
    std::uint16_t getCharExclusionMask() const override { return m_mask; }
    bool onEditCommand(EdCmdC& command) override
    {
        CommandC* slot = &command;
        FixStringT text;
        text.assignNarrow(m_value.c_str());
        EditorIC* editor = beginEdit(EDIT_KIND_TEXT, 1, 1, nullptr, &slot, text, this, m_width, FixStringT(), 0.0);
        command.setEditor(editor);
        return editor != nullptr;
    }
    bool onEditText(EdCmdC& command) override
    {
        if (EditorIC* editor = getCurrentEditor())
            m_value = bytesOf(editor->getText());
        endEdit();
        command.setEditor(nullptr);
        ++m_commits;
        return true;
    }
    bool onEditCancel(EdCmdC& command) override
    {
        endEdit();
        command.setEditor(nullptr);
        return true;
    }
    const FixStringT* getDisplayText() const override
    {
        if (getCurrentEditAdget() == this && getCurrentEditor() != nullptr)
            m_shown = getCurrentEditor()->getText();
        else
            m_shown.assignNarrow(m_value.c_str());
        return &m_shown;
    }
    std::string m_value;
    std::uint16_t m_mask = 0;
    std::int32_t m_width = 8;
    mutable FixStringT m_shown;
    int m_commits = 0;
};

class AlphaEditorTest : public entry::EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        AlphaEdC::setRememberedSubMode(0);
        m_field = std::make_unique<TextFieldC>(9851);
        m_dialog = std::make_unique<DialogAdgC>(9850);
        m_tree = show(*m_dialog);
        ASSERT_NE(m_tree, nullptr);
    }
    void TearDown() override
    {
        endEdit();
        m_dialog->hide();
        m_dialog.reset();
        m_field.reset();
        AlphaEdC::setRememberedSubMode(0);
        EntryFixture::TearDown();
    }
    void dispatch(EventC* event)
    {
        CommandC* pass = nullptr;
        m_tree->passEvent(&m_dc, pass);
        delete pass;
        CommandC* command = nullptr;
        m_tree->handleEvent(event, command);
        delete event;
        if (EdCmdC* edit = toEdCmd(command))
            edit->execute();
        delete command;
    }
    void press(std::int32_t code, char16_t c = KEY_NO_CHAR)
    {
        dispatch(new KeyEvtC(code, c));
        for (int guard = 0; guard < 8 && !m_pending.isEmpty(); ++guard)
            dispatch(getNextEvent());
    }
    AlphaEdC* editor() const { return dynamic_cast<AlphaEdC*>(getCurrentEditor()); }
    std::string text() const { return editor() != nullptr ? bytesOf(editor()->getText()) : "(none)"; }

    std::unique_ptr<TextFieldC> m_field;
    std::unique_ptr<DialogAdgC> m_dialog;
    DialogWdgC* m_tree = nullptr;
};
} // namespace alphat

using alphat::AlphaEditorTest;

TEST_F(AlphaEditorTest, ADigitStartBeginsEmptyAndTheDigitComesBackFromTheQueue)
{
    m_field->m_value = "A12";
    m_field->m_width = 10;
    press(KEY_0 + 5, u'5');
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->hasKeypad());
    // Typed before the free place at the right end, the cursor back on it.
    EXPECT_EQ(text(), "        5 ");
    EXPECT_EQ(editor()->getCursor(), 9);
    EXPECT_TRUE(m_pending.isEmpty());
    press(KEY_ENTER);
    EXPECT_EQ(m_field->m_value, "         5") << "Enter gives the free place up";
}

TEST_F(AlphaEditorTest, EnterGivesUpTheFreePlaceAtTheRightEnd)
{
    m_field->m_value = "ABC";
    press(KEY_ENTER);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(text(), "    ABC ");
    EXPECT_EQ(editor()->getCursor(), 4);
    EXPECT_EQ(editor()->getOutput(), std::string("    ABC "));
    press(KEY_ENTER);
    EXPECT_EQ(getCurrentEditor(), nullptr);
    EXPECT_EQ(m_field->m_value, "     ABC");
    EXPECT_EQ(m_field->m_commits, 1);
}

TEST_F(AlphaEditorTest, InsertClearTimeOutAndTapRowsGiveTheirTextAndCursor)
{
    // With a keypad in a field of 8: Enter starts "ABC" on its first
    // character before the free place, key 21 on the free place itself.
    constexpr std::int32_t TAP = -1;
    struct RowT
    {
        const char* row;
        const char* start;
        std::int32_t startKey;
        std::int32_t subMode;
        std::int32_t key;    // or TAP
        std::int32_t column; // of the tap
        const char* text;
        std::int32_t cursor;
    };
    const RowT rows[] = {
        // Push entry: the characters up to the cursor move left, "0" (a blank
        // in letters) comes in at the cursor.
        {"insert", "ABC", KEY_ENTER, 0, KEY_UP, 0, "   A0BC ", 4},
        {"insert softkey, letters", "ABC", KEY_ENTER, 1, KEY_SOFT1, 0, "   A BC ", 4},
        // On the free place with a blank first place: typed before it, the
        // cursor back on it.
        {"insert on the free place", "ABC", KEY_LEFT, 0, KEY_UP, 0, "   ABC0 ", 7},
        // No blank at the left end: nothing to push out, nothing changes.
        {"insert into a full field", "ABCDEFGH", KEY_ENTER, 0, KEY_UP, 0, "ABCDEFGH", 0},
        {"clear", "ABC", KEY_ENTER, 0, KEY_SOFT3, 0, "        ", 7},
        // The time-out on the last place shifts the text left for a new
        // free place; elsewhere it only steps the cursor on.
        {"time-out on the last place", "ABC", KEY_LEFT, 1, KEY_TIMEOUT, 0, "   ABC  ", 7},
        {"time-out inside", "ABC", KEY_ENTER, 1, KEY_TIMEOUT, 0, "    ABC ", 5},
        {"tap inside", "ABC", KEY_ENTER, 0, TAP, 2, "    ABC ", 2},
    };
    for (const RowT& r : rows)
    {
        AlphaEdC::setRememberedSubMode(r.subMode);
        m_field->m_value = r.start;
        m_dialog->focusChild(*m_field);
        press(r.startKey);
        ASSERT_NE(editor(), nullptr) << r.row;
        ASSERT_EQ(editor()->getSubMode(), r.subMode) << r.row;
        if (r.key == TAP)
        {
            const RectT rect = m_field->getRect();
            dispatch(new TouchEvtC(PointT(rect.left + r.column * m_dc.getCharSize().width + 1, rect.top + 3)));
        }
        else
        {
            press(r.key);
        }
        ASSERT_NE(editor(), nullptr) << r.row;
        EXPECT_EQ(text(), r.text) << r.row;
        EXPECT_EQ(editor()->getCursor(), r.cursor) << r.row;
        press(KEY_ESC);
        EXPECT_EQ(getCurrentEditor(), nullptr) << r.row;
    }
    AlphaEdC::setRememberedSubMode(0);
    setCharMode(CHAR_MODE_NUMERIC);
}

TEST_F(AlphaEditorTest, TheMaskDecidesTheSetsAndTheSwitch)
{
    struct CaseT
    {
        std::uint16_t mask;
        const char* allowed;
        const char* numeric;
    };
    const CaseT cases[] = {
        {0, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ _$%&#@!?.*/+-", "0123456789+-."},
        {0x10, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ _$%&#@!?*/+-", "0123456789+-"},
        {0x400 | 0x100 | 0x40, "0123456789_?.*/+-", "0123456789+-."},
        {0x200, "ABCDEFGHIJKLMNOPQRSTUVWXYZ _$%&#@!?.*/+-", ""},
    };
    for (const CaseT& c : cases)
    {
        m_field->m_value = "AB";
        m_field->m_mask = c.mask;
        press(KEY_ENTER);
        ASSERT_NE(editor(), nullptr) << c.mask;
        EXPECT_EQ(alphat::bytesOf(editor()->getAllowedSet()), c.allowed) << c.mask;
        EXPECT_EQ(alphat::bytesOf(editor()->getNumericSet()), c.numeric) << c.mask;
        auto* keypad = dynamic_cast<NumKeyImeC*>(getCurrentInputMethod());
        ASSERT_NE(keypad, nullptr);
        EXPECT_EQ(keypad->getView().getSwitchLock(), (c.mask & 0x200) != 0) << c.mask;
        if (c.mask == 0x200)
        {
            // Alphanumeric from the start, and key 34 does not switch.
            EXPECT_EQ(getCharMode(), CHAR_MODE_ALPHA);
            EXPECT_TRUE(keypad->isAllowed(u'Q'));
            EXPECT_FALSE(keypad->isAllowed(u'5'));
            press(KEY_SOFT4);
            EXPECT_EQ(getCharMode(), CHAR_MODE_ALPHA);
            EXPECT_EQ(editor()->getSubMode(), 1);
        }
        press(KEY_ESC);
        EXPECT_EQ(getCurrentEditor(), nullptr);
        AlphaEdC::setRememberedSubMode(0);
        setCharMode(CHAR_MODE_NUMERIC);
    }
}

TEST_F(AlphaEditorTest, TheSubModeOutlivesTheEditorAndFollowsTheStatusBar)
{
    m_field->m_value = "P1";
    press(KEY_ENTER);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->getSubMode(), 0);
    auto* keypad = dynamic_cast<NumKeyImeC*>(getCurrentInputMethod());
    ASSERT_NE(keypad, nullptr);
    EXPECT_FALSE(keypad->getMultiTap());
    // Key 34 switches to letters: multi-tap on the number keys.
    press(KEY_SOFT4);
    EXPECT_EQ(editor()->getSubMode(), 1);
    EXPECT_EQ(getCharMode(), CHAR_MODE_ALPHA);
    EXPECT_TRUE(keypad->getMultiTap());
    EXPECT_TRUE(keypad->isAllowed(u'K'));
    press(KEY_ESC);
    EXPECT_EQ(AlphaEdC::getRememberedSubMode(), 1);
    // The next edit starts in letters; the status bar's toggle switches it.
    press(KEY_ENTER);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->getSubMode(), 1);
    toggleCharMode();
    EXPECT_EQ(editor()->getSubMode(), 0);
    EXPECT_FALSE(keypad->getMultiTap());
    EXPECT_TRUE(keypad->isAllowed(u'7'));
    EXPECT_FALSE(keypad->isAllowed(u'K'));
    press(KEY_ESC);
    EXPECT_EQ(AlphaEdC::getRememberedSubMode(), 0);
    // Toggled between two edits: the next edit starts in the mode the status
    // bar shows, both ways (digits typed as letters were the fault).
    for (const std::int32_t mode : {CHAR_MODE_ALPHA, CHAR_MODE_NUMERIC})
    {
        toggleCharMode();
        ASSERT_EQ(getCharMode(), mode);
        press(KEY_ENTER);
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->getSubMode(), mode == CHAR_MODE_NUMERIC ? 0 : 1);
        EXPECT_EQ(getCharMode(), mode);
        EXPECT_EQ(keypad->getMultiTap(), mode == CHAR_MODE_ALPHA);
        press(KEY_ESC);
    }
}

TEST_F(AlphaEditorTest, WithoutAKeypadLettersAlwaysAndKey34FallsThrough)
{
    m_utility.keypad = false;
    dropCurrentInputMethod();
    m_field->m_value = "AB";
    press(KEY_ENTER);
    ASSERT_NE(editor(), nullptr);
    EXPECT_FALSE(editor()->hasKeypad());
    EXPECT_EQ(editor()->getSubMode(), 1);
    EXPECT_NE(dynamic_cast<SoftkeysImeC*>(getCurrentInputMethod()), nullptr);
    // Key 34 reaches the editor as a character key, never as the switch.
    CommandC* command = nullptr;
    const KeyEvtC key34(KEY_SOFT4, KEY_NO_CHAR);
    editor()->handleEvent(command, &key34);
    delete command;
    EXPECT_EQ(editor()->getSubMode(), 1);
    EXPECT_EQ(getCharMode(), CHAR_MODE_ALPHA);
    EXPECT_EQ(text(), "      AB");
    press(KEY_ESC);
}

TEST_F(AlphaEditorTest, TheFactoryRefusesWidthsOutsideOneTo32)
{
    for (std::int32_t width : {0, 33, -1})
    {
        m_field->m_value = "AB";
        m_field->m_width = width;
        m_dialog->focusChild(*m_field);
        press(KEY_ENTER);
        EXPECT_EQ(getCurrentEditor(), nullptr) << width;
        endEdit();
    }
    m_field->m_width = 32;
    // A refused Enter moved the focus on: back to the field.
    m_dialog->focusChild(*m_field);
    press(KEY_ENTER);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(text().size(), 32U);
    EXPECT_TRUE(editor()->isValid());
    press(KEY_ESC);
    // Built without a command or an adget, nothing is set up, yet the text
    // editor answers valid as always.
    FixStringT ab;
    ab.assignNarrow("AB");
    AlphaEdC bare(ab, nullptr, m_field.get(), 8);
    EXPECT_TRUE(bare.getText().isEmpty());
    EXPECT_TRUE(bare.isValid());
}
