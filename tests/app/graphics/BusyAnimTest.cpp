// The busy animation: frames in order at its cadence on the manual clock,
// nesting, reset by a new dialog, and the drawing lock shared with the
// application thread (run under ThreadSanitizer in the TSan build). The
// measuring animation's beeps in EDM mode 9.
#include <gtest/gtest.h>

#include "StatusBarFixture.h"
#include "app/framework/BusyAnimationIC.h"
#include "app/framework/CommandC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BusyAnimationT.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/graphics/BusyStateWdgC.h"
#include "app/graphics/DisplayLockC.h"
#include "app/graphics/StatusIconAnimationC.h"
#include "app/graphics/TessmarkStatusManagerC.h"
#include "GraphicsTestSupport.h"
#include "platform/Wait.h"

namespace sbtest
{
namespace
{
class BusyAnimTest : public StatusBarFixture
{
protected:
    void TearDown() override
    {
        BusyAnimationT::deleteInstance();
        StatusBarFixture::TearDown();
    }

    // Waits until the worker painted `frames` frames and sits in its wait.
    void settle(BusyAnimationT* busy, std::uint32_t frames)
    {
        ASSERT_TRUE(eventually([&] {
            return busy->getFramesPainted() == frames && plat::detail::timedWaitCount() >= 1;
        })) << "painted " << busy->getFramesPainted() << " of " << frames;
    }
};

TEST_F(BusyAnimTest, FramesInOrderEveryHundredMilliseconds)
{
    m_dc.m_keepFrames = true;
    BusyAnimationT* busy = BusyAnimationT::getInstance();
    EXPECT_EQ(BusyAnimationIC::instance(), busy);
    EXPECT_FALSE(busy->hasThread()) << "no thread before the first busy state";

    busy->start();
    ASSERT_TRUE(busy->hasThread());
    settle(busy, 0);
    // The thread paints within one period, as an idle one notices a state.
    m_clock.advance(99);
    EXPECT_EQ(busy->getFramesPainted(), 0u);
    m_clock.advance(1);
    settle(busy, 1);
    EXPECT_EQ(busy->getLastFrame(), 0);
    for (std::uint32_t n = 2; n <= 10; ++n)
    {
        m_clock.advance(99);
        // Not a frame before its time.
        EXPECT_EQ(busy->getFramesPainted(), n - 1);
        m_clock.advance(1);
        settle(busy, n);
        EXPECT_EQ(busy->getLastFrame(), std::int32_t((n - 1) % 9));
    }
    const char* goldens[] = {"w13_busy_frame0", "w13_busy_frame1", "w13_busy_frame2"};
    for (std::size_t k = 0; k < 3; ++k)
    {
        const std::string message = gfx::compareGolden(goldens[k], m_dc.frameAt(k), 320, 240);
        EXPECT_TRUE(message.empty()) << message;
    }
    // The tenth frame is the first again.
    EXPECT_EQ(m_dc.frameAt(9), m_dc.frameAt(0));

    busy->stop();
    m_clock.advance(100);
    ASSERT_TRUE(eventually([&] { return plat::detail::timedWaitCount() >= 1; }));
    const std::uint32_t painted = busy->getFramesPainted();
    m_clock.advance(500);
    ASSERT_TRUE(eventually([&] { return plat::detail::timedWaitCount() >= 1; }));
    EXPECT_EQ(busy->getFramesPainted(), painted) << "no frames once stopped";
}

TEST_F(BusyAnimTest, NestedStatesShareTheAnimationAndADialogEndsIt)
{
    BusyAnimationT* busy = BusyAnimationT::getInstance();
    busy->start();
    busy->start();
    EXPECT_EQ(busy->getNesting(), 2);
    busy->stop();
    EXPECT_TRUE(busy->isActive()) << "the outer state still runs";
    busy->stop();
    EXPECT_FALSE(busy->isActive());
    busy->stop();
    EXPECT_EQ(busy->getNesting(), 0);

    busy->start();
    busy->start();
    BusyAnimationIC::instance()->reset();
    EXPECT_FALSE(busy->isActive());
    EXPECT_EQ(busy->getNesting(), 0);
}

TEST_F(BusyAnimTest, WithoutItsPictureNoThreadRuns)
{
    std::remove(m_root.host("Application Data/BusyAnim2.bmp").c_str());
    BusyAnimationT* busy = BusyAnimationT::getInstance();
    busy->start();
    settle(busy, 0);
    m_clock.advance(100);
    // The handle exists (the file is read on first use); the thread ends
    // when it finds no pixels and paints nothing.
    ASSERT_TRUE(eventually([&] { return !busy->hasThread(); }));
    EXPECT_EQ(busy->getFramesPainted(), 0u);
    busy->stop();
    busy->start();
    EXPECT_FALSE(busy->hasThread()) << "a thread that found no pixels is not started again";
}

// The application thread draws the status bar and flushes while the
// animation paints: both go through the drawing lock, so neither sees the
// other's half-drawn state (ThreadSanitizer reports any unguarded access).
TEST_F(BusyAnimTest, AnimationAndApplicationThreadTakeTurns)
{
    TessmarkStatusManagerC* bar = TessmarkStatusManagerC::getInstance();
    ASSERT_NE(bar, nullptr);
    BusyAnimationT* busy = BusyAnimationT::getInstance();
    busy->start();
    settle(busy, 0);
    for (std::uint32_t round = 1; round <= 20; ++round)
    {
        // The worker paints its frame while this thread draws the bar.
        m_clock.advance(100);
        CommandC* pass = nullptr;
        bar->drawIcons(&m_dc, pass, true);
        {
            DisplayLockC lock;
            m_dc.flush();
        }
        settle(busy, round);
    }
    busy->stop();
}

TEST_F(BusyAnimTest, BusyStatesOnTheStackShareTheAnimation)
{
    std::vector<std::uint8_t> language = gfx::readHostFile(ORLA_WIDGET_TEST_LAY);
    ASSERT_FALSE(language.empty());
    loadUiResources(language.data(), std::uint32_t(language.size()));
    BusyAnimationT* busy = BusyAnimationT::getInstance();
    {
        BusyStateAdgC outer(21);
        EXPECT_EQ(outer.getState(), BusyStateAdgC::STATE_IDLE);
        outer.show();
        EXPECT_EQ(outer.getState(), BusyStateAdgC::STATE_SHOWN);
        EXPECT_NE(dynamic_cast<BusyStateWdgC*>(outer.getWidget()), nullptr) << "built from the layout of adget 21";
        EXPECT_EQ(RegistryC::getInstance()->findAdget(21), nullptr) << "a stack object leaves the registry";
        EXPECT_TRUE(busy->isActive());
        {
            BusyStateAdgC inner(21);
            inner.show();
            EXPECT_EQ(busy->getNesting(), 2);
            // A busy state without a layout holds no share of the animation.
            BusyStateAdgC missing(9999);
            missing.show();
            EXPECT_EQ(missing.getWidget(), nullptr);
            EXPECT_EQ(RegistryC::getInstance()->findAdget(9999), nullptr);
        }
        EXPECT_EQ(busy->getNesting(), 1);
        EXPECT_TRUE(busy->isActive());
        m_dc.clearFullRedraw();
    }
    EXPECT_FALSE(busy->isActive());
    EXPECT_TRUE(m_dc.needsFullRedraw()) << "the screen is repainted without the animation";
}

TEST_F(BusyAnimTest, MeasuringAnimationBeepsInTrackingModeNine)
{
    StatusIconAnimationC animation;
    m_status.put(161, 9);
    EXPECT_EQ(animation.startAnimation(), 1);
    EXPECT_EQ(animation.startAnimation(), 0);
    EXPECT_TRUE(animation.isRunning());
    // The first pass beeps at once, then every third period.
    ASSERT_TRUE(eventually([&] { return animation.getBeepCount() == 1 && plat::detail::timedWaitCount() >= 1; }));
    for (int period = 1; period <= 6; ++period)
    {
        m_clock.advance(100);
        const std::uint32_t expected = 1 + std::uint32_t(period / 3);
        ASSERT_TRUE(eventually([&] {
            return animation.getBeepCount() == expected && plat::detail::timedWaitCount() >= 1;
        })) << period;
    }
    EXPECT_EQ(animation.stopAnimation(), 1);
    EXPECT_EQ(animation.stopAnimation(), 0);
    EXPECT_FALSE(animation.isRunning());

    m_status.put(161, 1);
    EXPECT_EQ(animation.startAnimation(), 1);
    m_clock.advance(1000);
    EXPECT_EQ(animation.stopAnimation(), 1);
    EXPECT_EQ(animation.getBeepCount(), 3u) << "no beeps outside mode 9";
}

} // namespace
} // namespace sbtest
