// The check tie: the two points the distance measurement keeps in the
// temporary pool (through the survey and another program's code), the tie
// computed from them, the dialog or box the check tie shows, the points
// emptied by deleting the last record from the survey, and the pool cleaned
// and written again when a write is refused.
#include <gtest/gtest.h>

#include <cmath>

#include "SurveyFixture.h"
#include "app/menus/UserKeyFunctionsC.h"
#include "app/programs/survey/CheckTie.h"
#include "app/programs/survey/CheckTieApplC.h"
#include "app/programs/survey/ChtDataDlgC.h"
#include "app/services/MeasurementWrappers.h"
#include "app/storage/FSItemC.h"
#include "devices/SPLMgr/TPLMgrIC.h"

namespace
{
using namespace survey;

// The real temporary pool, refusing the next writes the test asks for.
class RefusingPoolD : public TPLMgrIC
{
public:
    explicit RefusingPoolD(TPLMgrIC* inner) : m_inner(inner) {}
    short getData(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                  char& precision) override
    {
        return m_inner->getData(id, text, display, system, kind, precision);
    }
    short setData(unsigned short id, const char* text, double value, SPL_UNIT kind, char precision,
                  bool fromDisplay) override
    {
        if (refusals > 0)
        {
            --refusals;
            return DEV_RC_FAILED;
        }
        return m_inner->setData(id, text, value, kind, precision, fromDisplay);
    }
    short clean() override
    {
        ++cleans;
        return m_inner->clean();
    }
    int refusals = 0;
    int cleans = 0;

private:
    TPLMgrIC* m_inner;
};

struct TiePointT
{
    double e, n, h;
    const char* id;
};

class CheckTieTest : public SurveyFixture
{
protected:
    static void writePoint(unsigned short base, const TiePointT& p)
    {
        ASSERT_EQ(devSetTempPoolData(base, nullptr, p.e, SPL_UNIT_COORDINATE, 0, false), 0);
        ASSERT_EQ(devSetTempPoolData(base + 1, nullptr, p.n, SPL_UNIT_COORDINATE, 0, false), 0);
        ASSERT_EQ(devSetTempPoolData(base + 2, nullptr, p.h, SPL_UNIT_COORDINATE, 0, false), 0);
        ASSERT_EQ(devSetTempPoolData(base + 3, p.id, 0.0, SPL_UNIT_TEXT, 0, false), 0);
    }
    static TiePointT readPoint(unsigned short base)
    {
        static std::string ids[2];
        TiePointT p{};
        double* values[] = {&p.e, &p.n, &p.h};
        for (unsigned short i = 0; i < 3; ++i)
        {
            char* text = nullptr;
            double display = 0.0;
            SPL_UNIT kind = SPL_UNIT_TEXT;
            char precision = 0;
            devGetTempPoolData(base + i, text, display, *values[i], kind, precision);
        }
        char* text = nullptr;
        double display = 0.0;
        double system = 0.0;
        SPL_UNIT kind = SPL_UNIT_COORDINATE;
        char precision = 0;
        devGetTempPoolData(base + 3, text, display, system, kind, precision);
        std::string& id = ids[base == CHECK_TIE_NEWEST ? 0 : 1];
        id = text != nullptr ? text : "";
        p.id = id.c_str();
        return p;
    }
    static bool invalid(double value) { return !(value < INVALID_DOUBLE); }
    void TearDown() override
    {
        UserKeyFunctionsC::destroyInstance();
        FSItemC::clearLastStoredRef();
        if (m_realPool != nullptr)
            TPLMgrIC::install(m_realPool);
        SurveyFixture::TearDown();
    }
    // Starts the check tie over the survey and answers the dialog shown.
    int startCheckTie(std::uint8_t code)
    {
        auto* start = new ApplCmdC(0);
        start->setOperation(new CheckTieApplC(code), APPL_OP_START);
        start->setExecutor(m_quill.get());
        start->execute();
        delete start;
        return topId();
    }
    // Closes the check tie's box as its timer does: the check tie ends.
    void closeCheckTieBox()
    {
        CommandC* close = nullptr;
        auto* box = dynamic_cast<MsgBoxAdgC*>(m_quill->getTopApplication()->getTopDialog());
        ASSERT_NE(box, nullptr);
        box->closeWithCommand(close);
        ASSERT_NE(close, nullptr);
        m_quill->getTopApplication()->filterCommand(close);
        ApplCmdC* end = toApplCmd(close);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->getOperation(), APPL_OP_END);
        end->setExecutor(m_quill.get());
        end->execute();
        delete close;
    }
    // Hands the events the pools queued (the point-id text among them) to
    // the survey.
    void deliverPending()
    {
        while (EventC* event = m_pending.pop())
            deliver(event);
    }
    TacApplC* m_survey = nullptr;
    TPLMgrIC* m_realPool = nullptr;
};

TEST_F(CheckTieTest, TheTieOfTheKeptPointsFollowsItsRules)
{
    const double INV = INVALID_DOUBLE;
    struct CaseT
    {
        const char* name;
        TiePointT previous, newest;
        double heightPpm;
        bool distinct;
        double bearing, hd, reduced, sd, dh, grade;
    };
    const CaseT cases[] = {
        {"same id, 0.01 m apart in north", {100, 200, 10, "P"}, {100, 200.01, 10, "P"}, 0, true,
         0.0, 0.01, 0.01, 0.01, 0.0, 0.0},
        {"0.002 m apart in east", {100, 200, 10, "P1"}, {100.002, 200, 10, "P2"}, 0, true,
         INV, 0.002, 0.002, 0.002, 0.0, INV},
        {"the same point under two ids", {100, 200, 10, "P1"}, {100, 200, 10, "P2"}, 0, true,
         INV, 0.0, 0.0, 0.0, 0.0, INV},
        {"the same point under one id", {100, 200, 10, "P1"}, {100, 200, 10, "P1"}, 0, true,
         INV, 0.0, 0.0, 0.0, 0.0, INV},
        {"a height missing", {100, 200, INV, "P1"}, {103, 204, 12, "P2"}, 0, true,
         std::atan2(3.0, 4.0), 5.0, 5.0, INV, INV, INV},
        {"height-reduction ppm -10", {100, 200, 10, "P1"}, {103, 204, 10.5, "P2"}, -10, true,
         std::atan2(3.0, 4.0), 5.0, 5.0 * 0.99999, std::sqrt(25.25), 0.5, 0.1},
        {"west of south", {100, 200, 10, "P1"}, {97, 196, 10, "P2"}, 0, true,
         std::atan2(-3.0, -4.0) + 2.0 * 3.14159265358979323846, 5.0, 5.0, 5.0, 0.0, 0.0},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_observation->values[523] = c.heightPpm;
        m_observation->values[524] = 0.0;
        writePoint(CHECK_TIE_PREVIOUS, c.previous);
        writePoint(CHECK_TIE_NEWEST, c.newest);
        CheckTieApplC tie(107);
        EXPECT_EQ(tie.hasDistinctPoints(), c.distinct);
        const std::pair<double, double> results[] = {
            {*tie.result(CheckTieApplC::BEARING), c.bearing},
            {*tie.result(CheckTieApplC::HORIZONTAL_DISTANCE), c.hd},
            {*tie.result(CheckTieApplC::REDUCED_DISTANCE), c.reduced},
            {*tie.result(CheckTieApplC::SLOPE_DISTANCE), c.sd},
            {*tie.result(CheckTieApplC::DELTA_HEIGHT), c.dh},
            {*tie.grade(), c.grade},
        };
        for (std::size_t i = 0; i < std::size(results); ++i)
        {
            if (invalid(results[i].second))
                EXPECT_TRUE(invalid(results[i].first)) << i;
            else
                EXPECT_NEAR(results[i].first, results[i].second, 1e-9) << i;
        }
        EXPECT_EQ(narrow(*tie.newestId()), c.newest.id);
        EXPECT_EQ(narrow(*tie.previousId()), c.previous.id);
    }
}

TEST_F(CheckTieTest, SurveyMeasurementsKeepTwoPointsAndAnotherProgramEmptiesThem)
{
    m_survey = &startSurvey();
    ASSERT_TRUE(pressSoftkey(2653));
    m_observation->values[81] = 1013.0;
    m_observation->values[82] = 2024.0;
    ASSERT_TRUE(pressSoftkey(2653));
    TiePointT newest = readPoint(CHECK_TIE_NEWEST);
    TiePointT previous = readPoint(CHECK_TIE_PREVIOUS);
    EXPECT_DOUBLE_EQ(newest.e, 1013.0);
    EXPECT_DOUBLE_EQ(previous.e, 1010.0);
    EXPECT_STREQ(newest.id, "2");
    EXPECT_STREQ(previous.id, "1");

    // The check tie shows the data between the two.
    ASSERT_EQ(startCheckTie(107), ChtDataDlgC::DIALOG_ID);
    auto* tie = dynamic_cast<CheckTieApplC*>(m_quill->getTopApplication());
    ASSERT_NE(tie, nullptr);
    EXPECT_NEAR(*tie->result(CheckTieApplC::HORIZONTAL_DISTANCE), 5.0, 1e-9);
    ASSERT_TRUE(pressSoftkey(ChtDataDlgC::SOFTKEY_END));
    EXPECT_EQ(dynamic_cast<TacApplC*>(m_quill->getTopApplication()), m_survey);

    // A measurement of another program: both points go.
    ASSERT_EQ(runDistanceMeasurement(106), 1);
    newest = readPoint(CHECK_TIE_NEWEST);
    previous = readPoint(CHECK_TIE_PREVIOUS);
    EXPECT_TRUE(invalid(newest.e) && invalid(previous.e));
    EXPECT_STREQ(newest.id, "");
    // One survey point after it is not a tie.
    ASSERT_TRUE(pressSoftkey(2653));
    const int beeps = calls("beepAlarm");
    EXPECT_EQ(startCheckTie(107), 8230);
    EXPECT_EQ(calls("beepAlarm"), beeps);
}

TEST_F(CheckTieTest, FromAnotherProgramTheBoxBeepsAndItsClosingEndsTheCheckTie)
{
    m_survey = &startSurvey();
    const int beeps = calls("beepAlarm");
    ASSERT_EQ(startCheckTie(106), 8220);
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    // The box's timer closes it: the check tie ends with it.
    closeCheckTieBox();
    EXPECT_EQ(dynamic_cast<TacApplC*>(m_quill->getTopApplication()), m_survey);
}

// Delete last record from inside the survey (user key 1) takes both kept
// points with the record: the check tie (user key 2) finds no tie, nor after
// the point is measured again; the next point ties to it.
TEST_F(CheckTieTest, DeletingTheLastSurveyPointEmptiesTheKeptPoints)
{
    UserKeyFunctionsC::installIfEmpty();
    ASSERT_EQ(devSetStatus(204, 10), 0); // user key 1: delete last record
    ASSERT_EQ(devSetStatus(229, 12), 0); // user key 2: check tie
    m_survey = &startSurvey();
    ASSERT_TRUE(pressSoftkey(2653));
    m_observation->values[81] = 1013.0;
    m_observation->values[82] = 2024.0;
    ASSERT_TRUE(pressSoftkey(2653));
    ASSERT_EQ(measuredIds(), (std::vector<std::string>{"1", "2"}));
    ASSERT_STREQ(readPoint(CHECK_TIE_PREVIOUS).id, "1");

    // The question answered yes, the confirmation closed.
    pushKey(KEY_SOFT1);
    pushKey(KEY_ESC);
    const std::size_t before = m_factory.shown.size();
    deliverKey(KEY_USER1);
    EXPECT_EQ(std::vector<int>(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end()),
              (std::vector<int>{3100, 3110}));
    deliverPending();
    EXPECT_EQ(measuredIds(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(text(11), "2");
    ASSERT_EQ(dynamic_cast<TacApplC*>(m_quill->getTopApplication()), m_survey);
    EXPECT_EQ(narrow(dialog()->getPointId()), "2");
    for (unsigned short base : {CHECK_TIE_NEWEST, CHECK_TIE_PREVIOUS})
    {
        const TiePointT kept = readPoint(base);
        EXPECT_TRUE(invalid(kept.e) && invalid(kept.n) && invalid(kept.h)) << base;
        EXPECT_STREQ(kept.id, "") << base;
    }
    deliverKey(KEY_USER2);
    EXPECT_EQ(topId(), 8230);
    closeCheckTieBox();
    ASSERT_EQ(dynamic_cast<TacApplC*>(m_quill->getTopApplication()), m_survey);

    // The point measured again under its id: one point, still no tie.
    ASSERT_TRUE(pressSoftkey(2653));
    EXPECT_EQ(measuredIds(), (std::vector<std::string>{"1", "2"}));
    EXPECT_STREQ(readPoint(CHECK_TIE_NEWEST).id, "2");
    EXPECT_TRUE(invalid(readPoint(CHECK_TIE_PREVIOUS).e));
    deliverKey(KEY_USER2);
    EXPECT_EQ(topId(), 8230);
    closeCheckTieBox();

    // The next point ties to it.
    m_observation->values[81] = 1016.0;
    m_observation->values[82] = 2028.0;
    ASSERT_TRUE(pressSoftkey(2653));
    deliverKey(KEY_USER2);
    ASSERT_EQ(topId(), ChtDataDlgC::DIALOG_ID);
    auto* tie = dynamic_cast<CheckTieApplC*>(m_quill->getTopApplication());
    ASSERT_NE(tie, nullptr);
    EXPECT_NEAR(*tie->result(CheckTieApplC::HORIZONTAL_DISTANCE), 5.0, 1e-9);
    EXPECT_EQ(narrow(*tie->previousId()), "2");
    EXPECT_EQ(narrow(*tie->newestId()), "3");
}

TEST_F(CheckTieTest, ARefusedPoolWriteCleansThePoolAndWritesAgain)
{
    m_realPool = TPLMgrIC::instance();
    RefusingPoolD pool(m_realPool);
    TPLMgrIC::install(&pool);
    writePoint(CHECK_TIE_NEWEST, {5.0, 6.0, 7.0, "OLD"});
    setText(11, "NEW");
    pool.refusals = 1;
    EXPECT_TRUE(storeCheckTiePoint(107));
    EXPECT_EQ(pool.cleans, 1);
    const TiePointT newest = readPoint(CHECK_TIE_NEWEST);
    EXPECT_DOUBLE_EQ(newest.e, 1010.0);
    EXPECT_STREQ(newest.id, "NEW");
    // The clean took the old newest point; what was read before stays.
    EXPECT_STREQ(readPoint(CHECK_TIE_PREVIOUS).id, "OLD");

    pool.refusals = 2;
    EXPECT_FALSE(storeCheckTiePoint(107));
    pool.cleans = 0;
    pool.refusals = 4;
    EXPECT_TRUE(clearCheckTiePoints());
    EXPECT_EQ(pool.cleans, 4);
    pool.refusals = 5;
    EXPECT_FALSE(clearCheckTiePoints());
}
} // namespace
