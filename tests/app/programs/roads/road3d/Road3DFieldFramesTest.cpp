// Golden frames of the road 3D field work in English and in German (whose
// longer words must fit the same layouts): the design values, the road
// stake-out on its three pages before and after a measurement and in the
// curve-centre mode, the slope definition and stake-out, the road and slope
// checks, and the boxes they raise over them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "Road3DFieldFixture.h"
#include "app/framework/UiServices.h"
#include "app/graphics/DialogWdgC.h"
#include "app/programs/roads/road3d/CheckRoadDlgC.h"
#include "app/programs/roads/road3d/CheckSlopeDlgC.h"
#include "app/programs/roads/road3d/DefineSlopeDlgC.h"
#include "app/programs/roads/road3d/Road3DDefChainNeededDlgC.h"
#include "app/programs/roads/road3d/Road3DHgtMustBeDefinedDlgC.h"
#include "app/programs/roads/road3d/Road3DOutOfAlignDlgC.h"
#include "app/programs/roads/road3d/Road3DRecordDlgC.h"
#include "app/programs/roads/road3d/StakeRoadDlgC.h"
#include "app/programs/roads/road3d/StakeSlopeDlgC.h"

namespace
{
using namespace road3dtest;

// Takes one alignment through the field dialogs in a fixed order and compares the shown pages with
// stored pictures. allFrames opens a dialog from the design values, aims the simulated instrument
// at a point, presses the distance key, takes the pictures and returns with back. The distance
// keys measure without recording a result. loadGerman has to come before allFrames, so that the
// dialogs are built with the German texts.
class Road3DFieldFramesTest : public Road3DFieldFixture
{
protected:
    void TearDown() override
    {
        // The dialogs go before the language data they point into.
        m_quill.reset();
        QuillIC::install(nullptr);
        loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
        Road3DFieldFixture::TearDown();
    }
    void loadGerman()
    {
        m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
        ASSERT_FALSE(m_german.empty());
        loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
        m_tag = "_de";
    }
    void frame(const std::string& name) { expectGoldenFrame("w170_road3d_" + name + m_tag); }
    // The box is drawn over the shown dialog without being answered, and is gone on return, so the
    // walk goes on from the same dialog.
    template <class B>
    void boxFrame(const std::string& name)
    {
        B box;
        expectGoldenBoxFrame("w170_road3d_" + name + m_tag, box);
    }
    // Every page of the shown dialog, the first one last.
    void pages(const std::string& name, int count)
    {
        // nextPage after the last page leads to the first: with a count of 3 the pages go 1, 2, 3
        // and back to 1. The count must be the dialog's own, or the pictures get the wrong page
        // names.
        for (int page = 1; page <= count; ++page)
        {
            frame(name + "_p" + std::to_string(page));
            draw();
            auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
            ASSERT_NE(tree, nullptr);
            tree->nextPage();
        }
        draw();
    }
    void back() { boxesOf([&] { deliverKey(KEY_ESC); }, 0); }
    void allFrames()
    {
        toDesignValues();
        values()->setValues(2.5, 3.5, 0.05, 140.0, 20.0, INVALID_DOUBLE);
        frame("12450");
        boxFrame<Road3DDefChainNeededDlgC>("12690");
        boxFrame<Road3DHgtMustBeDefinedDlgC>("12680");

        ASSERT_EQ(openWith(EnterValuesDlgC::KEY_STAKE, 2.5, 3.5, 140.0, 20.0, 100.0),
                  std::vector<int>{StakeRoadDlgC::DIALOG_ID});
        auto* stake = dynamic_cast<StakeRoadDlgC*>(top());
        ASSERT_TRUE(selectText(stake->lineList(), 12802));
        stake->getPointId().assignNarrow("S17");
        stake->computeValues();
        pages("12470", 3);
        boxFrame<Road3DOutOfAlignDlgC>("12625");
        // Station 140 is 40 along the straight, so the right edge lies at 1000 + 3.5 = 1003.5,
        // 2040. The point is 0.3 outside it, 0.6 past the station and 0.15 below the design
        // height.
        aimAt(1003.8, 2040.6, 99.85);
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(StakeRoadDlgC::KEY_DISTANCE)); });
        pages("12470_measured", 3);
        boxFrame<Road3DRecordDlgC>("12685");
        back();

        values()->updateCurveSoftkey();
        values()->setValues(2.5, 3.5, 0.0, 250.0, 20.0, 100.0);
        // The curve key shows for a chainage on the arc, and 250 lies between 200 and 357.08. It
        // is brought up to date here, before it is pressed.
        values()->updateCurveSoftkey();
        ASSERT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(EnterValuesDlgC::KEY_CURVE_CENTRE)); }),
                  std::vector<int>{StakeRoadDlgC::DIALOG_ID});
        // The arc starts at 1000, 2100 heading north and turns right with radius 100, so its
        // centre is 1100, 2100. The point misses it by 0.4 east and 0.3 north.
        aimAt(1099.6, 2100.3, 100.2);
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(StakeRoadDlgC::KEY_DISTANCE)); });
        frame("12470_centre");
        back();

        ASSERT_EQ(openWith(EnterValuesDlgC::KEY_SLOPE, 2.5, 3.5, 140.0, 20.0, 100.0),
                  std::vector<int>{DefineSlopeDlgC::DIALOG_ID});
        auto* definition = dynamic_cast<DefineSlopeDlgC*>(top());
        ASSERT_TRUE(selectText(definition->lineList(), 12801));
        ASSERT_TRUE(selectText(definition->typeList(), 12826));
        definition->setGradient(0.5);
        frame("12540");
        ASSERT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(DefineSlopeDlgC::KEY_CONFIRM)); }),
                  std::vector<int>{StakeSlopeDlgC::DIALOG_ID});
        aimAt(1008.0, 2040.3, 101.2);
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(StakeSlopeDlgC::KEY_DISTANCE)); });
        pages("12550", 3);
        back();

        // The answer to the information box is queued beforehand: the box comes up inside
        // openWith, which is given no escapes here.
        pushKey(KEY_SOFT4);
        ASSERT_EQ(openWith(EnterValuesDlgC::KEY_CHECK, 2.5, 3.5, 140.0, 20.0, 100.0, 0),
                  (std::vector<int>{BOX_STAKE_INFO, CheckRoadDlgC::DIALOG_ID}));
        ASSERT_TRUE(selectText(dynamic_cast<CheckRoadDlgC*>(top())->lineList(), 12800));
        // A check finds the chainage from the point, not from the start value 140: 100 + 61.2 =
        // 161.2. The left edge is at 997.5, so the point lies 0.4 outside it.
        aimAt(997.1, 2061.2, 100.15);
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(CheckRoadDlgC::KEY_DISTANCE)); });
        pages("12420", 2);
        back();

        pushKey(KEY_SOFT4);
        ASSERT_EQ(openWith(EnterValuesDlgC::KEY_SLOPE_CHECK, 2.5, 3.5, 140.0, 20.0, 100.0, 0),
                  (std::vector<int>{BOX_STAKE_INFO, CheckSlopeDlgC::DIALOG_ID}));
        ASSERT_TRUE(selectText(dynamic_cast<CheckSlopeDlgC*>(top())->lineList(), 12802));
        aimAt(1009.0, 2061.2, 97.4);
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(CheckSlopeDlgC::KEY_DISTANCE)); });
        pages("12580", 2);
    }

    std::vector<std::uint8_t> m_german;
    std::string m_tag;
};

TEST_F(Road3DFieldFramesTest, FieldWork)
{
    allFrames();
}

TEST_F(Road3DFieldFramesTest, FieldWorkInGerman)
{
    loadGerman();
    allFrames();
}
} // namespace
