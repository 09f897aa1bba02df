// Golden frames of the intersection-point road program in English and in
// German (whose longer words must fit the same layouts): the three menus
// and every box of the program, the design point with its five values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "IpRoadFixture.h"
#include "app/adgets/MsgBoxAdgC.h"
#include "app/framework/QuillC.h"
#include "app/framework/UiServices.h"
#include "app/framework/UserApplicationC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/iproad/RodApplC.h"
#include "app/programs/iproad/RodCSPDlgC.h"
#include "app/programs/iproad/RodCenterSideDlgC.h"
#include "app/programs/iproad/RodCoordMsgBoxC.h"
#include "app/programs/iproad/RodECPDlgC.h"
#include "app/programs/iproad/RodTransmitDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/USBNoSpaceDlgC.h"
#include "app/services/USBXFoundDlgC.h"
#include "app/programs/iproad/RodSRPDlgC.h"
#include "app/programs/iproad/RodSurveyCrsDlgC.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/programs/iproad/RodCHMDlgC.h"
#include "app/programs/iproad/RodEHIDlgC.h"
#include "app/programs/iproad/RodEHPDlgC.h"
#include "app/programs/iproad/RodEditMenuDlgC.h"
#include "app/programs/iproad/RodEndPtMsgBoxC.h"
#include "app/programs/iproad/RodNoEndMsgBoxC.h"
#include "app/programs/iproad/RodNoIntersectionMsgBoxC.h"
#include "app/programs/iproad/RodOverWriteMsgBoxC.h"
#include "app/programs/iproad/RodRHCMsgBoxC.h"
#include "app/programs/iproad/RodSaveSuccessMsgBoxC.h"
#include "app/programs/iproad/RodVHIDlgC.h"
#include "app/programs/iproad/RodVHPDlgC.h"
#include "app/programs/iproad/RodVPMDlgC.h"
#include "app/programs/iproad/RodHrChangeMsgBoxC.h"
#include "app/programs/iproad/RodLayoutMenuDlgC.h"
#include "app/programs/iproad/RodMainMenuDlgC.h"
#include "app/programs/iproad/RodNoMeasureMsgBoxC.h"
#include "app/programs/iproad/RodOutRangeMsgBoxC.h"
#include "app/programs/iproad/RodRunMsgBoxC.h"
#include "app/programs/iproad/RodTsmtFailedMsgBoxC.h"
#include "app/programs/iproad/RodTsmtSuccessMsgBoxC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"

namespace
{
using namespace iproadtest;

// Walks the road program from its start softkey through its menus, data dialogs, field work and
// message boxes, comparing each screen with a stored golden frame. allFrames drives the one
// running RodApplC by switching its state directly and hands over to fieldWorkFrames for the parts
// that need instrument readings. The order matters: road, stake-out and fixed-point records are
// stored before the dialogs that show them, and everything runs against one job. Both languages
// share this path and differ only in the loaded language data and in m_tag, which selects the set
// of golden files.
class RodFramesTest : public IpRoadFixture
{
protected:
    // Undoes the setup in reverse: the framework object is destroyed, the installed pointer to it
    // cleared, and the fixture's own language data loaded again. The reload matters after the
    // German run, because m_german is freed with the test object and the resources must no longer
    // refer to it. The base teardown comes last.
    void TearDown() override
    {
        // The dialogs go before the language data they point into.
        m_quill.reset();
        QuillIC::install(nullptr);
        loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
        IpRoadFixture::TearDown();
    }
    // Must run before allFrames creates the framework, since dialogs point into the language data
    // loaded at that time. The tag is set last, once the file has been read and loaded.
    void loadGerman()
    {
        m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
        ASSERT_FALSE(m_german.empty());
        loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
        m_tag = "_de";
    }
    // Builds the name of a golden frame: "31100" becomes w53_iproad_31100 in English and
    // w53_iproad_31100_de in German.
    std::string golden(const std::string& name) const { return "w53_iproad_" + name + m_tag; }
    void allFrames()
    {
        ASSERT_EQ(devSetStatus(174, 0), 0);
        m_quill = std::make_unique<QuillC>();
        // Only the raw pointer is installed; m_quill remains the owner, so TearDown has to clear
        // the installation.
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        auto* appl = new RodApplC();
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        // The application opens on its start dialog, and this key leads on to the main menu. The
        // id check that follows keeps the first golden from being compared with some other dialog.
        ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY));
        ASSERT_EQ(topId(), RodMainMenuDlgC::DIALOG_ID);
        expectGoldenFrame(golden("31100"));
        ASSERT_TRUE(appl->switchToState(RodApplC::STATE_EDIT_MENU));
        expectGoldenFrame(golden("31110"));
        ASSERT_TRUE(appl->switchToState(RodApplC::STATE_LAYOUT_MENU));
        expectGoldenFrame(golden("31126"));
        ASSERT_TRUE(appl->switchToState(RodApplC::STATE_METHOD_MENU));
        expectGoldenFrame(golden("31211"));
        ASSERT_TRUE(appl->switchToState(RodApplC::STATE_POINTS_MENU));
        expectGoldenFrame(golden("31324"));
        // The data dialogs on a road of a start, a curve and an end.
        const std::string job = text(913);
        // Each row holds chainage, element kind, two coordinates and radius. The kind describes
        // the element beginning at that point: 0 a straight, 2 a spiral, 1 a curve, 3 the road
        // end. The road runs straight for 923.812 m, then has a 50 m spiral, a 50 m curve and
        // another 50 m spiral, then a straight of 426.188 m to 1500. Negative radii turn left,
        // which is why the second coordinate falls below zero.
        const PrincipalT road[] = {{0.0, 0, 0.0, 0.0, STRAIGHT},
                                   {923.812, 2, 923.8118, 0.0, -STRAIGHT},
                                   {973.812, 1, 973.7859, -2.0810, -200.0},
                                   {1023.812, 2, 1021.7905, -17.1612, -200.0},
                                   {1073.812, 0, 1066.8547, -36.5245, STRAIGHT},
                                   {1500.0, 3, 1440.8704, -240.8498, STRAIGHT}};
        // One number for each row of road: the start has 1, the four points that make up the curve
        // share 2, and the end has 3.
        const int numbers[] = {1, 2, 2, 2, 2, 3};
        // The bound must match the length of both arrays. The records go into the job named by
        // text 913, so the dialogs opened below find this road.
        for (int i = 0; i < 6; ++i)
            storePrincipal(road[i], job.c_str(), numbers[i]);
        ASSERT_TRUE(appl->switchToState(RodApplC::STATE_VIEW_PRINCIPAL));
        expectGoldenFrame(golden("31217"));
        ASSERT_TRUE(appl->switchToState(RodApplC::STATE_EDIT_PRINCIPAL));
        {
            // The values go straight into the dialog's fields and are only drawn, not stored, so
            // the road above stays as it is for the later frames. The cast also proves that the
            // state change brought up the expected dialog.
            auto* entry = dynamic_cast<RodEHPDlgC*>(top());
            ASSERT_NE(entry, nullptr);
            entry->chooseElement(1);
            entry->m_chainage = 1234.5;
            entry->m_radius = -350.0;
            entry->m_first = 5086.6025;
            entry->m_second = 1050.0;
        }
        expectGoldenFrame(golden("31228"));
        ASSERT_TRUE(appl->switchToState(RodApplC::STATE_VIEW_IP));
        {
            auto* view = dynamic_cast<RodVHIDlgC*>(top());
            ASSERT_NE(view, nullptr);
            // Moves the view one entry on from where it opens, before the frame is taken.
            view->step(+1);
        }
        expectGoldenFrame(golden("31239"));
        ASSERT_TRUE(appl->switchToState(RodApplC::STATE_EDIT_IP));
        {
            auto* entry = dynamic_cast<RodEHIDlgC*>(top());
            ASSERT_NE(entry, nullptr);
            entry->m_chainage = 1800.0;
            entry->m_first = 1600.0;
            entry->m_second = -450.0;
            entry->m_deflection = 0.5;
            entry->m_radius = 200.0;
            entry->m_spiral = 50.0;
        }
        expectGoldenFrame(golden("31251"));
        // Needs the road stored above and the running application. A failed assertion inside ends
        // only that helper, so the boxes below are still compared.
        fieldWorkFrames(*appl, job);
        // Puts the main menu back in front, so the boxes below do not appear over the last field
        // work dialog.
        ASSERT_TRUE(appl->switchToState(RodApplC::STATE_MAIN_MENU));

        {
            RodRHCMsgBoxC box;
            box.setValues(0.0001234, 0.0035);
            expectGoldenBoxFrame(golden("31263"), box);
        }
        {
            // Each box lives in its own block and is destroyed before the next one is built.
            RodOverWriteMsgBoxC box;
            expectGoldenBoxFrame(golden("31272"), box);
        }
        {
            RodSaveSuccessMsgBoxC box;
            expectGoldenBoxFrame(golden("31279"), box);
        }
        {
            RodNoIntersectionMsgBoxC box;
            expectGoldenBoxFrame(golden("31313"), box);
        }
        {
            RodEndPtMsgBoxC box;
            expectGoldenBoxFrame(golden("31316"), box);
        }
        {
            RodNoEndMsgBoxC box;
            expectGoldenBoxFrame(golden("31319"), box);
        }
        {
            RodExitMsgBoxC box;
            expectGoldenBoxFrame(golden("31309"), box);
        }
        {
            // The box that evaluateRodElement raises for an element it cannot use, such as a
            // spiral with the same radius of 300 at both ends.
            RodInvalidMsgBoxC box;
            expectGoldenBoxFrame(golden("31276"), box);
        }
        {
            RodTsmMsgBoxC box;
            expectGoldenBoxFrame(golden("31322"), box);
        }
        {
            RodNoMeasureMsgBoxC box;
            expectGoldenBoxFrame(golden("31286"), box);
        }
        {
            RodTsmtFailedMsgBoxC box;
            expectGoldenBoxFrame(golden("31296"), box);
        }
        {
            RodTsmtSuccessMsgBoxC box;
            expectGoldenBoxFrame(golden("31299"), box);
        }
        {
            RodOutRangeMsgBoxC box;
            expectGoldenBoxFrame(golden("31302"), box);
        }
        {
            RodHrChangeMsgBoxC box;
            expectGoldenBoxFrame(golden("31305"), box);
        }
        {
            RodRunMsgBoxC box;
            expectGoldenBoxFrame(golden("31323"), box);
        }
        {
            RodCoordMsgBoxC box;
            box.m_chainage = 1234.567;
            box.m_northing = 5086.6025;
            box.m_easting = 1050.0;
            // A negative offset lies left of the road, and an offset angle of a right angle
            // measures it square to the road's direction.
            box.m_offset = -3.25;
            box.m_offsetAngle = RodDataC::ROD_HALF_PI;
            expectGoldenBoxFrame(golden("31352"), box);
        }
    }

    // Turns the page through the top dialog's widget tree instead of a key. The dialog is drawn
    // first, and the new page shows in the next frame that is compared.
    void nextPage()
    {
        draw();
        auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
        ASSERT_NE(tree, nullptr);
        tree->nextPage();
    }
    // The stake-out before and after a measurement (its second page too),
    // the cross-section survey's two pages, the two lists with records.
    void fieldWorkFrames(RodApplC& appl, const std::string& job)
    {
        m_observation->values[85] = 900.0; // the station on the first straight
        // With 85 at 900 and 84 at 0 the station stands on the line of the first straight, short
        // of its end at 923.812. Value 86 is the station height.
        m_observation->values[84] = 0.0;
        m_observation->values[86] = 100.0;
        // Values 82 and 81 are the target's position, in the same order of coordinates as 85 and
        // 84 for the station.
        m_observation->values[82] = 981.2;
        m_observation->values[81] = 1.3;
        m_observation->values[83] = 101.25;
        m_observation->values[21] = 0.2;
        m_observation->values[22] = 1.5;
        ASSERT_TRUE(appl.switchToState(RodApplC::STATE_CENTER_SIDE));
        auto* stake = dynamic_cast<RodCenterSideDlgC*>(top());
        ASSERT_NE(stake, nullptr);
        stake->m_chainage = 980.0;
        // A plain assignment does not tell the dialog that anything changed, so each value is
        // reported as if it had been typed. Chainage 980 lies 6.188 m into the curve that begins
        // at 973.812, and the offset of 1.5 is to the right.
        stake->fieldEntered(RodCenterSideDlgC::CHAINAGE);
        stake->m_offset = 1.5;
        stake->fieldEntered(RodCenterSideDlgC::OFFSET);
        expectGoldenFrame(golden("31169"));
        // The target moves from 981.2, 1.3 to 979.95, 2.9 before the measure key is pressed, so
        // the measured frame has a new position to show. The other readings stay as set above.
        m_observation->values[82] = 979.95;
        m_observation->values[81] = 2.9;
        ASSERT_TRUE(pressSoftkey(RodCenterSideDlgC::MEASURE_SOFTKEY));
        expectGoldenFrame(golden("31169_measured"));
        nextPage();
        expectGoldenFrame(golden("31169_road"));
        ASSERT_TRUE(appl.switchToState(RodApplC::STATE_SURVEY_CRS));
        // Measures with the readings left over from the stake-out.
        ASSERT_TRUE(pressSoftkey(RodSurveyCrsDlgC::MEASURE_SOFTKEY));
        expectGoldenFrame(golden("31149"));
        nextPage();
        expectGoldenFrame(golden("31149_point"));
        FixStringT jobName, id, label;
        jobName.assignNarrow(job.c_str());
        id.assignNarrow("5B9I-aI");
        label.assignNarrow("HY");
        FSRecordRefT ref;
        // One record for each of the two lists, under the same job as the road. Both must be
        // stored before their list is opened.
        storeIpStakeoutResult(ref, id, jobName, 5086.6025, 1050.0, 101.234, label);
        storeCrossSectionPoint(ref, id, jobName, 99.875, label);
        ASSERT_TRUE(appl.switchToState(RodApplC::STATE_STAKE_RESULTS));
        expectGoldenFrame(golden("31330"));
        ASSERT_TRUE(appl.switchToState(RodApplC::STATE_CROSS_SECTION_POINTS));
        expectGoldenFrame(golden("31342"));
        // The road files in both directions, the stick's boxes over them.
        ASSERT_TRUE(appl.switchToState(RodApplC::STATE_TRANSMIT));
        expectGoldenFrame(golden("31142"));
        auto* files = dynamic_cast<RodTransmitDlgC*>(top());
        ASSERT_NE(files, nullptr);
        // Stays in the same dialog and changes only the choice, so the two frames differ by
        // direction alone.
        files->choose(0, 1);
        expectGoldenFrame(golden("31142_upload"));
        {
            // Drawn here, while the file dialog is still in front, and not with the boxes in
            // allFrames, which follow the return to the main menu.
            USBXFoundDlgC box;
            expectGoldenBoxFrame(golden("6420"), box);
        }
        {
            USBNoSpaceDlgC box;
            expectGoldenBoxFrame(golden("6460"), box);
        }
        // The fixed points: one stored, one being entered.
        ASSERT_TRUE(recordFixedPoint("FP-1000", job.c_str(), 2345.678, 5086.6025, INVALID_DOUBLE, "KERB").isValid());
        // The stored point has INVALID_DOUBLE as its third value, so this view has a missing
        // number to draw, while the point entered below has all of its values.
        ASSERT_TRUE(appl.switchToState(RodApplC::STATE_VIEW_FIXED));
        expectGoldenFrame(golden("31191"));
        ASSERT_TRUE(appl.switchToState(RodApplC::STATE_EDIT_FIXED));
        auto* entry = dynamic_cast<RodECPDlgC*>(top());
        ASSERT_NE(entry, nullptr);
        entry->m_pointId.assignNarrow("FP-1001");
        entry->m_northing = 5100.125;
        entry->m_easting = 2350.5;
        entry->m_height = 101.25;
        entry->m_code.assignNarrow("KERB");
        expectGoldenFrame(golden("31201"));
    }

    // Holds the German language data for as long as the resources refer to it; it must not be
    // changed or resized after loading.
    std::vector<std::uint8_t> m_german;
    // Empty for English, so those golden names carry no suffix.
    std::string m_tag;
};

TEST_F(RodFramesTest, MenusAndBoxes)
{
    allFrames();
}

TEST_F(RodFramesTest, MenusAndBoxesInGerman)
{
    // Comes first so that every dialog is created from the German texts.
    loadGerman();
    allFrames();
}
} // namespace
