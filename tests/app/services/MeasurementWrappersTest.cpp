// The measurement wrappers on the real pools and boxes: the retries of the
// EDM errors, the restore of the target offset, the compensator box and the
// level dialog, the distance classes and use counters, the range and sign
// checks of a fresh distance and the switch back to the prism. A scripted
// measurement manager answers the measurement; ESC or a softkey in the
// pending queue answers each box.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "MsgBoxFixture.h"
#include "app/framework/FieldProgramsIC.h"
#include "app/services/MeasurementWrappers.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "platform/CoreTypes.h"

namespace
{
using namespace msgbox;

// Answers the waits from a script (then 0); clearing the distance (program
// 3) clears the target offset as the device services do.
class ScriptedTmcD : public doubles::TMCMgrD
{
public:
    using doubles::TMCMgrD::TMCMgrD;
    // Every request is recorded before its result is decided, so a start that fails still appears
    // in programs. The scripted startResult applies to program 14 alone; a clear with program 3
    // returns 0 even when the start is scripted to fail.
    short measDist(TMC_MEASURE_PRG program, bool) override
    {
        programs.push_back(static_cast<int>(program));
        if (program == 3)
            devSetStatus(168, 0);
        return program == 14 ? startResult : 0;
    }
    // An empty script answers 0, so a test lists the waits only up to the last one that matters:
    // {1292, 0} fails the first wait and passes the second.
    short waitOnDist(long ms) override
    {
        waits.push_back(ms);
        if (waitResults.empty())
            return 0;
        const short result = waitResults.front();
        waitResults.pop_front();
        return result;
    }
    short measAngle() override
    {
        ++angles;
        return 0;
    }
    // Counts the starts of program 14 and leaves out the clears, so the sequence {14, 3} gives 1.
    int measurements() const
    {
        int n = 0;
        for (int p : programs)
            n += p == 14 ? 1 : 0;
        return n;
    }
    // Results left unused stay queued for the next measurement, which is why the tests assign or
    // clear the script before they start another run.
    std::deque<short> waitResults;
    // Starts and clears share this one list, so a test can check their order as well as their
    // number.
    std::vector<int> programs;
    std::vector<long> waits;
    short startResult = 0;
    int angles = 0;
};

// The real pools, with the distances 31 and 32 from the test.
class DistancesD : public SPLMgrIC
{
public:
    // An id in the map bypasses the real pool and gets the same number for display and system. The
    // values are filled in even when readCode reports an error, so a caller has to look at the
    // return code. Other ids, such as the counters, reach the real pool.
    short getSysValue(unsigned short id, double& display, double& system, int kind, VALUE_RELATION relation) override
    {
        // Uses find because operator[] would insert a missing id with 0.0 and hide the real pool's
        // value from then on.
        auto it = distances.find(id);
        if (it == distances.end())
            return real()->getSysValue(id, display, system, kind, relation);
        display = system = it->second;
        return readCode;
    }
    // Writes go to the real pool even for 31 and 32, while reads of these two still come from the
    // map.
    short setSysValue(unsigned short id, double value, bool convert, int kind, VALUE_RELATION relation) override
    {
        return real()->setSysValue(id, value, convert, kind, relation);
    }
    short setHzAngle(double value, bool convert) override { return real()->setHzAngle(value, convert); }
    short getSysInfo(unsigned short id, SPL_UNIT& unit, bool& measured, bool& readable, bool& writable,
                     char& precision, int kind) override
    {
        return real()->getSysInfo(id, unit, measured, readable, writable, precision, kind);
    }
    short getSysAscii(unsigned short id, char* text, int kind) override { return real()->getSysAscii(id, text, kind); }
    short setSysAscii(unsigned short id, const char* text, int kind) override
    {
        return real()->setSysAscii(id, text, kind);
    }
    // Asks SPLMgrC for its own instance. Going through the installed SPLMgrIC would lead back to
    // this double and recurse without end.
    static SPLMgrIC* real() { return SPLMgrC::getInstance(); }

    // The defaults pass the checks: neither value is negative. The tests vary 31 for the range and
    // the distance class, and 32 for the sign.
    std::map<unsigned short, double> distances{{31, 100.0}, {32, 99.0}};
    short readCode = 0;
};

// Keeps the codes handed to the check tie and counts the clears; the other overrides do nothing or
// return null or false. The codes are widened to int so that a failed comparison prints numbers
// instead of characters.
class CheckTieD : public FieldProgramsIC
{
public:
    ApplicationC* createSurveyAppl(std::int16_t, std::int32_t) override { return nullptr; }
    bool isSurveyApplication(const ApplicationC*) const override { return false; }
    DialogAdgC* createQuickSurveyDialog(ApplicationC&) override { return nullptr; }
    ApplicationC* createDataManagerAppl(std::int32_t) override { return nullptr; }
    void runStorageStatusBox(double, std::int32_t) override {}
    void storeHiddenPointRodSettings(double, double, double) override {}
    void storeRodMeasurementSettings() override {}
    void storeCheckTiePoint(std::uint8_t code) override { stored.push_back(code); }
    void clearCheckTiePoints() override { ++cleared; }
    std::vector<int> stored;
    int cleared = 0;
};

// An instrument with a reflectorless EDM (property 17).
class ReflectorlessUtilityD : public entry::UtilityD
{
public:
    using entry::UtilityD::UtilityD;
    bool hasProperty(int id) override { return id == 17 || entry::UtilityD::hasProperty(id); }
};

// Puts the scripted doubles in place of those of MsgBoxFixture for each test. The doubles are
// members of this class and are destroyed before the base's, so TearDown must put the base's own
// back while both still exist.
class MeasurementWrappersTest : public MsgBoxFixture
{
protected:
    void SetUp() override
    {
        MsgBoxFixture::SetUp();
        TPLMgrC::getInstance();
        SensorErrorsIC::install(&m_edm);
        TMCMgrIC::install(&m_tmc);
        SPLMgrIC::install(&m_distances);
        FieldProgramsIC::install(&m_checkTie);
        SystemUtilityIC::install(&m_reflectorless);
        // The last counted program type outlives a test, so it is reset here and again in
        // TearDown; otherwise the first count would depend on the test that ran before.
        resetProgramUseMemory();
        // Start state of the tests: 174 at a value that lets measurements run (2 is the one
        // refused), 161 at a mode that is not reflectorless, and the target offset 168 off.
        ASSERT_EQ(devSetStatus(174, 1), 0);
        ASSERT_EQ(devSetStatus(161, 0), 0);
        ASSERT_EQ(devSetStatus(168, 0), 0);
    }
    void TearDown() override
    {
        FieldProgramsIC::install(nullptr);
        SystemUtilityIC::install(&m_utility);
        SPLMgrIC::install(SPLMgrC::getInstance());
        TMCMgrIC::install(&m_doubles.tmc);
        SensorErrorsIC::install(&m_doubles.errors);
        resetProgramUseMemory();
        MsgBoxFixture::TearDown();
    }
    // The boxes shown while the call ran, the keys left over dropped.
    template <class F>
    std::vector<int> boxesOf(F call, std::initializer_list<std::int32_t> keys = {KEY_ESC, KEY_ESC, KEY_ESC})
    {
        // The keys are queued before the call because a box waits for its answer inside the call
        // and nothing could supply one later.
        for (std::int32_t key : keys)
            pushKey(key);
        // The factory's list grows through the whole test, so the size before the call marks where
        // the boxes of this call begin.
        const std::size_t before = m_factory.shown.size();
        call();
        drainPending();
        return std::vector<int>(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
    }
    // Starts from -99, so a read that leaves the variable untouched stands out from a real status.
    static short status(unsigned short id)
    {
        short value = -99;
        devGetStatus(id, value);
        return value;
    }
    static double value(unsigned short id)
    {
        double display = 0.0;
        double system = -99.0;
        devGetSysValue(id, VALUE_LAST_MEASUREMENT, display, system);
        return system;
    }
    // Reads entry 1001 of the temporary pool, where the wrappers note a failed measurement as 1.0.
    // The start value -1.0 differs from that, so an entry that was not delivered does not pass for
    // a failure.
    static double flag1001()
    {
        char* text = nullptr;
        double display = 0.0;
        double value = -1.0;
        SPL_UNIT kind = SPL_UNIT_NUMBER;
        char precision = 0;
        devGetTempPoolData(1001, text, display, value, kind, precision);
        return value;
    }

    DeviceErrorD m_edm{m_doubles.log};
    ScriptedTmcD m_tmc{m_doubles.log};
    DistancesD m_distances;
    CheckTieD m_checkTie;
    ReflectorlessUtilityD m_reflectorless{m_doubles.log};
};
} // namespace

TEST_F(MeasurementWrappersTest, EdmErrorsAreRetriedUpToThreeTimesOnlyForTheirNumbers)
{
    // One EDM error number with the starts of program 14 it should cause and the box that should
    // end the run. A box of 0 means that one box must appear but its id is not checked.
    struct CaseT
    {
        unsigned short number;
        int measurements;
        int box;
    };
    const CaseT cases[] = {{404, 3, 6840}, {402, 3, 6830}, {406, 3, 0}, {405, 1, 6890}};
    for (const CaseT& c : cases)
    {
        m_tmc.programs.clear();
        // Four failures are queued though at most three are expected, so a fourth attempt would
        // fail too and show up as a count of 4.
        m_tmc.waitResults = {1292, 1292, 1292, 1292};
        m_edm.number = c.number;
        // Program 3 zeroes this status in the double. Only a wrapper that saves the offset and
        // writes it back after the clear can leave the 1 that is checked below.
        ASSERT_EQ(devSetStatus(168, 1), 0);
        int result = -1;
        const std::vector<int> boxes = boxesOf([&] { result = runDistanceMeasurement(107); });
        EXPECT_EQ(result, 0) << c.number;
        EXPECT_EQ(m_tmc.measurements(), c.measurements) << c.number;
        ASSERT_EQ(boxes.size(), 1u) << c.number;
        if (c.box != 0)
        {
            EXPECT_EQ(boxes[0], c.box) << c.number;
        }
        // Cleared once, the offset switch back, the failure noted.
        EXPECT_EQ(m_tmc.programs.back(), 3) << c.number;
        EXPECT_EQ(status(168), 1) << c.number;
        EXPECT_EQ(flag1001(), 1.0) << c.number;
        EXPECT_EQ(m_tmc.waits.back(), 90000);
    }
    EXPECT_TRUE(m_checkTie.stored.empty());
    // Once for each of the four runs, although these made 3 + 3 + 3 + 1 = 10 attempts: the check
    // tie is cleared per call and not per retry.
    EXPECT_EQ(m_checkTie.cleared, 4);

    // A retry that succeeds measures and counts.
    m_tmc.programs.clear();
    // The first wait fails with the retryable number 404 and the second succeeds, hence two
    // starts, no box, and the code 107 stored once.
    m_tmc.waitResults = {1292, 0};
    m_edm.number = 404;
    int result = -1;
    EXPECT_TRUE(boxesOf([&] { result = runDistanceMeasurement(107); }).empty());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(m_tmc.measurements(), 2);
    EXPECT_EQ(m_checkTie.stored, (std::vector<int>{107}));
}

TEST_F(MeasurementWrappersTest, AbortsShowNothingAndATiltOutOfRangeOffersTheLevelDialog)
{
    // Aborted at the start and in the wait.
    for (bool atStart : {true, false})
    {
        ASSERT_EQ(devSetStatus(168, 1), 0);
        // With 8 from the start the queued wait result may stay unused; with 0 the start succeeds
        // and the wait delivers the 8. Both ways must end without a box and with the offset
        // restored.
        m_tmc.startResult = atStart ? 8 : 0;
        m_tmc.waitResults = {8};
        int result = -1;
        EXPECT_TRUE(boxesOf([&] { result = runDistanceMeasurement(0); }).empty());
        EXPECT_EQ(result, 0);
        EXPECT_EQ(status(168), 1);
        // Drops an 8 that the run aborted at its start did not take, so that it cannot reach a
        // later measurement.
        m_tmc.waitResults.clear();
    }
    m_tmc.startResult = 0;

    // 1283 in the wait: box 6030 answered 1, then the level dialog.
    ASSERT_EQ(devSetStatus(168, 1), 0);
    m_tmc.waitResults = {1283};
    const int clearsBefore = m_checkTie.cleared;
    int result = -1;
    // The order of the keys matters: KEY_SOFT1 answers box 6030 with 1, which opens the level
    // dialog 2300, and ESC then closes that one.
    const std::vector<int> boxes = boxesOf([&] { result = runDistanceMeasurement(0); }, {KEY_SOFT1, KEY_ESC});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boxes, (std::vector<int>{6030, 2300}));
    EXPECT_EQ(status(168), 1);
    EXPECT_EQ(m_checkTie.cleared, clearsBefore + 1);

    // The compensator out of range before measuring: nothing is measured.
    ASSERT_EQ(devSetStatus(174, 2), 0);
    m_tmc.programs.clear();
    EXPECT_EQ(boxesOf([&] { result = runDistanceMeasurement(0); }), (std::vector<int>{6030}));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(flag1001(), 1.0);
    // Not even the clearing program 3 was sent: the compensator is checked before anything goes to
    // the measurement manager.
    EXPECT_TRUE(m_tmc.programs.empty());
    // Called outside boxesOf with no key queued, so with false it has to report the tilt by its
    // return value and not wait in a box.
    EXPECT_EQ(checkCompensatorInRange(false), 0);
    ASSERT_EQ(devSetStatus(174, 0), 0);
    EXPECT_EQ(checkCompensatorInRange(false), 1);
}

TEST_F(MeasurementWrappersTest, DistancesCountInTheClassOfTheirThreshold)
{
    // The two-digit groups after the first character are thresholds in units of 10 m: 300, 500,
    // 800, 900, 950 and 990. These six limits separate the seven counters 973 to 979.
    ASSERT_EQ(devSetSysAscii(400, "x305080909599"), 0);
    struct CaseT
    {
        short mode;
        double distance;
        unsigned short counter; // 0: none
    };
    // A distance equal to a threshold belongs to the class above it, so 300.0 counts in 974 and
    // not in 973. 920 lies between 900 and 950 and counts in 977; 999 and 6000 are both past 990
    // and share 979. The modes 5 and 9 measure without counting, while mode 6 does count.
    const CaseT cases[] = {{0, 250.0, 973}, {0, 300.0, 974}, {0, 920.0, 977}, {0, 999.0, 979}, {0, 6000.0, 979},
                           {5, 250.0, 0},   {9, 250.0, 0},   {6, 2.0, 973}};
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(devSetStatus(161, c.mode), 0);
        m_distances.distances[31] = c.distance;
        // The counters keep their values from run to run, so each case compares differences. All
        // seven are checked, which also catches a distance counted in two classes.
        double before[7];
        for (int i = 0; i < 7; ++i)
            before[i] = value(static_cast<unsigned short>(973 + i));
        int result = -1;
        boxesOf([&] { result = runDistanceMeasurement(0); });
        EXPECT_EQ(result, 1);
        for (int i = 0; i < 7; ++i)
        {
            const unsigned short id = static_cast<unsigned short>(973 + i);
            EXPECT_EQ(value(id) - before[i], id == c.counter ? 1.0 : 0.0)
                << "mode " << c.mode << " distance " << c.distance << " counter " << id;
        }
    }
    // A short text: the missing thresholds lie above every distance.
    ASSERT_EQ(devSetStatus(161, 0), 0);
    ASSERT_EQ(devSetSysAscii(400, "x30"), 0);
    // Only the first threshold, 300, is given. 5000 is past it but below the missing second one,
    // so it lands in the second class, 974.
    m_distances.distances[31] = 5000.0;
    const double before = value(974);
    boxesOf([&] { runDistanceMeasurement(0); });
    EXPECT_EQ(value(974) - before, 1.0);

    struct ParseT
    {
        char a;
        char b;
        double metres;
    };
    // The digits form a number of tens of metres: '3','0' is 30 * 10 = 300. The character '*' lies
    // six below '0', so it gives -6 * 10 + 0 = -60 and then -600. A letter, a colon or the end of
    // the text in place of a digit yields INVALID_DOUBLE.
    const ParseT parses[] = {{'0', '3', 30.0}, {'3', '0', 300.0}, {'x', '5', INVALID_DOUBLE},
                             {'5', '\0', INVALID_DOUBLE}, {'*', '0', -600.0}, {'9', ':', INVALID_DOUBLE}};
    for (const ParseT& p : parses)
        EXPECT_EQ(parseDistanceThreshold(p.a, p.b), p.metres) << p.a << p.b;
}

TEST_F(MeasurementWrappersTest, RangeAndSignOfAFreshDistance)
{
    // Reflectorless beyond the class limit: reported, kept.
    ASSERT_EQ(devSetStatus(161, 6), 0);
    ASSERT_EQ(devSetStatus(110, 2), 0);
    m_distances.distances[31] = 35.0;
    int result = -1;
    EXPECT_EQ(boxesOf([&] { result = runDistanceMeasurement(0); }), (std::vector<int>{6610}));
    EXPECT_EQ(result, 1);
    struct RangeT
    {
        short mode;
        short rangeClass;
        double distance;
        int expected;
    };
    // Class 2 accepts 30 m and class 3 has its limit between 399 and 401 m, where the check
    // returns 3. The classes 1 and 4 let 5000 m pass, and in mode 0 the class is ignored, so the
    // 35 m refused above in mode 6 is accepted.
    const RangeT ranges[] = {{6, 2, 30.0, 0}, {9, 3, 401.0, 3}, {9, 3, 399.0, 0},
                             {6, 1, 5000.0, 0}, {0, 2, 35.0, 0}, {8, 4, 5000.0, 0}};
    for (const RangeT& r : ranges)
    {
        ASSERT_EQ(devSetStatus(161, r.mode), 0);
        ASSERT_EQ(devSetStatus(110, r.rangeClass), 0);
        m_distances.distances[31] = r.distance;
        EXPECT_EQ(checkDistanceRange(), r.expected) << r.mode << " " << r.rangeClass << " " << r.distance;
    }
    // An unreadable distance raises no complaint.
    m_distances.readCode = 1292;
    EXPECT_EQ(checkDistanceRange(), 0);
    EXPECT_TRUE(boxesOf([&] { result = checkNegativeDistance(); }).empty());
    EXPECT_EQ(result, 0);
    // The runs below must read their distances successfully again, or the negative value would not
    // be looked at.
    m_distances.readCode = 0;

    // A negative distance: cleared (offset kept), refused, its box.
    ASSERT_EQ(devSetStatus(161, 0), 0);
    ASSERT_EQ(devSetStatus(168, 1), 0);
    // The value of 31 stays positive, so the refusal can come only from the sign of 32.
    m_distances.distances[31] = 10.0;
    m_distances.distances[32] = -0.5;
    m_tmc.programs.clear();
    EXPECT_EQ(boxesOf([&] { result = runDistanceMeasurement(107); }), (std::vector<int>{6340}));
    EXPECT_EQ(result, 0);
    // The distance is measured first and cleared once its sign has been read. The clear zeroes the
    // offset in the double, so the 1 checked in 168 below has been written back.
    EXPECT_EQ(m_tmc.programs, (std::vector<int>{14, 3}));
    EXPECT_EQ(flag1001(), 1.0);
    EXPECT_EQ(status(168), 1);
    // Only the kept 35 m distance reached the check tie.
    EXPECT_EQ(m_checkTie.stored, (std::vector<int>{0}));
}

TEST_F(MeasurementWrappersTest, UseCountersRememberTheLastType)
{
    // One call of countProgramUse: the type, the counter to watch and how much that counter should
    // grow. The steps build on each other through the remembered type, so their order is part of
    // the test.
    struct StepT
    {
        std::uint8_t type;
        unsigned short counter;
        double added;
    };
    // 0 first: the remembered type starts as 0. 107 twice: once. 1 twice:
    // twice. 100 is not remembered; an unknown type is.
    const StepT steps[] = {{0, 1208, 0.0},   {107, 1200, 1.0}, {107, 1200, 0.0}, {1, 1213, 1.0},
                           {1, 1213, 1.0},   {100, 1208, 0.0}, {1, 1213, 1.0},   {84, 1202, 1.0},
                           {105, 1202, 1.0}, {105, 1202, 1.0}, {200, 1208, 0.0}, {0, 1208, 1.0}};
    for (const StepT& s : steps)
    {
        const double before = value(s.counter);
        countProgramUse(s.type);
        // The type is cast to int for the message, since a std::uint8_t would be printed as a
        // character.
        EXPECT_EQ(value(s.counter) - before, s.added) << int(s.type);
    }
}

TEST_F(MeasurementWrappersTest, TheAutomaticSwitchToThePrism)
{
    // Off, or not reflectorless: nothing.
    for (short enabled : {0, 1})
    {
        ASSERT_EQ(devSetStatus(218, enabled), 0);
        // Both rounds still return 1: having nothing to switch counts as success.
        ASSERT_EQ(devSetStatus(161, enabled == 0 ? 6 : 0), 0);
        int result = -1;
        EXPECT_TRUE(boxesOf([&] { result = autoSwitchEdmToPrism(true); }).empty());
        EXPECT_EQ(result, 1);
    }
    EXPECT_EQ(m_tmc.angles, 0);

    ASSERT_EQ(devSetStatus(218, 1), 0);
    ASSERT_EQ(devSetStatus(161, 6), 0);
    ASSERT_EQ(devSetStatus(173, 1), 0);
    int result = -1;
    const std::vector<int> boxes = boxesOf([&] { result = autoSwitchEdmToPrism(true); });
    EXPECT_EQ(result, 1);
    // The switch takes one angle measurement, whereas the rounds above, which switched nothing,
    // took none.
    EXPECT_EQ(m_tmc.angles, 1);
    EXPECT_EQ(boxes, (std::vector<int>{5920}));
    // The modes 6 to 9 are the reflectorless ones. The test asks only that the mode has left this
    // range and does not fix which prism mode was chosen.
    EXPECT_FALSE(status(161) >= 6 && status(161) <= 9);
}
