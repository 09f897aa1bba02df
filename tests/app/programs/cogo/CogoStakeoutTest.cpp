// The stake-out of a computed COGO point as the operator meets it: the
// stake-out softkey of a result, the record question (record first, stake
// out only, escape, the refused keys) and the stake-out dialog with the
// angle to turn in either face, the reduced distance, the differences to
// go and their words, the choice between two solutions, recording (also to
// the serial interface and into a full memory) and the way back.
#include "CogoFixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/programs/cogo/AskRecordDlgC.h"
#include "app/programs/cogo/COGOStoDlgC.h"
#include "app/programs/cogo/CogoResDlgC.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSCOGOStoResultC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"

namespace
{
using namespace cogotest;

constexpr double STO_PI = 3.14159265358979;
constexpr int STO_BOX_RECORDED = 11095;
constexpr int STO_BOX_SERIAL = 6250;
constexpr int STO_BOX_MEMORY = 6700;
constexpr int STO_BOX_OVERWRITE = 7080;
// The station: E 1000, N 2000, H 100.
constexpr double STO_STATION_E = 1000.0;
constexpr double STO_STATION_N = 2000.0;

class CogoStakeoutTest : public CogoFixture
{
protected:
    void SetUp() override
    {
        CogoFixture::SetUp();
        auto& v = m_observation->values;
        v[84] = STO_STATION_E;
        v[85] = STO_STATION_N;
        v[86] = 100.0;
        v[87] = 1.5;
        v[88] = 1.6;
        v[523] = 0.0;
        v[524] = 0.0;
        ASSERT_EQ(devSetStatus(121, 0), 0);
        ASSERT_EQ(devSetStatus(76, 0), 0);
    }
    void TearDown() override
    {
        FSStorageC::getInstance()->setMemoryFull(false);
        CogoFixture::TearDown();
    }
    // The task's result dialog on the running program, its ids given.
    void openResult(COGO_TASK task)
    {
        // One dialog at a time, as the program replaces them: their
        // adget ids are unique.
        while (m_app->getTopDialog() != nullptr)
            delete m_app->popDialog();
        m_app->m_task = task;
        m_app->m_pointId1.assignNarrow("101");
        m_app->m_pointId2.assignNarrow("102");
        m_app->m_pointId3.assignNarrow("103");
        m_app->m_pointId4.assignNarrow("104");
        FixStringT title;
        if (const TEXT_ID text = CogoResDlgC::titleOf(task); text != 0)
            title.loadText(text);
        ASSERT_TRUE(m_app->pushDialog(new CogoResDlgC(m_app, task, title)));
        draw();
        m_app->m_resultPointId1.assignNarrow("S1");
        if (task == COGO_TASK_BEARING_DISTANCE || task == COGO_TASK_DISTANCE_DISTANCE)
            m_app->m_resultPointId2.assignNarrow("S2");
    }
    // A traverse whose point lies at (de, dn) from the station.
    void traverseTo(double de, double dn)
    {
        startCogo();
        m_app->m_point1 = at(STO_STATION_E - 5.0, STO_STATION_N - 5.0);
        m_app->m_point2 = at(STO_STATION_E + de, STO_STATION_N + dn);
        openResult(COGO_TASK_TRAVERSE);
    }
    // The boxes the call showed, without the program's own dialogs.
    template <class F>
    std::vector<int> boxes(F call)
    {
        static const std::set<int> program = {2400,  11000, 11035, 11115, 11130, 11145, 11175, 11190, 11205,
                                               11315, 11330, 11390, 11069, 11085, 11160, 11300, 11405, 11381,
                                               11048, 4000,  AskRecordDlgC::DIALOG_ID, COGOStoDlgC::DIALOG_ID};
        std::vector<int> out;
        for (int id : cogoBoxes(call))
            if (program.count(id) == 0)
                out.push_back(id);
        return out;
    }
    std::vector<int> press(std::int16_t key)
    {
        return boxes([&] { ASSERT_TRUE(pressSoftkey(key)) << key; });
    }
    // The result's stake-out softkey, then the question's stake-out only.
    void stakeOnly(std::int16_t stakeKey)
    {
        EXPECT_TRUE(press(stakeKey).empty());
        ASSERT_EQ(topId(), AskRecordDlgC::DIALOG_ID);
        EXPECT_EQ(press(AskRecordDlgC::KEY_STAKE_ONLY), std::vector<int>{});
        ASSERT_EQ(topId(), COGOStoDlgC::DIALOG_ID);
        draw();
    }
    COGOStoDlgC* sto() const { return dynamic_cast<COGOStoDlgC*>(top()); }
    void measurement()
    {
        draw();
        deliver(new MeasurementEvtC());
    }
    static std::string word(TEXT_ID id)
    {
        FixStringT w;
        w.loadText(id);
        return narrow(w);
    }
    int calls(const char* name)
    {
        int n = 0;
        for (const std::string& call : m_doubles.log.calls())
            n += call.find(name) != std::string::npos ? 1 : 0;
        return n;
    }
    static std::vector<FSCOGOStoResultC> stakes()
    {
        std::vector<FSCOGOStoResultC> out;
        const std::string job = text(913);
        for (const RecordingRowT& row : rows(job.c_str()))
            if (row.type == FS_ITEM_COGO_STAKEOUT_RESULT)
            {
                FSCOGOStoResultC r;
                EXPECT_TRUE(r.load(refOf(row, job.c_str())));
                out.push_back(r);
            }
        return out;
    }
    // The fixed points of the current job with the id.
    static int fixedPointsOf(const char* id)
    {
        int n = 0;
        FSFixedPointIteratorC points;
        if (!points.open(text(913).c_str()))
            return 0;
        for (int i = points.getCount(); i > 0; --i, points.next())
        {
            FSRecordRefT ref;
            points.getCurrentRef(ref);
            FSFixedPointC point;
            n += point.load(ref) && std::string(point.getPointId()) == id ? 1 : 0;
        }
        return n;
    }
    int recs(int type)
    {
        int n = 0;
        for (const RecordingRowT& row : rows(text(913).c_str()))
            n += row.type == type ? 1 : 0;
        return n;
    }
};

// The angle to turn, the distance and the words against the station, the
// measured direction and the face; each case through a measurement event.
TEST_F(CogoStakeoutTest, TheAngleToTurnFollowsTheDirectionInEitherFaceAndTheDistanceIsReduced)
{
    // The target at bearing pi/4, 10 m east and north of the station.
    m_observation->values[523] = -10.0;
    m_observation->values[524] = 30.0;
    traverseTo(10.0, 10.0);
    stakeOnly(11092);
    COGOStoDlgC& dlg = *sto();
    const double full = std::hypot(10.0, 10.0);
    // Before a distance: the whole way from the station.
    EXPECT_NEAR(dlg.getDistanceShown(), full, 1e-9);
    EXPECT_EQ(narrow(dlg.getDistanceWord()), word(16));
    // Opening cleared the instrument's last distance.
    EXPECT_GE(m_heightTmc.clears, 1);

    struct CaseT
    {
        double hz, v;
        double angle;
        const char* word;
    };
    const std::string right = word(19), left = word(18);
    const CaseT cases[] = {
        {0.0, 1.5, STO_PI / 4, right.c_str()},
        {STO_PI / 2, 1.5, -STO_PI / 4, left.c_str()},
        // Face II: the telescope through the zenith, the alidade half a
        // turn; aimed at the target the angle is 0.
        {STO_PI / 4 + STO_PI, 2 * STO_PI - 1.5, 0.0, right.c_str()},
        {STO_PI, 2 * STO_PI - 1.5, STO_PI / 4, right.c_str()},
        // Across north: from 350 degrees to 45.
        {2 * STO_PI - 0.1, 1.5, STO_PI / 4 + 0.1, right.c_str()},
    };
    for (const CaseT& c : cases)
    {
        m_observation->values[21] = c.hz;
        m_observation->values[22] = c.v;
        measurement();
        EXPECT_NEAR(dlg.getAngleToTurn(), c.angle, 1e-9) << c.hz << " " << c.v;
        EXPECT_EQ(narrow(dlg.getAngleWord()), c.word) << c.hz << " " << c.v;
    }
    // Without a vertical angle the face is unknown: no angle, "---".
    m_observation->failing[22] = 1;
    measurement();
    EXPECT_EQ(dlg.getAngleToTurn(), INVALID_DOUBLE);
    EXPECT_EQ(narrow(dlg.getAngleWord()), "---");
    m_observation->failing.erase(22);

    // A measured distance of 100 m: reduced by 20 ppm, 100.002.
    m_observation->values[32] = 100.0;
    m_observation->values[81] = STO_STATION_E + 3.0;
    m_observation->values[82] = STO_STATION_N + 4.0;
    EXPECT_TRUE(press(COGOStoDlgC::KEY_MEASURE).empty());
    EXPECT_NEAR(dlg.getReducedDistance(), 100.002, 1e-9);
    EXPECT_NEAR(dlg.getDistanceShown(), full - 100.002, 1e-9);
    EXPECT_EQ(narrow(dlg.getDistanceWord()), word(17));
    EXPECT_NEAR(dlg.getEastToGo(), 7.0, 1e-9);
    EXPECT_NEAR(dlg.getNorthToGo(), 6.0, 1e-9);
    // The traverse has no height to stake.
    EXPECT_EQ(dlg.getHeightToGo(), INVALID_DOUBLE);
    EXPECT_EQ(narrow(dlg.getHeightWord()), "---");
    // A failed distance read: nothing to go, "---".
    m_observation->failing[32] = 1;
    measurement();
    EXPECT_EQ(dlg.getDistanceShown(), INVALID_DOUBLE);
    EXPECT_EQ(narrow(dlg.getDistanceWord()), "---");
    m_observation->failing.erase(32);
}

// The orientation taken in face II (status 121 = 1) turns the face rule
// round; a status other than 0 and 1 keeps the flag.
TEST_F(CogoStakeoutTest, TheFaceOfTheOrientationDecidesWhichVerticalAngleIsFaceTwo)
{
    struct CaseT
    {
        short status;
        bool flag;
        double angle;
    };
    const CaseT cases[] = {{0, true, STO_PI / 4}, {1, false, STO_PI / 4 - STO_PI}};
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(devSetStatus(121, c.status), 0);
        traverseTo(10.0, 10.0);
        stakeOnly(11092);
        m_observation->values[21] = 0.0;
        m_observation->values[22] = 1.5;
        measurement();
        EXPECT_EQ(sto()->getFaceFlag(), c.flag) << c.status;
        EXPECT_NEAR(sto()->getAngleToTurn(), c.angle, 1e-9) << c.status;
    }
}

TEST_F(CogoStakeoutTest, WithTwoSolutionsTheListChoosesThePointAndEveryValueFollows)
{
    startCogo();
    m_app->m_point3 = at(STO_STATION_E + 10.0, STO_STATION_N);
    m_app->m_point4 = at(STO_STATION_E, STO_STATION_N + 20.0);
    openResult(COGO_TASK_BEARING_DISTANCE);
    stakeOnly(11168);
    COGOStoDlgC& dlg = *sto();
    ASSERT_EQ(dlg.getList().getItemCount(), 2);
    m_observation->values[21] = 0.0;
    m_observation->values[22] = 1.5;
    measurement();
    EXPECT_NEAR(dlg.getTargetEast(), STO_STATION_E + 10.0, 1e-9);
    EXPECT_NEAR(dlg.getAngleToTurn(), STO_PI / 2, 1e-9);
    EXPECT_NEAR(dlg.getDistanceShown(), 10.0, 1e-9);
    // Item 1: the second solution, straight north, 20 m.
    draw();
    ASSERT_TRUE(top()->focusById(COGOStoDlgC::POINT_LIST));
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(dlg.getList().getSelection(), 1);
    EXPECT_EQ(narrow(*dlg.getList().getSelectedText()), "S2");
    EXPECT_NEAR(dlg.getTargetNorth(), STO_STATION_N + 20.0, 1e-9);
    EXPECT_NEAR(dlg.getAngleToTurn(), 0.0, 1e-9);
    EXPECT_NEAR(dlg.getDistanceShown(), 20.0, 1e-9);

    // One solution: the list holds the first point only.
    m_app->m_point4 = at(INVALID_DOUBLE, INVALID_DOUBLE);
    openResult(COGO_TASK_BEARING_DISTANCE);
    stakeOnly(11168);
    EXPECT_EQ(sto()->getList().getItemCount(), 1);
}

TEST_F(CogoStakeoutTest, ThePlaneOffsetStakesItsHeightAndTheOtherTasksShowNoHeight)
{
    struct CaseT
    {
        COGO_TASK task;
        std::int16_t stakeKey;
        CoordPointC COGOApplC::*point;
        bool height;
    };
    const CaseT cases[] = {
        {COGO_TASK_PLANE_OFFSET, 11412, &COGOApplC::m_point5, true},
        {COGO_TASK_BEARING_BEARING, 11092, &COGOApplC::m_point3, false},
        {COGO_TASK_FOUR_POINTS, 11092, &COGOApplC::m_point5, false},
        {COGO_TASK_DISTANCE_OFFSET, 11308, &COGOApplC::m_point4, false},
        {COGO_TASK_POINT_BY_DISTANCE_OFFSET, 11092, &COGOApplC::m_point3, false},
        {COGO_TASK_EXTENSION, 11092, &COGOApplC::m_point3, false},
    };
    m_observation->values[83] = 101.0;
    for (const CaseT& c : cases)
    {
        startCogo();
        m_app->*c.point = at(STO_STATION_E + 30.0, STO_STATION_N + 40.0, 103.5);
        openResult(c.task);
        stakeOnly(c.stakeKey);
        COGOStoDlgC& dlg = *sto();
        EXPECT_NEAR(dlg.getDistanceShown(), 50.0, 1e-9) << c.task;
        if (c.height)
        {
            EXPECT_NEAR(dlg.getTargetHeight(), 103.5, 1e-9);
            EXPECT_NEAR(dlg.getHeightToGo(), 2.5, 1e-9);
            EXPECT_EQ(narrow(dlg.getHeightWord()), word(16));
        }
        else
        {
            EXPECT_EQ(dlg.getTargetHeight(), INVALID_DOUBLE) << c.task;
            EXPECT_EQ(narrow(dlg.getHeightWord()), "---") << c.task;
        }
    }
}

// Recording: the stake record in its field order, the long beep and the
// recorded box; the serial interface and a full memory store nothing and
// say so; with tracking off the last distance goes.
TEST_F(CogoStakeoutTest, RecordWritesTheStakeRecordOrSaysWhyNot)
{
    startCogo();
    m_app->m_point5 = at(STO_STATION_E + 30.0, STO_STATION_N + 40.0, 103.5);
    openResult(COGO_TASK_PLANE_OFFSET);
    stakeOnly(11412);
    m_observation->values[21] = 0.5;
    m_observation->values[22] = 1.5;
    m_observation->values[32] = 49.0;
    m_observation->values[81] = STO_STATION_E + 29.0;
    m_observation->values[82] = STO_STATION_N + 38.0;
    m_observation->values[83] = 104.0;
    EXPECT_TRUE(press(COGOStoDlgC::KEY_MEASURE).empty());
    const double angle = sto()->getAngleToTurn();
    EXPECT_NEAR(angle, std::atan2(30.0, 40.0) - 0.5, 1e-9);

    const int clears = m_heightTmc.clears;
    const int longBeeps = calls("beepLong");
    EXPECT_EQ(press(COGOStoDlgC::KEY_RECORD), std::vector<int>{STO_BOX_RECORDED});
    EXPECT_EQ(calls("beepLong"), longBeeps + 1);
    auto stored = stakes();
    ASSERT_EQ(stored.size(), 1u);
    const FSCOGOStoResultC& r = stored[0];
    EXPECT_EQ(std::string(r.getPointId()), "S1");
    EXPECT_EQ(r.getAppId(), 125);
    EXPECT_EQ(r.getAppSubId(), 0);
    EXPECT_FALSE(r.getFlag());
    EXPECT_EQ(std::string(r.getJobName()), text(913));
    EXPECT_NEAR(r.getDesignHeight(), 103.5, 1e-9);
    EXPECT_NEAR(r.getTargetHeight(), 1.5, 1e-9);
    EXPECT_NEAR(r.getDistanceDifference(), 1.0, 1e-9);
    EXPECT_NEAR(r.getHeightDifference(), -0.5, 1e-9);
    EXPECT_NEAR(r.getAngleDifference(), angle, 1e-12);
    // Tracking off: the distance was cleared after the record.
    EXPECT_EQ(m_heightTmc.clears, clears + 1);

    // To the serial interface: its box, not the recorded one, nothing
    // stored.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    EXPECT_EQ(press(COGOStoDlgC::KEY_RECORD), std::vector<int>{STO_BOX_SERIAL});
    EXPECT_EQ(stakes().size(), 1u);
    ASSERT_EQ(devSetStatus(76, 0), 0);
    // A full memory: its box, no recorded box, nothing stored, the
    // distance kept.
    FSStorageC::getInstance()->setMemoryFull(true);
    const int clearsBefore = m_heightTmc.clears;
    EXPECT_EQ(press(COGOStoDlgC::KEY_RECORD), std::vector<int>{STO_BOX_MEMORY});
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(stakes().size(), 1u);
    EXPECT_EQ(m_heightTmc.clears, clearsBefore);
    // Measure and record in one.
    EXPECT_EQ(press(COGOStoDlgC::KEY_MEASURE_RECORD), std::vector<int>{STO_BOX_RECORDED});
    EXPECT_EQ(stakes().size(), 2u);
}

TEST_F(CogoStakeoutTest, BackAndEscapeReturnToAFreshResultOfTheTaskWithItsTitle)
{
    for (const std::int32_t how : {0, 1})
    {
        startCogo();
        m_app->m_point3 = at(STO_STATION_E + 10.0, STO_STATION_N);
        m_app->m_point4 = at(STO_STATION_E, STO_STATION_N + 20.0);
        openResult(COGO_TASK_BEARING_DISTANCE);
        stakeOnly(11168);
        if (how == 0)
            EXPECT_TRUE(press(COGOStoDlgC::KEY_BACK).empty());
        else
            deliverKey(KEY_ESC);
        ASSERT_EQ(topId(), 11160) << how;
        EXPECT_EQ(narrow(m_app->getTaskTitle()), word(169));
        EXPECT_TRUE(m_app->m_resultPointId1.isEmpty());
        EXPECT_TRUE(m_app->m_resultPointId2.isEmpty());
    }
}

// The record question: record first (its failures keep it), stake out
// only, escape to the set-up panel, the keys it refuses.
TEST_F(CogoStakeoutTest, TheRecordQuestionRecordsFirstOrStakesOutOnly)
{
    // One solution of a bearing-distance: the single point recorded.
    startCogo();
    m_app->m_point1 = at(STO_STATION_E, STO_STATION_N);
    m_app->m_point2 = at(STO_STATION_E + 5.0, STO_STATION_N);
    m_app->m_bearing1 = 0.0;
    m_app->m_distance2 = 10.0;
    m_app->m_point3 = at(STO_STATION_E, STO_STATION_N + 8.660254);
    m_app->m_point4 = at(INVALID_DOUBLE, INVALID_DOUBLE);
    openResult(COGO_TASK_BEARING_DISTANCE);
    EXPECT_TRUE(press(11168).empty());
    ASSERT_EQ(topId(), AskRecordDlgC::DIALOG_ID);
    // The keys it has no use for beep and change nothing.
    for (std::int32_t key = KEY_USER1; key <= KEY_SYSTEM; ++key)
    {
        const int before = calls("beepAlarm");
        boxes([&] { deliverKey(key); });
        EXPECT_EQ(topId(), AskRecordDlgC::DIALOG_ID) << key;
        EXPECT_EQ(calls("beepAlarm"), before + 1) << key;
    }
    // A full memory: the entry is not stored, the question stays.
    FSStorageC::getInstance()->setMemoryFull(true);
    EXPECT_EQ(press(AskRecordDlgC::KEY_RECORD_AND_STAKE), std::vector<int>{STO_BOX_MEMORY});
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(topId(), AskRecordDlgC::DIALOG_ID);
    EXPECT_EQ(recs(FS_ITEM_COGO_BEARING_DISTANCE_ENTRY), 0);
    EXPECT_EQ(press(AskRecordDlgC::KEY_RECORD_AND_STAKE), std::vector<int>{STO_BOX_RECORDED});
    EXPECT_EQ(topId(), COGOStoDlgC::DIALOG_ID);
    EXPECT_EQ(recs(FS_ITEM_COGO_BEARING_DISTANCE_ENTRY), 1);
    EXPECT_EQ(recs(FS_ITEM_COGO_POINT_RESULT), 1);
    EXPECT_EQ(recs(FS_ITEM_COGO_TWO_POINT_RESULT), 0);
    FSRecordRefT ref;
    EXPECT_TRUE(m_app->findFixedPoint(wide("S1"), ref));

    // Stake out only: nothing recorded.
    openResult(COGO_TASK_BEARING_DISTANCE);
    EXPECT_TRUE(press(11168).empty());
    EXPECT_TRUE(press(AskRecordDlgC::KEY_STAKE_ONLY).empty());
    EXPECT_EQ(topId(), COGOStoDlgC::DIALOG_ID);
    EXPECT_EQ(recs(FS_ITEM_COGO_BEARING_DISTANCE_ENTRY), 1);

    // To the serial interface: its box, nothing stored, the stake-out.
    openResult(COGO_TASK_BEARING_DISTANCE);
    m_app->m_resultPointId1.assignNarrow("S9");
    EXPECT_TRUE(press(11168).empty());
    ASSERT_EQ(devSetStatus(76, 1), 0);
    EXPECT_EQ(press(AskRecordDlgC::KEY_RECORD_AND_STAKE), std::vector<int>{STO_BOX_SERIAL});
    ASSERT_EQ(devSetStatus(76, 0), 0);
    EXPECT_EQ(topId(), COGOStoDlgC::DIALOG_ID);
    EXPECT_EQ(recs(FS_ITEM_COGO_BEARING_DISTANCE_ENTRY), 1);
    EXPECT_FALSE(m_app->findFixedPoint(wide("S9"), ref));

    // An existing point: the overwrite question comes before anything is
    // written. Declined, the job is as it was (no entry either) and the
    // record question stays; agreed, entry, point and result together.
    openResult(COGO_TASK_BEARING_DISTANCE);
    const std::vector<RecordingRowT> before = rows(text(913).c_str());
    EXPECT_TRUE(press(11168).empty());
    EXPECT_EQ(press(AskRecordDlgC::KEY_RECORD_AND_STAKE), std::vector<int>{STO_BOX_OVERWRITE});
    EXPECT_EQ(topId(), AskRecordDlgC::DIALOG_ID);
    EXPECT_EQ(rows(text(913).c_str()), before);
    EXPECT_EQ(recs(FS_ITEM_COGO_BEARING_DISTANCE_ENTRY), 1);
    EXPECT_EQ(recs(FS_ITEM_COGO_POINT_RESULT), 1);
    pushKey(KEY_SOFT1);
    EXPECT_EQ(press(AskRecordDlgC::KEY_RECORD_AND_STAKE),
              (std::vector<int>{STO_BOX_OVERWRITE, STO_BOX_RECORDED}));
    EXPECT_EQ(topId(), COGOStoDlgC::DIALOG_ID);
    EXPECT_EQ(recs(FS_ITEM_COGO_BEARING_DISTANCE_ENTRY), 2);
    EXPECT_EQ(recs(FS_ITEM_COGO_POINT_RESULT), 2);
    EXPECT_EQ(fixedPointsOf("S1"), 1);

    // Escape: the set-up panel, nothing recorded.
    openResult(COGO_TASK_BEARING_DISTANCE);
    m_app->m_resultPointId1.assignNarrow("S8");
    EXPECT_TRUE(press(11168).empty());
    boxes([&] { deliverKey(KEY_ESC); });
    EXPECT_EQ(topId(), COGOApplC::SETUP_DIALOG);
    EXPECT_EQ(recs(FS_ITEM_COGO_BEARING_DISTANCE_ENTRY), 2);

    // The ids are checked before the question.
    openResult(COGO_TASK_BEARING_DISTANCE);
    m_app->m_resultPointId1.clear();
    EXPECT_EQ(press(11168), std::vector<int>{11108});
    EXPECT_EQ(topId(), 11160);
}

TEST_F(CogoStakeoutTest, OnlyTheInverseHasNoStakeOut)
{
    struct CaseT
    {
        COGO_TASK task;
        std::int16_t key;
    };
    const CaseT cases[] = {{COGO_TASK_INVERSE, 0},           {COGO_TASK_TRAVERSE, 11092},
                           {COGO_TASK_DISTANCE_DISTANCE, 11168}, {COGO_TASK_DISTANCE_OFFSET, 11308},
                           {COGO_TASK_PLANE_OFFSET, 11412}};
    for (const CaseT& c : cases)
    {
        startCogo();
        openResult(c.task);
        auto* result = dynamic_cast<CogoResDlgC*>(top());
        ASSERT_NE(result, nullptr);
        for (const std::int16_t key : {11092, 11168, 11308, 11412})
        {
            const SoftkeysAdgC::EntryT* entry = result->getSoftkeys().findEntry(key);
            if (key == c.key)
            {
                ASSERT_NE(entry, nullptr) << c.task;
                EXPECT_EQ(entry->state, 0) << c.task;
            }
            else
            {
                EXPECT_EQ(entry, nullptr) << c.task << " " << key;
            }
        }
    }
}
} // namespace

namespace
{
// Stake-out cases through the real dialog for the independent script: the
// station and target, the direction read, the orientation's face, the
// measured distance and the two ppm, with the angle to turn and the
// distance to go the dialog computed.
TEST_F(CogoStakeoutTest, StakeoutCasesForTheIndependentCheck)
{
    const char* path = std::getenv("ORLA_COGO_STAKE_OUT");
    if (path == nullptr)
        GTEST_SKIP() << "ORLA_COGO_STAKE_OUT names the file of the independent check";
    std::FILE* file = std::fopen(path, "w");
    ASSERT_NE(file, nullptr);
    // Bearings to the target on both sides of north and of the half turn.
    const double bearings[] = {0.0005, -0.0005, STO_PI - 0.0005, STO_PI + 0.0005, 1.2, 4.4};
    const double directions[] = {0.0, 0.0003, 2 * STO_PI - 0.0003, STO_PI + 0.0005, 2.5};
    struct FaceT
    {
        double v;
        short status;
    };
    const FaceT faces[] = {{1.4, 0}, {2 * STO_PI - 1.4, 0}, {1.6, 1}, {2 * STO_PI - 1.6, 1}};
    const double ppms[][2] = {{0.0, 0.0}, {-10.0, 30.0}, {-120.5, 0.0}};
    int n = 0;
    for (const double bearing : bearings)
        for (const double hz : directions)
            for (const FaceT& face : faces)
            {
                const double* ppm = ppms[n % 3];
                const double range = 20.0 + 7.5 * (n % 11);
                const double hd = range - 0.25 * (n % 5);
                ++n;
                m_observation->values[523] = ppm[0];
                m_observation->values[524] = ppm[1];
                m_observation->values[21] = hz;
                m_observation->values[22] = face.v;
                m_observation->values[32] = hd;
                ASSERT_EQ(devSetStatus(121, face.status), 0);
                traverseTo(range * std::sin(bearing), range * std::cos(bearing));
                stakeOnly(11092);
                EXPECT_TRUE(press(COGOStoDlgC::KEY_MEASURE).empty());
                COGOStoDlgC& dlg = *sto();
                std::fprintf(file, "%.17g %.17g %.17g %.17g %.17g %.17g %d %.17g %.17g %.17g | %.17g %.17g\n",
                             STO_STATION_E, STO_STATION_N, dlg.getTargetEast(), dlg.getTargetNorth(), hz, face.v,
                             face.status == 0 ? 1 : 0, hd, ppm[0], ppm[1], dlg.getAngleToTurn(),
                             dlg.getDistanceToGo());
            }
    std::fclose(file);
}
} // namespace
