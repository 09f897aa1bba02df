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
#include "app/programs/roads/road2d/RangeMDlgC.h"
#include "app/programs/roads/road2d/RoadStoDlgC.h"
#include "app/programs/roads/road2d/SpiralEnterDlgC.h"
#include "app/programs/roads/road2d/StOutEnterDlgC.h"
#include "app/framework/MeasurementEvtC.h"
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
    static std::string golden173(const std::string& name) { return "w173_road2d_" + name + "_de"; }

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

// The located points of the three kinds with their plan graphics (before
// and after a measurement), the range question, the stake-out entries with
// their box and question, the stake-out's pages on the centre line, on the
// left side and at a curve's centre, and the coordinate view. The station
// stands at (1000, 2000).
TEST_F(Road2DFramesTest, TheLocatedPointsAndTheStakeoutInGerman)
{
    loadGerman();
    toSelection();
    // A straight due north from (1010, 2000), 200 long.
    press(16005);
    target(1010.0, 2000.0, 100.0);
    key(KEY_TRIGGER_1);
    target(1010.0, 2200.0, 100.0);
    key(KEY_TRIGGER_1);
    ASSERT_EQ(topId(), 16170);
    press(16177);
    ASSERT_EQ(topId(), 16230);
    expectGoldenFrame(golden173("16230"));
    target(1012.0, 2050.0, 101.0);
    key(KEY_TRIGGER_2);
    expectGoldenFrame(golden173("16230_measured"));
    key(KEY_63);
    expectGoldenFrame(golden173("16230_target"));
    target(1012.0, 2250.0, 101.0);
    key(KEY_TRIGGER_1);
    ASSERT_EQ(topId(), 16360);
    expectGoldenFrame(golden173("16360"));
    press(16362);
    ASSERT_EQ(topId(), 16230);
    press(16228);
    ASSERT_EQ(topId(), 16340);
    expectGoldenFrame(golden173("16340"));
    key(KEY_ESC);
    // The stake-out entries and their box and question.
    key(KEY_ESC);
    ASSERT_EQ(topId(), 16170);
    press(16178);
    ASSERT_EQ(topId(), 16250);
    data().leftOffset = 2.5;
    data().rightOffset = 2.5;
    data().chainageInterval = 10.0;
    data().stakeHeight = 100.5;
    expectGoldenFrame(golden173("16250"));
    {
        RangeMDlgC box;
        expectGoldenBoxFrame(golden173("16400"), box);
    }
    data().chainageInterval = 0.001;
    press(StOutEnterDlgC::STAKE_SOFTKEY);
    ASSERT_EQ(topId(), 16410);
    expectGoldenFrame(golden173("16410"));
    press(16412);
    ASSERT_EQ(topId(), 16270);
    key(KEY_ESC);
    data().chainageInterval = 10.0;
    press(StOutEnterDlgC::STAKE_SOFTKEY);
    ASSERT_EQ(topId(), 16270);
    // Chainage 30 on the centre line, then on the left side; the reflector
    // near it.
    ASSERT_TRUE(top()->focusById(RoadStoDlgC::CHAINAGE_LIST));
    for (int i = 0; i < 3; ++i)
        key(KEY_RIGHT);
    target(1010.3, 2029.5, 100.2);
    deliver(new MeasurementEvtC());
    expectGoldenFrame(golden173("16270"));
    ASSERT_TRUE(top()->focusById(RoadStoDlgC::SIDE_LIST));
    key(KEY_RIGHT);
    deliver(new MeasurementEvtC());
    expectGoldenFrame(golden173("16270_left"));
    key(KEY_63);
    expectGoldenFrame(golden173("16270_offsets"));
    key(KEY_63);
    expectGoldenFrame(golden173("16270_graph"));

    // A left-hand curve of radius 100 from (1010, 2000) to (910, 2100): its
    // located points and the stake-out of its centre.
    key(KEY_ESC);
    press(StOutEnterDlgC::BACK_SOFTKEY);
    press(16176);
    key(KEY_ESC);
    ASSERT_EQ(topId(), 16000);
    press(16006);
    target(1010.0, 2000.0, 100.0);
    key(KEY_TRIGGER_1);
    target(910.0, 2100.0, 100.0);
    key(KEY_TRIGGER_1);
    ASSERT_EQ(topId(), 16300);
    data().radius = 100.0;
    press(16305);
    ASSERT_EQ(topId(), 16170);
    press(16177);
    ASSERT_EQ(topId(), 16232);
    expectGoldenFrame(golden173("16232"));
    target(950.0, 2080.0, 101.0);
    key(KEY_TRIGGER_2);
    expectGoldenFrame(golden173("16232_measured"));
    key(KEY_ESC);
    press(16178);
    press(StOutEnterDlgC::CENTRE_SOFTKEY);
    ASSERT_EQ(topId(), 16270);
    target(910.5, 2000.25, 99.0);
    deliver(new MeasurementEvtC());
    expectGoldenFrame(golden173("16270_centre"));

    // A spiral turning left from (1010, 2000), starting straight: radius
    // 150, A 75, length 37.5 (its end from the reference script).
    key(KEY_ESC);
    press(StOutEnterDlgC::BACK_SOFTKEY);
    press(16176);
    key(KEY_ESC);
    ASSERT_EQ(topId(), 16000);
    press(16007);
    target(1010.0, 2000.0, 100.0);
    key(KEY_TRIGGER_1);
    target(1032.92671063533767, 2029.64226672599494, 100.0);
    key(KEY_TRIGGER_1);
    ASSERT_EQ(topId(), 16380);
    data().radius = 150.0;
    data().spiralParameter = 75.0;
    edited(SpiralEnterDlgC::PARAMETER);
    press(16389);
    ASSERT_EQ(topId(), 16170);
    press(16177);
    ASSERT_EQ(topId(), 16234);
    expectGoldenFrame(golden173("16234"));
    target(1022.0, 2020.0, 101.0);
    key(KEY_TRIGGER_2);
    expectGoldenFrame(golden173("16234_measured"));
}
} // namespace
