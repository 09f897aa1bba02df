// The six field editors on their own, each run in a field of a test dialog
// with the real input methods: built with the parameters their kind gives
// them, fed the texts the value fields show, started by each start key or a
// tap, and typed into; the keypad's digits against the softkey pages'
// digits; the clear softkey; and frames of editors at work.
#include "EntryFixture.h"
#include "GraphicsTestSupport.h"
#include "app/adgets/editors/DateEdQsevC.h"
#include "app/adgets/editors/DegMinSecEdQsevC.h"
#include "app/adgets/editors/GradeEdQsevC.h"
#include "app/adgets/editors/NumEdQsevC.h"
#include "app/adgets/editors/TimeEdQsevC.h"
#include "app/adgets/editors/Us16InsEdQsevC.h"
#include "app/adgets/input/NumKeyImeC.h"
#include "app/adgets/input/SoftkeysImeC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/TouchEvtC.h"
#include "app/graphics/DialogWdgC.h"
#include "platform/CoreTypes.h"

namespace fedrun
{
FixStringT fix(const char* text)
{
    FixStringT out;
    out.assignNarrow(text);
    return out;
}

std::string narrow(const FixStringT& text)
{
    std::string out;
    for (std::uint32_t i = 0; i < text.length(); ++i)
        out.push_back(static_cast<char>(text.data()[i] & 0xFF));
    return out;
}

// Makes the editor of a test from the start command slot and the text.
using EditorFactoryT = std::function<EditorIC*(CommandC** slot, const FixStringT& text)>;

// An editable field that begins its edit with the editor the test gives,
// as a value field does through the editor factory.
class EditorFieldC : public LeafEdAdgC
{
public:
    EditorFieldC(std::int16_t id, const char* text) : LeafEdAdgC(6, id, 56, nullptr, 0), m_value(text) {}
    ~EditorFieldC() override
    {
        if (getCurrentEditAdget() == this)
            endEdit();
    }
    bool onEditCommand(EdCmdC& command) override
    {
        setCurrentEditAdget(this);
        CommandC* slot = &command;
        EditorIC* editor = m_factory ? m_factory(&slot, fix(m_value.c_str())) : nullptr;
        setCurrentEditor(editor);
        command.setEditor(editor);
        ++m_begins;
        return true;
    }
    bool onEditText(EdCmdC& command) override
    {
        if (EditorIC* editor = getCurrentEditor())
            m_value = narrow(editor->getText());
        m_commitOp = command.getOperation();
        endEdit();
        command.setEditor(nullptr);
        ++m_commits;
        return true;
    }
    bool onEditCancel(EdCmdC& command) override
    {
        endEdit();
        command.setEditor(nullptr);
        ++m_cancels;
        return true;
    }
    const FixStringT* getDisplayText() const override
    {
        if (getCurrentEditAdget() == this && getCurrentEditor() != nullptr)
            m_shown = getCurrentEditor()->getText();
        else
            m_shown = fix(m_value.c_str());
        return &m_shown;
    }
    EditorFactoryT m_factory;
    std::string m_value;
    mutable FixStringT m_shown;
    int m_begins = 0;
    int m_commits = 0;
    int m_cancels = 0;
    std::int32_t m_commitOp = 0;
};

// What an editor shows after a run.
struct EditorStateT
{
    std::string text;
    std::int32_t cursor = -1;
    std::int32_t level = -1;
};

// Start of a run: a key code, or a tap on a column (code 0).
struct StartT
{
    std::int32_t code;
    std::int32_t column;
    bool rightHalf;
};

class FieldEditorRunTest : public entry::EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        for (int i = 0; i < 4; ++i)
            m_fields[i] = std::make_unique<EditorFieldC>(static_cast<std::int16_t>(9851 + i), "");
        m_dialog = std::make_unique<DialogAdgC>(9850);
    }
    void TearDown() override
    {
        endEdit();
        if (m_tree != nullptr)
            m_dialog->hide();
        m_dialog.reset();
        for (auto& field : m_fields)
            field.reset();
        EntryFixture::TearDown();
    }
    void showDialog()
    {
        if (m_tree == nullptr)
            m_tree = show(*m_dialog);
        ASSERT_NE(m_tree, nullptr);
        draw();
    }
    void draw()
    {
        CommandC* pass = nullptr;
        m_tree->passEvent(&m_dc, pass);
        delete pass;
    }
    // One event through the dialog as the main loop hands it over, then the
    // pending queue drained as the event source would.
    void dispatch(EventC* event)
    {
        draw();
        CommandC* command = nullptr;
        m_tree->handleEvent(event, command);
        delete event;
        if (EdCmdC* edit = toEdCmd(command))
            edit->execute();
        delete command;
    }
    void drain()
    {
        for (int guard = 0; guard < 8 && !m_pending.isEmpty(); ++guard)
            dispatch(getNextEvent());
    }
    void press(std::int32_t code, char16_t c = KEY_NO_CHAR)
    {
        dispatch(new KeyEvtC(code, c));
        drain();
    }
    // A point in a character cell of a field as drawn last.
    PointT cellPoint(int field, std::int32_t column, bool rightHalf)
    {
        const std::int32_t width = m_dc.getCharSize().width;
        const RectT rect = m_fields[field]->getRect();
        return PointT(rect.left + column * width + (rightHalf ? width - 1 : 1), rect.top + 3);
    }
    void tapAt(int field, std::int32_t column, bool rightHalf)
    {
        dispatch(new TouchEvtC(cellPoint(field, column, rightHalf)));
        drain();
    }
    // Keys of a script: digits, "." point, "-" minus, "<" left, ">" right,
    // "d" key 13, "v" down, "c" the clear softkey, "e" Enter, "x" escape.
    void type(const std::string& keys)
    {
        for (char k : keys)
        {
            if (k >= '0' && k <= '9')
                press(KEY_0 + (k - '0'), static_cast<char16_t>(k));
            else if (k == '.')
                press(KEY_POINT, u'.');
            else if (k == '-')
                press(KEY_MINUS, u'-');
            else if (k == '<')
                press(KEY_LEFT);
            else if (k == '>')
                press(KEY_RIGHT);
            else if (k == 'd')
                press(KEY_13);
            else if (k == 'v')
                press(KEY_DOWN);
            else if (k == 'c')
                press(KEY_SOFT3);
            else if (k == 'e')
                press(KEY_ENTER);
            else if (k == 'x')
                press(KEY_ESC);
        }
    }
    // Begins the edit of field 0 by the start and types the keys.
    EditorStateT run(const EditorFactoryT& factory, const char* text, const StartT& start, const std::string& keys,
                     int field = 0)
    {
        m_fields[field]->m_factory = factory;
        m_fields[field]->m_value = text;
        showDialog();
        if (start.code != 0)
        {
            m_dialog->focusChild(*m_fields[field]);
            press(start.code, start.code >= KEY_0 && start.code <= KEY_9 ? static_cast<char16_t>('0' + start.code - 1)
                                                                          : KEY_NO_CHAR);
        }
        else
        {
            m_dialog->focusChild(*m_fields[field]);
            draw();
            tapAt(field, start.column, start.rightHalf);
        }
        type(keys);
        return state();
    }
    EditorStateT state() const
    {
        EditorStateT out;
        if (auto* editor = dynamic_cast<DefaultEditorC*>(getCurrentEditor()))
        {
            out.text = narrow(editor->getText());
            out.cursor = editor->getCursor();
            out.level = editor->getEntryLevel();
        }
        return out;
    }

    std::unique_ptr<EditorFieldC> m_fields[4];
    std::unique_ptr<DialogAdgC> m_dialog;
    DialogWdgC* m_tree = nullptr;
};

// The editors with the parameters of their kinds.
EditorFactoryT distance(std::int32_t width, double option = 0.0)
{
    return [width, option](CommandC** slot, const FixStringT& text) -> EditorIC* {
        return new NumEdQsevC(text, slot, width, true, 4, 3, 2, 0.0, 9999.0, fix("0.000 m"), getCurrentEditAdget(),
                              option);
    };
}
EditorFactoryT degrees()
{
    return [](CommandC** slot, const FixStringT& text) -> EditorIC* {
        return new NumEdQsevC(text, slot, 10, false, 3, 4, 2, 0.0, 359.0, fix("0.0000 \xB0"), getCurrentEditAdget(),
                              0.0);
    };
}
EditorFactoryT plainNumber(std::int32_t width)
{
    // A numeric field without sign and decimals: every place is a digit.
    return [width](CommandC** slot, const FixStringT& text) -> EditorIC* {
        return new NumEdQsevC(text, slot, width, false, width, 0, 0, 0.0, 100000.0, fix("0"), getCurrentEditAdget(),
                              0.0);
    };
}
EditorFactoryT grade()
{
    return [](CommandC** slot, const FixStringT& text) -> EditorIC* {
        return new GradeEdQsevC(text, slot, 19, true, fix("1.000:  0.000 v:h"));
    };
}
EditorFactoryT dms(bool tenths, std::int32_t width)
{
    return [tenths, width](CommandC** slot, const FixStringT& text) -> EditorIC* {
        return new DegMinSecEdQsevC(text, slot, width, false, 0.0, 359.0,
                                    fix(tenths ? " 000\xB0" "00'00.0\"" : " 000\xB0" "00'00\""));
    };
}
EditorFactoryT feetInches(double option = 0.0)
{
    return [option](CommandC** slot, const FixStringT& text) -> EditorIC* {
        return new Us16InsEdQsevC(text, slot, 9, true, 5, 0.0, 99999.0, fix(" 0\xB7" "00\xB7" "00"),
                                  getCurrentEditAdget(), option);
    };
}
EditorFactoryT timeOfDay()
{
    return [](CommandC** slot, const FixStringT& text) -> EditorIC* {
        return new TimeEdQsevC(text, slot, fix("00:00:00"));
    };
}
EditorFactoryT date()
{
    return [](CommandC** slot, const FixStringT& text) -> EditorIC* {
        return new DateEdQsevC(text, slot, fix("01.01.2000"));
    };
}

struct RunCaseT
{
    const char* name;
    EditorFactoryT factory;
    const char* text;
    StartT start;
    const char* keys;
    const char* expectedText;
    std::int32_t cursor;
    std::int32_t level;
};

constexpr StartT KEY(std::int32_t code)
{
    return StartT{code, 0, false};
}
constexpr StartT TAP(std::int32_t column, bool rightHalf)
{
    return StartT{0, column, rightHalf};
}
} // namespace fedrun

using fedrun::FieldEditorRunTest;
using fedrun::KEY;
using fedrun::TAP;

TEST_F(FieldEditorRunTest, EachEditorStartsAndTypesAsATable)
{
    const fedrun::RunCaseT cases[] = {
        // Distances (signed, 4 + 3 places, unit " m"), width 10.
        {"digit 7 on zero", fedrun::distance(10), "0.000 m", KEY(8), "", "   7.000 m", 3, 2},
        {"push entry", fedrun::distance(10), "0.000 m", KEY(8), "8", "  78.000 m", 3, 2},
        {"point to decimals", fedrun::distance(10), "0.000 m", KEY(8), "8.5", "  78.500 m", 6, 3},
        {"left to last decimal", fedrun::distance(10), "0.000 m", KEY(21), "", "   0.000 m", 7, 3},
        {"enter on first digit", fedrun::distance(10), "12.346 m", KEY(15), "", "  12.346 m", 2, 3},
        {"right on first digit", fedrun::distance(10), "12.346 m", KEY(22), "", "  12.346 m", 2, 3},
        {"digit 0 replaces", fedrun::distance(10), "12.346 m", KEY(1), "", "  02.346 m", 2, 3},
        {"key 13 writes zero", fedrun::distance(10), "12.346 m", KEY(13), "", "  02.346 m", 2, 3},
        {"point comes back", fedrun::distance(10), "12.346 m", KEY(12), "", "  12.346 m", 5, 3},
        {"minus from blank", fedrun::distance(10), "12.346 m", KEY(15), "-", " -12.346 m", 2, 3},
        {"minus to plus", fedrun::distance(10), "12.346 m", KEY(15), "--", " +12.346 m", 2, 3},
        {"plus to minus", fedrun::distance(10), "12.346 m", KEY(15), "---", " -12.346 m", 2, 3},
        {"left grows a zero", fedrun::distance(10), "12.346 m", KEY(15), "<", " 012.346 m", 1, 3},
        {"right drops it", fedrun::distance(10), "12.346 m", KEY(15), "<>", "  12.346 m", 2, 3},
        {"right on last integer", fedrun::distance(10), "12.346 m", KEY(15), ">>", "  12.346 m", 3, 2},
        {"overwrite decimals", fedrun::distance(10), "12.346 m", KEY(21), "9", "  12.349 m", 7, 3},
        {"no shape: zero", fedrun::distance(10), "12345.6 m", KEY(15), "", "     0.000", 5, 3},
        {"dashes: zero", fedrun::distance(10), "-----.--- m", KEY(15), "", "     0.000", 5, 3},
        {"tap point right", fedrun::distance(10), "  12.346 m", TAP(4, true), "", "  12.346 m", 5, 3},
        {"tap point left", fedrun::distance(10), "  12.346 m", TAP(4, false), "", "  12.346 m", 3, 3},
        {"tap unit", fedrun::distance(10), "  12.346 m", TAP(9, false), "", "  12.346 m", 7, 3},
        {"tap left of number", fedrun::distance(10), "  12.346 m", TAP(0, true), "", "  12.346 m", 2, 3},
        {"tap a decimal", fedrun::distance(10), "  12.346 m", TAP(6, false), "", "  12.346 m", 6, 3},
        {"tap last digit, no decimals", fedrun::plainNumber(7), "    125", TAP(6, true), "", "    125", 6, 3},
        {"tap first digit, no decimals", fedrun::plainNumber(7), "    125", TAP(4, false), "", "    125", 4, 3},
        // Angles in degrees (unsigned): minus only beeps.
        {"degrees minus", fedrun::degrees(), " 90.0000 \xB0", KEY(15), "-", " 90.0000 \xB0", 1, 3},
        {"degrees refused digit", fedrun::degrees(), "359.0000 \xB0", KEY(15), "4", "359.0000 \xB0", 0, 3},
        // Grade: right-to-left entry after the colon.
        {"grade to ratio", fedrun::grade(), "1.000:  0.500 v:h", KEY(15), "..", "  1.000:  0.500 v:h", 10, 3},
        {"grade ratio 1", fedrun::grade(), "1.000:  0.500 v:h", KEY(15), "..1", "  1.000:  1.500 v:h", 10, 2},
        {"grade ratio 12", fedrun::grade(), "1.000:  0.500 v:h", KEY(15), "..12", "  1.000: 12.500 v:h", 10, 2},
        {"grade ratio 123", fedrun::grade(), "1.000:  0.500 v:h", KEY(15), "..123", "  1.000:123.500 v:h", 10, 2},
        {"grade ratio full", fedrun::grade(), "1.000:  0.500 v:h", KEY(15), "..1234", "  1.000:123.500 v:h", 10, 2},
        {"grade left", fedrun::grade(), "1.000:  0.500 v:h", KEY(21), "", "  1.000:  0.500 v:h", 14, 3},
        // Degrees, minutes and seconds, with and without tenths.
        {"dms left tenths", fedrun::dms(true, 13), " 012\xB0" "05'07.5\"", KEY(21), "", " 012\xB0" "05'07.5\"", 11, 3},
        {"dms left", fedrun::dms(false, 11), " 012\xB0" "05'07\"", KEY(21), "", " 012\xB0" "05'07\"", 9, 3},
        {"dms no tenths: zero", fedrun::dms(true, 13), " 012\xB0" "05'07\"", KEY(15), "", "   0\xB0" "00'00.0\"", 3, 3},
        {"dms digits", fedrun::dms(false, 11), " 012\xB0" "05'07\"", KEY(15), ".3", " 012\xB0" "35'07\"", 6, 3},
        {"dms tap degree sign", fedrun::dms(false, 11), " 012\xB0" "05'07\"", TAP(4, true), "", " 012\xB0" "05'07\"", 5,
         3},
        {"dms minus", fedrun::dms(false, 11), " 012\xB0" "05'07\"", KEY(15), "-", " 012\xB0" "05'07\"", 1, 3},
        // Feet, inches and sixteenths: refused digits change nothing.
        {"feet sign and push", fedrun::feetInches(), " 5\xB7" "07\xB7" "03", KEY(15), "-12", "-12\xB7" "07\xB7" "03",
         2, 2},
        {"inches refused", fedrun::feetInches(), " 5\xB7" "07\xB7" "03", KEY(15), ".1", "  5\xB7" "07\xB7" "03", 4, 3},
        {"inches typed", fedrun::feetInches(), " 5\xB7" "07\xB7" "03", KEY(15), ".109", "  5\xB7" "09\xB7" "03", 7,
         3},
        // Times: a digit start comes back from the queue.
        {"time digit", fedrun::timeOfDay(), "12:34:56", KEY(3), "", "22:34:56", 1, 3},
        {"time left", fedrun::timeOfDay(), "12:34:56", KEY(21), "", "12:34:56", 7, 3},
        {"time typed", fedrun::timeOfDay(), "12:34:56", KEY(15), "2359", "23:59:56", 6, 3},
        {"time refused hour", fedrun::timeOfDay(), "12:34:56", KEY(15), "3", "12:34:56", 0, 3},
        {"time bad shape", fedrun::timeOfDay(), "12-34", KEY(15), "", "00:00:00", 0, 3},
    };
    for (const fedrun::RunCaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fedrun::EditorStateT got = run(c.factory, c.text, c.start, c.keys);
        EXPECT_EQ(got.text, c.expectedText) << c.name;
        EXPECT_EQ(got.cursor, c.cursor) << c.name;
        EXPECT_EQ(got.level, c.level) << c.name;
        EXPECT_TRUE(m_pending.isEmpty());
        type("x");
        EXPECT_EQ(getCurrentEditor(), nullptr) << c.name;
    }
}

TEST_F(FieldEditorRunTest, DatesInTheThreeOrdersAndTheDayTens)
{
    struct CaseT
    {
        short format;
        const char* text;
        fedrun::StartT start;
        const char* keys;
        const char* expectedText;
        std::int32_t cursor;
        std::int32_t level;
        bool atFirst;
    };
    const CaseT cases[] = {
        {0, "24.03.2015", KEY(15), "", "24.03.2015", 0, 3, true},
        {0, "24.03.2015", KEY(15), "1", "14.03.2015", 1, 3, false},
        {0, "24.03.2015", KEY(15), "..", "24.03.2015", 6, 3, false},
        {0, "24.03.2015", KEY(21), "", "24.03.2015", 9, 3, false},
        {1, "03.24.2015", KEY(15), ".", "03.24.2015", 3, 3, true},
        // Month 13 does not exist: the digit is refused.
        {1, "03.24.2015", KEY(15), "1", "03.24.2015", 0, 3, false},
        {1, "03.24.2015", KEY(15), "1.1", "03.14.2015", 4, 3, false},
        {2, "2015.03.24", KEY(15), "", "2015.03.24", 0, 3, false},
        // The year's last digit is the field end: the cursor stays there in
        // push entry, and a full text takes nothing more.
        {2, "2015.03.24", KEY(15), "19999", "1999.03.24", 3, 2, false},
        {2, "2015.03.24", KEY(15), "..", "2015.03.24", 8, 3, true},
        {2, "2015.03.24", KEY(15), "..3", "2015.03.24", 8, 3, true},
        {2, "2015.03.24", KEY(15), "..1", "2015.03.14", 9, 3, false},
        // A digit start comes back from the queue; a text of another shape
        // starts from zeros.
        {2, "2015.03.24", KEY(2), "", "1015.03.24", 1, 3, false},
        {2, "24.03.2015", KEY(15), "", "0000.00.00", 0, 3, false},
        {0, "1.1.2015", KEY(15), "", "00.00.0000", 0, 3, true},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(devSetStatus(224, c.format), 0);
        const fedrun::EditorStateT got = run(fedrun::date(), c.text, c.start, c.keys);
        EXPECT_EQ(got.text, c.expectedText) << c.format << " " << c.text << " " << c.keys;
        EXPECT_EQ(got.cursor, c.cursor) << c.format << " " << c.text << " " << c.keys;
        EXPECT_EQ(got.level, c.level) << c.format << " " << c.text << " " << c.keys;
        ASSERT_NE(getCurrentEditor(), nullptr);
        EXPECT_EQ(getCurrentEditor()->isAtFirst(), c.atFirst) << c.format << " " << c.text << " " << c.keys;
        type("x");
    }
    // The tens of the day: 0, 1, 2 before a 5; 1, 2, 3 before a 0.
    ASSERT_EQ(devSetStatus(224, 2), 0);
    for (const auto& [text, allowed] : {std::pair<const char*, const char*>{"2015.03.25", "012"},
                                        std::pair<const char*, const char*>{"2015.03.20", "123"}})
    {
        run(fedrun::date(), text, KEY(15), "..");
        auto* method = dynamic_cast<NumKeyImeC*>(getCurrentInputMethod());
        ASSERT_NE(method, nullptr);
        std::string got;
        for (char d = '0'; d <= '9'; ++d)
            if (method->isAllowed(static_cast<char16_t>(d)))
                got.push_back(d);
        EXPECT_EQ(got, allowed) << text;
        EXPECT_FALSE(method->getMultiTap()) << "digits type themselves";
        type("x");
    }
}

TEST_F(FieldEditorRunTest, NavigationSearchesAndDeleting)
{
    // Decimals at zero are blank: key 13 there finds the integer part.
    fedrun::EditorStateT got = run(fedrun::distance(10), "12.000 m", KEY(21), "");
    auto* editor = dynamic_cast<UniEditorC*>(getCurrentEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->findEditablePosition(1), -1);
    EXPECT_EQ(editor->findEditablePosition(-1), 3);
    EXPECT_FALSE(editor->hasNoOtherField());
    EXPECT_EQ(editor->nextFieldStart(), -1);
    type("d");
    got = state();
    EXPECT_EQ(got.text, "  12.000 m") << "the fill character replaces the deleted decimal";
    EXPECT_EQ(got.cursor, 3);
    type("x");
    // Key 13 in the integer part: its digits go, the leading one last.
    got = run(fedrun::distance(10), "12.346 m", KEY(15), "d");
    EXPECT_EQ(got.text, "   2.346 m");
    EXPECT_EQ(got.cursor, 3);
    type("d");
    EXPECT_EQ(state().text, "   0.346 m") << "at its minimum the field takes its fill character";
    type("x");
    // Everything blank: key 13 leaves the edit without the text.
    const int cancels = m_fields[0]->m_cancels;
    run(fedrun::distance(10), "0.000 m", KEY(15), "d");
    EXPECT_EQ(getCurrentEditor(), nullptr);
    EXPECT_EQ(m_fields[0]->m_cancels, cancels + 1);
    // The sign field cannot shrink: its fill character is a blank.
    run(fedrun::distance(10), "-12.346 m", KEY(15), "");
    editor = dynamic_cast<UniEditorC*>(getCurrentEditor());
    ASSERT_NE(editor, nullptr);
    editor->setCursor(1);
    editor->deleteChar();
    EXPECT_EQ(fedrun::narrow(editor->getText()), "  12.346 m");
    // Cursor moves step over fixed fields and stay when nothing is left.
    editor->setCursor(3);
    editor->moveCursorBy(1);
    EXPECT_EQ(editor->getCursor(), 5);
    editor->moveCursorBy(-1);
    EXPECT_EQ(editor->getCursor(), 3);
    editor->setCursor(7);
    editor->moveCursorBy(1);
    EXPECT_EQ(editor->getCursor(), 7);
    editor->setCursor(2);
    editor->moveCursorBy(-1);
    EXPECT_EQ(editor->getCursor(), 2);
    EXPECT_EQ(editor->getCharMode(), CHAR_MODE_NUMERIC);
    type("x");
    // Minus on an unsigned editor: the error beep, nothing else.
    m_doubles.log.clear();
    got = run(fedrun::degrees(), " 90.0000 \xB0", KEY(15), "-");
    EXPECT_EQ(got.text, " 90.0000 \xB0");
    EXPECT_EQ(calls("beepAlarm"), 1);
    type("x");
}

// A keystroke the field has no place for is refused with the error beep;
// what was typed stays (1239.7128 never becomes 1239.718). A cursor key or
// a delete gives the last place back to overwriting.
TEST_F(FieldEditorRunTest, AKeystrokePastTheLastPlaceIsRefusedAndChangesNothing)
{
    struct CaseT
    {
        const char* name;
        fedrun::EditorFactoryT factory;
        const char* text;
        fedrun::StartT start;
        const char* keys;
        const char* expectedText;
        std::int32_t cursor;
        int beeps;
    };
    const CaseT cases[] = {
        {"decimals full", fedrun::distance(10), "0.000 m", KEY(8), "8.5123", "  78.512 m", 7, 1},
        {"twice", fedrun::distance(10), "0.000 m", KEY(8), "8.51234", "  78.512 m", 7, 2},
        {"left and right give it back", fedrun::distance(10), "0.000 m", KEY(8), "8.512<>9", "  78.519 m", 7, 0},
        {"delete gives it back", fedrun::distance(10), "0.000 m", KEY(8), "8.512d3", "  78.530 m", 7, 0},
        {"the last place on its own", fedrun::distance(10), "12.346 m", KEY(21), "98", "  12.349 m", 7, 1},
        // The time's last place ends its field: push entry, which takes
        // nothing more into a full field.
        {"seconds full", fedrun::timeOfDay(), "00:00:00", KEY(15), "2359017", "23:59:01", 7, 0},
        {"dms seconds full", fedrun::dms(false, 11), " 000\xB0" "00'00\"", KEY(15), "123.45.017",
         " 123\xB0" "45'01\"", 9, 1},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_doubles.log.clear();
        const fedrun::EditorStateT got = run(c.factory, c.text, c.start, c.keys);
        EXPECT_EQ(got.text, c.expectedText);
        EXPECT_EQ(got.cursor, c.cursor);
        EXPECT_EQ(calls("beepAlarm"), c.beeps);
        // Enter takes what the field shows, not the refused digit.
        const std::string shown = got.text;
        type("e");
        EXPECT_EQ(getCurrentEditor(), nullptr);
        EXPECT_EQ(m_fields[0]->m_value, shown);
    }
}

TEST_F(FieldEditorRunTest, ClearRebuildsOrCommits)
{
    // Option 0.0: the reset text again, cursor on its first digit.
    fedrun::EditorStateT got = run(fedrun::distance(10), "12.346 m", KEY(21), "c");
    EXPECT_EQ(got.text, "   0.000 m");
    EXPECT_EQ(got.cursor, 3);
    EXPECT_EQ(got.level, 3);
    type("x");
    got = run(fedrun::feetInches(), " 5\xB7" "07\xB7" "03", KEY(21), "c");
    EXPECT_EQ(got.text, "  0\xB7" "00\xB7" "00");
    type("x");
    got = run(fedrun::dms(true, 13), " 012\xB0" "05'07.5\"", KEY(21), "c");
    EXPECT_EQ(got.text, " 000\xB0" "00'00.0\"");
    EXPECT_EQ(got.cursor, 1);
    type("x");
    got = run(fedrun::timeOfDay(), "12:34:56", KEY(21), "c");
    EXPECT_EQ(got.text, "00:00:00");
    type("x");
    // Another option (the reset value of a field that may stay empty): the
    // edit is committed by the editor itself, with operation 7.
    for (const fedrun::EditorFactoryT& factory :
         {fedrun::distance(10, INVALID_DOUBLE), fedrun::feetInches(INVALID_DOUBLE)})
    {
        const int commits = m_fields[0]->m_commits;
        run(factory, "12.346 m", KEY(21), "c");
        EXPECT_EQ(getCurrentEditor(), nullptr);
        EXPECT_EQ(m_fields[0]->m_commits, commits + 1);
        EXPECT_EQ(m_fields[0]->m_commitOp, EDIT_OP_END_TARGET);
    }
}

TEST_F(FieldEditorRunTest, SoftkeyPagesTypeTheSameDigitsAsTheKeypad)
{
    struct CaseT
    {
        fedrun::EditorFactoryT factory;
        const char* text;
        std::int32_t startCode;
        const char* digits;
    };
    const CaseT cases[] = {
        {fedrun::distance(10), "0.000 m", 15, "1234.567"},
        {fedrun::distance(10), "0.000 m", 15, "1234.5678"},
        {fedrun::timeOfDay(), "00:00:00", 15, "235901"},
        {fedrun::dms(false, 11), " 000\xB0" "00'00\"", 15, "123.45.01"},
        {fedrun::feetInches(), " 0\xB7" "00\xB7" "00", 15, "98.11.15"},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.digits);
        m_utility.keypad = true;
        dropCurrentInputMethod();
        const std::string keypad = run(c.factory, c.text, KEY(c.startCode), c.digits).text;
        type("e");
        m_utility.keypad = false;
        dropCurrentInputMethod();
        run(c.factory, c.text, KEY(c.startCode), "");
        auto* pages = dynamic_cast<SoftkeysImeC*>(getCurrentInputMethod());
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->getPageGroup(), SoftkeysImeC::NUMERIC_PAGES);
        for (const char* d = c.digits; *d != 0; ++d)
        {
            if (*d == '.')
            {
                type(".");
                continue;
            }
            // The softkey whose label holds the digit, then the digit on the
            // second level.
            int key = -1;
            for (int i = 0; i < 4 && key < 0; ++i)
                if (fedrun::narrow(pages->getShownLabel(i)).find(*d) != std::string::npos)
                    key = i;
            ASSERT_GE(key, 0) << *d;
            press(KEY_SOFT1 + key);
            ASSERT_TRUE(pages->isSecondLevel());
            int second = -1;
            for (int i = 0; i < 4 && second < 0; ++i)
                if (fedrun::narrow(pages->getShownLabel(i)) == std::string(1, *d))
                    second = i;
            ASSERT_GE(second, 0) << *d;
            press(KEY_SOFT1 + second);
        }
        EXPECT_EQ(state().text, keypad);
        type("e");
        m_utility.keypad = true;
        dropCurrentInputMethod();
    }
}

TEST_F(FieldEditorRunTest, FramesOfEditorsInTheirFields)
{
    ASSERT_EQ(devSetStatus(224, 2), 0);
    m_fields[0]->m_factory = fedrun::distance(16);
    m_fields[1]->m_factory = fedrun::dms(true, 16);
    m_fields[2]->m_factory = fedrun::date();
    m_fields[3]->m_factory = fedrun::timeOfDay();
    m_fields[0]->m_value = "      1234.567 m";
    m_fields[1]->m_value = "     12\xB0" "05'07.5\"";
    m_fields[2]->m_value = "2015.03.24";
    m_fields[3]->m_value = "12:34:56";
    // The cursor in the integer part.
    run(m_fields[0]->m_factory, m_fields[0]->m_value.c_str(), KEY(15), ">");
    EXPECT_EQ(state().cursor, 7);
    expectFrame(m_tree, "w33_editor_integer_cursor");
    type("x");
    // Push entry after a digit started the edit.
    run(m_fields[0]->m_factory, "         0.000 m", KEY(6), "8");
    EXPECT_EQ(state().level, DefaultEditorC::LEVEL_PUSH_FREE);
    expectFrame(m_tree, "w33_editor_push_entry");
    type("x");
    // Degrees, minutes and seconds with tenths, the cursor on the tenths.
    run(m_fields[1]->m_factory, m_fields[1]->m_value.c_str(), KEY(21), "", 1);
    EXPECT_EQ(state().cursor, 14);
    expectFrame(m_tree, "w33_editor_dms_tenths");
    type("x");
    // A date year first, in its month.
    run(m_fields[2]->m_factory, m_fields[2]->m_value.c_str(), KEY(15), ".", 2);
    EXPECT_EQ(state().cursor, 5);
    expectFrame(m_tree, "w33_editor_date_year_first");
    type("x");
}
