// The remote stake-out over the survey tests' fixture (real job files,
// pools, temporary pool and boxes, a scripted distance meter, a main object
// running it): the first dialog by the starting request, the requests that
// switch dialogs or only change the design values, the point id moved past
// the job's ids, the requests that change nothing, ESC ending remote mode,
// the record key with a failing and a succeeding measurement, and the
// reflector height written or refused; golden frames of the three dialogs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../programs/survey/SurveyFixture.h"
#include "GraphicsTestSupport.h"
#include "SerialRecordDoubles.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/GSI/GsiCodecC.h"
#include "devices/interface/TSCOMStrEventC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/RemoteEvtC.h"
#include "app/online/RemoteModeC.h"
#include "app/online/RemoteStakeoutApplC.h"
#include "app/online/RemoteWords.h"
#include "app/online/RsoCoordinateStakeoutDlgC.h"
#include "app/online/RsoGeometryStakeoutDlgC.h"
#include "app/online/RsoReceiveDataDlgC.h"

namespace
{
using namespace survey;

const double RSO_TEST_PI = 3.14159265358979323846;

class RemoteStakeoutTest : public SurveyFixture
{
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        ExchangeFormatsIC::install(&m_formats);
        m_realGsi = GsiCodecIC::instance();
        GsiCodecIC::install(&m_printer);
        m_realChannels = ComChannelHolderIC::instance();
        ComChannelHolderIC::install(&m_channel);
        makeJob("SITE");
        setText(913, "SITE");
        setText(11, "1");
        ASSERT_EQ(devSetStatus(250, 1), 0);
        ASSERT_EQ(devCleanTempPool(), 0);
        // The station and the design point 30 m north of it.
        for (auto [id, v] : {std::pair<unsigned short, double>{84, 1000.0}, {85, 2000.0}, {86, 100.0}, {87, 1.5},
                             {88, 1.5}})
            ASSERT_EQ(devSetSysValue(id, v, false), 0);
        design(81, 1000.0);
        design(82, 2030.0);
        design(83, 100.0);
        design(24, 0.5 * RSO_TEST_PI, SPL_UNIT_ANGLE);
        design(34, 20.0, SPL_UNIT_DISTANCE);
    }
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        devSetStatus(250, 0);
        GsiCodecIC::install(m_realGsi);
        ComChannelHolderIC::install(m_realChannels);
        ExchangeFormatsIC::install(nullptr);
        SurveyFixture::TearDown();
    }
    static void design(unsigned short id, double value, SPL_UNIT kind = SPL_UNIT_COORDINATE)
    {
        ASSERT_EQ(devSetTempPoolData(id, nullptr, value, kind, 3, false), 0);
    }
    RemoteStakeoutApplC& start(std::int32_t request)
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        // The main level below it (the main menu in the product).
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        auto* appl = new RemoteStakeoutApplC(request);
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        return *appl;
    }
    RemoteStakeoutApplC* appl() const
    {
        return m_quill != nullptr ? dynamic_cast<RemoteStakeoutApplC*>(m_quill->getTopApplication()) : nullptr;
    }
    void request(std::int32_t code) { deliver(new RemoteEvtC(code)); }
    StakeoutCalcC& calc() { return appl()->getCalc(); }
    static std::string narrow(const FixStringT& text)
    {
        char buffer[64] = {};
        text.toNarrow(buffer, sizeof buffer);
        return buffer;
    }

    serialdoubles::FormatsD m_formats;
    serialdoubles::PrinterD m_printer;
    serialdoubles::ChannelD m_channel;
    GsiCodecIC* m_realGsi = nullptr;
    ComChannelHolderIC* m_realChannels = nullptr;
};

TEST_F(RemoteStakeoutTest, TheStartingRequestChoosesTheFirstDialog)
{
    struct CaseT
    {
        std::int32_t request;
        std::int16_t dialog;
    };
    const CaseT cases[] = {
        {1, 10050}, {2, 10050}, {4, 10050}, {5, 10050}, {3, 10100}, {6, 10100},
        {7, 10000}, {8, 10000}, {9, 10000}, {10, 10000}, {11, 10000}, {12, 10000}, {0, 10000},
    };
    for (const CaseT& c : cases)
    {
        start(c.request);
        EXPECT_EQ(topId(), c.dialog) << c.request;
        EXPECT_EQ(devGetStatusOr(250, -1), 1);
        EXPECT_EQ(devGetStatusOr(188, -1), 1);
        m_quill.reset();
        // The application's end ends remote mode.
        EXPECT_EQ(devGetStatusOr(250, -1), 0) << c.request;
        EXPECT_EQ(devGetStatusOr(188, -1), 0) << c.request;
        ASSERT_EQ(devSetStatus(250, 1), 0);
    }
}

TEST_F(RemoteStakeoutTest, RequestsSwitchDialogsOrChangeTheDesignValues)
{
    start(REMOTE_REQUEST_DESIGN_ENH);
    ASSERT_EQ(topId(), 10050);
    EXPECT_DOUBLE_EQ(calc().m_target.n, 2030.0);
    EXPECT_DOUBLE_EQ(calc().m_target.h, 100.0);
    EXPECT_NEAR(calc().m_targetAzimuth, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(calc().m_stationTargetDist, 30.0);
    expectGoldenFrame("w118_remote_stakeout_10050");

    // Request 4 in the dialog: only the design height.
    const DialogAdgC* before = top();
    design(81, 1005.0);
    design(83, 101.0);
    request(REMOTE_REQUEST_DESIGN_HEIGHT);
    EXPECT_EQ(top(), before);
    EXPECT_DOUBLE_EQ(calc().m_target.h, 101.0);
    EXPECT_DOUBLE_EQ(calc().m_target.e, 1000.0);
    // Request 2: the plan position, the design height no longer known.
    request(REMOTE_REQUEST_DESIGN_EN);
    EXPECT_DOUBLE_EQ(calc().m_target.e, 1005.0);
    EXPECT_EQ(calc().m_target.h, INVALID_DOUBLE);

    // Request 3: the coordinate dialog goes, the direction-and-distance
    // dialog reads words 24 and 34.
    request(REMOTE_REQUEST_DESIGN_POLAR);
    ASSERT_EQ(topId(), 10100);
    EXPECT_EQ(appl()->getState(), RemoteStakeoutApplC::STATE_POLAR);
    EXPECT_NEAR(calc().m_polarBearing, 0.5 * RSO_TEST_PI, 1e-12);
    EXPECT_DOUBLE_EQ(calc().m_polarDistance, 20.0);
    EXPECT_DOUBLE_EQ(calc().m_polarTarget.e, 1020.0);
    EXPECT_NEAR(calc().m_polarTarget.n, 2000.0, 1e-9);
    expectGoldenFrame("w118_remote_stakeout_10100");

    // "C" (request 12): back to the waiting screen.
    request(REMOTE_REQUEST_RESET);
    ASSERT_EQ(topId(), 10000);
    expectGoldenFrame("w118_remote_stakeout_10000");
    // Requests 10 and 11 while waiting: nothing changes, the application stays.
    const DialogAdgC* waiting = top();
    for (std::int32_t code : {REMOTE_REQUEST_REFLECTOR_HEIGHT, REMOTE_REQUEST_TOLERANCES})
    {
        request(code);
        EXPECT_EQ(top(), waiting) << code;
        EXPECT_EQ(devGetStatusOr(250, -1), 1) << code;
    }
    // Request 4 while waiting opens the coordinate dialog.
    request(REMOTE_REQUEST_DESIGN_HEIGHT);
    EXPECT_EQ(topId(), 10050);
    // Request 14: the application ends, and remote mode with it.
    request(REMOTE_REQUEST_END);
    EXPECT_EQ(appl(), nullptr);
    EXPECT_EQ(devGetStatusOr(250, -1), 0);
}

// A new station (7), orientation (8), scale (9) or "C" (12) in a stake-out
// dialog: the values it shows no longer hold, back to the waiting screen;
// remote mode stays on.
TEST_F(RemoteStakeoutTest, StationOrientationScaleAndResetReturnToTheWaitingScreen)
{
    for (std::int32_t code : {REMOTE_REQUEST_STATION, REMOTE_REQUEST_HZ, REMOTE_REQUEST_SCALE, REMOTE_REQUEST_RESET})
    {
        start(REMOTE_REQUEST_DESIGN_ENH);
        ASSERT_EQ(topId(), 10050) << code;
        request(code);
        EXPECT_EQ(topId(), 10000) << code;
        ASSERT_NE(appl(), nullptr) << code;
        EXPECT_EQ(devGetStatusOr(250, -1), 1) << code;
        m_quill.reset();
        ASSERT_EQ(devSetStatus(250, 1), 0);
    }
}

TEST_F(RemoteStakeoutTest, ThePointIdMovesPastTheJobsIds)
{
    recordIds({"7", "8"});
    setText(11, "7");
    start(REMOTE_REQUEST_STATION);
    ASSERT_EQ(topId(), 10000);
    // With no stake-out dialog open the id is taken all the same.
    request(REMOTE_REQUEST_POINT_ID);
    EXPECT_EQ(narrow(calc().m_targetId), "9");
    // The coordinate dialog's activation takes it too.
    request(REMOTE_REQUEST_DESIGN_ENH);
    EXPECT_EQ(narrow(calc().m_targetId), "9");
}

TEST_F(RemoteStakeoutTest, EscapeInEachDialogEndsRemoteMode)
{
    for (std::int32_t first : {REMOTE_REQUEST_STATION, REMOTE_REQUEST_DESIGN_ENH, REMOTE_REQUEST_DESIGN_POLAR})
    {
        ASSERT_EQ(devSetStatus(250, 1), 0);
        start(first);
        deliverKey(KEY_ESC);
        EXPECT_EQ(appl(), nullptr) << first;
        EXPECT_EQ(devGetStatusOr(250, -1), 0) << first;
        EXPECT_FALSE(isRemoteModeOn());
    }
}

TEST_F(RemoteStakeoutTest, KeysWhileWaitingOnlyBeep)
{
    start(REMOTE_REQUEST_STATION);
    for (std::int32_t key : {KEY_USER1, KEY_USER2, KEY_TRIGGER_2, KEY_TRIGGER_1, KEY_SYSTEM})
    {
        deliverKey(key);
        EXPECT_EQ(topId(), 10000) << key;
    }
    EXPECT_EQ(m_tmc.measurements, 0);
}

TEST_F(RemoteStakeoutTest, TheRecordKeySendsOnlyASucceedingMeasurement)
{
    start(REMOTE_REQUEST_DESIGN_ENH);
    ASSERT_EQ(devSetStatus(168, 1), 0);
    // Three failed tries: the box of the measurement, nothing sent.
    m_tmc.waits = {402, 402, 402};
    boxesOf([&] { deliverKey(KEY_TRIGGER_1); });
    EXPECT_TRUE(m_channel.sent.empty());
    EXPECT_EQ(topId(), 10050);

    m_tmc.waits.clear();
    const int before = m_tmc.measurements;
    deliverKey(KEY_TRIGGER_1);
    EXPECT_EQ(m_tmc.measurements, before + 1);
    EXPECT_EQ(m_channel.sent, (std::vector<std::string>{"GSI record of word list 10\r\n"}));
    EXPECT_EQ(m_formats.wordLists, (std::vector<std::int32_t>{10}));
    // The record names the staked point (text 910).
    EXPECT_EQ(text(910), narrow(calc().m_targetId));
    // The distance is cleared once sent (program 3 clears the offset status).
    EXPECT_EQ(devGetStatusOr(168, -1), 0);
    EXPECT_EQ(topId(), 10050);
}

TEST_F(RemoteStakeoutTest, ARequestWhileMeasuringWaitsForTheMeasurement)
{
    RemoteModeIC* previous = RemoteModeIC::instance();
    RemoteModeIC::install(nullptr);
    RemoteModeC::installIfEmpty();
    // The real word conversion for the line.
    GsiCodecIC::install(GsiCodecC::getInstance());
    start(REMOTE_REQUEST_DESIGN_ENH);
    resetPutWordTable();
    // The computer sends a new design height while the distance is measured.
    bool sent = false;
    m_observation->onRead = [&](unsigned short) {
        if (!sent && m_tmc.measurements > 0)
        {
            sent = true;
            EventMgrC::getInstance()->SendEvent(TSCOMStrEventC("PUT/83...0+00101000"));
        }
    };
    deliverKey(KEY_TRIGGER_2);
    m_observation->onRead = nullptr;
    ASSERT_TRUE(sent);
    EXPECT_DOUBLE_EQ(calc().m_target.h, 100.0);
    // The line waits in its queue; taken as the event source takes it in
    // remote mode, it asks request 4, which the dialog takes once the
    // measurement is done.
    char line[1024] = {};
    bool wired = false;
    ASSERT_EQ(devReceiveRS232Line(line, sizeof line, wired), 0);
    EXPECT_STREQ(line, "PUT/83...0+00101000");
    bool answered = true;
    std::int32_t code = 0;
    EXPECT_EQ(RemoteModeIC::instance()->parseRemoteLine(line, answered, code), 0);
    EXPECT_FALSE(answered);
    EXPECT_EQ(code, REMOTE_REQUEST_DESIGN_HEIGHT);
    deliver(new RemoteEvtC(code));
    EXPECT_DOUBLE_EQ(calc().m_target.h, 101.0);
    EXPECT_EQ(topId(), 10050);
    RemoteModeC::destroyInstance();
    RemoteModeIC::install(previous);
}

TEST_F(RemoteStakeoutTest, ASilentComputerLeavesTheMeasurementForAnotherTry)
{
    start(REMOTE_REQUEST_DESIGN_ENH);
    // Every record confirmed, and the computer never answers: after the
    // record's wait (3 s on the manual clock) its box, then the serial
    // information; the distance stays, the dialog stays.
    ASSERT_EQ(devSetStatus(75, 1), 0);
    ASSERT_EQ(devSetStatus(168, 1), 0);
    m_channel.answer = false;
    const std::uint64_t begin = m_clock.nowMs();
    std::vector<int> boxes;
    {
        entry::ClockPumpC pump(m_clock, 100, [] { return false; });
        boxes = boxesOf([&] { deliverKey(KEY_TRIGGER_1); });
    }
    EXPECT_GE(m_clock.nowMs() - begin, 3000u);
    EXPECT_EQ(m_channel.sent, (std::vector<std::string>{"GSI record of word list 10\r\n", "w"}));
    EXPECT_EQ(boxes.front(), 6270);
    EXPECT_EQ(devGetStatusOr(168, -1), 1);
    EXPECT_EQ(topId(), 10050);
}

TEST_F(RemoteStakeoutTest, TheReflectorHeightIsWrittenOrShownAsRefused)
{
    start(REMOTE_REQUEST_DESIGN_ENH);
    auto* dialog = dynamic_cast<RsoStakeoutDlgC*>(top());
    ASSERT_NE(dialog, nullptr);
    DistanceAdgC* field = dialog->getReflectorHeightField();
    ASSERT_NE(field, nullptr);
    // The edit's commit: the value in the calculation, the field's command.
    calc().m_reflectorHeight = 2.0;
    CommandC* commit = new UserCmdC(CMD_KIND_USER, RsoCoordinateStakeoutDlgC::DIALOG_ID);
    commit->setTarget(field);
    dialog->filterCommand(commit);
    delete commit;
    EXPECT_DOUBLE_EQ(devGetSysValueOr(87, 0.0), 2.0);
    EXPECT_DOUBLE_EQ(calc().m_reflectorHeight, 2.0);
    // A value the pool refuses: the field shows no value.
    calc().m_reflectorHeight = std::nan("");
    commit = new UserCmdC(CMD_KIND_USER, RsoCoordinateStakeoutDlgC::DIALOG_ID);
    commit->setTarget(field);
    dialog->filterCommand(commit);
    delete commit;
    EXPECT_EQ(calc().m_reflectorHeight, INVALID_DOUBLE);
    EXPECT_DOUBLE_EQ(devGetSysValueOr(87, 0.0), 2.0);
}

TEST_F(RemoteStakeoutTest, MeasurementEventsRecompute)
{
    start(REMOTE_REQUEST_DESIGN_ENH);
    m_observation->values[21] = 0.25;
    deliver(new MeasurementEvtC());
    EXPECT_DOUBLE_EQ(calc().m_hz, 0.25);
    EXPECT_EQ(topId(), 10050);
}
} // namespace
