// Text, title and button widgets read from their layout records: the class
// of each type with its fields and the record written back; drawing of
// labels, fields, numbered lines and buttons, titles and the page counter
// (golden frames); missing texts; the default title of colour pages; taps
// on buttons, lines and the title's corner; digits that select numbered
// lines and buttons.
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>

#include "GraphicsTestSupport.h"
#include "WidgetTestSupport.h"
#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/ButtonAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SleepEvtC.h"
#include "app/framework/TouchEvtC.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/AutoNumButtonWdgC.h"
#include "app/graphics/AutoNumTextWdgC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/ButtonWdgC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/QuillMonoDcC.h"
#include "app/graphics/StringWdgC.h"
#include "app/graphics/TextWdgC.h"
#include "app/graphics/TextWdgFactory.h"
#include "app/graphics/TitleStringWdgC.h"
#include "app/graphics/TitleWdgC.h"
#include "app/graphics/WidgetFactoryC.h"
#include "app/graphics/WidgetTypes.h"
#include "devices/interface/DunvDoubles.h"

namespace
{
const std::int32_t KEY_ESCAPE = 14;

// Answers only the numeric-keyboard property; every other property (the
// touch screen among them) stays "no", as without device services.
class KeyboardD : public doubles::SystemUtilityD
{
public:
    using doubles::SystemUtilityD::SystemUtilityD;
    bool hasProperty(int id) override { return id == 0 && m_numeric; }
    bool m_numeric = false;
};

FixStringT narrow(const char* text)
{
    FixStringT s;
    s.assignNarrow(text);
    return s;
}

std::string text(const FixStringT& s)
{
    char buffer[64] = {};
    s.toNarrow(buffer, sizeof buffer);
    return buffer;
}

struct PictureT
{
    BITMAP_ID id;
    const char* file;
};
const PictureT PICTURES[] = {
    {110, "IconDisableFlag.bmp"}, {113, "IconNum1.bmp"}, {116, "IconNum4.bmp"}, {124, "IconNum03.bmp"},
    {201, "IconSettings.bmp"},
};
const BITMAP_ID WIDE_PICTURE = 200;
const BITMAP_ID SETTINGS_PICTURE = 201;

// Command values of the adgets' prototypes.
const std::uint16_t LINE_ONE = 31;
const std::uint16_t LINE_TWELVE = 32;
const std::uint16_t OK_BUTTON = 41;
const std::uint16_t PLACEHOLDER_BUTTON = 42;
const std::uint16_t NUMBERED_BUTTON = 43;
const std::uint16_t PICTURE_FOUR = 44;
const std::uint16_t PICTURE_TWELVE = 45;

class TextWidgetTest : public wtest::WidgetFixture
{
protected:
    void SetUp() override
    {
        s_colour = true;
        WidgetFixture::SetUp();
        setColourDisplayQuery(colourQuery);
        SystemUtilityIC::install(&m_keyboard);
        for (const PictureT& p : PICTURES)
        {
            copyPicture(p.file);
            BitmapStoreC::getInstance()->add(p.id, (std::string("\\Application Data\\") + p.file).c_str());
        }
        copyPicture("IconSettings_f.bmp");
        // A picture whose focused look is 8 pixels wider than its plain one.
        writeBox("Wide.bmp", 40, 172);
        writeBox("Wide_f.bmp", 48, 55);
        BitmapStoreC::getInstance()->add(WIDE_PICTURE, "\\Application Data\\Wide.bmp");

        m_adgets.push_back(std::make_unique<wtest::TextAdgC>(16745, "1.650"));
        m_lineOne = std::make_unique<AutoNumTextAdgC>(16746, &m_commands[0]);
        m_lineTwelve = std::make_unique<AutoNumTextAdgC>(16747, &m_commands[1]);
        m_ok = std::make_unique<ButtonAdgC>(16748, &m_commands[2]);
        m_placeholder = std::make_unique<ButtonAdgC>(16749, &m_commands[3]);
        m_numbered = std::make_unique<ButtonAdgC>(16750, &m_commands[4]);
        m_pictureFour = std::make_unique<ButtonAdgC>(16751, &m_commands[5]);
        m_pictureTwelve = std::make_unique<ButtonAdgC>(16752, &m_commands[6]);
        m_titleString = std::make_unique<TitleStringAdgC>(16753, &m_title);
        const FixStringT go = narrow("Go");
        m_placeholder->setCaption(&go);
        m_pictureFour->setBitmap(BitmapStoreC::getInstance()->find(WIDE_PICTURE));
        m_pictureTwelve->setBitmap(BitmapStoreC::getInstance()->find(SETTINGS_PICTURE));
        const FixStringT stake = narrow("Stake");
        m_pictureTwelve->setCaption(&stake);
        m_title.assignNarrow("Job A: P1001");
    }

    void TearDown() override
    {
        m_titleString.reset();
        m_pictureTwelve.reset();
        m_pictureFour.reset();
        m_numbered.reset();
        m_placeholder.reset();
        m_ok.reset();
        m_lineTwelve.reset();
        m_lineOne.reset();
        SystemUtilityIC::install(nullptr);
        m_monoDc.reset();
        WidgetFixture::TearDown();
    }

    void copyPicture(const char* file)
    {
        gfx::writeHostFile(m_root.host(std::string("Application Data/") + file),
                           gfx::readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Application Data/" + file));
    }
    void writeBox(const char* file, int width, std::uint8_t code)
    {
        std::vector<std::uint8_t> pixels(std::size_t(width) * 40, code);
        gfx::writeHostFile(m_root.host(std::string("Application Data/") + file), gfx::makeBmp(width, 40, 8, pixels));
    }

    // Switches to a monochrome display before a dialog is shown.
    void useMonochrome()
    {
        s_colour = false;
        setColourDisplayQuery(colourQuery);
        m_monoDc = std::make_unique<QuillMonoDcC>();
        ASSERT_EQ(m_monoDc->open(), 0);
        m_monoDc->addFont(Ansi16x9FntC::getInstance());
        DisplayContextIC::install(m_monoDc.get());
    }
    void expectMonoFrame(DialogWdgC* tree, const char* name)
    {
        CommandC* pass = nullptr;
        tree->passEvent(m_monoDc.get(), pass);
        const std::string diff = gfx::compareGolden(name, gfx::frameCodes(*m_monoDc, true, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }
    void draw(DialogWdgC* tree)
    {
        CommandC* pass = nullptr;
        tree->passEvent(&m_dc, pass);
    }

    // The answer to a tap, handed to the caller.
    CommandC* tapCommand(DialogWdgC* tree, std::int32_t x, std::int32_t y)
    {
        TouchEvtC touch{PointT(x, y)};
        CommandC* command = nullptr;
        tree->handleEvent(&touch, command);
        return command;
    }
    CommandC* keyCommand(DialogWdgC* tree, std::int32_t code)
    {
        KeyEvtC key(code, char16_t(0xFFFF));
        CommandC* command = nullptr;
        tree->handleEvent(&key, command);
        return command;
    }

    template <class T>
    T* child(DialogWdgC* tree, int page, int n)
    {
        return dynamic_cast<T*>(tree->getPage(page)->getChild(n));
    }

    doubles::CallLogC m_log;
    KeyboardD m_keyboard{m_log};
    std::unique_ptr<QuillMonoDcC> m_monoDc;
    NopCmdC m_commands[7] = {NopCmdC(LINE_ONE),       NopCmdC(LINE_TWELVE),     NopCmdC(OK_BUTTON),
                             NopCmdC(PLACEHOLDER_BUTTON), NopCmdC(NUMBERED_BUTTON), NopCmdC(PICTURE_FOUR),
                             NopCmdC(PICTURE_TWELVE)};
    FixStringT m_title;
    std::unique_ptr<AutoNumTextAdgC> m_lineOne;
    std::unique_ptr<AutoNumTextAdgC> m_lineTwelve;
    std::unique_ptr<ButtonAdgC> m_ok;
    std::unique_ptr<ButtonAdgC> m_placeholder;
    std::unique_ptr<ButtonAdgC> m_numbered;
    std::unique_ptr<ButtonAdgC> m_pictureFour;
    std::unique_ptr<ButtonAdgC> m_pictureTwelve;
    std::unique_ptr<TitleStringAdgC> m_titleString;
};
} // namespace

TEST_F(TextWidgetTest, EachTypeReadsItsOwnFieldsAndWritesThemBack)
{
    struct ExpectT
    {
        const std::type_info* type;
        std::int16_t adgetId;
        std::int16_t width;
        int textId;  // text, caption or title id
        int number;  // -2: none
        bool bound;  // the stream constructor bound the adget to the widget
    };
    const ExpectT expected[] = {
        {&typeid(TitleWdgC), 2, -1, 16740, -2, false},
        {&typeid(TextWdgC), 2, -1, 16741, -2, false},
        {&typeid(StringWdgC), 16745, 8, 16742, -2, true},
        {&typeid(TextWdgC), 2, -1, 1234, -2, false},
        {&typeid(AutoNumTextWdgC), 16746, -1, 16743, 1, true},
        {&typeid(AutoNumTextWdgC), 16747, -1, 16744, 12, true},
        {&typeid(ButtonWdgC), 16748, -1, 16745, -2, true},
        {&typeid(ButtonWdgC), 16749, -1, 16746, -2, true},
        {&typeid(AutoNumButtonWdgC), 16750, -1, 16747, 4, true},
    };
    DialogAdgC dialog(16740);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    PageWdgC* page = tree->getPage(0);
    ASSERT_EQ(page->getChildCount(), int(std::size(expected)));
    for (int i = 0; i < page->getChildCount(); ++i)
    {
        LeafWdgC* leaf = page->getChild(i);
        const ExpectT& e = expected[i];
        ASSERT_EQ(typeid(*leaf), *e.type) << i;
        EXPECT_EQ(leaf->getAdgetId(), e.adgetId) << i;
        EXPECT_EQ(leaf->getWidth(), e.width) << i;
        int id = -2;
        int number = -2;
        if (auto* t = dynamic_cast<TitleWdgC*>(leaf))
            id = t->getTitleId();
        if (auto* t = dynamic_cast<TextWdgC*>(leaf))
            id = t->getTextId();
        if (auto* s = dynamic_cast<StringWdgC*>(leaf))
            id = s->getInitialTextId();
        if (auto* b = dynamic_cast<ButtonWdgC*>(leaf))
            id = b->getCaptionId();
        if (auto* l = dynamic_cast<AutoNumTextWdgC*>(leaf))
            number = l->getNumber();
        if (auto* b = dynamic_cast<AutoNumButtonWdgC*>(leaf))
            number = b->getNumber();
        EXPECT_EQ(id, e.textId) << i;
        EXPECT_EQ(number, e.number) << i;
        if (e.adgetId != 2)
        {
            EXPECT_EQ(leaf->getAdget()->getWidget() == leaf, e.bound) << i;
        }

        // Written back, read into an empty widget of the class and written
        // again: the same bytes, all of them read.
        UIoStreamC out;
        ASSERT_TRUE(leaf->serialize(out));
        const std::string bytes = out.bytes();
        UIiStreamC in(reinterpret_cast<const std::uint8_t*>(bytes.data()), std::uint32_t(bytes.size()));
        std::unique_ptr<LeafWdgC> copy(createTextWdg(leaf->getType()));
        ASSERT_NE(copy, nullptr);
        ASSERT_TRUE(copy->deserialize(in)) << i;
        EXPECT_EQ(in.getBuffer().remaining(), 0u) << i;
        UIoStreamC again;
        copy->serialize(again);
        // x and y are written as the screen values held, so reading them
        // again scales them once more; every other byte comes back.
        auto withoutPosition = [](std::string b) { return b.replace(4, 4, 4, '\0'); };
        EXPECT_EQ(withoutPosition(again.bytes()), withoutPosition(bytes)) << i;
    }
    const FixStringT* initial = child<StringWdgC>(tree, 0, 2)->getInitialText();
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(text(*initial), "INIT");

    // A record cut inside the class's own fields is refused.
    UIoStreamC out;
    page->getChild(8)->serialize(out);
    const std::string cut = out.bytes().substr(0, out.bytes().size() - 1);
    UIiStreamC in(reinterpret_cast<const std::uint8_t*>(cut.data()), std::uint32_t(cut.size()));
    AutoNumButtonWdgC shortButton;
    EXPECT_FALSE(shortButton.deserialize(in));
}

TEST_F(TextWidgetTest, TitleStringAndEmptyWidgets)
{
    DialogAdgC dialog(16743);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    auto* bar = child<TitleStringWdgC>(tree, 0, 0);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getWidth(), 20);
    EXPECT_EQ(m_titleString->getWidget(), bar);
    EXPECT_TRUE(bar->isFocusable());
    expectFrame(tree, "w12_text_title_string");

    // Widgets built empty: no ids, no numbers; the default title is in no
    // focus order but takes taps.
    TitleWdgC title;
    EXPECT_EQ(title.getTitleId(), -1);
    EXPECT_FALSE(title.isInTabOrder());
    EXPECT_TRUE(title.isFocusable());
    EXPECT_EQ(AutoNumTextWdgC().getNumber(), -1);
    EXPECT_FALSE(AutoNumTextWdgC().showsNumbers());
    EXPECT_EQ(AutoNumButtonWdgC().getNumber(), -1);
    EXPECT_EQ(AutoNumButtonWdgC().getNumberBitmap(), nullptr);
    EXPECT_EQ(StringWdgC().getInitialText(), nullptr);
}

TEST_F(TextWidgetTest, PageDrawsLabelsFieldsLinesAndButtonsInTheirStates)
{
    DialogAdgC dialog(16740);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    // Focus on the string field; the title over the information picture.
    expectFrame(tree, "w12_text_page");

    // Focus on numbered line 12, line 1 disabled (edit state 1).
    key(tree, KEY_DOWN);
    key(tree, KEY_DOWN);
    m_lineOne->setEditState(&dialog, 1);
    ASSERT_EQ(focusedId(tree), 16747);
    expectFrame(tree, "w12_text_page_states");
}

TEST_F(TextWidgetTest, MissingTextsShowTheirIds)
{
    DialogAdgC dialog(16740);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    draw(tree);
    EXPECT_EQ(text(child<TextWdgC>(tree, 0, 3)->getText()), "TXTID1234");
    EXPECT_EQ(text(child<TextWdgC>(tree, 0, 1)->getText()), "Height");
    EXPECT_EQ(text(child<TitleWdgC>(tree, 0, 0)->getTitle()), "Text widgets");

    struct CaseT
    {
        TEXT_ID id;
        const char* shown;
    };
    // 16750 is longer than a text holds.
    const CaseT cases[] = {{16741, "Height"}, {1234, "TXTID1234"}, {16750, "TXTID16750"}, {-5, "TXTID-5"}};
    for (const CaseT& c : cases)
    {
        TextWdgC label;
        label.setTextId(c.id);
        ButtonWdgC button;
        button.setCaptionId(c.id);
        label.loadText();
        button.loadCaption();
        EXPECT_EQ(text(label.getText()), c.shown);
        EXPECT_EQ(text(button.getCaption()), c.shown);
    }
    // A numbered line prefers its adget's caption, then its own text.
    auto* line = child<AutoNumTextWdgC>(tree, 0, 4);
    line->loadText();
    EXPECT_EQ(text(line->getText()), "Survey");
    const FixStringT caption = narrow("Resection");
    m_lineOne->setText(&caption);
    line->loadText();
    EXPECT_EQ(text(line->getText()), "Resection");
    // Too long a text is refused by the adget and keeps its caption.
    EXPECT_FALSE(m_lineOne->setTextId(16750));
    EXPECT_EQ(text(m_lineOne->getText()), "Resection");
    line->setTextId(1234);
    const FixStringT empty;
    m_lineOne->setText(&empty);
    line->loadText();
    EXPECT_EQ(text(line->getText()), "TXTID1234");
}

TEST_F(TextWidgetTest, UndefinedTitleShowsItsMarkUnderTheWarningPicture)
{
    DialogAdgC dialog(16742);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    expectFrame(tree, "w12_text_undefined_title");
    EXPECT_EQ(text(child<TitleWdgC>(tree, 0, 0)->getTitle()), "** NOT DEFINED YET! **");
}

TEST_F(TextWidgetTest, PageCounterOnlyOnMonochromeDisplays)
{
    {
        DialogAdgC dialog(16741);
        DialogWdgC* tree = show(dialog);
        ASSERT_NE(tree, nullptr);
        tree->selectPage(1);
        draw(tree);
        EXPECT_EQ(text(child<TitleWdgC>(tree, 1, 0)->getTitle()), "Stations");
        EXPECT_FALSE(child<TitleWdgC>(tree, 1, 0)->showsPageCounter());
    }
    useMonochrome();
    DialogAdgC dialog(16741);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    tree->selectPage(1);
    expectMonoFrame(tree, "w12_text_mono_counter");
    EXPECT_EQ(text(child<TitleWdgC>(tree, 1, 0)->getTitle()), "Stations 2/3");
    // No picture is fetched on a monochrome display; the title repaints
    // only after a clear.
    EXPECT_TRUE(child<TitleWdgC>(tree, 1, 0)->isDrawn());
    tree->selectPage(2);
    draw(tree);
    draw(tree);
    EXPECT_EQ(text(child<TitleWdgC>(tree, 2, 0)->getTitle()), "Stations 3/3");
}

TEST_F(TextWidgetTest, NumberedLinesShowTheirLabelsOnlyWithANumericKeyboard)
{
    for (bool numeric : {false, true})
    {
        m_keyboard.m_numeric = numeric;
        DialogAdgC dialog(16740);
        DialogWdgC* tree = show(dialog);
        ASSERT_NE(tree, nullptr);
        draw(tree);
        auto* twelve = child<AutoNumTextWdgC>(tree, 0, 5);
        ASSERT_NE(twelve, nullptr);
        EXPECT_EQ(twelve->showsNumbers(), numeric);
        EXPECT_EQ(text(twelve->formatNumber()), "(03)");
        EXPECT_EQ(text(child<AutoNumTextWdgC>(tree, 0, 4)->formatNumber()), " (1)");
        const PointT at = twelve->getPosition();
        const RectT rect = twelve->getRect();
        EXPECT_EQ(rect.left, at.x);
        EXPECT_EQ(rect.top, at.y);
        // "(03)" from x 243 (270 on this display), or "More" alone.
        const std::int32_t label = m_dc.getTextExtent(narrow("(03)")).width;
        const std::int32_t more = m_dc.getTextExtent(narrow("More")).width;
        EXPECT_EQ(rect.right, numeric ? scaleLayoutX(243) + label - 1 : at.x + more - 1) << numeric;
        dialog.hide();
    }
}

TEST_F(TextWidgetTest, NumberedPictureButtonsShowNumberAndCaptionUnderThePicture)
{
    for (bool numeric : {false, true})
    {
        m_keyboard.m_numeric = numeric;
        DialogAdgC dialog(16744);
        DialogWdgC* tree = show(dialog);
        ASSERT_NE(tree, nullptr);
        auto* four = child<AutoNumButtonWdgC>(tree, 0, 1);
        auto* twelve = child<AutoNumButtonWdgC>(tree, 0, 2);
        ASSERT_NE(four, nullptr);
        ASSERT_NE(twelve, nullptr);
        EXPECT_EQ(text(four->formatNumber()), "4 ");
        EXPECT_EQ(text(twelve->formatNumber()), "03 ");
        // The focused wide picture moves 4 pixels left; "4 Setup" or
        // "Setup" and "03 Stake" or "Stake" centred under the pictures.
        expectFrame(tree, numeric ? "w12_text_buttons_numpad" : "w12_text_buttons");
        if (devHasTouchScreen())
        {
            EXPECT_EQ(four->getRect().left, four->getPosition().x - 29);
        }
        dialog.hide();
    }
}

TEST_F(TextWidgetTest, NumberPicturesAndTheAdgetsNumber)
{
    AutoNumButtonWdgC button;
    struct CaseT
    {
        std::int8_t number;
        BITMAP_ID picture; // 0: none
    };
    const CaseT cases[] = {{1, 113}, {4, 116}, {12, 124}, {0, 0}, {-1, 0}, {20, 0}};
    for (const CaseT& c : cases)
    {
        button.setNumber(c.number);
        BitmapRefC* expected = c.picture != 0 ? BitmapStoreC::getInstance()->find(c.picture) : nullptr;
        EXPECT_EQ(button.getNumberBitmap(), expected) << int(c.number);
    }
    EXPECT_EQ(button.getDisableBitmap(), BitmapStoreC::getInstance()->find(110));

    // The adget's own number replaces the layout's, also for the digit keys.
    DialogAdgC dialog(16744);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    m_pictureTwelve->setNumber(7);
    EXPECT_EQ(child<AutoNumButtonWdgC>(tree, 0, 2)->getNumber(), 7);
    EXPECT_EQ(child<AutoNumButtonWdgC>(tree, 0, 2)->getLayoutNumber(), 12);
    EXPECT_EQ(key(tree, 8), CMD_KIND_NOP); // digit 7
    EXPECT_EQ(focusedId(tree), 16752);
}

TEST_F(TextWidgetTest, PlaceholderButtonCentresTheAdgetsCaptionAndRepaintsEveryPass)
{
    DialogAdgC dialog(16740);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    draw(tree);
    auto* placeholder = child<ButtonWdgC>(tree, 0, 7);
    auto* ok = child<ButtonWdgC>(tree, 0, 6);
    EXPECT_TRUE(ButtonWdgC::isPlaceholder(placeholder->getCaption()));
    EXPECT_FALSE(placeholder->isDrawn());
    EXPECT_TRUE(ok->isDrawn());
    // Eight cells cleared, "Go" three cells in: compare the field's pixels
    // with the caption drawn there by hand.
    const PointT at = placeholder->getPosition();
    const SizeT cell = m_dc.getTextExtent8(placeholder->getCaption());
    ASSERT_GT(cell.width, 0);
    auto field = [this, at, cell]() {
        std::vector<std::uint8_t> codes = gfx::frameCodes(m_dc, false, false);
        std::vector<std::uint8_t> cut;
        for (int y = at.y; y < at.y + cell.height; ++y)
            cut.insert(cut.end(), codes.begin() + y * 320 + at.x, codes.begin() + y * 320 + at.x + 8 * cell.width);
        return cut;
    };
    const std::vector<std::uint8_t> shown = field();
    m_dc.setColour(0);
    m_dc.drawText(at, narrow("X"), cell);
    ASSERT_NE(field(), shown);
    m_dc.drawText(at, narrow("        "), cell);
    m_dc.drawText(PointT(at.x + 3 * cell.width, at.y), narrow("Go"), cell);
    EXPECT_EQ(field(), shown);

    // A new caption shows on the next pass without a full redraw.
    const FixStringT stop = narrow("Stop");
    m_placeholder->setCaption(&stop);
    draw(tree);
    m_dc.drawText(at, narrow("        "), cell);
    m_dc.drawText(PointT(at.x + 2 * cell.width, at.y), narrow("Stop"), cell);
    const std::vector<std::uint8_t> expected = field();
    draw(tree);
    EXPECT_EQ(field(), expected);
}

TEST_F(TextWidgetTest, TapsOnTheTitleCornerQueueEscape)
{
    struct CaseT
    {
        std::int16_t dialog;
        std::int32_t x;
        std::int32_t y;
        bool escape;
    };
    // The corner runs from (280, 32) to (320, 52) on the 320-pixel display.
    const CaseT cases[] = {
        {16740, 300, 40, true}, {16740, 280, 32, true}, {16740, 279, 40, false}, {16740, 300, 53, false},
        {16743, 310, 50, true}, {16743, 100, 40, false},
    };
    for (const CaseT& c : cases)
    {
        DialogAdgC dialog(c.dialog);
        DialogWdgC* tree = show(dialog);
        ASSERT_NE(tree, nullptr);
        draw(tree);
        m_queue.clear();
        CommandC* command = tapCommand(tree, c.x, c.y);
        if (c.escape)
        {
            ASSERT_NE(command, nullptr);
            EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
            EXPECT_EQ(command->getValue(), 0);
            ASSERT_EQ(m_queue.m_events.size(), 1u) << c.x << "," << c.y;
            const KeyEvtC* key = KeyEvtC::fromEvent(m_queue.m_events.front());
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->getKeyCode(), KEY_ESCAPE);
            EXPECT_EQ(key->getChar(), char16_t(0xFFFF));
        }
        else
        {
            EXPECT_TRUE(m_queue.m_events.empty()) << c.x << "," << c.y;
        }
        delete command;
        dialog.hide();
    }
}

namespace
{
// Title children of a page: those of its layout and the default one.
int titlesOf(const PageWdgC& page)
{
    int n = 0;
    for (int i = 0; i < page.getChildCount(); ++i)
        if (page.getChild(i)->getType() == wdg::TITLE || page.getChild(i)->getType() == wdg::TITLE_STRING)
            ++n;
    return n;
}
} // namespace

TEST_F(TextWidgetTest, ColourPagesWithoutATitleGetTheDefaultTitle)
{
    makeAdgets();
    // Pages whose layout has a title or title string keep theirs alone.
    for (const std::int16_t id : {std::int16_t(16740), std::int16_t(16743)})
    {
        DialogAdgC dialog(id);
        DialogWdgC* tree = show(dialog);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->getPage(0)->getDefaultTitle(), nullptr) << id;
        EXPECT_EQ(titlesOf(*tree->getPage(0)), 1) << id;
    }

    // Every page of a layout without one gets it as its last child, in no
    // focus order: ENTER and the arrows on the page's only field stay on
    // the field.
    {
        DialogAdgC dialog(16550);
        DialogWdgC* tree = show(dialog);
        ASSERT_NE(tree, nullptr);
        for (int p = 0; p < tree->getPageCount(); ++p)
        {
            const PageWdgC* page = tree->getPage(p);
            ASSERT_EQ(page->getChildCount(), 2) << p;
            const auto* title = dynamic_cast<const TitleWdgC*>(page->getChild(1));
            ASSERT_NE(title, nullptr) << p;
            EXPECT_EQ(page->getDefaultTitle(), title);
            EXPECT_EQ(title->getTitleId(), -1);
            EXPECT_FALSE(title->isInTabOrder());
        }
        for (const std::int32_t code : {KEY_ENTER, KEY_DOWN, KEY_ENTER})
        {
            delete keyCommand(tree, code);
            EXPECT_EQ(focusedId(tree), 16530) << code;
            EXPECT_EQ(tree->getCurrentPage()->getFocusIndex(), 0) << code;
        }

        // Drawn, it shows the mark of an undefined title and its corner closes
        // the dialog as escape does; the field keeps the focus.
        draw(tree);
        EXPECT_EQ(text(dynamic_cast<const TitleWdgC*>(tree->getPage(0)->getChild(1))->getTitle()),
                  "** NOT DEFINED YET! **");
        m_queue.clear();
        CommandC* command = tapCommand(tree, 300, 40);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
        delete command;
        ASSERT_EQ(m_queue.m_events.size(), 1u);
        const KeyEvtC* key = KeyEvtC::fromEvent(m_queue.m_events.front());
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->getKeyCode(), KEY_ESCAPE);
        EXPECT_EQ(focusedId(tree), 16530);

        // The tree written back holds no record for it: read again, each page
        // has the default title once more, not a title from the record.
        UIoStreamC out;
        ASSERT_TRUE(tree->serialize(out));
        const std::string bytes = out.bytes();
        UIiStreamC in(reinterpret_cast<const std::uint8_t*>(bytes.data()), std::uint32_t(bytes.size()));
        DialogAdgC owner(16599);
        std::unique_ptr<DialogWdgC> back(WidgetFactoryC::getInstance()->createDialogWdg(in, &owner));
        owner.setWidget(nullptr);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(in.getBuffer().remaining(), 0u);
        ASSERT_EQ(back->getPageCount(), tree->getPageCount());
        for (int p = 0; p < back->getPageCount(); ++p)
        {
            EXPECT_EQ(back->getPage(p)->getChildCount(), 2) << p;
            EXPECT_NE(back->getPage(p)->getDefaultTitle(), nullptr) << p;
            EXPECT_EQ(titlesOf(*back->getPage(p)), 1) << p;
        }
    }

    // A monochrome page shows the title of its layout only.
    useMonochrome();
    DialogAdgC mono(16550);
    DialogWdgC* tree = show(mono);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getPage(0)->getChildCount(), 1);
    EXPECT_EQ(tree->getPage(0)->getDefaultTitle(), nullptr);
    EXPECT_EQ(titlesOf(*tree->getPage(0)), 0);
}

TEST_F(TextWidgetTest, TapsOnButtonsAndLinesAnswerCopiesOfTheirCommands)
{
    DialogAdgC dialog(16740);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    draw(tree);
    struct CaseT
    {
        int child;
        std::uint16_t value;
        EventHandlerC* target;
    };
    const CaseT cases[] = {
        {6, OK_BUTTON, m_ok.get()},
        {7, PLACEHOLDER_BUTTON, m_placeholder.get()},
        {4, LINE_ONE, m_lineOne.get()},
    };
    for (const CaseT& c : cases)
    {
        const RectT rect = tree->getPage(0)->getChild(c.child)->getRect();
        ASSERT_FALSE(rect.isNull()) << c.child;
        const PointT inside(rect.left + 2, rect.top + 2);
        // The first tap only moves the focus there; the second presses.
        CommandC* first = tapCommand(tree, inside.x, inside.y);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getValue(), 0);
        delete first;
        CommandC* second = tapCommand(tree, inside.x, inside.y);
        ASSERT_NE(second, nullptr) << c.child;
        EXPECT_EQ(second->getValue(), c.value);
        EXPECT_EQ(second->getTarget(), c.target);
        delete second;
        draw(tree);
    }
    // A disabled button takes no tap.
    m_ok->setEditState(&dialog, 1);
    draw(tree);
    const RectT rect = tree->getPage(0)->getChild(6)->getRect();
    CommandC* none = tapCommand(tree, rect.left + 2, rect.top + 2);
    EXPECT_TRUE(none == nullptr || none->getValue() != OK_BUTTON);
    delete none;
}

TEST_F(TextWidgetTest, DigitsSelectNumberedLinesAndPressNumberedButtons)
{
    DialogAdgC dialog(16740);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    CommandC* line = keyCommand(tree, 2); // digit 1
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getValue(), LINE_ONE);
    EXPECT_EQ(line->getTarget(), m_lineOne.get());
    delete line;

    m_queue.clear();
    EXPECT_EQ(key(tree, 5), CMD_KIND_NOP); // digit 4
    EXPECT_EQ(focusedId(tree), 16750);
    ASSERT_EQ(m_queue.m_events.size(), 2u);
    const auto* sleep = dynamic_cast<const SleepEvtC*>(m_queue.m_events[0]);
    ASSERT_NE(sleep, nullptr);
    EXPECT_EQ(sleep->getDelay(), 100);
    const KeyEvtC* enter = KeyEvtC::fromEvent(m_queue.m_events[1]);
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->getKeyCode(), KEY_ENTER);
    // The queued ENTER presses the focused button.
    CommandC* press = keyCommand(tree, KEY_ENTER);
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->getValue(), NUMBERED_BUTTON);
    delete press;
}
