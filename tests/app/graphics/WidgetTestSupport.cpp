/*
 * Sets up a whole widget environment for each test and takes it down again. SetUp loads the
 * language file, opens the display context, installs it and the event queue globally and registers
 * the pictures; TearDown withdraws them before the fixture's members are destroyed. Tests then
 * show a dialog, get its widget tree and push input through send, which boils the tree's answer
 * down to a command kind. Frames are checked by drawing the tree into the same display context and
 * comparing with a stored picture.
 */
#include "WidgetTestSupport.h"

#include <string>

#include "GraphicsTestSupport.h"
#include "app/framework/CommandC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/TouchEvtC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/LeafWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/WidgetFactoryC.h"

namespace wtest
{
namespace
{
bool alwaysColour()
{
    return true;
}

// The file is a bare name, because SetUp joins it to three different paths: the resource
// directory, the temporary root and the backslash path given to the bitmap store.
struct PictureT
{
    int id;
    const char* file;
};
// The tab frame and the title bar pictures, as the product registers them
// at start-up.
const PictureT PICTURES[] = {
    {87, "IconTabOnePage.bmp"},         {88, "IconTabActive_first.bmp"},
    {89, "IconTabInactive_first.bmp"},  {90, "IconTabInactive_first_2Active.bmp"},
    {91, "IconTabActive_last.bmp"},     {92, "IconTabInactive_last.bmp"},
    {93, "IconTabActive2Inactive.bmp"}, {94, "IconTabInactive2Inactive.bmp"},
    {95, "IconTabInactive2Active.bmp"}, {100, "IconTabBar.bmp"},
    {96, "IconTabShowNext.bmp"},        {97, "IconTabShowNextLeftDisabled.bmp"},
    {98, "IconTabShowNextRightDisabled.bmp"},
    {101, "IconTitle.bmp"},             {102, "IconTitle_information.bmp"},
    {103, "IconTitle_warning.bmp"},
};

struct FieldT
{
    std::int16_t id;
    const char* text;
};
const FieldT FIELDS[] = {
    {16520, "Height"}, {16521, "Offset"}, {16522, "Code"},   {16501, "1.500"},  {16502, "0.000"},
    {16503, "TREE"},   {16504, "P100"},   {16505, "Meas"},   {16506, "Rec"},    {16507, "Stop"},
    {16508, "2.000"},  {16509, "1 Setup"}, {16510, "2 Survey"}, {16511, "3 Stake"}, {16512, "11 More"},
    {16530, "page 1"}, {16531, "page 2"}, {16532, "page 3"}, {16533, "page 4"}, {16534, "page 5"},
    {16535, "page 6"},
};
} // namespace

TextAdgC::TextAdgC(std::int16_t id, const char* text, CommandC* prototype)
    : LeafAdgC(6, id, LeafAdgC::MAX_TEXT, prototype, 0)
{
    FixStringT value;
    value.assignNarrow(text);
    setText(value);
}

const FixStringT* TextAdgC::getDisplayText() const
{
    return &getText();
}

EditAdgC::EditAdgC(std::int16_t id, const char* text, CommandC* prototype)
    : LeafEdAdgC(6, id, LeafAdgC::MAX_TEXT, prototype, 0)
{
    FixStringT value;
    value.assignNarrow(text);
    setText(value);
}

const FixStringT* EditAdgC::getDisplayText() const
{
    return &getText();
}

// Counted before the base class handles the command, so the count goes up whatever the base
// answers.
bool EditAdgC::onEditText(EdCmdC& command)
{
    ++m_editTexts;
    return LeafEdAdgC::onEditText(command);
}

bool EditAdgC::onEditCancel(EdCmdC& command)
{
    ++m_cancels;
    return LeafEdAdgC::onEditCancel(command);
}

// Events that no test popped are still owned by the queue and are freed here.
QueueC::~QueueC()
{
    clear();
}

// The queue owns an event from here until pop hands it to the caller. Null is dropped, so a null
// from pop can only mean that the queue is empty.
void QueueC::push(EventC* event)
{
    if (event != nullptr)
        m_events.push_back(event);
}

EventC* QueueC::pop()
{
    if (m_events.empty())
        return nullptr;
    EventC* e = m_events.front();
    m_events.pop_front();
    return e;
}

void QueueC::clear()
{
    for (EventC* e : m_events)
        delete e;
    m_events.clear();
}

void WidgetFixture::SetUp()
{
    setColourDisplayQuery(alwaysColour);
    m_language = gfx::readHostFile(ORLA_WIDGET_TEST_LAY);
    // A fatal failure leaves SetUp at once. GoogleTest then skips the test body but still runs
    // TearDown, which must therefore cope with a half-built fixture.
    ASSERT_FALSE(m_language.empty());
    // The bytes are kept in a member, so the pointer passed here stays valid until after TearDown
    // has shut the UI singletons down.
    loadUiResources(m_language.data(), std::uint32_t(m_language.size()));
    ASSERT_EQ(m_dc.open(), 0);
    m_dc.addFont(Ansi16x9FntC::getInstance());
    DisplayContextIC::install(&m_dc);
    EventQueueIC::install(&m_queue);
    // Each picture is copied under the temporary root first and then registered by its device
    // path: id 101 becomes "\Application Data\IconTitle.bmp".
    for (const PictureT& p : PICTURES) {
        gfx::writeHostFile(m_root.host(std::string("Application Data/") + p.file),
                           gfx::readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Application Data/" + p.file));
        BitmapStoreC::getInstance()->add(p.id, (std::string("\\Application Data\\") + p.file).c_str());
    }
    WidgetFactoryC::getInstance();
}

// The adgets go first, while the factory, queue and display context are still in place. The global
// pointers are cleared before m_queue and m_dc die with the fixture.
void WidgetFixture::TearDown()
{
    m_adgets.clear();
    WidgetFactoryC::destroyInstance();
    BitmapStoreC::destroyInstance();
    EventQueueIC::install(nullptr);
    DisplayContextIC::install(nullptr);
    shutdownUiSingletons();
    setColourDisplayQuery(nullptr);
}

void WidgetFixture::makeAdgets()
{
    for (const FieldT& f : FIELDS)
        m_adgets.push_back(std::make_unique<TextAdgC>(f.id, f.text));
}

// Null means either that the dialog refused to show or that its widget is not a DialogWdgC.
DialogWdgC* WidgetFixture::show(DialogAdgC& dialog)
{
    if (!dialog.show())
        return nullptr;
    return dynamic_cast<DialogWdgC*>(dialog.getWidget());
}

// Takes ownership of the event. The kind is read before the command is deleted, and the command is
// not executed, so a test sees what was answered but not its effect.
int WidgetFixture::send(DialogWdgC* tree, EventC* event)
{
    CommandC* command = nullptr;
    tree->handleEvent(event, command);
    delete event;
    const int kind = command != nullptr ? command->getKind() : 0;
    delete command;
    return kind;
}

int WidgetFixture::key(DialogWdgC* tree, std::int32_t code)
{
    return send(tree, new KeyEvtC(code, char16_t(0xFFFF)));
}

int WidgetFixture::tap(DialogWdgC* tree, std::int32_t x, std::int32_t y)
{
    return send(tree, new TouchEvtC(PointT(x, y)));
}

void WidgetFixture::expectFrame(DialogWdgC* tree, const char* name)
{
    CommandC* pass = nullptr;
    tree->passEvent(&m_dc, pass);
    const std::string diff = gfx::compareGolden(name, gfx::frameCodes(m_dc, false, false), 320, 240);
    EXPECT_TRUE(diff.empty()) << diff;
}

// A focused child that is bound to no adget also gives 0, so 0 does not prove that nothing has the
// focus.
int WidgetFixture::focusedId(DialogWdgC* tree) const
{
    PageWdgC* page = tree->getCurrentPage();
    LeafWdgC* child = page != nullptr ? page->getFocusedChild() : nullptr;
    return child != nullptr && child->getAdget() != nullptr ? child->getAdget()->getId() : 0;
}

} // namespace wtest
