// Orientation by an entered Hz: the manual dialog (2120), whose value turns
// with the telescope, and the one-backsight dialog (2210).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GraphicsTestSupport.h"
#include "OrientationFixture.h"
#include "app/adgets/AngleAdgC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/programs/station/SorJp2DlgC.h"
#include "app/programs/station/SorManualDlgC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"

namespace
{
using namespace orientationtest;

constexpr double SORHZ_GON = std::numbers::pi / 200.0;

class SorEnteredHzDlgTest : public OrientationFixture
{
protected:
    void SetUp() override
    {
        OrientationFixture::SetUp();
        m_data->loadSystemValues();
    }
    void TearDown() override
    {
        m_quill.reset();
        OrientationFixture::TearDown();
    }
    void frame(const std::string& name) { expectGoldenFrame("w54_orientation_" + name); }
    long countOf(int type)
    {
        const std::vector<int> t = types(rows());
        return std::count(t.begin(), t.end(), type);
    }
    FSOrientationResultC lastResult()
    {
        FSOrientationResultC result;
        for (const RecordingRowT& r : rows())
            if (r.type == 7)
                EXPECT_TRUE(result.load(refOf(r)));
        return result;
    }
};

// Set at once: the circle keeps its reading, the result has offset 0, and
// nothing is pending, so no target point and no measurement are written.
TEST_F(SorEnteredHzDlgTest, ManualSetAtOnceKeepsTheReading)
{
    auto* dialog = new SorManualDlgC(m_data.get());
    SorDialogHostApplC& appl = host(dialog);
    EXPECT_NEAR(dialog->getHzToSet(), 0.5, 1e-12);
    ASSERT_TRUE(pressSoftkey(SorManualDlgC::KEY_SET));
    EXPECT_EQ(appl.closed, 1);
    EXPECT_EQ(dialog->getResult(), SorManualDlgC::RESULT_SET);
    EXPECT_NEAR(pools().lastHz, 0.5, 1e-12);
    EXPECT_NEAR(value(426), 0.5, 1e-12);
    EXPECT_EQ(countOf(6), 0);
    EXPECT_EQ(countOf(10), 0);
    ASSERT_EQ(countOf(7), 1);
    const FSOrientationResultC result = lastResult();
    EXPECT_EQ(result.getSetupMethod(), 1);
    EXPECT_EQ(result.getResultValue(), 0.0);
    EXPECT_EQ(result.getAppId(), 107);
    EXPECT_TRUE(m_data->isManualOrientationApplied());
}

// The orientation is set in the instrument only with its records: a write
// the job refuses (set at once: the result; an entered value: its target
// point, its measurement or the result) shows the memory box, leaves the
// job, the circle, the orientation and the target in force as they were and
// the dialog with its entry; Set again once the job takes it sets all.
TEST_F(SorEnteredHzDlgTest, AManualSetTheJobRefusesChangesNothing)
{
    struct RowT
    {
        const char* what;
        bool entered;
        int refusedType;
    };
    for (const RowT& row : {RowT{"at once, the result", false, 7}, RowT{"entered, the target point", true, 6},
                            RowT{"entered, the measurement", true, 10}, RowT{"entered, the result", true, 7}})
    {
        SCOPED_TRACE(row.what);
        setText(72, "OLD");
        ASSERT_EQ(devSetSysValue(426, 1.25, false), 0);
        pools().lastHz = INVALID_DOUBLE;
        auto* dialog = new SorManualDlgC(m_data.get());
        SorDialogHostApplC& appl = host(dialog);
        if (row.entered)
        {
            dialog->setEnteredHzToSet(100.0 * SORHZ_GON);
            CommandC* commit = new UserCmdC(CMD_KIND_USER, SorManualDlgC::DIALOG_ID);
            commit->setTarget(&dialog->getHzToSetField());
            dialog->filterCommand(commit);
            delete commit;
            ASSERT_EQ(m_data->manualHzPending, 1);
        }
        const std::vector<RecordingRowT> before = rows();
        const long resultsBefore = countOf(7);
        ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT,
                                             "NEW.fs_itemtype = " + std::to_string(row.refusedType)));
        const std::vector<int> boxes = boxesOf([&] { ASSERT_TRUE(pressSoftkey(SorManualDlgC::KEY_SET)); });
        allowWrites();
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 6700), 1);
        EXPECT_EQ(rows(), before);
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(appl.closed, 0);
        EXPECT_EQ(dialog->getResult(), 0);
        EXPECT_EQ(pools().lastHz, INVALID_DOUBLE);
        EXPECT_DOUBLE_EQ(value(426), 1.25);
        EXPECT_EQ(text(72), "OLD");
        EXPECT_EQ(m_data->manualHzPending, row.entered ? 1 : 0);
        EXPECT_FALSE(m_data->isManualOrientationApplied());

        ASSERT_TRUE(pressSoftkey(SorManualDlgC::KEY_SET));
        EXPECT_EQ(appl.closed, 1);
        EXPECT_EQ(dialog->getResult(), SorManualDlgC::RESULT_SET);
        EXPECT_LT(pools().lastHz, INVALID_DOUBLE);
        EXPECT_TRUE(m_data->isManualOrientationApplied());
        EXPECT_EQ(countOf(7), resultsBefore + 1);
        m_quill.reset();
        m_data->manualHzPending = 0;
        m_data->manualOrientationApplied = 0;
    }
}

// 100 gon entered, the telescope turned by 10 gon: the circle is set to
// 110 gon there; the result's first value is the offset at entry.
TEST_F(SorEnteredHzDlgTest, ManualValueTurnsWithTheTelescope)
{
    auto* dialog = new SorManualDlgC(m_data.get());
    host(dialog);
    dialog->setEnteredHzToSet(100.0 * SORHZ_GON);
    CommandC* commit = new UserCmdC(CMD_KIND_USER, SorManualDlgC::DIALOG_ID);
    commit->setTarget(&dialog->getHzToSetField());
    dialog->filterCommand(commit);
    delete commit;
    EXPECT_EQ(m_data->manualHzPending, 1);
    aim(0.5 + 10.0 * SORHZ_GON, false);
    deliver(new MeasurementEvtC());
    EXPECT_NEAR(dialog->getHzToSet(), 110.0 * SORHZ_GON, 1e-12);
    frame("2120");
    ASSERT_TRUE(pressSoftkey(SorManualDlgC::KEY_SET));
    EXPECT_EQ(dialog->getResult(), SorManualDlgC::RESULT_SET);
    EXPECT_NEAR(pools().lastHz, 110.0 * SORHZ_GON, 1e-12);
    EXPECT_EQ(countOf(6), 1);
    ASSERT_EQ(countOf(10), 1);
    const FSOrientationResultC result = lastResult();
    EXPECT_NEAR(result.getResultValue(), std::fabs(0.5 - 100.0 * SORHZ_GON), 1e-12);
    EXPECT_NEAR(result.getAzimuth(), 110.0 * SORHZ_GON, 1e-12);
    EXPECT_EQ(text(72), "BS");
}

// Counted counter-clockwise (171 = 1) the azimuth is shown and stored
// clockwise while 2 pi minus it goes to the circle.
TEST_F(SorEnteredHzDlgTest, OneBacksightCountedCounterClockwise)
{
    ASSERT_EQ(devSetStatus(171, 1), 0);
    auto* dialog = new SorJp2DlgC(m_data.get());
    SorDialogHostApplC& appl = host(dialog);
    EXPECT_EQ(msgbox::narrow(dialog->getPointId()), "BS1");
    EXPECT_NEAR(dialog->getHz(), 2.0 * std::numbers::pi - 0.5, 1e-12);
    frame("2210");
    ASSERT_TRUE(pressSoftkey(SorJp2DlgC::KEY_ANGLES));
    EXPECT_EQ(appl.closed, 1);
    EXPECT_EQ(dialog->getResult(), SorJp2DlgC::RESULT_SET);
    EXPECT_NEAR(pools().lastHz, 0.5, 1e-12);
    const FSOrientationResultC result = lastResult();
    EXPECT_NEAR(result.getAzimuth(), 2.0 * std::numbers::pi - 0.5, 1e-12);
    EXPECT_EQ(result.getSetupMethod(), 1);
    EXPECT_EQ(text(72), "BS1");
    FSOrientationTargetPointC target;
    for (const RecordingRowT& r : rows())
        if (r.type == 6)
            ASSERT_TRUE(target.load(refOf(r)));
    EXPECT_EQ(target.getTargetKind(), 10);
    EXPECT_EQ(target.getEasting(), INVALID_DOUBLE);
    ASSERT_EQ(devSetStatus(171, 0), 0);
}

TEST_F(SorEnteredHzDlgTest, OneBacksightHzZeroStopsFollowingAndAFailedStoreChangesNothing)
{
    auto* dialog = new SorJp2DlgC(m_data.get());
    host(dialog);
    EXPECT_NEAR(dialog->getHz(), 0.5, 1e-12);
    ASSERT_TRUE(pressSoftkey(SorJp2DlgC::KEY_HZ0));
    EXPECT_EQ(dialog->getHz(), 0.0);
    aim(1.0, false);
    deliver(new MeasurementEvtC());
    EXPECT_EQ(dialog->getHz(), 0.0);
    EXPECT_TRUE(dialog->isHzFrozen());
    // A job that cannot take the target point: the memory box, no circle.
    setText(913, "");
    const std::vector<int> shown = press(KEY_TRIGGER_1, {KEY_ESC, KEY_ESC});
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 6700), 1);
    EXPECT_EQ(dialog->getResult(), 0);
    EXPECT_EQ(pools().lastHz, INVALID_DOUBLE);
}
}  // namespace
