// The measuring base of the road 3D dialogs through a small dialog of the
// tests: the periodic refresh, the position of a chainage against the
// alignment with its question asked once per side, the recording with and
// without a distance, escape, and the recording notice on the clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Road3DFixture.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillC.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/DlgCmdC.h"
#include "app/programs/roads/road3d/CommonBaseMeasDlg.h"
#include "app/programs/roads/road3d/EnterValuesDlgC.h"
#include "app/programs/roads/road3d/Road3DRecordDlgC.h"
#include "app/programs/roads/road3d/Road3DStationMismatchDlgC.h"

namespace
{
using namespace road3dtest;

constexpr int BOX_OUTSIDE = 12625;
constexpr int BOX_NO_DISTANCE = 12670;
constexpr int BOX_RECORDED = 12685;

// Counts its computations and clearings; its target can be set as a point
// taken from the job would set it.
class ProbeMeasDlg : public CommonBaseMeasDlg
{
public:
    ProbeMeasDlg() : CommonBaseMeasDlg(12140) {}
    void computeValues() override { ++computed; }
    void clearResults() override { ++cleared; }
    void setTarget(double e, double n, double h)
    {
        m_targetEasting = e;
        m_targetNorthing = n;
        m_targetHeight = h;
    }
    int computed = 0;
    int cleared = 0;
};

class Road3DMeasBase : public Road3DFixture
{
protected:
    void SetUp() override
    {
        Road3DFixture::SetUp();
        ASSERT_EQ(devSetStatus(174, 0), 0);
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        m_appl = new Road3DApplC();
        EXPECT_EQ(m_quill->startApplication(m_appl), 0);
        m_probe = std::make_unique<ProbeMeasDlg>();
        m_probe->setApplication(m_appl);
        // Chainage 1000 to 1100.
        PathC& path = m_appl->getData().getAlignment().horizontalPath();
        path.setStartChainage(1000.0);
        std::unique_ptr<SegmentC> straight = line(0, 0, 100, 0);
        ASSERT_TRUE(path.append(straight));
    }
    void TearDown() override
    {
        m_probe.reset();
        Road3DFixture::TearDown();
    }
    void measurementEvent(double hz)
    {
        m_observation->values[21] = hz;
        CommandC* command = nullptr;
        m_probe->onMeasurementEvent(nullptr, command);
        delete command;
    }
    template <class F>
    std::vector<int> run(F call, int escapes = 3)
    {
        return boxesOf(
            [&] {
                CommandC* command = nullptr;
                call(command);
                EXPECT_NE(command, nullptr);
                delete command;
            },
            escapes);
    }
    int alarms() { return calls("beepAlarm"); }

    Road3DApplC* m_appl = nullptr;
    std::unique_ptr<ProbeMeasDlg> m_probe;
};

// A turn of exactly 6.28e-05 rad is no turn; without a turn the ninth event
// computes; a changed reflector height computes at the next one.
TEST_F(Road3DMeasBase, TheRefreshFollowsTheTurnEveryNinthEventOrANewReflectorHeight)
{
    measurementEvent(CommonBaseMeasDlg::REFRESH_ANGLE);
    EXPECT_EQ(m_probe->computed, 0);
    for (int i = 2; i <= 8; ++i)
        measurementEvent(CommonBaseMeasDlg::REFRESH_ANGLE);
    EXPECT_EQ(m_probe->computed, 0);
    measurementEvent(CommonBaseMeasDlg::REFRESH_ANGLE);
    EXPECT_EQ(m_probe->computed, 1) << "the ninth";
    measurementEvent(CommonBaseMeasDlg::REFRESH_ANGLE + 6.3e-05);
    EXPECT_EQ(m_probe->computed, 2) << "turned";
    EXPECT_TRUE(m_probe->setReflectorHeight(1.8));
    EXPECT_EQ(value(87), 1.8);
    measurementEvent(CommonBaseMeasDlg::REFRESH_ANGLE + 6.3e-05);
    EXPECT_EQ(m_probe->computed, 3) << "forced";
    measurementEvent(CommonBaseMeasDlg::REFRESH_ANGLE + 6.3e-05);
    EXPECT_EQ(m_probe->computed, 3);
}

TEST_F(Road3DMeasBase, AChainageIsOutsideBeyondAMillimetreAndAskedOncePerSide)
{
    const struct
    {
        double chainage;
        int position;
    } cases[] = {{1000.0 - 0.001, 0}, {1100.0 + 0.001, 0}, {1000.0 - 0.0011, 2}, {1100.0 + 0.0011, 3}};
    for (const auto& c : cases)
    {
        // Declined: false, the next point asks again.
        const std::vector<int> shown = boxesOf([&] {
            EXPECT_EQ(m_probe->checkChainageRange(c.chainage), c.position == 0) << c.chainage;
        });
        EXPECT_EQ(m_probe->getAlignmentPosition(), c.position) << c.chainage;
        EXPECT_EQ(shown, c.position == 0 ? std::vector<int>{} : std::vector<int>{BOX_OUTSIDE}) << c.chainage;
    }
    // Accepted before the start; another before it passes; beyond the end
    // asks again.
    pushKey(KEY_SOFT1);
    EXPECT_EQ(boxesOf([&] { EXPECT_TRUE(m_probe->checkChainageRange(900.0)); }, 0), std::vector<int>{BOX_OUTSIDE});
    EXPECT_TRUE(m_probe->isOutsideAccepted());
    EXPECT_EQ(boxesOf([&] { EXPECT_TRUE(m_probe->checkChainageRange(950.0)); }), std::vector<int>{});
    EXPECT_EQ(boxesOf([&] { EXPECT_FALSE(m_probe->checkChainageRange(1200.0)); }), std::vector<int>{BOX_OUTSIDE});
    EXPECT_FALSE(m_probe->isOutsideAccepted());
}

// Without a distance but with a target taken from the job: the result is
// recorded under the point id, the id goes on, no measurement is written.
TEST_F(Road3DMeasBase, RecordingWithoutADistanceTakesTheTargetOrRefuses)
{
    ASSERT_EQ(devSetStatus(160, 0), 0);
    m_probe->getPointId().assignNarrow("P7");
    m_probe->setTarget(1010.0, 2020.0, 101.0);
    const std::size_t before = rows().size();
    EXPECT_EQ(run([&](CommandC*& command) { m_probe->recordPoint(command); }), std::vector<int>{BOX_RECORDED});
    EXPECT_EQ(m_probe->computed, 1);
    EXPECT_EQ(rows().size(), before);
    EXPECT_EQ(msgbox::narrow(m_probe->getPointId()), "P8");
    EXPECT_EQ(msgbox::narrow(m_appl->getData().getMeasuredPoint().getName()), "P8");
    EXPECT_EQ(calls("beepLong"), 1);

    // No target either: the alarm and the no-distance box.
    m_probe->setTarget(INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE);
    m_appl->getData().setPointMeasured(1);
    const int beeps = alarms();
    EXPECT_EQ(run([&](CommandC*& command) { m_probe->recordPoint(command); }), std::vector<int>{BOX_NO_DISTANCE});
    EXPECT_EQ(alarms(), beeps + 1);
    EXPECT_EQ(m_appl->getData().getPointMeasured(), 0);
    EXPECT_EQ(msgbox::narrow(m_probe->getPointId()), "P8");
}

TEST_F(Road3DMeasBase, RecordingWithADistanceWritesTheMeasurementAndKeepsThePoint)
{
    ASSERT_EQ(devSetStatus(160, 1), 0);
    m_probe->getPointId().assignNarrow("R1");
    const std::size_t before = measurements().size();
    EXPECT_EQ(run([&](CommandC*& command) { m_probe->recordPoint(command); }), std::vector<int>{BOX_RECORDED});
    const auto written = measurements();
    // (The job had no orientation yet: the services record it first.)
    ASSERT_GT(written.size(), before);
    EXPECT_STREQ(written.back().getPointId(), "R1");
    EXPECT_EQ(written.back().getAppId(), 96);
    EXPECT_EQ(written.back().getAppSubId(), 2);
    const RoadPoint3DC& measured = m_appl->getData().getMeasuredPoint();
    EXPECT_EQ(msgbox::narrow(measured.getName()), "R1");
    EXPECT_EQ(measured.getX(), 1010.0);
    EXPECT_EQ(measured.getY(), 2020.0);
    EXPECT_EQ(measured.getHeight(), 101.0);
    EXPECT_EQ(m_appl->getData().getPointMeasured(), 1);
    EXPECT_EQ(msgbox::narrow(m_probe->getPointId()), "R2");
}

// Escape leads to the design values, which replace the measuring dialog.
TEST_F(Road3DMeasBase, EscapeLeadsToTheDesignValues)
{
    CommandC* command = nullptr;
    m_probe->onEscape(command);
    auto* replace = dynamic_cast<DlgCmdC*>(command);
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(replace->getOperation(), DLG_OP_REPLACE);
    auto* values = dynamic_cast<EnterValuesDlgC*>(replace->getDialog());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->getApplication(), m_appl);
    delete values;
    delete command;
}

// The recording notice closes by itself after 800 ms on the clock; the
// mismatch box beeps as it is built and shows the chainage.
TEST_F(Road3DMeasBase, TheNoticeClosesByItselfAndTheMismatchBoxShowsItsChainage)
{
    {
        entry::ClockPumpC pump(m_clock, 20);
        const std::uint64_t from = m_clock.nowMs();
        EXPECT_EQ(boxesOf([&] { CommonBaseMeasDlg::tellRecorded(); }, 0), std::vector<int>{BOX_RECORDED});
        EXPECT_GE(m_clock.nowMs() - from, 800u);
        EXPECT_LT(m_clock.nowMs() - from, 1300u);
    }
    const int beeps = alarms();
    Road3DStationMismatchDlgC box(1234.5);
    EXPECT_EQ(alarms(), beeps + 1);
    EXPECT_EQ(box.getChainage(), 1234.5);
}
} // namespace
