// The remote height over the survey's fixture (real boxes, real job
// files): the way from the set-up panel through the reference to the
// remote points, the reflectorless reference and its base, the stake-out
// of a height, the reflector height held at 0 in the reflectorless
// dialogs and given back, and the paths a user meets when something is
// missing (no distance, no stake-out data, escape asked).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HeightFixture.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/framework/UserApplicationC.h"
#include "app/menus/UserKeyFunctionsC.h"
#include "app/programs/height/HgtApplC.h"
#include "app/programs/height/HgtTargetDlgC.h"
#include "app/programs/height/HipNotActiveDlgC.h"
#include "app/programs/height/RehApplC.h"
#include "app/programs/height/RehBasePtDlgC.h"
#include "app/programs/height/RehRecordDlgC.h"
#include "app/programs/height/RehRefPtDlg1C.h"
#include "app/programs/height/RehRefPtDlg2C.h"
#include "app/programs/height/RehRemPtDlgC.h"
#include "app/programs/height/RehStakeoutDlgC.h"
#include "app/services/PointIds.h"
#include "app/settings/EdmSetupApplC.h"
#include "app/services/SettingsCacheC.h"
#include "app/settings/SettingsServicesC.h"
#include "app/storage/FSUserIteratorC.h"

namespace
{
using namespace heighttest;

constexpr int REH_BOX_NO_MEASUREMENT = 6563;
constexpr int REH_BOX_NO_DIFFERENCES = 6566;
constexpr int REH_BOX_POINT_DATA = 6110;
constexpr int REH_BOX_TRANSFER_NOT_HERE = 5170;
constexpr std::int32_t REH_QUICK_HEIGHT_TRANSFER = 4;

// The set-up panel's continue makes the default job current (the
// fixture's job has no corrections record, so the panel counts it unset):
// the program records into the job system text 913 names then.
std::string rehJob()
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    devGetSysAscii(913, job);
    return job;
}

int rehCount(std::uint8_t type)
{
    FSUserIteratorC it;
    it.setJobName(rehJob().c_str());
    it.addItemType(type);
    it.setWrapAround(false);
    return it.start(false) ? it.getCount() : 0;
}

std::string rehNarrow(const FixStringT& text)
{
    char buffer[64] = {};
    text.toNarrow(buffer, sizeof buffer);
    return buffer;
}

class RemoteHeightTest : public HeightFixture
{
protected:
    void SetUp() override
    {
        HeightFixture::SetUp();
        ASSERT_EQ(devSetSysValue(87, 1.5, false), 0);
    }
    // The program over a main object, past its set-up panel: 5200 on top.
    void startToReference()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        ASSERT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        m_appl = new RehApplC();
        ASSERT_EQ(m_quill->startApplication(m_appl), 0);
        ASSERT_EQ(topId(), RehApplC::SETUP_DIALOG);
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(2413)); });
        ASSERT_EQ(topId(), RehRefPtDlg1C::DIALOG_ID);
    }
    // A reference measured on the 1.5 m reflector, 2.3 m below the axis:
    // the remote dialog in mode 0 on top.
    void measureReference()
    {
        m_observation->values[33] = -2.3;
        ASSERT_EQ(devSetStatus(160, 1), 0);
        boxesOf([&] { deliverKey(KEY_TRIGGER_1); });
        ASSERT_EQ(topId(), RehRemPtDlgC::DIALOG_ID);
    }
    // The reflectorless reference 4.0 m above the axis, measured and
    // recorded with 5234: the base dialog on top.
    void measureReflectorlessReference()
    {
        ASSERT_TRUE(pressSoftkey(RehRefPtDlg1C::KEY_REFLECTORLESS));
        ASSERT_EQ(topId(), RehRefPtDlg2C::DIALOG_ID);
        m_observation->values[33] = 4.0;
        ASSERT_EQ(devSetStatus(160, 1), 0);
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(RehRefPtDlg2C::KEY_MEASURE_RECORD)); });
        ASSERT_EQ(topId(), RehBasePtDlgC::DIALOG_ID);
    }
    // From 5200: the stake-out of a height to 100.0 under "S1": 5310 on top.
    void startStakeout()
    {
        FixStringT id;
        id.assignNarrow("S1");
        reference()->setStakeoutTarget(id, 100.0);
        ASSERT_TRUE(pressSoftkey(RehRefPtDlg1C::KEY_STAKEOUT));
        ASSERT_EQ(topId(), RehStakeoutDlgC::DIALOG_ID);
    }
    RehRefPtDlg1C* reference() const { return dynamic_cast<RehRefPtDlg1C*>(top()); }
    RehRemPtDlgC* remote() const { return dynamic_cast<RehRemPtDlgC*>(top()); }
    RehStakeoutDlgC* stakeout() const { return dynamic_cast<RehStakeoutDlgC*>(top()); }
    // The measurements stored under the point id.
    static std::vector<FSMeasurementC> measurementsOf(const std::string& id)
    {
        std::vector<FSMeasurementC> out;
        for (const FSMeasurementC& m : measurements(rehJob().c_str()))
            if (m.getPointId() == id)
                out.push_back(m);
        return out;
    }
    // The boxes the call raised, without the program's own dialogs.
    template <class F>
    std::vector<int> rehBoxes(F call, int escapes = 3)
    {
        std::vector<int> out;
        for (int id : boxesOf(call, escapes))
            if (id != RehRefPtDlg1C::DIALOG_ID && id != RehRefPtDlg2C::DIALOG_ID && id != RehBasePtDlgC::DIALOG_ID &&
                id != RehRemPtDlgC::DIALOG_ID && id != RehStakeoutDlgC::DIALOG_ID && id != RehApplC::SETUP_DIALOG)
                out.push_back(id);
        return out;
    }

    RehApplC* m_appl = nullptr;
};

TEST_F(RemoteHeightTest, ModeZeroGivesTheHeightAboveTheBase)
{
    startToReference();
    measureReference();
    // The aimed point 9.7 m above the axis: 12.0 m above the base.
    m_observation->values[33] = 9.7;
    measurementEvent();
    EXPECT_NEAR(remote()->getRemoteHeight(), 12.0, 1e-9);
    // The held reflector height does not enter the heights of mode 0.
    EXPECT_EQ(value(87), 0.0);
}

TEST_F(RemoteHeightTest, TheReferenceIsRecordedAndTheRemoteIdFollowsIt)
{
    startToReference();
    const std::string referenceId = rehNarrow(reference()->getReferenceId());
    measureReference();
    ASSERT_EQ(measurementsOf(referenceId).size(), 1u);
    EXPECT_EQ(measurementsOf(referenceId)[0].getAppId(), RehApplC::PROGRAM_CODE);
    // The id that follows the reference's in the job.
    FixStringT expected;
    expected.assignNarrow(referenceId.c_str());
    checkDoublePointId(expected, 0, true, false);
    EXPECT_NE(rehNarrow(expected), referenceId);
    EXPECT_EQ(rehNarrow(remote()->getRemoteId()), rehNarrow(expected));
}

TEST_F(RemoteHeightTest, RecordingARemotePointStoresTheMeasurementAndTheResult)
{
    startToReference();
    measureReference();
    const std::string remoteId = rehNarrow(remote()->getRemoteId());
    m_observation->values[33] = 9.7;
    measurementEvent();
    const std::vector<int> boxes = rehBoxes([&] { ASSERT_TRUE(pressSoftkey(RehRemPtDlgC::KEY_RECORD)); });
    EXPECT_EQ(boxes, std::vector<int>{5300});
    EXPECT_EQ(topId(), RehRemPtDlgC::DIALOG_ID);
    EXPECT_EQ(measurementsOf(remoteId).size(), 1u);
    EXPECT_EQ(rehCount(FS_ITEM_REMOTE_HEIGHT_RESULT), 1);
    EXPECT_NE(rehNarrow(remote()->getRemoteId()), remoteId);
}

TEST_F(RemoteHeightTest, WithoutAValidDistanceOnlyTheAnglesShow)
{
    startToReference();
    measureReference();
    ASSERT_EQ(devSetStatus(160, 0), 0);
    measurementEvent();
    EXPECT_FALSE(isValidDouble(remote()->getRemoteHeight()));
    EXPECT_FALSE(isValidDouble(remote()->getSlope()));
    EXPECT_TRUE(isValidDouble(remote()->getV()));
    EXPECT_TRUE(isValidDouble(remote()->getHz()));
}

TEST_F(RemoteHeightTest, TriggersInTheBaseAndRemoteDialogsMeasureNothing)
{
    startToReference();
    measureReflectorlessReference();
    const int measured = m_heightTmc.measurements;
    const int stored = rehCount(FS_ITEM_MEASUREMENT);
    for (const std::int16_t dialog : {RehBasePtDlgC::DIALOG_ID, RehRemPtDlgC::DIALOG_ID})
    {
        SCOPED_TRACE(dialog);
        if (dialog == RehRemPtDlgC::DIALOG_ID)
        {
            ASSERT_TRUE(pressSoftkey(RehBasePtDlgC::KEY_ACCEPT));
            ASSERT_EQ(topId(), RehRemPtDlgC::DIALOG_ID);
        }
        boxesOf([&] {
            deliverKey(KEY_TRIGGER_1);
            deliverKey(KEY_TRIGGER_2);
        });
        EXPECT_EQ(m_heightTmc.measurements, measured);
        EXPECT_EQ(rehCount(FS_ITEM_MEASUREMENT), stored);
        EXPECT_EQ(topId(), dialog);
    }
}

TEST_F(RemoteHeightTest, EscapeInTheRemoteDialogAsksFirst)
{
    startToReference();
    measureReference();
    m_observation->values[33] = 9.7;
    measurementEvent();
    // The question answered by escape (0): the dialog and its values stay.
    boxesOf([&] { deliverKey(KEY_ESC); }, 1);
    ASSERT_EQ(topId(), RehRemPtDlgC::DIALOG_ID);
    EXPECT_NEAR(remote()->getRemoteHeight(), 12.0, 1e-9);
    // Answered with its first button (1): the set-up panel.
    pushKey(KEY_SOFT1);
    boxesOf([&] { deliverKey(KEY_ESC); }, 0);
    EXPECT_EQ(topId(), RehApplC::SETUP_DIALOG);
    EXPECT_EQ(value(87), 1.5);
}

TEST_F(RemoteHeightTest, ModeOneMeasuresTheBaseByAnglesAndRewritesTheReference)
{
    startToReference();
    const std::string referenceId = rehNarrow(reference()->getReferenceId());
    measureReflectorlessReference();
    const std::vector<RecordingRowT> before = rows(rehJob().c_str());
    ASSERT_EQ(measurementsOf(referenceId).size(), 1u);
    // The base 6.0 m below the axis: the reference stands 10.0 m above it.
    m_observation->values[33] = -6.0;
    measurementEvent();
    EXPECT_NEAR(dynamic_cast<RehBasePtDlgC*>(top())->getTargetHeight(), 10.0, 1e-9);
    ASSERT_TRUE(pressSoftkey(RehBasePtDlgC::KEY_ACCEPT));
    ASSERT_EQ(topId(), RehRemPtDlgC::DIALOG_ID);
    EXPECT_EQ(remote()->getMode(), 1);
    // Rewritten in place: the same rows, the reference's target height T.
    EXPECT_EQ(rows(rehJob().c_str()), before);
    ASSERT_EQ(measurementsOf(referenceId).size(), 1u);
    EXPECT_NEAR(measurementsOf(referenceId)[0].getTargetHeight(), 10.0, 1e-9);
    // A point 9.0 m above the axis lies 15.0 m above the base.
    m_observation->values[33] = 9.0;
    measurementEvent();
    EXPECT_NEAR(remote()->getRemoteHeight(), 15.0, 1e-9);
}

TEST_F(RemoteHeightTest, TheReflectorlessDialogsKeepTheOperatorsHeight)
{
    startToReference();
    ASSERT_TRUE(pressSoftkey(RehRefPtDlg1C::KEY_REFLECTORLESS));
    ASSERT_EQ(topId(), RehRefPtDlg2C::DIALOG_ID);
    EXPECT_EQ(value(87), 0.0);
    ASSERT_TRUE(pressSoftkey(RehRefPtDlg2C::KEY_BACK));
    ASSERT_EQ(topId(), RehRefPtDlg1C::DIALOG_ID);
    EXPECT_EQ(value(87), 1.5);

    // 5220 -> 5240 -> 5270: held at 0 in each, the operator's height back
    // when the last is left.
    measureReflectorlessReference();
    EXPECT_EQ(value(87), 0.0);
    ASSERT_TRUE(pressSoftkey(RehBasePtDlgC::KEY_ACCEPT));
    ASSERT_EQ(topId(), RehRemPtDlgC::DIALOG_ID);
    EXPECT_EQ(value(87), 0.0);
    ASSERT_TRUE(pressSoftkey(RehRemPtDlgC::KEY_NEW_BASE));
    ASSERT_EQ(topId(), RehRefPtDlg2C::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(RehRefPtDlg2C::KEY_BACK));
    EXPECT_EQ(value(87), 1.5);
}

TEST_F(RemoteHeightTest, TheReflectorlessReferenceRecordedByKeyStaysBySoftkeyGoesOn)
{
    startToReference();
    ASSERT_TRUE(pressSoftkey(RehRefPtDlg1C::KEY_REFLECTORLESS));
    ASSERT_EQ(devSetStatus(160, 1), 0);
    const int stored = rehCount(FS_ITEM_MEASUREMENT);
    boxesOf([&] { deliverKey(KEY_TRIGGER_1); });
    EXPECT_EQ(rehCount(FS_ITEM_MEASUREMENT), stored + 1);
    EXPECT_EQ(topId(), RehRefPtDlg2C::DIALOG_ID);
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(RehRefPtDlg2C::KEY_MEASURE_RECORD)); });
    EXPECT_EQ(rehCount(FS_ITEM_MEASUREMENT), stored + 2);
    EXPECT_EQ(topId(), RehBasePtDlgC::DIALOG_ID);
}

TEST_F(RemoteHeightTest, StakeoutWithoutPointOrHeightShowsTheBoxAndStays)
{
    startToReference();
    const std::vector<int> boxes = boxesOf([&] { ASSERT_TRUE(pressSoftkey(RehRefPtDlg1C::KEY_STAKEOUT)); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], REH_BOX_POINT_DATA);
    EXPECT_EQ(topId(), RehRefPtDlg1C::DIALOG_ID);
}

TEST_F(RemoteHeightTest, StakeoutRecordsOnlyAfterTheDifferences)
{
    startToReference();
    startStakeout();
    EXPECT_EQ(rehCount(FS_ITEM_STAKEOUT_HEIGHT), 1);
    const int stored = rehCount(FS_ITEM_MEASUREMENT);
    // State 0: nothing measured.
    EXPECT_EQ(rehBoxes([&] { ASSERT_TRUE(pressSoftkey(RehStakeoutDlgC::KEY_RECORD)); }),
              std::vector<int>{REH_BOX_NO_MEASUREMENT});
    // State 1: the target zenith, no differences yet.
    ASSERT_EQ(devSetStatus(160, 1), 0);
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(RehStakeoutDlgC::KEY_MEASURE)); });
    ASSERT_EQ(stakeout()->getState(), 1);
    EXPECT_EQ(rehBoxes([&] { ASSERT_TRUE(pressSoftkey(RehStakeoutDlgC::KEY_RECORD)); }),
              std::vector<int>{REH_BOX_NO_DIFFERENCES});
    EXPECT_EQ(rehCount(FS_ITEM_MEASUREMENT), stored);
    EXPECT_EQ(rehCount(FS_ITEM_STAKEOUT_HEIGHT_RESULT), 0);
    EXPECT_EQ(topId(), RehStakeoutDlgC::DIALOG_ID);

    // State 2: recorded; the next reference dialog opens on its second
    // page, the one after it on its first.
    ASSERT_TRUE(pressSoftkey(RehStakeoutDlgC::KEY_DIFFERENCES));
    ASSERT_EQ(stakeout()->getState(), 2);
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(RehStakeoutDlgC::KEY_RECORD)); });
    EXPECT_EQ(rehCount(FS_ITEM_MEASUREMENT), stored + 1);
    EXPECT_EQ(rehCount(FS_ITEM_STAKEOUT_HEIGHT_RESULT), 1);
    ASSERT_EQ(topId(), RehRefPtDlg1C::DIALOG_ID);
    EXPECT_EQ(reference()->getShownPage(), 1);
    ASSERT_TRUE(pressSoftkey(RehRefPtDlg1C::KEY_REFLECTORLESS));
    ASSERT_TRUE(pressSoftkey(RehRefPtDlg2C::KEY_BACK));
    ASSERT_EQ(topId(), RehRefPtDlg1C::DIALOG_ID);
    EXPECT_EQ(reference()->getShownPage(), 0);
}

// The stake-out's record key stores the measurement and the height result
// together, and the program moves on only once they are in the job: either
// refused by the medium, the memory box, nothing stored, and the stake-out
// stays with its differences for another try.
TEST_F(RemoteHeightTest, AStakeoutRecordTheJobRefusesKeepsTheStakeout)
{
    startToReference();
    startStakeout();
    ASSERT_EQ(devSetStatus(160, 1), 0);
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(RehStakeoutDlgC::KEY_MEASURE)); });
    ASSERT_TRUE(pressSoftkey(RehStakeoutDlgC::KEY_DIFFERENCES));
    ASSERT_EQ(stakeout()->getState(), 2);
    const int measurements = rehCount(FS_ITEM_MEASUREMENT);
    for (int refused : {FS_ITEM_STAKEOUT_HEIGHT_RESULT, FS_ITEM_MEASUREMENT})
    {
        SCOPED_TRACE(refused);
        const std::vector<RecordingRowT> before = rows(rehJob().c_str());
        ASSERT_NO_FATAL_FAILURE(
            refuseWrites(rehJob().c_str(), FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = " + std::to_string(refused)));
        const std::vector<int> boxes = boxesOf([&] { ASSERT_TRUE(pressSoftkey(RehStakeoutDlgC::KEY_RECORD)); });
        allowWrites();
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 6700), 1);
        EXPECT_EQ(rows(rehJob().c_str()), before);
        EXPECT_FALSE(inTransaction());
        ASSERT_EQ(topId(), RehStakeoutDlgC::DIALOG_ID);
        EXPECT_EQ(stakeout()->getState(), 2);
    }
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(RehStakeoutDlgC::KEY_RECORD)); });
    EXPECT_EQ(rehCount(FS_ITEM_MEASUREMENT), measurements + 1);
    EXPECT_EQ(rehCount(FS_ITEM_STAKEOUT_HEIGHT_RESULT), 1);
    EXPECT_EQ(topId(), RehRefPtDlg1C::DIALOG_ID);
}

TEST_F(RemoteHeightTest, CommittingTheReflectorHeightSetsItAtOnceAndRefreshes)
{
    startToReference();
    ASSERT_EQ(devSetStatus(160, 1), 0);
    auto* field = dynamic_cast<DistanceAdgC*>(findAdget(5202));
    ASSERT_NE(field, nullptr);
    FixStringT text;
    text.assignNarrow("2.100");
    field->parseText(text);
    CommandC* command = new UserCmdC(CMD_KIND_USER, RehRefPtDlg1C::DIALOG_ID);
    command->setTarget(field);
    top()->filterCommand(command);
    delete command;
    EXPECT_NEAR(value(87), 2.1, 1e-9);
    // The distances shown are those of the last measurement now valid.
    auto* horizontal = dynamic_cast<DistanceAdgC*>(findAdget(5203));
    ASSERT_NE(horizontal, nullptr);
    EXPECT_NE(narrow(*horizontal->getDisplayText()).find("24.9"), std::string::npos)
        << narrow(*horizontal->getDisplayText());
}

TEST_F(RemoteHeightTest, EdmSettingsFromTheReferenceComeBackToTheSameDialog)
{
    SettingsCacheC::destroyInstance();
    SettingsServicesC::installIfEmpty();
    startToReference();
    FixStringT id;
    id.assignNarrow("R7");
    reference()->deactivate();
    m_appl->setReferenceId(id);
    reference()->activate();
    const DialogAdgC* before = top();
    ASSERT_TRUE(pressSoftkey(RehRefPtDlg1C::KEY_EDM));
    ASSERT_NE(m_quill->getTopApplication(), m_appl);
    EXPECT_NE(dynamic_cast<EdmSetupApplC*>(m_quill->getTopApplication()), nullptr);
    m_quill->endApplication();
    ASSERT_EQ(m_quill->getTopApplication(), m_appl);
    EXPECT_EQ(top(), before);
    ASSERT_EQ(topId(), RehRefPtDlg1C::DIALOG_ID);
    EXPECT_EQ(rehNarrow(reference()->getReferenceId()), "R7");
    m_quill.reset();
    QuillIC::install(nullptr);
    SettingsServicesC::destroyInstance();
    SettingsCacheC::destroyInstance();
}

TEST_F(RemoteHeightTest, HeightTransferQuickFunctionOnlyFromTheReferenceDialogs)
{
    m_keys.function = REH_QUICK_HEIGHT_TRANSFER;
    startToReference();
    const int clears = m_heightTmc.clears;
    // The transfer's target dialog, no box.
    EXPECT_EQ(rehBoxes([&] { deliverKey(KEY_USER1); }), std::vector<int>{HgtTargetDlgC::DIALOG_ID});
    EXPECT_GT(m_heightTmc.clears, clears) << "started with the distance cleared";
    auto* transfer = dynamic_cast<HgtApplC*>(m_quill->getTopApplication());
    ASSERT_NE(transfer, nullptr);
    m_quill->endApplication();
    ASSERT_EQ(m_quill->getTopApplication(), m_appl);
    measureReference();
    EXPECT_EQ(rehBoxes([&] { deliverKey(KEY_USER1); }), std::vector<int>{REH_BOX_TRANSFER_NOT_HERE});
    EXPECT_EQ(m_quill->getTopApplication(), m_appl);
    EXPECT_EQ(topId(), RehRemPtDlgC::DIALOG_ID);
}
} // namespace

namespace
{
TEST_F(RemoteHeightTest, GoldenFrames)
{
    startToReference();
    ASSERT_EQ(devSetStatus(160, 1), 0);
    reference()->activate();
    expectGoldenFrame("w91_remote_height_5200");
    FixStringT id;
    id.assignNarrow("S1");
    reference()->setStakeoutTarget(id, 100.0);
    dynamic_cast<DialogWdgC*>(top()->getWidget())->selectPage(1);
    expectGoldenFrame("w91_remote_height_5200_stakeout");
    ASSERT_TRUE(pressSoftkey(RehRefPtDlg1C::KEY_STAKEOUT));
    ASSERT_EQ(topId(), RehStakeoutDlgC::DIALOG_ID);
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(RehStakeoutDlgC::KEY_MEASURE)); });
    ASSERT_TRUE(pressSoftkey(RehStakeoutDlgC::KEY_DIFFERENCES));
    expectGoldenFrame("w91_remote_height_5310");
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(RehStakeoutDlgC::KEY_RECORD)); });
    ASSERT_EQ(topId(), RehRefPtDlg1C::DIALOG_ID);

    measureReflectorlessReference();
    m_observation->values[33] = -6.0;
    measurementEvent();
    expectGoldenFrame("w91_remote_height_5240");
    ASSERT_TRUE(pressSoftkey(RehBasePtDlgC::KEY_BACK));
    ASSERT_EQ(topId(), RehRefPtDlg2C::DIALOG_ID);
    expectGoldenFrame("w91_remote_height_5220");
    ASSERT_TRUE(pressSoftkey(RehRefPtDlg2C::KEY_BACK));
    measureReference();
    m_observation->values[33] = 9.7;
    measurementEvent();
    expectGoldenFrame("w91_remote_height_5270");
    RehRecordDlgC box;
    expectGoldenBoxFrame("w91_remote_height_box_5300", box);
}
} // namespace

namespace
{
// Quick function 9 (hidden point) from a program that does not offer it:
// its box with the alarm beep in place of the "not available" box.
TEST_F(RemoteHeightTest, HiddenPointQuickFunctionShowsItsOwnBoxHere)
{
    ASSERT_EQ(devSetStatus(204, 9), 0);
    UserKeyFunctionsC keys;
    UserKeyFunctionsIC::install(&keys);
    startToReference();
    const int beeps = calls("beepAlarm");
    EXPECT_EQ(rehBoxes([&] { deliverKey(KEY_USER1); }), std::vector<int>{HipNotActiveDlgC::BOX_ID});
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(m_quill->getTopApplication(), m_appl);
    EXPECT_EQ(topId(), RehRefPtDlg1C::DIALOG_ID);
    HipNotActiveDlgC box;
    expectGoldenBoxFrame("w92_hidden_point_box_3260", box);
    UserKeyFunctionsIC::install(&m_keys);
}
} // namespace
