// Selection list, symbol and laser pointer widgets built from their layout
// records: the chosen text cut and aligned in its field, arrows shown,
// hidden and greyed, taps on the arrows queued as left and right keys, the
// symbols' built-in pictures painted once, and the laser pointer repainted
// only when its state changes.
#include <cstdio>
#include <memory>
#include <string>
#include <typeinfo>

#include "GraphicsTestSupport.h"
#include "StatusBarFixture.h"
#include "WidgetTestSupport.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/CommandC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/TouchEvtC.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/FontC.h"
#include "app/graphics/HgtDiffSymbWdgC.h"
#include "app/graphics/HorDistSymbWdgC.h"
#include "app/graphics/LaserPointerWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/SelectionListWdgC.h"
#include "app/graphics/SlopeDistSymbWdgC.h"
#include "devices/SPLMgr/StatusPoolIC.h"

namespace
{
// The code an arrow tap must leave in the queue. The tests also feed these codes back through
// key() to show that the list steps on them.
constexpr std::int32_t KEY_LEFT_CODE = 21;
constexpr std::int32_t KEY_RIGHT_CODE = 22;

struct ArrowT
{
    int id;
    const char* format;
};
// The ids under which the arrows are registered in the bitmap store, with file names that take the
// cell height in pixels: a height of 16 gives IconSelectionListArrowLeft_16.bmp.
const ArrowT ARROWS[] = {
    {83, "IconSelectionListArrowLeft_%d.bmp"},
    {84, "IconSelectionListArrowRight_%d.bmp"},
    {85, "IconSelectionListArrowLeft_grey_%d.bmp"},
    {86, "IconSelectionListArrowRight_grey_%d.bmp"},
};

// Fixture holding five selection list adgets, one for each field of dialog 16760 under test. SetUp
// registers the arrow bitmaps, installs the status pool and fills the lists; a test then shows the
// dialog, fetches the widgets with list() or child(), and checks pixels through at() and queued
// events through takeQueued(). Adgets must be filled before show() and released before the base
// fixture is torn down.
class ListWidgetTest : public wtest::WidgetFixture
{
protected:
    void SetUp() override
    {
        // Runs first because the steps below need the drawing context and the host directory of
        // the base fixture.
        WidgetFixture::SetUp();
        // The store's arrows carry the default font's cell height, as the
        // start-up registers them.
        m_cell = m_dc.getDefaultFont()->getCellSize();
        for (const ArrowT& a : ARROWS)
        {
            // Large enough for any height: the longest name, with an 11-character int in it, takes
            // 48 characters plus the terminator.
            char file[64];
            std::snprintf(file, sizeof file, a.format, int(m_cell.height));
            // Copies the resource into the test's own root. The host path uses forward slashes,
            // while the store is given the same file as a backslash path from the root.
            gfx::writeHostFile(m_root.host(std::string("Application Data/") + file),
                               gfx::readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Application Data/" + file));
            BitmapStoreC::getInstance()->add(a.id, (std::string("\\Application Data\\") + file).c_str());
        }
        // The pool belongs to this fixture, so TearDown has to uninstall it before m_status goes
        // away.
        StatusPoolIC::install(&m_status);
        // 16761: a 14-character text in a 10-character field, left-aligned.
        m_long.setItemTextId(0, 16760);
        m_long.setItemTextId(1, 16761);
        // Alignment 1 is left and 2 is centred. The list m_right sets none, so its test also
        // covers the default, which is right.
        m_long.setAlignment(1);
        // 16762: a 4-character text right-aligned; literal items.
        m_fine.assignNarrow("Fine");
        m_fast.assignNarrow("Fast");
        // The items are handed over by pointer. The strings are declared before m_lists, so they
        // outlive the list that refers to them.
        m_right.addItemText(&m_fine, nullptr);
        m_right.addItemText(&m_fast, nullptr);
        // 16763: centred, two items; 16764: one item, arrows only with two.
        m_centred.addItemTextId(16763, nullptr);
        m_centred.addItemTextId(16765, nullptr);
        m_centred.setAlignment(2);
        m_single.addItemTextId(16764, nullptr);
        m_single.setShowsArrowsAlways(false);
        // 16765: one item, arrows always (the default).
        m_always.addItemTextId(16765, nullptr);
    }
    void TearDown() override
    {
        StatusPoolIC::install(nullptr);
        // Destroys the adgets while the base fixture is still up. From here on m_long and the
        // other references dangle and must not be used.
        for (auto& l : m_lists)
            l.reset();
        WidgetFixture::TearDown();
    }

    // Finds the first direct child of the current page with the given type and, unless adgetId is
    // -1, the given adget id. The result is null when there is no page, no match, or when the
    // match is not a T; the search does not go on past a match of the wrong class.
    template <class T>
    T* child(DialogWdgC* tree, WDG_TYPE type, std::int16_t adgetId = -1)
    {
        PageWdgC* page = tree->getCurrentPage();
        for (int i = 0; page != nullptr && i < page->getChildCount(); ++i)
        {
            LeafWdgC* leaf = page->getChild(i);
            if (leaf->getType() == type && (adgetId == -1 || leaf->getAdgetId() == adgetId))
                return dynamic_cast<T*>(leaf);
        }
        return nullptr;
    }
    SelectionListWdgC* list(DialogWdgC* tree, std::int16_t id)
    {
        return child<SelectionListWdgC>(tree, SelectionListWdgC::TYPE, id);
    }
    // The queued events as (type, key code or x), emptied.
    std::vector<std::pair<int, int>> takeQueued()
    {
        std::vector<std::pair<int, int>> out;
        // Each popped event belongs to the caller and is deleted here. Events that are neither key
        // nor touch are dropped without an entry, so an empty result means no key or touch was
        // waiting.
        while (EventC* e = m_queue.pop())
        {
            if (const KeyEvtC* k = KeyEvtC::fromEvent(e))
                out.push_back({UI_EVENT_KEY, k->getKeyCode()});
            else if (const TouchEvtC* t = TouchEvtC::fromEvent(e))
                out.push_back({UI_EVENT_TOUCH, t->getX()});
            delete e;
        }
        return out;
    }
    // Draws one widget directly, without going through the tree, so that a test controls exactly
    // what is painted.
    void draw(LeafWdgC* widget)
    {
        CommandC* pass = nullptr;
        widget->draw(&m_dc, pass);
    }
    // The frame buffer holds one byte per pixel in rows of 320, so (101, 56) is byte 56 * 320 +
    // 101 = 18021. Coordinates are not checked.
    std::uint8_t at(int x, int y) const { return m_dc.getFrameBuffer()[y * 320 + x]; }

    sbtest::StatusValuesC m_status;
    SizeT m_cell;
    FixStringT m_fine;
    FixStringT m_fast;
    // Made after the language is loaded, gone before the fixture ends.
    std::unique_ptr<SelectionListAdgC> m_lists[5];
    // These references are initialised in declaration order by makeList(), which writes to
    // m_lists, so the array has to stay declared above them.
    SelectionListAdgC& m_long = makeList(0, 16761);
    SelectionListAdgC& m_right = makeList(1, 16762);
    SelectionListAdgC& m_centred = makeList(2, 16763);
    SelectionListAdgC& m_single = makeList(3, 16764);
    SelectionListAdgC& m_always = makeList(4, 16765);
    // Each call needs its own slot: using one again would destroy the adget to which an earlier
    // reference is bound.
    SelectionListAdgC& makeList(int n, std::int16_t id)
    {
        m_lists[n] = std::make_unique<SelectionListAdgC>(id);
        return *m_lists[n];
    }
};
} // namespace

TEST_F(ListWidgetTest, RecordsBuildTheClassesAndListsReadTheirFieldWidth)
{
    DialogAdgC dialog(16760);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    struct CaseT
    {
        WDG_TYPE type;
        const std::type_info* cls;
    };
    const CaseT cases[] = {
        {11, &typeid(SelectionListWdgC)}, {45, &typeid(SlopeDistSymbWdgC)}, {46, &typeid(HorDistSymbWdgC)},
        {47, &typeid(HgtDiffSymbWdgC)},   {41, &typeid(LaserPointerWdgC)},
    };
    for (const CaseT& c : cases)
    {
        // Asking for the base class lets the cast succeed for every leaf, so a wrong class shows
        // up in the typeid comparison below, which accepts the exact class only and no derived
        // one.
        LeafWdgC* leaf = child<LeafWdgC>(tree, c.type);
        ASSERT_NE(leaf, nullptr) << c.type;
        EXPECT_EQ(typeid(*leaf), *c.cls);
        EXPECT_EQ(leaf->getWidth(), -1);
    }
    SelectionListWdgC* field = list(tree, 16765);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getFieldWidth(), 8);
    EXPECT_EQ(m_always.getWidget(), field);
    EXPECT_EQ(field->getCellSize(), m_cell);
    EXPECT_EQ(field->getIndent(), 0);
    // The width goes back after the leaf bytes.
    UIoStreamC out;
    // Round trip: the widget is written out and read into a fresh one. Nothing remaining in the
    // stream shows that reading takes exactly the bytes that writing produced.
    field->serialize(out);
    const std::string bytes = out.bytes();
    UIiStreamC in(reinterpret_cast<const std::uint8_t*>(bytes.data()), std::uint32_t(bytes.size()));
    SelectionListWdgC back;
    ASSERT_TRUE(back.deserialize(in));
    EXPECT_EQ(back.getFieldWidth(), 8);
    EXPECT_EQ(in.getBuffer().remaining(), 0u);
}

TEST_F(ListWidgetTest, TextIsCutToTheFieldAndPlacedByAlignmentWithArrowsShownHiddenOrGrey)
{
    DialogAdgC dialog(16760);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    // Set before the frame is compared, so that the picture includes one list with grey arrows and
    // the laser pointer switched on.
    m_centred.setEditState(nullptr, 1);
    m_status.put(LaserPointerWdgC::STATUS_LASER_POINTER, 1);
    expectFrame(tree, "w12_list_fields");

    // The focused list of 10 cells at (0, 82): its 8-pixel arrows follow
    // the field one pixel right and down.
    SelectionListWdgC* focused = list(tree, 16761);
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->isFocused());
    EXPECT_EQ(focused->getPosition(), PointT(0, 82));
    // Rectangles include their right and bottom edges. With 8-pixel cells end is 80, the left
    // arrow covers columns 81 to 88, the right one 89 to 96, and the whole list reaches one pixel
    // further, to 97.
    const int end = 10 * m_cell.width;
    const int h = m_cell.height;
    EXPECT_EQ(focused->getLeftArrowRect(), RectT(end + 1, 83, end + 8, 82 + h));
    EXPECT_EQ(focused->getRightArrowRect(), RectT(end + 9, 83, end + 16, 82 + h));
    EXPECT_EQ(focused->getRect(), RectT(0, 82, end + 17, 83 + h));
    // One item without arrows-always: no arrows, no rectangle.
    EXPECT_TRUE(list(tree, 16764)->getRect().isNull());
    EXPECT_TRUE(list(tree, 16764)->getLeftArrowRect().isNull());
    EXPECT_FALSE(list(tree, 16765)->getRect().isNull());

    // The right-aligned text's first pixel column lies 6 cells in; the
    // 14-character text keeps 10 characters from its start.
    const PointT p = list(tree, 16762)->getPosition();
    bool inkFound = false;
    for (int y = p.y; y < p.y + h; ++y)
    {
        for (int x = p.x; x < p.x + 6 * m_cell.width; ++x)
            ASSERT_NE(at(x, y), 0) << "field 2 left part, " << x << "," << y;
        for (int x = p.x + 6 * m_cell.width; x < p.x + end; ++x)
            inkFound = inkFound || at(x, y) == 0;
    }
    EXPECT_TRUE(inkFound);
}

TEST_F(ListWidgetTest, TapsOnTheArrowsQueueLeftAndRightAndTheTextConsumesTheTap)
{
    DialogAdgC dialog(16760);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    CommandC* pass = nullptr;
    // Draws the tree first, so that the arrow rectangles read below come from a drawn page.
    tree->passEvent(&m_dc, pass);
    SelectionListWdgC* focused = list(tree, 16761);
    const RectT left = focused->getLeftArrowRect();
    const RectT right = focused->getRightArrowRect();
    struct CaseT
    {
        int x;
        int y;
        std::vector<std::pair<int, int>> queued;
    };
    // Opposite corners of each arrow are tapped because the edges belong to it. The last case is
    // the corner of the list's own rectangle, one pixel past the right arrow: still the list's
    // tap, but no key.
    const CaseT cases[] = {
        {left.left, left.top, {{UI_EVENT_KEY, KEY_LEFT_CODE}}},
        {left.right, left.bottom, {{UI_EVENT_KEY, KEY_LEFT_CODE}}},
        {right.left, right.top + 5, {{UI_EVENT_KEY, KEY_RIGHT_CODE}}},
        {right.right, right.bottom, {{UI_EVENT_KEY, KEY_RIGHT_CODE}}},
        {20, focused->getRect().top + 3, {}}, // the text
        {focused->getRect().right, focused->getRect().bottom, {}}, // the corner beyond the arrows
    };
    for (const CaseT& c : cases)
    {
        EXPECT_EQ(tap(tree, c.x, c.y), CMD_KIND_NOP) << c.x << "," << c.y;
        // Empties the queue for the next case as well. The selection stays at 0 because an arrow
        // tap only queues a key and does not step the list itself.
        EXPECT_EQ(takeQueued(), c.queued) << c.x << "," << c.y;
        EXPECT_EQ(m_long.getSelection(), 0);
    }
    // The queued key reaches the list's adget, which steps.
    EXPECT_EQ(key(tree, KEY_RIGHT_CODE), CMD_KIND_NOP);
    EXPECT_EQ(m_long.getSelection(), 1);

    // A tap on the arrow of an unfocused list focuses it and queues the tap,
    // which then steps it back as a left key.
    SelectionListWdgC* other = list(tree, 16762);
    const RectT otherLeft = other->getLeftArrowRect();
    // The first tap only moves the focus and puts the touch back in the queue; the second, now on
    // a focused list, becomes the left key. With two items, stepping left from the first wraps
    // round to index 1.
    EXPECT_EQ(tap(tree, otherLeft.left + 1, otherLeft.top + 1), CMD_KIND_NOP);
    EXPECT_TRUE(other->isFocused());
    const auto queued = takeQueued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].first, UI_EVENT_TOUCH);
    EXPECT_EQ(tap(tree, otherLeft.left + 1, otherLeft.top + 1), CMD_KIND_NOP);
    EXPECT_EQ(takeQueued(), (std::vector<std::pair<int, int>>{{UI_EVENT_KEY, KEY_LEFT_CODE}}));
    EXPECT_EQ(key(tree, KEY_LEFT_CODE), CMD_KIND_NOP);
    EXPECT_EQ(m_right.getSelection(), 1);

    // A list without arrows has no rectangle: taps on it find no field.
    const PointT single = list(tree, 16764)->getPosition();
    // The answer is 0, not CMD_KIND_NOP as for a consumed tap, which tells "no field here" apart
    // from "field hit, nothing to do".
    EXPECT_EQ(tap(tree, single.x + 40, single.y + 3), 0);
    EXPECT_TRUE(takeQueued().empty());
}

TEST_F(ListWidgetTest, EditStateTwoHidesTheListAndOneGreysItsArrows)
{
    DialogAdgC dialog(16760);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    SelectionListWdgC* field = list(tree, 16763);
    m_centred.setEditState(nullptr, 2);
    // A cleared frame is all zeros, so any non-zero byte after the draw would mean that the hidden
    // list had painted something.
    m_dc.clear();
    draw(field);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(at(x, y), 0);
    // Grey and normal arrows differ in colour, at the same places.
    m_centred.setEditState(nullptr, 0);
    draw(field);
    const RectT arrows = field->getLeftArrowRect();
    std::vector<std::uint8_t> normal;
    // Both samples walk the rectangle column by column, and the rectangle is checked to be
    // unchanged, so equal positions in the two vectors are the same pixel.
    for (int x = arrows.left; x <= arrows.right; ++x)
        for (int y = arrows.top; y <= arrows.bottom; ++y)
            normal.push_back(at(x, y));
    m_centred.setEditState(nullptr, 1);
    draw(field);
    EXPECT_EQ(field->getLeftArrowRect(), arrows);
    std::vector<std::uint8_t> grey;
    for (int x = arrows.left; x <= arrows.right; ++x)
        for (int y = arrows.top; y <= arrows.bottom; ++y)
            grey.push_back(at(x, y));
    EXPECT_NE(normal, grey);
}

TEST_F(ListWidgetTest, SymbolsShowTheirBuiltInPicturesOnceUntilCleared)
{
    struct CaseT
    {
        LeafWdgC* widget;
        const BitmapC* picture;
        // One byte per column, with bit n standing for row n. In the height symbol column 1 is
        // 0x40, only bit 6, so drawn at (100, 50) it sets just pixel (101, 56) in that column.
        std::uint8_t bytes[13];
    };
    SlopeDistSymbWdgC slope;
    HorDistSymbWdgC horizontal;
    HgtDiffSymbWdgC height;
    const CaseT cases[] = {
        {&height, &height.getPicture(), {0x00, 0x40, 0x40, 0x60, 0x60, 0x70, 0x70, 0x78, 0x78, 0x7C, 0x00, 0x7C, 0x00}},
        {&horizontal, &horizontal.getPicture(),
         {0x00, 0x50, 0x50, 0x58, 0x58, 0x58, 0x5C, 0x5C, 0x5C, 0x5E, 0x5E, 0x5E, 0x00}},
        {&slope, &slope.getPicture(), {0x00, 0x20, 0x20, 0x50, 0x50, 0x68, 0x68, 0x74, 0x74, 0x7A, 0x7A, 0x7C, 0x00}},
    };
    DisplayColoursT ink;
    // Set picture bits must come out in colour slot 0. The value 56 is non-zero, so it stands out
    // from the cleared frame.
    ink.c[0] = 56;
    m_dc.setColours(ink);
    m_dc.setColour(3);
    for (const CaseT& c : cases)
    {
        EXPECT_EQ(c.picture->getSize(), SizeT(13, 8));
        c.widget->setPositionXY(100, 50);
        m_dc.clear();
        draw(c.widget);
        for (int col = 0; col < 13; ++col)
            for (int row = 0; row < 8; ++row)
                ASSERT_EQ(at(100 + col, 50 + row), (c.bytes[col] >> row) & 1 ? 56 : 0)
                    << c.widget->getType() << " " << col << "," << row;
        // Not painted again until cleared.
        m_dc.clear();
        // The frame was wiped behind the widget's back. Since the widget still counts itself as
        // painted, it leaves the frame empty until clearContent() is called.
        draw(c.widget);
        EXPECT_EQ(at(101, 56), 0);
        c.widget->clearContent(0);
        draw(c.widget);
        // Column 1 of the slope symbol is 0x20, which is row 5 and not row 6, so this pixel stays
        // 0 for it. Column 11 has bit 6 set in all three pictures, so the next check proves the
        // repaint for each of them.
        EXPECT_EQ(at(101, 56), c.widget == &slope ? 0 : 56);
        EXPECT_EQ(at(111, 56), 56);
    }
}

TEST_F(ListWidgetTest, LaserPointerRepaintsOnlyWhenItsStateChanges)
{
    LaserPointerWdgC laser;
    laser.setPositionXY(200, 100);
    const int discX = 200 + 6;
    const int discY = 100 + 8; // the middle of the 9-pixel disc
    DisplayColoursT colours;
    colours.c[0] = 56;
    colours.c[1] = 200;
    m_dc.setColours(colours);
    m_dc.setColour(3); // the page's selector
    struct StepT
    {
        const char* what;
        short status;
        bool clearContent;
        std::uint8_t expected; // at the disc's middle; 0 = not painted
    };
    // The order matters, as each step is judged against the state the one before it left. The
    // value 2 is tried straight after "on again": following an off state it would be no change and
    // nothing would be painted.
    const StepT steps[] = {
        {"switched on", 1, false, 56},
        {"still on: nothing", 1, false, 0},
        {"switched off: the disc goes", 0, false, 200},
        {"still off: nothing", 0, false, 0},
        {"a full redraw paints again", 0, true, 200},
        {"on again", 1, false, 56},
        {"any other value shows off", 2, false, 200},
    };
    for (const StepT& s : steps)
    {
        m_status.put(LaserPointerWdgC::STATUS_LASER_POINTER, s.status);
        if (s.clearContent)
            laser.clearContent(0);
        // Wiping the frame before each draw makes a skipped repaint visible as 0, distinct from 56
        // for on and 200 for off.
        m_dc.clear();
        draw(&laser);
        EXPECT_EQ(at(discX, discY), s.expected) << s.what;
        // Drawing must leave the page's colour selector as it found it, whether or not the widget
        // painted.
        EXPECT_EQ(m_dc.getColour(), 3) << s.what;
    }
    // The disc: 9 pixels across in row 8, none in the outer columns.
    m_status.put(LaserPointerWdgC::STATUS_LASER_POINTER, 0);
    // Lets the widget take in the off state first, so that switching on is a real change and the
    // draw after the clear does paint.
    draw(&laser);
    m_status.put(LaserPointerWdgC::STATUS_LASER_POINTER, 1);
    m_dc.clear();
    draw(&laser);
    // Columns 2 to 10 are the nine disc pixels, centred on column 6. Columns 0, 1, 11 and 12 must
    // be 200 and not 0, so the background around the disc is painted too.
    for (int col = 0; col < 13; ++col)
        EXPECT_EQ(at(200 + col, discY), col >= 2 && col <= 10 ? 56 : 200) << col;
}
