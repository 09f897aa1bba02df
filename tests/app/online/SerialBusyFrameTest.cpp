// The busy indicator of an erasing job command over the real main menu:
// the screen is taken from inside the command, when the indicator begins
// and before the job engine has erased anything (a headless run cannot ask
// for a frame while the application thread erases).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExchangeFixture.h"
#include "GraphicsTestSupport.h"
#include "app/framework/GraphicsServicesIC.h"
#include "app/graphics/BusyAnimationT.h"
#include "app/graphics/DisplayLockC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/GraphicsServicesC.h"
#include "app/menus/MnuM1DlgC.h"
#include "app/online/JobCommandC.h"
#include "app/online/SerialCommandParser.h"
#include "app/exchange/serial/SerialJobList.h"
#include "app/storage/FSJobC.h"
#include "platform/ManualClockC.h"
#include "platform/Wait.h"
#include "support/Eventually.h"

namespace
{
using exchangetest::ExchangeFixture;

// The parser's code of JOB/ERASE/n.
constexpr int JOB_ERASE_NUMBERED = 285;

// The real graphics services; the screen and the job's presence are noted
// the moment the busy state begins.
class CapturingGraphicsD : public GraphicsServicesIC
{
public:
    bool drawDialog(DialogAdgC& dialog) override { return real->drawDialog(dialog); }
    void setUserFlag() override { real->setUserFlag(); }
    void setScreenOverlay(std::int32_t picture) override { real->setScreenOverlay(picture); }
    void startStatusBar() override { real->startStatusBar(); }
    void drawStatusIcons() override { real->drawStatusIcons(); }
    void handleStatusBarTouch(const PointT& point) override { real->handleStatusBarTouch(point); }
    void deleteStatusBar() override { real->deleteStatusBar(); }
    void loadStatusBitmaps() override { real->loadStatusBitmaps(); }
    void releaseBitmaps() override { real->releaseBitmaps(); }
    void createBusyAnimation() override { real->createBusyAnimation(); }
    void deleteBusyAnimation() override { real->deleteBusyAnimation(); }
    void beginBusyState(std::int16_t id, std::int32_t state) override
    {
        real->beginBusyState(id, state);
        ++begun;
        // The indicator is the animation's first frame, painted by its
        // thread once it sees the state; the next comes only when the
        // manual clock moves 100 ms, so the clock moves a millisecond at a
        // time, each time once the thread sleeps, until the first is there.
        BusyAnimationT* animation = BusyAnimationT::getExisting();
        if (animation != nullptr && clock != nullptr)
            while (animation->getFramesPainted() == 0)
            {
                if (!eventually([&] {
                        return animation->getFramesPainted() > 0 || plat::detail::timedWaitCount() > 0;
                    }))
                    break;
                if (animation->getFramesPainted() == 0)
                    clock->advance(1);
            }
        painted = animation != nullptr ? animation->getFramesPainted() : 0;
        DisplayLockC lock;
        frame = gfx::frameCodes(*dc, false, false);
        FSRecordRefT ref;
        jobThere = findJobRecord(job, ref);
    }
    void endBusyState() override
    {
        ++ended;
        real->endBusyState();
    }

    GraphicsServicesIC* real = nullptr;
    const QuillDcC* dc = nullptr;
    plat::ManualClockC* clock = nullptr;
    std::uint32_t painted = 0;
    const char* job = "";
    std::vector<std::uint8_t> frame;
    bool jobThere = false;
    int begun = 0;
    int ended = 0;
};

class SerialBusyFrameTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        m_saved = GraphicsServicesIC::instance();
        GraphicsServicesC::installIfEmpty();
        m_graphics.real = GraphicsServicesIC::instance();
        m_graphics.dc = &m_dc;
        m_graphics.clock = &m_clock;
        GraphicsServicesIC::install(&m_graphics);
    }
    void TearDown() override
    {
        GraphicsServicesIC::install(m_saved);
        GraphicsServicesC::destroyInstance();
        ExchangeFixture::TearDown();
    }
    static void storeJob(const char* name)
    {
        FSJobC job;
        job.setName(name);
        ASSERT_TRUE(job.setContentType(FS_CONTENT_FIXPOINT));
        ASSERT_TRUE(job.store());
    }

    GraphicsServicesIC* m_saved = nullptr;
    CapturingGraphicsD m_graphics;
};

TEST_F(SerialBusyFrameTest, TheBusyIndicatorOverTheMainMenuDuringJobErase)
{
    storeJob("A");
    storeJob("B");
    ASSERT_EQ(devSetSysAscii(913, "A"), 0);
    rebuildSerialJobList();

    // The status bar, where the indicator sits, as the main object starts it.
    m_graphics.loadStatusBitmaps();
    m_graphics.createBusyAnimation();
    m_graphics.startStatusBar();
    MnuM1DlgC menu;
    DialogWdgC* tree = show(menu);
    ASSERT_NE(tree, nullptr);
    CommandC* pass = nullptr;
    tree->passEvent(&m_dc, pass);
    delete pass;
    const std::vector<std::uint8_t> before = gfx::frameCodes(m_dc, false, false);

    m_graphics.job = "A";
    m_line.sent.clear();
    ASSERT_EQ(parseSerialCommand("JOB/ERASE/1"), JOB_ERASE_NUMBERED);
    JobCommandC command;
    ASSERT_TRUE(command.run(JOB_ERASE_NUMBERED));
    EXPECT_EQ(m_line.sent, (std::vector<std::string>{"B,1,0,0"}));

    // Shown once, before the erase, and gone with its end.
    EXPECT_EQ(m_graphics.begun, 1);
    EXPECT_EQ(m_graphics.painted, 1u);
    EXPECT_EQ(m_graphics.ended, 1);
    EXPECT_TRUE(m_graphics.jobThere);
    FSRecordRefT ref;
    EXPECT_FALSE(findJobRecord("A", ref));
    EXPECT_NE(m_graphics.frame, before);
    const std::string diff = gfx::compareGolden("w115_online_erase_busy", m_graphics.frame, 320, 240);
    EXPECT_TRUE(diff.empty()) << diff;
    menu.hide();
    m_graphics.deleteStatusBar();
    m_graphics.deleteBusyAnimation();
    m_graphics.releaseBitmaps();
}
} // namespace
