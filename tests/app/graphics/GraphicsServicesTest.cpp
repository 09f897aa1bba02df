// The graphics services as the main object uses them, on the library's own
// display context: the status bar drawn into the frame and handed to the
// device services on a colour display and absent on a monochrome one, the
// dialog drawn and flushed under the drawing lock, taps on the bar, the
// pictures of the store on both kinds of display, busy states around the
// busy animation, the full-screen pictures, and the measuring animation the
// facade creates on first use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "StatusBarFixture.h"
#include "WidgetTestSupport.h"
#include "app/framework/ApplicationC.h"
#include "app/framework/CommandC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/QuillIC.h"
#include "app/framework/StatusBarEvtC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapC.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/BusyAnimationT.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DisplayLockC.h"
#include "app/graphics/GraphicsServicesC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/QuillMonoDcC.h"
#include "app/graphics/StatusIconAnimationC.h"
#include "app/graphics/TessmarkQuickCodeStateC.h"
#include "app/graphics/TessmarkStatusManagerC.h"
#include "app/graphics/TimeStateWdgC.h"
#include "app/graphics/WidgetFactoryC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SystemUtility/SystemUtilityC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/ManualClockC.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;

// One byte per pixel on the colour display: 320 * 240 = 76800.
constexpr std::size_t FRAME_BYTES = 76800;
constexpr std::int16_t DIALOG = 16560;
// Rows at the top that belong to the bar. Dialog comparisons skip them, which is 33 * 320 = 10560
// codes.
constexpr int BAR_ROWS = 33;

// Reads s_colour at each call instead of a fixed answer, so start() has to set the variable before
// anything asks for the kind of display.
bool displayQuery()
{
    return s_colour;
}

// A colour display context that notes, at each flush, whether the drawing
// lock was held.
class LockCheckingDcC : public QuillColorTessmarkDcC
{
public:
    // The base class sends the frame first and the lock is looked at afterwards, still in the
    // calling thread. A lock taken and given back inside the base flush would therefore count as
    // unlocked; the caller has to hold it around the whole call.
    void flush() override
    {
        QuillColorTessmarkDcC::flush();
        ++flushes;
        if (!DisplayLockC::isHeldByCurrentThread())
            ++unlockedFlushes;
    }
    int flushes = 0;
    // The part of flushes made without the lock; the tests expect it to stay 0.
    int unlockedFlushes = 0;
};

// The main object as far as the services look at it: its top application.
class MainD : public QuillIC
{
public:
    // Starting, switching and ending are refused with -1, so the top application changes only when
    // a test sets top itself.
    int startApplication(ApplicationC*) override { return -1; }
    int switchApplication(ApplicationC*) override { return -1; }
    int endApplication() override { return -1; }
    int returnToMain() override { return 0; }
    ApplicationC* getTopApplication() const override { return top; }
    void setDisplayRefresh(bool) override {}
    // Not owned. Null stands for no application, and so for no open dialog.
    ApplicationC* top = nullptr;
};

// Each test gets its own instrument root, clock, status values and event queue, installed by
// start() and taken out by TearDown(). The services are reached through m_services, while dc(),
// frame() and deviceFrame() look at what they have drawn.
class GraphicsServicesTest : public ::testing::Test
{
protected:
    void SetUp() override { start(true); }

    // The instrument as the main object finds it at start-up: every picture
    // of the build in the bitmap folder, the language loaded, the device
    // services' display memory, no display context yet.
    void start(bool colour)
    {
        // Set before the services exist, because displayQuery() reports this value to whoever asks
        // first.
        s_colour = colour;
        // The bar shows a clock, so the time has to come from the fixture; with the host's time
        // the golden frames would differ from run to run.
        plat::ClockC::install(&m_clock);
        setColourDisplayQuery(displayQuery);
        const fs::path pictures = fs::path(ORLA_RESOURCE_DIR) / "Application Data";
        for (const auto& entry : fs::directory_iterator(pictures))
            gfx::writeHostFile(m_root.host("Application Data/" + entry.path().filename().string()),
                               gfx::readHostFile(entry.path().string()));
        m_language = gfx::readHostFile(ORLA_WIDGET_TEST_LAY);
        // A fatal failure leaves start() at this point; gtest then skips the test body but still
        // runs TearDown(). The bytes sit in a member, so the pointer handed over in the next step
        // stays good for the whole test.
        ASSERT_FALSE(m_language.empty());
        loadUiResources(m_language.data(), std::uint32_t(m_language.size()));
        StatusPoolIC::install(&m_status);
        EventQueueIC::install(&m_queue);
        // This call and the next are made for their effect alone: both instances exist before the
        // services are installed.
        FSMgrC::getInstance();
        SystemUtilityC::getInstance();
        GraphicsServicesC::installIfEmpty();
        m_services = GraphicsServicesIC::instance();
        // installIfEmpty() keeps a provider that is already in the slot, so this catches one left
        // behind by an earlier test.
        ASSERT_EQ(m_services, GraphicsServicesC::getInstance());
    }

    // The order matters: the services go while the status values, the queue and the clock are
    // still installed, since ending the bar and the busy animation may still need them. The slots
    // are emptied afterwards, before the members they point to are destroyed.
    void TearDown() override
    {
        m_adgets.clear();
        // A MainD lives on the stack of its test and is already gone here, so its slot is emptied
        // before the services are taken down.
        QuillIC::install(nullptr);
        GraphicsServicesC::destroyInstance();
        // The overlay number is set through a static call and is not part of the fixture. A test
        // that stops early with a picture switched on would otherwise hand it to the next one.
        TimeStateWdgC::setScreenOverlay(0);
        DisplayContextIC::install(nullptr);
        EventQueueIC::install(nullptr);
        StatusPoolIC::install(nullptr);
        SystemUtilityC::destroyInstance();
        shutdownUiSingletons();
        setColourDisplayQuery(nullptr);
        plat::ClockC::install(nullptr);
    }

    // Null when the context in use is not a QuillDcC. Asking for it can also open the library's
    // own context, if none is installed yet.
    QuillDcC* dc() { return dynamic_cast<QuillDcC*>(GraphicsServicesC::displayContext()); }

    // One colour code per pixel on both kinds of display, so frames can be compared without regard
    // to how the buffer is packed.
    std::vector<std::uint8_t> frame() { return gfx::frameCodes(*dc(), !s_colour, false); }

    // The display memory of the device services.
    std::vector<std::uint8_t> deviceFrame()
    {
        // Filled with a pattern instead of zeros: bytes the device services leave unwritten then
        // cannot pass for a blank frame.
        std::vector<std::uint8_t> memory(FRAME_BYTES, 0xAA);
        CDunvInterface::GetInstance()->GetDisplayMemory(reinterpret_cast<char*>(memory.data()), long(FRAME_BYTES));
        return memory;
    }

    bool frameReachedDevice()
    {
        const std::vector<std::uint8_t> device = deviceFrame();
        return std::memcmp(device.data(), dc()->getFrameBuffer(), FRAME_BYTES) == 0;
    }

    void expectFrame(const char* name)
    {
        // A difference is reported without ending the test, so a loop over several golden frames
        // checks them all.
        const std::string message = gfx::compareGolden(name, frame(), 320, 240);
        EXPECT_TRUE(message.empty()) << message;
    }

    // The test dialog with its two fields, not shown yet.
    std::unique_ptr<DialogAdgC> makeDialog()
    {
        // The fields are made once and kept by the fixture, so the reference dialog and the dialog
        // under test show the same texts.
        if (m_adgets.empty())
        {
            m_adgets.push_back(std::make_unique<wtest::TextAdgC>(16561, "Height"));
            m_adgets.push_back(std::make_unique<wtest::TextAdgC>(16562, "1.500"));
        }
        return std::make_unique<DialogAdgC>(DIALOG);
    }

    // The test dialog as its widget tree draws itself, on a fresh display
    // context of the display's kind (rows from the first given one).
    std::vector<std::uint8_t> referenceDialog(int firstRow)
    {
        // Drawn by calling the widget directly, without the services, on a context that is never
        // installed. The result is thus independent of the code it is compared with.
        std::unique_ptr<QuillDcC> reference;
        if (s_colour)
            reference = std::make_unique<QuillColorTessmarkDcC>();
        else
            reference = std::make_unique<QuillMonoDcC>();
        EXPECT_EQ(reference->open(), 0);
        std::unique_ptr<DialogAdgC> dialog = makeDialog();
        EXPECT_TRUE(dialog->show());
        // draw() takes this pointer by reference and may leave a command in it, which then belongs
        // to this helper. Deleting a null pointer does nothing.
        CommandC* passThrough = nullptr;
        if (auto* widget = dynamic_cast<DialogWdgC*>(dialog->getWidget()))
            widget->draw(reference.get(), passThrough);
        delete passThrough;
        const std::vector<std::uint8_t> codes = rowsFrom(gfx::frameCodes(*reference, !s_colour, false), firstRow);
        // Counts how often the first code occurs; a count equal to the size means a single colour
        // throughout. Such a blank reference would also match a dialog that was never drawn.
        EXPECT_NE(std::count(codes.begin(), codes.end(), codes.front()), std::ptrdiff_t(codes.size()))
            << "the dialog shows something";
        return codes;
    }

    std::vector<std::uint8_t> rowsFrom(const std::vector<std::uint8_t>& codes, int firstRow)
    {
        // For row 33 the copy starts at code 10560 and keeps 76800 - 10560 = 66240 codes; row 0
        // keeps the whole frame. The row must not exceed the height of the frame.
        return std::vector<std::uint8_t>(codes.begin() + firstRow * 320, codes.end());
    }

    // Empties the queue, so each call returns just what came in since the last one. Popped events
    // belong to the caller and are deleted here, including those that are no status bar events and
    // are left out of the result.
    std::vector<std::int32_t> takeBarEvents()
    {
        std::vector<std::int32_t> types;
        while (EventC* event = m_queue.pop())
        {
            if (const StatusBarEvtC* bar = StatusBarEvtC::fromEvent(event))
                types.push_back(bar->getValue());
            delete event;
        }
        return types;
    }

    // Declared first and so destroyed last, after the members that follow it.
    TempRootC m_root;
    plat::ManualClockC m_clock;
    sbtest::StatusValuesC m_status;
    wtest::QueueC m_queue;
    std::vector<std::uint8_t> m_language;
    std::vector<std::unique_ptr<wtest::TextAdgC>> m_adgets;
    // Borrowed from the provider slot. It dangles once destroyInstance() has run, so TearDown()
    // goes through the static functions instead.
    GraphicsServicesIC* m_services = nullptr;
};

// The same fixture on a monochrome display. SetUp() replaces the base version instead of extending
// it, as start() must run just once, with the kind already known.
class MonoGraphicsServicesTest : public GraphicsServicesTest
{
protected:
    void SetUp() override { start(false); }
};

TEST_F(GraphicsServicesTest, StatusBarIsStartedDrawnAndHandedToTheDevice)
{
    m_services->loadStatusBitmaps();
    m_services->startStatusBar();
    TessmarkStatusManagerC* bar = TessmarkStatusManagerC::getExisting();
    ASSERT_NE(bar, nullptr);
    // The second start has to keep the bar; comparing the pointers would also show one that was
    // deleted and made anew.
    m_services->startStatusBar();
    EXPECT_EQ(TessmarkStatusManagerC::getExisting(), bar) << "one bar";
    ASSERT_NE(dc(), nullptr) << "the library's display context, opened on first use";
    EXPECT_EQ(DisplayContextIC::instance(), DisplayContextC::getInstance());

    // No dialog is open: the bar's frame goes to the device on its own.
    m_services->drawStatusIcons();
    EXPECT_TRUE(frameReachedDevice());
    EXPECT_FALSE(dc()->getUserFlag()) << "the first draw repaints the background and clears the mark";
    expectFrame("w13_services_bar");

    m_services->deleteStatusBar();
    EXPECT_EQ(TessmarkStatusManagerC::getExisting(), nullptr);
    // The next pass brings it back, as the main object's idle pass does.
    m_services->drawStatusIcons();
    EXPECT_NE(TessmarkStatusManagerC::getExisting(), nullptr);
}

TEST_F(GraphicsServicesTest, DialogIsDrawnBelowTheBarAndFlushedUnderTheLock)
{
    LockCheckingDcC checking;
    ASSERT_EQ(checking.open(), 0);
    // Installed before the first call to the services, so that they draw on this context and do
    // not open the library's own.
    DisplayContextIC::install(&checking);
    MainD main;
    QuillIC::install(&main);
    m_services->loadStatusBitmaps();
    m_services->startStatusBar();

    // Made before the application has its dialog, so the two dialogs with the same id are never
    // shown together.
    const std::vector<std::uint8_t> expected = referenceDialog(BAR_ROWS);
    ApplicationC application;
    // release() gives the dialog away: from here on the application holds it and the test does not
    // delete it.
    ASSERT_TRUE(application.pushDialog(makeDialog().release()));
    // With a dialog on the top application, drawStatusIcons() leaves the flush to drawDialog();
    // the two counts below depend on this.
    main.top = &application;
    // One pass of the main loop: the bar, then the dialog, one flush.
    m_services->drawStatusIcons();
    EXPECT_EQ(checking.flushes, 0) << "the dialog's flush carries the bar";
    EXPECT_TRUE(m_services->drawDialog(*application.getTopDialog()));
    EXPECT_EQ(checking.flushes, 1);
    EXPECT_EQ(checking.unlockedFlushes, 0);
    const std::vector<std::uint8_t> device = deviceFrame();
    // Compares the raw bytes, so the one flush must have carried the bar and the dialog together.
    EXPECT_EQ(std::memcmp(device.data(), checking.getFrameBuffer(), FRAME_BYTES), 0);
    const std::vector<std::uint8_t> drawn = gfx::frameCodes(checking, false, false);
    EXPECT_EQ(rowsFrom(drawn, BAR_ROWS), expected) << "the dialog as its widget draws it";
    EXPECT_NE(std::vector<std::uint8_t>(drawn.begin(), drawn.begin() + BAR_ROWS * 320),
              std::vector<std::uint8_t>(BAR_ROWS * 320, 0))
        << "the bar above it";

    // A dialog without its widget tree draws nothing.
    DialogAdgC hidden(DIALOG);
    // show() was never called, so there is no widget tree. The flush count must stay at 1 as well.
    EXPECT_FALSE(m_services->drawDialog(hidden));
    EXPECT_EQ(checking.flushes, 1);

    // Without an open dialog the bar flushes by itself, also under the lock.
    main.top = nullptr;
    m_services->drawStatusIcons();
    EXPECT_EQ(checking.flushes, 2);
    EXPECT_EQ(checking.unlockedFlushes, 0);
    // The bar goes while its context is still installed. The slot is then emptied because the
    // context ends with this test, before TearDown() destroys the services.
    m_services->deleteStatusBar();
    DisplayContextIC::install(nullptr);
}

TEST_F(MonoGraphicsServicesTest, NoStatusBarAndTheDialogFillsTheScreen)
{
    m_services->loadStatusBitmaps();
    m_services->startStatusBar();
    EXPECT_EQ(TessmarkStatusManagerC::getExisting(), nullptr);
    m_services->drawStatusIcons();
    m_services->handleStatusBarTouch(PointT(10, 10));
    EXPECT_EQ(TessmarkStatusManagerC::getExisting(), nullptr);
    EXPECT_TRUE(takeBarEvents().empty());
    const std::uint8_t* pixels = dc()->getFrameBuffer();
    // A monochrome frame packs eight pixels into a byte: 320 * 240 / 8 = 9600 bytes to look at.
    EXPECT_TRUE(std::all_of(pixels, pixels + 320 * 240 / 8, [](std::uint8_t b) { return b == 0; })) << "nothing drawn";

    const std::vector<std::uint8_t> expected = referenceDialog(0);
    std::unique_ptr<DialogAdgC> dialog = makeDialog();
    ASSERT_TRUE(dialog->show());
    EXPECT_TRUE(m_services->drawDialog(*dialog));
    EXPECT_TRUE(frameReachedDevice());
    // The reference starts at row 0, so the dialog must also own the rows that a bar takes on a
    // colour display.
    EXPECT_EQ(frame(), expected) << "the whole screen is the dialog's";
}

// Every picture the store registers is in the bitmap folder of the build,
// on both kinds of display, with "_bw" pictures on the monochrome one.
TEST_F(GraphicsServicesTest, EveryPictureOfTheStoreLoadsOnAColourDisplay)
{
    m_services->loadStatusBitmaps();
    BitmapStoreC* store = BitmapStoreC::getInstance();
    // A lower bound, since the loop below skips ids without a picture and would pass on an empty
    // store.
    EXPECT_GT(store->size(), 80u);
    for (BITMAP_ID id = 0; id < 300; ++id)
        if (BitmapRefC* ref = store->find(id))
        {
            const BitmapC* picture = ref->get();
            EXPECT_TRUE(picture != nullptr && picture->getPixels() != nullptr) << id << " " << ref->getName();
            EXPECT_EQ(std::strstr(ref->getName(), "_bw."), nullptr) << ref->getName();
        }
    struct
    {
        BITMAP_ID id;
        bool present;
    } const cases[] = {{1, true}, {21, true}, {87, true}, {99, true}, {113, true}, {130, true}, {148, false}, {149, true}};
    for (const auto& c : cases)
        EXPECT_EQ(store->contains(c.id), c.present) << c.id;
    // The arrows carry the cell height of the default font.
    const std::string arrow = store->find(83)->getName();
    // The height is part of the file name: a cell 16 pixels high would ask for
    // IconSelectionListArrowLeft_16.bmp.
    const std::string height = std::to_string(dc()->getCharSize().height);
    EXPECT_NE(arrow.find("IconSelectionListArrowLeft_" + height + ".bmp"), std::string::npos) << arrow;
    EXPECT_NE(std::string(store->find(122)->getName()).find("IconNum01.bmp"), std::string::npos);

    m_services->releaseBitmaps();
    EXPECT_EQ(store->size(), 0u);
}

TEST_F(MonoGraphicsServicesTest, EveryPictureOfTheStoreLoadsOnAMonochromeDisplay)
{
    m_services->loadStatusBitmaps();
    BitmapStoreC* store = BitmapStoreC::getInstance();
    EXPECT_GT(store->size(), 60u);
    for (BITMAP_ID id = 0; id < 300; ++id)
        if (BitmapRefC* ref = store->find(id))
        {
            const BitmapC* picture = ref->get();
            EXPECT_TRUE(picture != nullptr && picture->getPixels() != nullptr) << id << " " << ref->getName();
            EXPECT_NE(std::strstr(ref->getName(), "_bw.bmp"), nullptr) << ref->getName();
            // A missing picture counts as 0 bits, so it is reported as a failure instead of being
            // dereferenced.
            EXPECT_EQ(picture != nullptr ? picture->getBitsPerPixel() : 0, 1) << ref->getName();
        }
    // Compared with the colour list, 21, 87 and 149 are missing and 148 is added, while 1, 99 and
    // 113 are on both displays.
    struct
    {
        BITMAP_ID id;
        bool present;
    } const cases[] = {{1, true}, {21, false}, {87, false}, {99, true}, {113, true}, {148, true}, {149, false}};
    for (const auto& c : cases)
        EXPECT_EQ(store->contains(c.id), c.present) << c.id;
}

TEST_F(GraphicsServicesTest, TapsOnTheBarBecomeStatusBarEvents)
{
    m_services->loadStatusBitmaps();
    m_services->startStatusBar();
    m_services->drawStatusIcons();
    struct
    {
        PointT at;
        std::vector<std::int32_t> events;
    } const cases[] = {
        {PointT(10, 10), {1}},   // clock
        {PointT(290, 10), {2}},  // battery
        {PointT(160, 100), {}},  // below the bar
    };
    for (const auto& c : cases)
    {
        // One tap per case, with the queue emptied right after it, so an event of one case cannot
        // show up in the next. The tap at row 100 must leave the queue empty.
        m_services->handleStatusBarTouch(c.at);
        EXPECT_EQ(takeBarEvents(), c.events) << c.at.x << "," << c.at.y;
    }
}

TEST_F(GraphicsServicesTest, BusyStatesNestAroundTheAnimationAndNoThreadOutlivesIt)
{
    m_services->createBusyAnimation();
    BusyAnimationT* busy = BusyAnimationT::getExisting();
    ASSERT_NE(busy, nullptr);
    EXPECT_FALSE(busy->hasThread()) << "started with the first busy state";

    auto* services = GraphicsServicesC::getInstance();
    m_services->beginBusyState(21, 2);
    EXPECT_TRUE(busy->isActive());
    EXPECT_TRUE(busy->hasThread());
    m_services->beginBusyState(21, 2);
    EXPECT_EQ(busy->getNesting(), 2);
    // The second argument decides: 2 shows the animation, 1 is idle. The idle state is still
    // counted, which gives three states with a nesting of 2.
    m_services->beginBusyState(21, 1);
    EXPECT_EQ(busy->getNesting(), 2) << "an idle state is not shown";
    EXPECT_EQ(services->getBusyStateCount(), 3u);
    // The idle state has to be among the first two to end. Taking the latest state first leaves
    // one shown state and a nesting of 1; taking the oldest first would give 0.
    m_services->endBusyState();
    m_services->endBusyState();
    EXPECT_EQ(busy->getNesting(), 1);
    EXPECT_TRUE(busy->isActive());
    m_services->endBusyState();
    EXPECT_FALSE(busy->isActive());
    EXPECT_TRUE(dc()->needsFullRedraw()) << "the screen is repainted without the animation";
    // One end more than there were begins: the count has to stay at 0, and the unsigned value must
    // not wrap round.
    m_services->endBusyState();
    EXPECT_EQ(services->getBusyStateCount(), 0u);

    // Shut-down with a state still open ends the state, then the thread.
    m_services->beginBusyState(21, 2);
    m_services->deleteBusyAnimation();
    EXPECT_EQ(services->getBusyStateCount(), 0u);
    EXPECT_EQ(BusyAnimationT::getExisting(), nullptr);
    // Deleting again when there is no animation has to be harmless.
    m_services->deleteBusyAnimation();
}

TEST_F(GraphicsServicesTest, FullScreenPicturesCoverTheScreenUntilSwitchedOff)
{
    m_services->startStatusBar();
    m_services->drawStatusIcons();
    const std::vector<std::uint8_t> before = frame();
    BitmapStoreC* store = BitmapStoreC::getInstance();
    const char* goldens[] = {"w13_services_overlay1", "w13_services_overlay2", "w13_services_overlay3"};
    // Pictures count from 1 because 0 switches the overlay off; the names count from 0, hence
    // picture - 1.
    for (std::int32_t picture = 1; picture <= 3; ++picture)
    {
        m_services->setScreenOverlay(picture);
        m_services->drawStatusIcons();
        EXPECT_TRUE(frameReachedDevice());
        expectFrame(goldens[picture - 1]);
    }
    // The earlier pictures stay in the store when the next one is shown; all three leave only
    // after the overlay is switched off.
    EXPECT_TRUE(store->contains(198) && store->contains(199) && store->contains(200));

    m_services->setScreenOverlay(0);
    // The mark makes the next pass repaint the background. Without it, parts of the last picture
    // could stay around the bar.
    m_services->setUserFlag();
    m_services->drawStatusIcons();
    EXPECT_FALSE(store->contains(198) || store->contains(199) || store->contains(200));
    const std::vector<std::uint8_t> after = frame();
    // frame() has one code per pixel, so this is 32 rows, 10240 codes. Rows below the bar are not
    // compared, as no dialog repaints them here.
    const std::size_t barBytes = 320 * 32;
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + barBytes, after.begin()))
        << "the bar is painted afresh over the picture";
}

TEST_F(GraphicsServicesTest, DestroyingLeavesNoProviderContextBarOrThread)
{
    m_services->loadStatusBitmaps();
    m_services->startStatusBar();
    m_services->createBusyAnimation();
    // Left open on purpose, so that the animation is running when the services are destroyed.
    m_services->beginBusyState(21, 2);
    GraphicsServicesC::destroyInstance();
    EXPECT_EQ(GraphicsServicesIC::instance(), nullptr);
    EXPECT_EQ(DisplayContextIC::instance(), nullptr);
    EXPECT_EQ(TessmarkStatusManagerC::getExisting(), nullptr);
    EXPECT_EQ(BusyAnimationT::getExisting(), nullptr);

    // A provider already in the slot (a test's double) is left in place.
    class OtherD : public GraphicsServicesIC
    {
    public:
        bool drawDialog(DialogAdgC&) override { return false; }
        void setUserFlag() override {}
        void setScreenOverlay(std::int32_t) override {}
        void startStatusBar() override {}
        void drawStatusIcons() override {}
        void handleStatusBarTouch(const PointT&) override {}
        void deleteStatusBar() override {}
        void loadStatusBitmaps() override {}
        void releaseBitmaps() override {}
        void createBusyAnimation() override {}
        void deleteBusyAnimation() override {}
        void beginBusyState(std::int16_t, std::int32_t) override {}
        void endBusyState() override {}
    } other;
    GraphicsServicesIC::install(&other);
    GraphicsServicesC::installIfEmpty();
    EXPECT_EQ(GraphicsServicesIC::instance(), &other);
    // destroyInstance() may clear the slot only if it holds the library's own provider.
    GraphicsServicesC::destroyInstance();
    EXPECT_EQ(GraphicsServicesIC::instance(), &other);
    // The double ends with this test, so it must not stay in the slot.
    GraphicsServicesIC::install(nullptr);
}

// The facade makes its measuring animation on the first distance
// measurement and deletes it at shut-down; one installed by someone else
// is only stopped.
TEST_F(GraphicsServicesTest, FacadeCreatesAndDeletesTheMeasuringAnimation)
{
    // The facade makes an animation only for an empty slot, so one left over would spoil the first
    // half of the test.
    ASSERT_EQ(StatusIconAnimationIC::instance(), nullptr);
    m_status.put(161, 1);
    devMeasDist(static_cast<TMC_MEASURE_PRG>(1), false);
    auto* animation = dynamic_cast<StatusIconAnimationC*>(StatusIconAnimationIC::instance());
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->isRunning());
    devMeasDist(static_cast<TMC_MEASURE_PRG>(0), true);
    // Stopping keeps the object: the same pointer is checked again when program 14 starts it once
    // more. After deleteMeasAnimation() it dangles, so only the slot is looked at.
    EXPECT_FALSE(animation->isRunning());
    devMeasDist(static_cast<TMC_MEASURE_PRG>(14), false);
    EXPECT_TRUE(animation->isRunning());
    deleteMeasAnimation();
    EXPECT_EQ(StatusIconAnimationIC::instance(), nullptr) << "deleted with its thread";

    StatusIconAnimationC other;
    StatusIconAnimationIC::install(&other);
    devMeasDist(static_cast<TMC_MEASURE_PRG>(1), false);
    EXPECT_TRUE(other.isRunning()) << "the installed one is used";
    deleteMeasAnimation();
    // Stopped but not deleted, which matters here because the object lives on the stack.
    EXPECT_FALSE(other.isRunning());
    EXPECT_EQ(StatusIconAnimationIC::instance(), &other);
    StatusIconAnimationIC::install(nullptr);
    // Back to no measurement under way, and no animation.
    devMeasDist(static_cast<TMC_MEASURE_PRG>(0), true);
    deleteMeasAnimation();
    EXPECT_EQ(StatusIconAnimationIC::instance(), nullptr);
}

} // namespace
