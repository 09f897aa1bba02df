// The dialogs round the measuring: the method choice (2190), the results
// (2220) and the residuals (2240) on the data of measured targets; golden
// frames of them and of the boxes 2140 and 2150.
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "OrientationFixture.h"
#include "OrientationScene.h"
#include "app/adgets/MsgBoxAdgC.h"
#include "app/programs/height/HgtWarning6DlgC.h"
#include "app/programs/station/SorConfirmMsgBoxC.h"
#include "app/programs/station/SorExitMsgBoxC.h"
#include "app/programs/station/SorResidualsDlgC.h"
#include "app/programs/station/SorResultsDlgC.h"
#include "app/programs/station/SorSelectDlgC.h"
#include "app/programs/station/SorStaOriSameCoordsMsgBoxC.h"
#include "app/storage/FSOrientationResultC.h"

namespace
{
using namespace orientationtest;

// Fixture with a solved orientation: three targets are observed and computed in SetUp, so each
// test builds its dialog on finished residuals. The dialogs receive m_data as a plain pointer, so
// the data must outlive them.
class SorResultDialogsTest : public OrientationFixture
{
protected:
    void SetUp() override
    {
        OrientationFixture::SetUp();
        m_data->loadSystemValues();
        m_scene.setStation(*m_data);
        const double positions[][3] = {{1100.0, 2050.0, 101.0}, {950.0, 2120.0, 99.5}, {900.0, 1900.0, 100.5}};
        const double errors[] = {0.0001, -0.0002, 0.0001};
        // Three targets times two faces make six observations. Both faces of a target share an id
        // and an error, so they merge: the dialogs below count 3 targets, not 6.
        for (int i = 0; i < 3; ++i)
            for (int face : {1, 2})
                m_scene.observe(*m_data, ("T" + std::to_string(i + 1)).c_str(), positions[i][0], positions[i][1],
                                positions[i][2], face, errors[i]);
        // Index 1 is T2, the only target given a code here. It is the one on show when the frame
        // 2240_second is taken.
        m_data->targets[1].point.setCode("WALL");
        // A fatal failure in SetUp keeps the test body from running, so no test reads residuals
        // that were not computed.
        ASSERT_TRUE(computeOrientation(*m_data));
    }
    void TearDown() override
    {
        // The hosted dialogs go before the base fixture takes down the data they point to.
        m_quill.reset();
        OrientationFixture::TearDown();
    }
    void frame(const std::string& name) { expectGoldenFrame("w54_orientation_" + name); }
    void boxFrame(const std::string& name, MsgBoxAdgC& box) { expectGoldenBoxFrame("w54_orientation_" + name, box); }

    OrientationSceneT m_scene;
};

TEST_F(SorResultDialogsTest, TheMethodChoice)
{
    for (const auto& [key, choice] : {std::pair{SorSelectDlgC::KEY_POINTS, SorSelectDlgC::CHOICE_POINTS},
                                      std::pair{SorSelectDlgC::KEY_ENTERED_HZ, SorSelectDlgC::CHOICE_ENTERED_HZ}})
    {
        auto* dialog = new SorSelectDlgC();
        SorDialogHostApplC& appl = host(dialog);
        // Both passes open the same dialog, so one frame before the first key is enough.
        if (choice == SorSelectDlgC::CHOICE_POINTS)
            frame("2190");
        ASSERT_TRUE(pressSoftkey(key));
        // Each pass has a fresh host, so the count of closes starts at zero again.
        EXPECT_EQ(appl.closed, 1);
        EXPECT_EQ(dialog->getChoice(), choice);
        m_quill.reset();
    }
}

// Residuals and measure more close with their codes; set stores and
// applies, or beeps and stays when the job has no station record.
TEST_F(SorResultDialogsTest, TheResultsSoftkeys)
{
    {
        auto* dialog = new SorResultsDlgC(m_data.get());
        SorDialogHostApplC& appl = host(dialog);
        EXPECT_EQ(msgbox::narrow(dialog->getCountText()), "3");
        EXPECT_EQ(msgbox::narrow(dialog->getStationId()), "ST1");
        frame("2220");
        // The host only counts closes and leaves the dialog in place. That is why one dialog can
        // take several closing keys here, with closed going 1, 2 and later 3.
        ASSERT_TRUE(pressSoftkey(SorResultsDlgC::KEY_RESIDUALS));
        EXPECT_EQ(dialog->getResult(), SorResultsDlgC::RESULT_RESIDUALS);
        ASSERT_TRUE(pressSoftkey(SorResultsDlgC::KEY_MEASURE));
        EXPECT_EQ(dialog->getResult(), SorResultsDlgC::RESULT_MEASURE);
        EXPECT_EQ(appl.closed, 2);
        // No station record of the station: beep, the dialog stays.
        const int beeps = calls("beepAlarm");
        // The count of closes must stay at 2, which shows that the refused set did not close the
        // dialog.
        ASSERT_TRUE(pressSoftkey(SorResultsDlgC::KEY_SET));
        EXPECT_EQ(appl.closed, 2);
        EXPECT_EQ(calls("beepAlarm"), beeps + 1);
        // Keys 23 to 27 are refused.
        deliverKey(KEY_TRIGGER_1);
        EXPECT_EQ(calls("beepAlarm"), beeps + 2);
        // With the station record in the job, the same key that beeped above now goes through.
        ASSERT_TRUE(storeStationRecord("SITE", "ST1"));
        ASSERT_TRUE(pressSoftkey(SorResultsDlgC::KEY_SET));
        EXPECT_EQ(appl.closed, 3);
        EXPECT_EQ(dialog->getResult(), SorResultsDlgC::RESULT_SET);
        EXPECT_NEAR(value(426), m_data->backsightAzimuth, 1e-12);
        FSOrientationResultC result;
        const std::vector<RecordingRowT> r = rows();
        // Guards the unsigned subtraction below: with three rows, size() - 4 would wrap round to a
        // huge index.
        ASSERT_GE(r.size(), 4u);
        // The result is the fourth row from the end, so three more rows are stored after it.
        ASSERT_TRUE(result.load(refOf(r[r.size() - 4])));
        EXPECT_EQ(result.getTargetCount(), 3);
        EXPECT_EQ(result.getSetupMethod(), 2);
        m_quill.reset();
    }
    // ESC asks first; after a manual orientation it only beeps.
    for (bool manual : {false, true})
    {
        m_data->setManualOrientationApplied(manual ? 1 : 0);
        auto* dialog = new SorResultsDlgC(m_data.get());
        SorDialogHostApplC& appl = host(dialog);
        // The second argument holds the keys that answer a box. SOFT4 declines, so the first pass
        // shows the exit box and stays open (closed 0); the manual pass shows no box and closes at
        // once (closed 1).
        std::vector<int> shown = press(KEY_ESC, {KEY_SOFT4});
        EXPECT_EQ(shown, manual ? std::vector<int>{} : std::vector<int>{SorExitMsgBoxC::BOX_ID});
        EXPECT_EQ(appl.closed, manual ? 1 : 0);
        if (!manual)
        {
            // SOFT1 accepts the same box, and only now does the dialog close.
            shown = press(KEY_ESC, {KEY_SOFT1});
            EXPECT_EQ(appl.closed, 1);
        }
        EXPECT_EQ(dialog->getResult(), SorResultsDlgC::RESULT_LEAVE);
        m_quill.reset();
    }
}

// Right on the last target turns to the first, left on the first to the
// last; ESC leaves; softkey 2250 goes back to the results.
TEST_F(SorResultDialogsTest, TheResidualsTurnRound)
{
    // Target numbers count from 1, while targets[] counts from 0: target 1 is page 1/3 and
    // targets[0].
    m_data->selectTarget(1);
    auto* dialog = new SorResidualsDlgC(m_data.get());
    SorDialogHostApplC& appl = host(dialog);
    EXPECT_EQ(msgbox::narrow(dialog->getPageText()), "1/3");
    EXPECT_EQ(msgbox::narrow(dialog->getTargetIdText()), "T1");
    EXPECT_DOUBLE_EQ(dialog->getOrientationResidual(), m_data->targets[0].angularResidual);
    frame("2240");
    // Left from page 1 wraps to 3. The two rights that follow go 3 to 1 and 1 to 2, and a
    // different residual is checked on each of the three targets.
    deliverKey(KEY_LEFT);
    EXPECT_EQ(msgbox::narrow(dialog->getPageText()), "3/3");
    EXPECT_EQ(msgbox::narrow(dialog->getTargetIdText()), "T3");
    EXPECT_DOUBLE_EQ(dialog->getHeightResidual(), m_data->targets[2].heightResidual);
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(msgbox::narrow(dialog->getPageText()), "1/3");
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(msgbox::narrow(dialog->getTargetIdText()), "T2");
    EXPECT_DOUBLE_EQ(dialog->getLateralResidual(), m_data->targets[1].lateralResidual);
    frame("2240_second");
    const int beeps = calls("beepAlarm");
    deliverKey(KEY_USER1);
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    ASSERT_TRUE(pressSoftkey(SorResidualsDlgC::KEY_RESULTS));
    EXPECT_EQ(dialog->getResult(), SorResidualsDlgC::RESULT_RESULTS);
    // The dialog still takes keys after the results softkey closed it once. Accepting the exit box
    // makes the second close and replaces the result with leave.
    EXPECT_EQ(press(KEY_ESC, {KEY_SOFT1}), std::vector<int>{SorExitMsgBoxC::BOX_ID});
    EXPECT_EQ(dialog->getResult(), SorResidualsDlgC::RESULT_LEAVE);
    EXPECT_EQ(appl.closed, 2);
}

TEST_F(SorResultDialogsTest, BoxFrames)
{
    // The boxes are drawn over a hosted dialog, so its picture is part of each golden frame.
    host(new SorSelectDlgC());
    {
        // Each box has its own scope and is destroyed before the next one is built.
        SorConfirmMsgBoxC box;
        boxFrame("2140", box);
    }
    {
        SorStaOriSameCoordsMsgBoxC box;
        boxFrame("2150", box);
    }
    {
        HgtWarning6DlgC box;
        boxFrame("5155", box);
    }
}
}  // namespace
