// The central error dispatch and the measured values: which box each result
// code and EDM number leads to and what it shows, the restart offered by
// three EDM boxes, the once-per-measurement report of an EDM error, the
// read retries and the distance clearing that keeps the target offset. The
// boxes run modally on the real event source; ESC in the pending queue
// closes them.
#include <gtest/gtest.h>

#include "MsgBoxFixture.h"
#include "app/services/EdmErrorSignalDlgC.h"
#include "app/services/ErrorDispatch.h"
#include "app/services/MeasuredValues.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "platform/CoreTypes.h"

namespace
{
using namespace msgbox;

// Each test gets its own EDM double and a live temporary pool. The installs are global while the
// doubles are members of the fixture, so TearDown has to put the defaults back before those
// members are destroyed.
class ErrorDispatchTest : public MsgBoxFixture
{
protected:
    void SetUp() override
    {
        MsgBoxFixture::SetUp();
        SensorErrorsIC::install(&m_edm);
        // Called for its effect, not its result: the helpers below read and write pool entry 1001,
        // and one test destroys the manager.
        TPLMgrC::getInstance();
    }
    void TearDown() override
    {
        SensorErrorsIC::install(&m_doubles.errors);
        // Undoes the m_values install made by the tests that read measured values.
        SPLMgrIC::install(SPLMgrC::getInstance());
        MsgBoxFixture::TearDown();
    }
    // Runs the dispatch with ESC waiting; the box shown, 0 for none.
    int dispatch(short code)
    {
        // The key must be queued before the call: the box runs modally inside COM_HandleErrorMsg,
        // which would not return without it.
        pushKey(KEY_ESC);
        const std::size_t before = m_factory.shown.size();
        COM_HandleErrorMsg(code);
        // When no box opened, the ESC is still queued and would close the box of a later call.
        drainPending();
        return m_factory.shown.size() > before ? m_factory.shown.back() : 0;
    }
    // Entry 1001 is the flag for an EDM error already reported: 0.0 lets the next one show its
    // box, 1.0 keeps it quiet.
    void setErrorShown(double value)
    {
        devSetTempPoolData(1001, nullptr, value, SPL_UNIT_NUMBER, 0, false);
    }
    double errorShown()
    {
        char* text = nullptr;
        double display = 0.0;
        // Starts at a value the flag never takes here, so a failed read cannot pass for 0.0 or
        // 1.0.
        double value = -1.0;
        SPL_UNIT kind = SPL_UNIT_NUMBER;
        char precision = 0;
        devGetTempPoolData(1001, text, display, value, kind, precision);
        return value;
    }

    DeviceErrorD m_edm{m_doubles.log};
    ValuesD m_values{m_doubles.log};
};

TEST_F(ErrorDispatchTest, EachCodeShowsItsBoxWithItsValue)
{
    struct CaseT
    {
        short code;
        // Any other value makes reading the number fail, so the code is handled by its range: 1292
        // lies in 1280 to 1535 and gives box 6800 despite number 402.
        short edmResult; // 0: the EDM's number is read
        unsigned short number;
        int box;
        const char* field;
    };
    // The rows test both ends of each range: 256 to 511 gives 6790, 768 to 1023 gives 6000, 1280
    // to 1535 gives 6800. Codes in the gaps, such as 600 or 1024, fall to 6630, as do 0 and
    // negative ones; 6 has a box of its own.
    const CaseT cases[] = {
        // Result codes by range; 1292 without a readable number is one of them.
        {1292, 1, 402, 6800, "1292"},
        {405, 0, 0, 6790, "405"},
        {256, 0, 0, 6790, "256"},
        {511, 0, 0, 6790, "511"},
        {768, 0, 0, 6000, "768"},
        {1023, 0, 0, 6000, "1023"},
        {1280, 0, 0, 6800, "1280"},
        {1535, 0, 0, 6800, "1535"},
        {6, 0, 0, 6870, ""},
        {0, 0, 0, 6630, ""},
        {8, 0, 0, 6630, ""},
        {100, 0, 0, 6630, ""},
        {600, 0, 0, 6630, ""},
        {1024, 0, 0, 6630, ""},
        {1279, 0, 0, 6630, ""},
        {1536, 0, 0, 6630, ""},
        {-5, 0, 0, 6630, ""},
        // EDM numbers.
        {1292, 0, 406, 6850, "      "},
        {1292, 0, 427, 6850, "(427)"},
        {1292, 0, 428, 6850, "(428)"},
        {1292, 0, 409, 6940, "(409)"},
        {1292, 0, 410, 6940, "(410)"},
        {1292, 0, 430, 6940, "(430)"},
        {1292, 0, 326, 6880, "(326)"},
        {1292, 0, 508, 6880, "(508)"},
        {1292, 0, 505, 6940, "(505)"},
        {1292, 0, 405, 6890, ""},
        {1292, 0, 407, 6920, ""},
        {1292, 0, 411, 6910, "(411)"},
        {1292, 0, 414, 6910, "(414)"},
        {1292, 0, 431, 6900, ""},
        {1292, 0, 441, 6930, ""},
        {1292, 0, 453, 6960, ""},
        {1292, 0, 454, 6970, ""},
        {1292, 0, 600, 6950, ""},
    };
    for (const CaseT& c : cases)
    {
        // Set for every row, since the double keeps its state and the failing result of the first
        // row would otherwise carry over.
        m_edm.result = c.edmResult;
        m_edm.number = c.number;
        EXPECT_EQ(dispatch(c.code), c.box) << c.code << " / " << c.number;
        EXPECT_EQ(m_factory.fields.back(), c.field) << c.code << " / " << c.number;
    }
    EXPECT_EQ(m_edm.asked, 2);
    EXPECT_EQ(calls("forceRestart"), 0);
}

TEST_F(ErrorDispatchTest, SignalBoxesNameTheSignalState)
{
    FixStringT weak;
    FixStringT unsteady;
    FixStringT strong;
    weak.loadText(6827);
    unsteady.loadText(6828);
    strong.loadText(6829);
    // If the text did not load, the comparison below could match empty with empty and prove
    // nothing.
    ASSERT_FALSE(weak.isEmpty());
    // The numbers do not follow the order of the text ids: 425 takes text 6829 and 426 takes 6828.
    const std::pair<unsigned short, std::string> cases[] = {
        {424, narrow(weak)}, {425, narrow(strong)}, {426, narrow(unsteady)}};
    for (const auto& [number, text] : cases)
    {
        m_edm.number = number;
        EXPECT_EQ(dispatch(1292), 6860) << number;
        EXPECT_EQ(m_factory.fields.back(), text) << number;
    }
    // The dispatch sends 430 to box 6940, so the dialog is built directly to show that a number
    // outside 424 to 426 leaves the field empty.
    EdmErrorSignalDlgC other(430);
    EXPECT_TRUE(other.getFieldText(0).isEmpty());
}

TEST_F(ErrorDispatchTest, ThreeEdmBoxesRestartOnTheirFirstSoftkeyOnly)
{
    // The first softkey (key 31) confirms; the second sits on key 34.
    struct CaseT
    {
        unsigned short number;
        int box;
        std::int32_t key;
        int restarts;
    };
    // Two numbers can share a box: 401 and 331 open 6820, 403 and 404 open 6840. The 405 row is a
    // box outside the three.
    const CaseT cases[] = {{402, 6830, KEY_SOFT1, 1}, {402, 6830, KEY_SOFT4, 0}, {402, 6830, KEY_ESC, 0},
                           {401, 6820, KEY_SOFT1, 1}, {331, 6820, KEY_SOFT4, 0}, {404, 6840, KEY_SOFT1, 1},
                           {403, 6840, KEY_ESC, 0},   {405, 6890, KEY_SOFT4, 0}};
    for (const CaseT& c : cases)
    {
        m_edm.number = c.number;
        // The call log grows over the whole test, so each row counts only its own restarts.
        const int before = calls("forceRestart");
        pushKey(c.key);
        COM_HandleErrorMsg(1292);
        // An empty queue proves that the box took the key; a leftover one would answer the next
        // row's box.
        EXPECT_TRUE(drainPending().empty()) << c.number;
        EXPECT_EQ(m_factory.shown.back(), c.box) << c.number;
        EXPECT_EQ(calls("forceRestart") - before, c.restarts) << c.number << " key " << c.key;
    }
}

TEST_F(ErrorDispatchTest, MeasuredValuesReportAnEdmErrorOncePerMeasurement)
{
    SPLMgrIC::install(&m_values);
    double first = 0.0;
    double second = 0.0;
    // Tilt states that leave usable values, and ones that do not.
    for (short code : {0, 1283, 1284, 1285, 1288, 1289})
    {
        m_values.code = code;
        EXPECT_EQ(getSysValueOrInvalid(31, VALUE_CURRENT, first, second), 1) << code;
        EXPECT_EQ(first, 1.5);
        EXPECT_EQ(second, 2.5);
    }
    // These codes give 0 and overwrite both outputs, which still hold 1.5 and 2.5 from the loop
    // above. No box opens, although the dispatch itself has one for 1286 or 6.
    for (short code : {1286, 1287, 1290, 6, -1})
    {
        m_values.code = code;
        EXPECT_EQ(getSysValueOrInvalid(31, VALUE_LAST_MEASUREMENT, first, second), 0) << code;
        EXPECT_EQ(first, INVALID_DOUBLE);
        EXPECT_EQ(second, INVALID_DOUBLE);
    }
    EXPECT_TRUE(m_factory.shown.empty());

    // An EDM error with the flag at 0: one box, the flag set; then none.
    m_values.code = 1292;
    m_edm.number = 431;
    setErrorShown(0.0);
    pushKey(KEY_ESC);
    EXPECT_EQ(getSysValueOrInvalid(31, VALUE_CURRENT, first, second), 0);
    EXPECT_EQ(second, INVALID_DOUBLE);
    EXPECT_EQ(m_factory.shown, (std::vector<int>{6900}));
    EXPECT_EQ(errorShown(), 1.0);
    // No key is queued, as no box may open. Asking for value 32 instead of 31 shows that the flag
    // covers the measurement, not a single value.
    EXPECT_EQ(getSysValueOrInvalid(32, VALUE_CURRENT, first, second), 0);
    EXPECT_EQ(m_factory.shown.size(), 1u);
    // Without a readable flag the error is shown too.
    TPLMgrC::destroy();
    // With no manager installed the flag cannot be read, and the error counts as not yet reported.
    TPLMgrIC::install(nullptr);
    pushKey(KEY_ESC);
    EXPECT_EQ(getSysValueOrInvalid(31, VALUE_CURRENT, first, second), 0);
    EXPECT_EQ(m_factory.shown.size(), 2u);
    EXPECT_TRUE(drainPending().empty());
}

TEST_F(ErrorDispatchTest, RetriesStopAtTheFirstGoodReadOrAfterTen)
{
    SPLMgrIC::install(&m_values);
    double first = 0.0;
    double second = 0.0;
    m_values.code = 1286;
    // 1286 never turns good, so all ten reads are used and the last code comes back to the caller.
    EXPECT_EQ(getSysValueRetry(21, VALUE_CURRENT, first, second), 1286);
    EXPECT_EQ(m_values.reads, 10);
    m_values.code = 0;
    // The double keeps counting across calls; without the reset the next count would be 11.
    m_values.reads = 0;
    EXPECT_EQ(getSysValueRetry(21, VALUE_CURRENT, first, second), 0);
    EXPECT_EQ(m_values.reads, 1);
    EXPECT_TRUE(m_factory.shown.empty());
}

TEST_F(ErrorDispatchTest, ClearingTheDistanceKeepsTheTargetOffsetSwitch)
{
    ClearingTmcD tmc(m_doubles.log);
    TMCMgrIC::install(&tmc);
    // Both switch positions are tried, so a clearing that simply forced the offset on or off would
    // fail one round.
    for (short offset : {1, 0})
    {
        ASSERT_EQ(devSetStatus(168, offset), 0);
        clearDistanceMeasurement();
        short now = -1;
        ASSERT_EQ(devGetStatus(168, now), 0);
        EXPECT_EQ(now, offset);
    }
    // One program 3 for each of the two clearings.
    EXPECT_EQ(tmc.programs, (std::vector<int>{3, 3}));
    // tmc is local to this test, so the global pointer must leave it before it goes out of scope.
    TMCMgrIC::install(&m_doubles.tmc);
}
} // namespace
