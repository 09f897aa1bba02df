// State widgets: the clock's minute repaint and full-screen pictures, the
// column widgets of monochrome layouts, and the factory's types.
#include <gtest/gtest.h>

#include <memory>

#include "GraphicsTestSupport.h"
#include "StatusBarFixture.h"
#include "app/framework/CommandC.h"
#include "app/graphics/AngleCountStateWdgC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/LeafWdgC.h"
#include "app/graphics/MorePgStateWdgC.h"
#include "app/graphics/QuickCodeStateWdgC.h"
#include "app/graphics/StatusWdgFactory.h"
#include "app/graphics/TessmarkQuickCodeStateC.h"
#include "app/graphics/TimeStateWdgC.h"
#include "app/graphics/VAngleStateWdgC.h"

namespace sbtest
{
namespace
{
class StateWidgetTest : public StatusBarFixture
{
protected:
    void TearDown() override
    {
        TessmarkQuickCodeStateC::deleteInstance();
        StatusBarFixture::TearDown();
    }

    // Draws the widget; whether the frame changed.
    bool drawChanges(LeafWdgC& widget)
    {
        const std::vector<std::uint8_t> before = frame();
        CommandC* pass = nullptr;
        widget.draw(&m_dc, pass);
        return frame() != before;
    }
};

TEST_F(StateWidgetTest, ClockRepaintsWhenTheMinuteChanges)
{
    TimeStateWdgC clock(PointT(4, 0));
    EXPECT_TRUE(drawChanges(clock));
    m_dc.restoreRegion(PointT(0, 0), SizeT(100, 32));
    m_clock.advance(30 * 1000);
    EXPECT_FALSE(drawChanges(clock)) << "same minute";
    m_clock.advance(30 * 1000);
    EXPECT_TRUE(drawChanges(clock)) << "next minute";
    m_dc.restoreRegion(PointT(0, 0), SizeT(100, 32));
    clock.clearContent(0);
    EXPECT_TRUE(drawChanges(clock)) << "cleared content repaints at once";
    const RectT tap = clock.getRect();
    EXPECT_EQ(tap.left, -5);
    EXPECT_EQ(tap.right, 59);
    EXPECT_EQ(tap.bottom, 32);
}

TEST_F(StateWidgetTest, FullScreenPicturesWhileSelected)
{
    for (const char* name : {"bt_lss.bmp", "Ombriel_BootLogo.bmp", "Ombriel_BootLogoColor.bmp"})
        gfx::writeHostFile(m_root.host(std::string("Application Data/") + name),
                           gfx::readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Application Data/" + name));
    TimeStateWdgC clock(PointT(4, 0));
    CommandC* pass = nullptr;
    clock.draw(&m_dc, pass);
    TimeStateWdgC::setScreenOverlay(2);
    EXPECT_TRUE(drawChanges(clock));
    EXPECT_TRUE(BitmapStoreC::getInstance()->contains(198));
    EXPECT_TRUE(BitmapStoreC::getInstance()->contains(200));
    m_dc.clear();
    EXPECT_TRUE(drawChanges(clock)) << "repainted at every draw while selected";
    TimeStateWdgC::setScreenOverlay(0);
    clock.draw(&m_dc, pass);
    EXPECT_FALSE(BitmapStoreC::getInstance()->contains(199)) << "released once deselected";
}

TEST_F(StateWidgetTest, ColumnWidgetsOfMonochromeLayouts)
{
    AngleCountStateWdgC count;
    count.setPositionXY(265, 101);
    m_status.put(171, 1);
    EXPECT_FALSE(drawChanges(count)) << "no anticlockwise picture on a colour display";

    VAngleStateWdgC vangle;
    vangle.setPositionXY(100, 100);
    m_status.put(206, 0);
    EXPECT_TRUE(drawChanges(vangle));
    EXPECT_FALSE(drawChanges(vangle)) << "same mode";
    m_status.put(206, 1);
    EXPECT_TRUE(drawChanges(vangle));

    MorePgStateWdgC more;
    more.setPositionXY(200, 100);
    EXPECT_TRUE(drawChanges(more)) << "both arrows without a dialog";
    m_dc.clear();
    EXPECT_TRUE(drawChanges(more)) << "paints at every draw";

    for (const char* name : {"Status_QuickCode_On.bmp", "Status_QuickCode_Off.bmp"})
        ASSERT_FALSE(gfx::readHostFile(m_root.host(std::string("Application Data/") + name)).empty());
    QuickCodeStateWdgC quick;
    quick.setPositionXY(10, 100);
    EXPECT_TRUE(drawChanges(quick));
    EXPECT_FALSE(drawChanges(quick));
    TessmarkQuickCodeStateC::getInstance()->setQuickCodeOn(true);
    EXPECT_TRUE(drawChanges(quick));
}

TEST_F(StateWidgetTest, FactoryTypes)
{
    const WDG_TYPE types[] = {25, 26, 27, 28, 29, 31, 33, 38, 39, 50, 54, 55, 57, 58, 61};
    for (WDG_TYPE type : types)
    {
        std::unique_ptr<LeafWdgC> widget(createStatusWdg(type));
        ASSERT_NE(widget, nullptr) << type;
        EXPECT_EQ(widget->getType(), type);
    }
    EXPECT_EQ(createStatusWdg(6), nullptr);
    EXPECT_EQ(createStatusWdg(42), nullptr);
}

} // namespace
} // namespace sbtest
