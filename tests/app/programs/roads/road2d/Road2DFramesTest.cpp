// Golden frames of the road 2D program in German, whose longer words must
// fit the layouts the English run frames (integration/Road2DRunTest) show:
// the selection, the start and end point dialogs with a measured distance
// on both pages, the chainage, curve and spiral entries (both modes) and
// the three boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "Road2DFixture.h"
#include "app/framework/UiServices.h"
#include "app/programs/roads/road2d/CheckDistDlgC.h"
#include "app/programs/roads/road2d/CheckObjectDlgC.h"
#include "app/programs/roads/road2d/ConfirmObjectDlgC.h"
#include "app/programs/roads/road2d/SpiralEnterDlgC.h"
#include "app/services/CheckInputDlgC.h"

namespace
{
using namespace road2dtest;

class Road2DFramesTest : public Road2DFixture
{
protected:
    void TearDown() override
    {
        // The dialogs go before the language data they point into.
        m_quill.reset();
        QuillIC::install(nullptr);
        loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
        Road2DFixture::TearDown();
    }
    void loadGerman()
    {
        m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
        ASSERT_FALSE(m_german.empty());
        loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
    }
    static std::string golden(const std::string& name) { return "w172_road2d_" + name + "_de"; }

    std::vector<std::uint8_t> m_german;
};

TEST_F(Road2DFramesTest, TheDialogsAndBoxesInGerman)
{
    loadGerman();
    toSelection();
    expectGoldenFrame(golden("16000"));
    press(16006);
    ASSERT_EQ(topId(), 16020);
    target(20.0, 30.0, 1.5);
    key(KEY_TRIGGER_2);
    expectGoldenFrame(golden("16020"));
    key(KEY_63);
    expectGoldenFrame(golden("16020_target"));
    {
        CheckDistDlgC box;
        expectGoldenBoxFrame(golden("16140"), box);
    }
    key(KEY_TRIGGER_1);
    ASSERT_EQ(topId(), 16080);
    expectGoldenFrame(golden("16080"));
    target(-30.0, 40.0, 1.5);
    key(KEY_TRIGGER_1);
    ASSERT_EQ(topId(), 16300);
    data().radius = 40.0;
    expectGoldenFrame(golden("16300"));
    {
        CheckObjectDlgC box;
        expectGoldenBoxFrame(golden("16150"), box);
    }
    {
        ConfirmObjectDlgC box;
        expectGoldenBoxFrame(golden("16160"), box);
    }
    press(16305);
    ASSERT_EQ(topId(), 16170);
    data().startChainage = 1234.5;
    expectGoldenFrame(golden("16170"));
    // A spiral over the same points: both entry modes.
    press(16176);
    key(KEY_ESC);
    ASSERT_EQ(topId(), 16000);
    press(16007);
    target(20.0, 30.0, 1.5);
    key(KEY_TRIGGER_1);
    target(-30.0, 40.0, 1.5);
    key(KEY_TRIGGER_1);
    ASSERT_EQ(topId(), 16380);
    data().radius = 150.0;
    data().spiralParameter = 75.0;
    edited(SpiralEnterDlgC::PARAMETER);
    expectGoldenFrame(golden("16380"));
    ASSERT_TRUE(top()->focusById(SpiralEnterDlgC::MODE));
    key(KEY_RIGHT);
    expectGoldenFrame(golden("16380_length"));
    {
        CheckInputDlgC box;
        expectGoldenBoxFrame(golden("11375"), box);
    }
}
} // namespace
