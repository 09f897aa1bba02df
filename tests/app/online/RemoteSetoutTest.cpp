// The remote set-out mode on the real pools, unit conversions and output
// channel: the request table with its EDM modes and reply lines (checksums
// checked by their own XOR here), the lines that must not leave (a failed
// measurement, a value that cannot be read), the packed directions, the
// units box, and the set-out dialog's pool events and keys.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "ExchangeFixture.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/PoolDataEvtC.h"
#include "app/online/RemoteSetout.h"
#include "app/online/RemoteSetoutDlgC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/TMCMgr/TMCMgrIC.h"
#include "platform/CoreTypes.h"

namespace
{
using exchangetest::ExchangeFixture;

constexpr double PI = std::numbers::pi;

double packedToRadians(int degrees, int minutes, int seconds)
{
    return (degrees + minutes / 60.0 + seconds / 3600.0) * PI / 180.0;
}

void setValue(unsigned short id, double value, VALUE_RELATION relation = VALUE_CURRENT)
{
    ASSERT_EQ(SPLMgrC::getInstance()->setSysValue(id, value, false, SPLMgrIC::CALLER_INSIDE, relation), 0) << id;
}

// The distance meter of a scene: a single distance (program 14) leaves the
// test's values as the last measurement; program 3 clears the distance and
// the target-offset switch, as the device services do.
class SetoutTmcD : public TMCMgrIC
{
public:
    short measDist(TMC_MEASURE_PRG program, bool) override
    {
        programs.push_back(static_cast<int>(program));
        if (program == 3)
        {
            devSetStatus(168, 0);
            devSetStatus(160, 0);
        }
        return 0;
    }
    short waitOnDist(long) override
    {
        if (result != 0)
            return result;
        for (const auto& [id, value] : measured)
            setValue(id, value, VALUE_LAST_MEASUREMENT);
        devSetStatus(160, 1);
        return 0;
    }
    short measAngle() override
    {
        ++angleMeasurements;
        return 0;
    }
    short measIncl(double&, double&) override { return 0; }
    short offsetDist(bool, double, double, double) override { return 0; }
    void requestEdmVersion() override {}
    void setElectricBubbleMode(bool) override {}
    short setHzAngle(double angle) override
    {
        hzSet.push_back(angle);
        setValue(21, angle);
        return refuseHz ? 1 : 0;
    }

    std::vector<int> programs;
    std::vector<double> hzSet;
    std::vector<std::pair<unsigned short, double>> measured;
    short result = 0;
    bool refuseHz = false;
    int angleMeasurements = 0;
};

// Statuses as the real pool holds them, with some refused as fixed.
class FixedStatusesD : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override { return CPLMgr::getInstance()->getStatus(id, value); }
    short setStatus(unsigned short id, short value) override
    {
        return fixed.count(id) != 0 ? 5 : CPLMgr::getInstance()->setStatus(id, value);
    }
    short getStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable,
                        bool& isFixed) override
    {
        const short rc = CPLMgr::getInstance()->getStatusInfo(id, maximum, readable, writable, isFixed);
        isFixed = isFixed || fixed.count(id) != 0;
        return rc;
    }
    std::set<unsigned short> fixed;
};

// The checksum as the other maker's software checks it: the exclusive or of
// every character before the three digits, which precede ETX.
bool checksumHolds(const std::string& line)
{
    if (line.size() < 5 || line.back() != '\x03')
        return false;
    unsigned x = 0;
    for (std::size_t i = 0; i + 4 < line.size(); ++i)
        x ^= static_cast<unsigned char>(line[i]);
    char digits[4] = {};
    std::snprintf(digits, sizeof digits, "%03u", x);
    return line.compare(line.size() - 4, 3, digits) == 0;
}

bool startsWith(const std::string& line, const std::string& prefix)
{
    return line.compare(0, prefix.size(), prefix) == 0;
}

class RemoteSetoutTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        m_realTmc = TMCMgrIC::instance();
        TMCMgrIC::install(&m_tmc);
        ASSERT_EQ(devSetStatus(40, 2), 0);
        ASSERT_EQ(devSetStatus(41, 0), 0);
        ASSERT_EQ(devSetStatus(161, 0), 0);
        ASSERT_EQ(devSetStatus(167, 0), 0);
        ASSERT_EQ(devSetStatus(173, 1), 0);
        ASSERT_EQ(devSetStatus(174, 0), 0);
        ASSERT_EQ(devSetStatus(160, 0), 0);
        // V 90.0000 and Hz 45.1230 in ddd.mmss.
        setValue(22, packedToRadians(90, 0, 0));
        setValue(21, packedToRadians(45, 12, 30));
        setValue(59, 12.0);
        m_tmc.measured = {{31, 15.5}, {32, 15.0}, {33, -1.25}, {81, 1000.5}, {82, 2000.25}, {83, 101.125}};
    }
    void TearDown() override
    {
        TMCMgrIC::install(m_realTmc);
        StatusPoolIC::install(CPLMgr::getInstance());
        ExchangeFixture::TearDown();
    }

    // The lines request code leaves on the serial interface.
    std::vector<std::string> request(int code, bool reply = true, double target = 0.0)
    {
        m_line.sent.clear();
        EXPECT_EQ(devSetStatus(SETOUT_REQUEST_STATUS, static_cast<short>(code)), 0);
        m_result = measureAndReplySetout(reply, target);
        return m_line.sent;
    }
    static void writeTemporary(unsigned short id, double value)
    {
        ASSERT_EQ(devSetTempPoolData(id, nullptr, value, SPL_UNIT_NUMBER, 4, false), 0);
    }
    static CommandC* poolEvent(RemoteSetoutDlgC& dialog, std::int32_t pool, std::uint16_t entry)
    {
        PoolDataEvtC event(pool, entry);
        CommandC* command = nullptr;
        dialog.handleEvent(&event, command);
        return command;
    }
    static CommandC* keyEvent(RemoteSetoutDlgC& dialog, std::int32_t key)
    {
        std::unique_ptr<EventC> event(msgbox::keyEvent(key));
        CommandC* command = nullptr;
        dialog.handleEvent(event.get(), command);
        return command;
    }
    static bool isNop(CommandC* command)
    {
        std::unique_ptr<CommandC> owned(command);
        return toNopCmd(command) != nullptr;
    }
    static bool closes(CommandC* command)
    {
        std::unique_ptr<CommandC> owned(command);
        const DlgCmdC* close = DlgCmdC::fromCommand(command);
        return close != nullptr && close->getOperation() == DLG_OP_CLOSE;
    }

    SetoutTmcD m_tmc;
    TMCMgrIC* m_realTmc = nullptr;
    FixedStatusesD m_statuses;
    bool m_result = false;
};

// ---- the request table ---------------------------------------------------------------

struct RequestCaseT
{
    int code;
    short modeBefore;
    short modeAfter;
    // The reply's first character; 0: no line.
    char reply;
    // A single distance measured (program 14).
    bool measures;
};

TEST_F(RemoteSetoutTest, EachRequestChoosesItsEdmModeAndAnswersItsLine)
{
    const RequestCaseT cases[] = {
        {3, 3, 3, '<', false},   {1, 0, 0, '<', false},   {7, 3, 0, '?', true},    {5, 8, 9, '?', true},
        {5, 3, 5, '?', true},    {6, 6, 6, '?', true},    {8, 8, 7, '?', true},    {9, 9, 7, '?', true},
        {10, 0, 5, 'R', true},   {12, 1, 1, 'R', true},   {14, 10, 10, 'R', true}, {16, 2, 0, 'U', true},
        {15, 7, 9, 'U', true},   {25, 0, 5, 'U', true},   {29, 0, 0, 'U', true},   {0, 3, 3, 0, false},
        {-1, 3, 3, 0, false},
    };
    for (const RequestCaseT& c : cases)
    {
        SCOPED_TRACE(c.code);
        ASSERT_EQ(devSetStatus(161, c.modeBefore), 0);
        m_tmc.programs.clear();
        const std::vector<std::string> lines = request(c.code);
        EXPECT_EQ(m_result, c.reply != 0);
        EXPECT_EQ(status(161), c.modeAfter);
        EXPECT_EQ(m_tmc.programs == std::vector<int>{14}, c.measures);
        ASSERT_EQ(lines.size(), c.reply != 0 ? 1u : 0u);
        if (c.reply != 0)
        {
            EXPECT_EQ(lines[0][0], c.reply) << lines[0];
            EXPECT_TRUE(checksumHolds(lines[0])) << lines[0];
        }
        // Every reply leaves the framing plain again.
        EXPECT_EQ(serialHandshakeState().mode, SERIAL_HANDSHAKE_PLAIN);
    }
    // The pool holds the codes up to 29; a later code asks nothing either.
    EXPECT_EQ(classifySetoutRequest(30).reply, SETOUT_REPLY_NONE);
    EXPECT_NE(devSetStatus(SETOUT_REQUEST_STATUS, 30), 0);
}

TEST_F(RemoteSetoutTest, TheAnglesLineNeedsNoDistance)
{
    const std::vector<std::string> lines = request(3);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string("<0900000+0451230+****d080\x03"));
    EXPECT_EQ(m_tmc.angleMeasurements, 1);
    EXPECT_TRUE(m_tmc.programs.empty());
}

TEST_F(RemoteSetoutTest, DistanceLinesCarryTheDistanceToGoAndTheCompensator)
{
    // Target 12.3 m on a horizontal distance of 15.0 m: 2.7 m to go.
    std::vector<std::string> lines = request(7, true, 12.3);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(startsWith(lines[0], "?+00015500m0900000+0451230d+00002700t**+12")) << lines[0];
    EXPECT_TRUE(checksumHolds(lines[0])) << lines[0];

    ASSERT_EQ(devSetStatus(173, 0), 0);
    lines = request(12, true, 12.3);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(startsWith(lines[0], "R+00002700m0900000+0451230d-00001250***+12")) << lines[0];
    EXPECT_TRUE(checksumHolds(lines[0])) << lines[0];

    // No target (outside the dialog, or none arrived yet): the distance itself.
    for (const double none : {0.0, 0.0005, INVALID_DOUBLE})
    {
        lines = request(12, true, none);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(startsWith(lines[0], "R+00015000")) << none;
    }

    lines = request(16);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 37), "U+02000250+01000500+00101125m0451230d") << lines[0];
    EXPECT_TRUE(checksumHolds(lines[0])) << lines[0];
}

TEST_F(RemoteSetoutTest, TheInstrumentsOwnCheckAgreesAndAFailedSendLeavesTheFramingPlain)
{
    const std::vector<std::string> lines = request(16);
    ASSERT_EQ(lines.size(), 1u);
    // The line as the mode's own check reads it back, then with a wrong
    // checksum and cut before its checksum.
    enterSetoutHandshake();
    EXPECT_TRUE(verifyLineChecksum(lines[0].c_str()));
    std::string wrong = lines[0];
    wrong[wrong.size() - 2] = wrong[wrong.size() - 2] == '9' ? '0' : static_cast<char>(wrong[wrong.size() - 2] + 1);
    EXPECT_FALSE(verifyLineChecksum(wrong.c_str()));
    EXPECT_FALSE(checksumHolds(wrong));
    const std::string cut = lines[0].substr(0, 20);
    EXPECT_FALSE(verifyLineChecksum(cut.c_str()));
    EXPECT_FALSE(checksumHolds(cut));
    resetSerialHandshake();

    // The serial line refuses the line: the next sender still finds plain mode.
    m_line.result = 8;
    EXPECT_EQ(request(16).size(), 1u);
    EXPECT_EQ(serialHandshakeState().mode, SERIAL_HANDSHAKE_PLAIN);
    EXPECT_EQ(serialHandshakeState().lineFormat, SERIAL_LINE_PLAIN);
}

TEST_F(RemoteSetoutTest, NoLineLeavesWithoutAMeasurementOrAReadableValue)
{
    // A failed distance: cleared, the target offset kept on.
    ASSERT_EQ(devSetStatus(168, 1), 0);
    m_tmc.result = 1283;
    EXPECT_TRUE(request(16).empty());
    EXPECT_EQ(m_tmc.programs, (std::vector<int>{14, 3}));
    EXPECT_EQ(status(168), 1);
    m_tmc.result = 0;

    // Compensator out of range: nothing measured.
    ASSERT_EQ(devSetStatus(174, 2), 0);
    m_tmc.programs.clear();
    EXPECT_TRUE(request(7).empty());
    EXPECT_TRUE(m_tmc.programs.empty());
    ASSERT_EQ(devSetStatus(174, 0), 0);

    // The height cannot be read: printed, it would be hundreds of digits.
    m_tmc.measured.back().second = INVALID_DOUBLE;
    EXPECT_TRUE(request(16).empty());

    // Without the reply flag the request measures and sends nothing.
    m_tmc.measured.back().second = 101.125;
    m_tmc.programs.clear();
    EXPECT_TRUE(request(16, false).empty());
    EXPECT_TRUE(m_result);
    EXPECT_EQ(m_tmc.programs, std::vector<int>{14});
}

TEST_F(RemoteSetoutTest, ARunningTrackingIsReadNotMeasuredAgain)
{
    ASSERT_EQ(devSetStatus(167, 2), 0);
    setValue(31, 15.5, VALUE_LAST_MEASUREMENT);
    for (const auto& [id, value] : m_tmc.measured)
        setValue(id, value, VALUE_LAST_MEASUREMENT);
    const std::vector<std::string> lines = request(5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(m_tmc.programs.empty());
    EXPECT_EQ(status(161), 5);
}

// ---- packed directions and units ---------------------------------------------------------

TEST_F(RemoteSetoutTest, PackedAnglesAreCheckedFieldByField)
{
    const std::pair<double, bool> cases[] = {
        {0.0, true},    {45.3, true},    {359.5959, true}, {12.0059, true}, {360.0, false}, {12.6, false},
        {12.0060, false}, {-1.0, false}, {INVALID_DOUBLE, false}, {std::nan(""), false},
    };
    for (const auto& [value, valid] : cases)
        EXPECT_EQ(isPackedSexagesimalAngle(value), valid) << value;
    EXPECT_NEAR(packedSexagesimalToRadians(45.3), 45.5 * PI / 180.0, 1e-12);
    EXPECT_NEAR(packedSexagesimalToRadians(359.5959), packedToRadians(359, 59, 59), 1e-12);
}

TEST_F(RemoteSetoutTest, UnitsThatDoNotTakeShowTheBoxWithTheErrorBeep)
{
    ASSERT_EQ(devSetStatus(40, 0), 0);
    ASSERT_EQ(devSetStatus(41, 1), 0);
    EXPECT_EQ(boxesOf([] { EXPECT_TRUE(checkSetoutUnits()); }), std::vector<int>{});
    EXPECT_EQ(status(40), 2);
    EXPECT_EQ(status(41), 0);

    ASSERT_EQ(devSetStatus(40, 0), 0);
    m_statuses.fixed = {40};
    StatusPoolIC::install(&m_statuses);
    const int beeps = calls("beepAlarm");
    EXPECT_EQ(boxesOf([] { EXPECT_FALSE(checkSetoutUnits()); }), std::vector<int>{8540});
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
}

// ---- the dialog ---------------------------------------------------------------------------

TEST_F(RemoteSetoutTest, TheTargetGivesTheDistanceToGoAndZeroEndsTheMode)
{
    ASSERT_EQ(devSetStatus(216, 2), 0);
    ASSERT_EQ(devSetStatus(217, 1), 0);
    auto dialog = std::make_unique<RemoteSetoutDlgC>();
    EXPECT_FALSE(isValidDouble(dialog->getTarget()));

    // A measured horizontal distance of 15.0 and a target of 12.3.
    setValue(32, 15.0, VALUE_LAST_MEASUREMENT);
    ASSERT_EQ(devSetStatus(160, 1), 0);
    writeTemporary(SETOUT_TARGET_TEMP, 12.3);
    EXPECT_TRUE(isNop(poolEvent(*dialog, SPL_POOL_TEMPORARY, SETOUT_TARGET_TEMP)));
    EXPECT_NEAR(dialog->getDistanceToGo(), 2.7, 1e-9);
    EXPECT_DOUBLE_EQ(dialog->getHorizontal(), 15.0);

    // A request answered inside the dialog takes the target off.
    ASSERT_EQ(devSetStatus(SETOUT_REQUEST_STATUS, 7), 0);
    ASSERT_EQ(devSetStatus(SETOUT_ACTION_STATUS, 1), 0);
    m_line.sent.clear();
    delete poolEvent(*dialog, SPL_POOL_STATUS, SETOUT_ACTION_STATUS);
    ASSERT_EQ(m_line.sent.size(), 1u);
    EXPECT_EQ(m_line.sent[0].substr(26, 10), "d+00002700") << m_line.sent[0];

    writeTemporary(SETOUT_TARGET_TEMP, 0.00004);
    EXPECT_TRUE(closes(poolEvent(*dialog, SPL_POOL_TEMPORARY, SETOUT_TARGET_TEMP)));
    dialog.reset();
    EXPECT_EQ(status(216), 0);
    EXPECT_EQ(status(217), 0);
}

TEST_F(RemoteSetoutTest, AValidPackedDirectionSetsTheCircle)
{
    auto dialog = std::make_unique<RemoteSetoutDlgC>();
    ASSERT_EQ(devSetStatus(122, 1), 0);
    ASSERT_EQ(devSetStatus(121, 0), 0);
    struct CaseT
    {
        double packed;
        short counterClockwise;
        double expected;
    } cases[] = {
        {45.3, 0, 45.5 * PI / 180.0},
        {45.3, 1, 2.0 * PI - 45.5 * PI / 180.0},
        {360.0, 0, -1.0},
        {12.6, 0, -1.0},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.packed);
        ASSERT_EQ(devSetStatus(171, c.counterClockwise), 0);
        m_tmc.hzSet.clear();
        m_tmc.programs.clear();
        writeTemporary(SETOUT_DIRECTION_TEMP, c.packed);
        delete poolEvent(*dialog, SPL_POOL_TEMPORARY, SETOUT_DIRECTION_TEMP);
        if (c.expected < 0.0)
        {
            EXPECT_TRUE(m_tmc.hzSet.empty());
            continue;
        }
        ASSERT_EQ(m_tmc.hzSet.size(), 1u);
        EXPECT_NEAR(m_tmc.hzSet[0], c.expected, 1e-12);
        EXPECT_NEAR(devGetSysValueOr(426, -1.0), c.expected, 1e-12);
        EXPECT_EQ(status(121), 1);
        // The old distance no longer belongs to the direction.
        EXPECT_EQ(m_tmc.programs, std::vector<int>{3});
    }
}

TEST_F(RemoteSetoutTest, ThePeerStopsTrackingAndTheKeysAnswer)
{
    auto dialog = std::make_unique<RemoteSetoutDlgC>();
    ASSERT_EQ(devSetStatus(167, 2), 0);
    ASSERT_EQ(devSetStatus(217, 0), 0);
    m_tmc.programs.clear();
    delete poolEvent(*dialog, SPL_POOL_STATUS, SETOUT_MODE_STATUS);
    EXPECT_EQ(m_tmc.programs, std::vector<int>{0});

    const int beeps = calls("beepAlarm");
    for (const std::int32_t key : {KEY_USER1, KEY_USER2, KEY_SYSTEM})
        EXPECT_TRUE(isNop(keyEvent(*dialog, key)));
    EXPECT_EQ(calls("beepAlarm"), beeps + 3);
    EXPECT_TRUE(closes(keyEvent(*dialog, KEY_ESC)));

    // A status the dialog does not serve goes on to the main object.
    ASSERT_EQ(devSetStatus(216, 2), 0);
    EXPECT_EQ(poolEvent(*dialog, SPL_POOL_STATUS, SETOUT_ACTION_STATUS), nullptr);
}
} // namespace
