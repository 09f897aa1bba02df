/*
 * Drives the system manager through init, start, stop and destruction, with real managers or with
 * small doubles installed in their place, and checks the outcome through return values, traces and
 * the status pool. The first tests run on the plain fixture and cover start order, failures,
 * message throttling, volume events and the power marker. The SystemTickTest cases install a
 * manual clock and an exit hook before the start, so minutes of idle time pass at once and a
 * power-off only stores its code. Doubles are locals, so they are installed before Init and taken
 * out again before they go out of scope.
 */
#include "SystemMgrFixture.h"
#include "support/Eventually.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SystemMgr/CheckPowerC.h"
#include "devices/SystemUtility/KeyMonitorC.h"
#include "devices/SystemUtility/SysInfoFileC.h"
#include "devices/SystemUtility/SystemUtilityC.h"
#include "devices/TMCMgr/TMCMgrIC.h"
#include "devices/channels/FComChannelIC.h"
#include "devices/interface/CDunvInterface.h"
#include "devices/sensors/EDMCtrlIC.h"
#include "devices/wireless/BTEspMgrIC.h"
#include "platform/ClockC.h"
#include "platform/ManualClockC.h"
#include "platform/MsgQueueC.h"
#include "platform/Notifications.h"
#include "platform/ProcessExit.h"
#include "platform/Wait.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
namespace fs = std::filesystem;

// The order is part of the contract: tests compare it whole, and the required-manager test takes
// its first four entries as the expected prefix. A manager added to or moved in the start sequence
// has to be changed here too.
const std::vector<std::string> FULL_ORDER = {
    "CPLMgr",   "SystemUtilityC", "SPLMgrC",     "TMCMgrC", "EDMCtrlC", "TPLMgrC",      "BTMasterMgr",
    "BTEspMgr", "SMMCtrlC",       "EventMgrC", "KeyMonitorC", "FComC", "FComUSBC", "FComVirtualC",
    "keyboard versions", "image version"};

// Measurement manager double whose init result follows m_init, so one flag turns a good start into
// a failing one. The other calls answer 0 or do nothing.
class TmcD : public TMCMgrIC
{
public:
    short measDist(TMC_MEASURE_PRG, bool) override { return 0; }
    short waitOnDist(long) override { return 0; }
    short measAngle() override { return 0; }
    short measIncl(double&, double&) override { return 0; }
    short offsetDist(bool, double, double, double) override { return 0; }
    void requestEdmVersion() override {}
    void setElectricBubbleMode(bool) override {}
    bool init() override { return m_init; }
    bool m_init = true;
};

// EDM controller double with separate switches for init and for the thread start, because the two
// failures are treated differently: the first is tolerated, the second makes Start fail.
class EdmD : public EDMCtrlIC
{
public:
    bool isBusy() override { return false; }
    bool init() override { return m_init; }
    bool startThread() override { return m_start; }
    bool m_init = true;
    bool m_start = true;
};

// Channel double that counts its calls, which shows how far a start or stop got before it ended.
// Its start cannot fail; only init and stop can be made to refuse.
class ChannelD : public FComChannelIC
{
public:
    bool init() override { ++inits; return m_init; }
    bool start() override { ++starts; return true; }
    bool stop() override { ++stops; return m_stop; }
    bool m_init = true;
    bool m_stop = true;
    int inits = 0, starts = 0, stops = 0;
};

using SystemMgrTest = SystemMgrFixture;

TEST_F(SystemMgrTest, WholeLifeCycleRepeatsInOneProcess)
{
    // Three rounds show that DestroyInstance leaves nothing behind that would hinder another Init
    // in the same process; one round alone could not reveal a stale singleton.
    for (int round = 0; round < 3; ++round)
    {
        clearTrace();
        CDunvInterface* dunv = CDunvInterface::GetInstance();
        ASSERT_NE(dunv, nullptr);
        ASSERT_TRUE(dunv->Init()) << "round " << round;
        EXPECT_EQ(initOrder(), FULL_ORDER);
        // Managers of later subsystems are skipped, and say so; the
        // measurement manager and the two sensor controllers are built in.
        EXPECT_FALSE(traced("BTEspMgr is not built in"));
        // These checks need the real implementations linked into the test program; without them
        // the manager would trace that they are not built in.
        EXPECT_FALSE(traced("EDMCtrlC is not built in"));
        EXPECT_FALSE(traced("TMCMgrC is not built in"));
        EXPECT_FALSE(traced("SMMCtrlC is not built in"));
        for (const char* folder : {"Formats", "DB", "System", "Jobs"})
            EXPECT_TRUE(fs::is_directory(m_root.host(std::string("Internal Memory/") + folder)));

        short beep = -1;
        // The out parameter starts at -1, so the value 1 must have come from the pool and not from
        // the initialiser.
        EXPECT_EQ(dunv->getStatus(30, beep), 0); // the status pool is loaded
        EXPECT_EQ(beep, 1);
        EXPECT_TRUE(dunv->HasProperty(CSV::SensorTypePropertyT(0))); // provisioned full keyboard
        EXPECT_EQ(std::u16string(dunv->getRemovableMemoryPath()), u"\\Hard Disk");

        ASSERT_TRUE(dunv->Start());
        SystemMgrC* mgr = SystemMgrC::existingInstance();
        ASSERT_NE(mgr, nullptr);
        // The thread and the tick timer belong to the time between Start and Stop: both are
        // checked as present here and as gone after Stop, while the manager object itself is still
        // there.
        EXPECT_TRUE(mgr->isThreadRunning());
        EXPECT_NE(mgr->tickTimer(), 0u);
        EXPECT_TRUE(CheckPowerC::getInstance()->isRunning());

        dunv->SendAKeyEvent(5);
        EXPECT_TRUE(dunv->Stop());
        EXPECT_FALSE(mgr->isThreadRunning());
        EXPECT_EQ(mgr->tickTimer(), 0u);
        EXPECT_TRUE(dunv->Cleanup());
        unsigned short key = 0;
        // After Cleanup the interface can still be called, and GetKey answers with code 6 and not
        // with success, although a key was sent before the stop.
        EXPECT_EQ(dunv->GetKey(0, key), 6);

        CDunvInterface::DestroyInstance();
        EXPECT_EQ(SystemMgrC::existingInstance(), nullptr);
        EXPECT_EQ(StatusPoolIC::instance(), nullptr);
        EXPECT_EQ(SystemUtilityC::existingInstance(), nullptr);
        // The two accessors differ on purpose in this check: existingInstance reports null once
        // the manager is destroyed, while the interface accessor still returns an object.
        EXPECT_NE(SystemMgrIC::instance(), nullptr); // ready for the next round
    }
    // The power monitor outlives the rounds, as on the instrument.
    EXPECT_TRUE(CheckPowerC::getInstance()->isRunning());
}

TEST_F(SystemMgrTest, RequiredManagerThatFailsFailsInitAtOnce)
{
    TmcD tmc;
    tmc.m_init = false;
    TMCMgrIC::install(&tmc);
    EXPECT_FALSE(SystemMgrC::getInstance()->Init());
    EXPECT_TRUE(traced("TMCMgrC init failed!"));
    // TMCMgrC is the fourth entry of the order. Its init line is traced before the result is
    // known, so the list ends with the failing manager and nothing after it was tried.
    EXPECT_EQ(initOrder(), std::vector<std::string>(FULL_ORDER.begin(), FULL_ORDER.begin() + 4));
    TMCMgrIC::install(nullptr);
}

TEST_F(SystemMgrTest, ToleratedManagersThatFailOnlyTrace)
{
    TmcD tmc;
    EdmD edm;
    // Both doubles fail their init, one as a sensor controller and one as a channel, to cover the
    // two kinds of tolerated manager in a single run.
    edm.m_init = false;
    ChannelD usb;
    usb.m_init = false;
    TMCMgrIC::install(&tmc);
    EDMCtrlIC::install(&edm);
    FComChannelIC::install(FComChannelIC::CHANNEL_USB, &usb);

    SystemMgrC* mgr = SystemMgrC::getInstance();
    EXPECT_TRUE(mgr->Init());
    EXPECT_EQ(initOrder(), FULL_ORDER);
    EXPECT_TRUE(traced("EDMCtrlC init failed,but system continue."));
    EXPECT_TRUE(traced("FComUSBC init failed,but system continue."));
    EXPECT_FALSE(traced("TMCMgrC init failed"));

    // A controller that will not start fails Start; one that will not stop fails Stop.
    edm.m_start = false;
    // The EDM controller is asked to start its thread even though its init failed earlier, which
    // is why m_start alone decides the result here.
    EXPECT_FALSE(mgr->Start());
    edm.m_start = true;
    EXPECT_TRUE(mgr->Start());
    EXPECT_EQ(usb.starts, 1); // the first start ended at the EDM controller
    usb.m_stop = false;
    EXPECT_FALSE(mgr->Stop());
    EXPECT_TRUE(mgr->isThreadRunning()); // halted nothing after the refusal
    usb.m_stop = true;
    // A refused Stop can be repeated: once the channel gives way, the second call completes the
    // shut-down.
    EXPECT_TRUE(mgr->Stop());

    // The managers are destroyed while the doubles are still installed and alive; the fixture's
    // TearDown then finds no manager to stop.
    mgr->destroyAll();
    FComChannelIC::install(FComChannelIC::CHANNEL_USB, nullptr);
    EDMCtrlIC::install(nullptr);
    TMCMgrIC::install(nullptr);
}

TEST_F(SystemMgrTest, InitFailsBeforeAnyManagerWhenFoldersCannotBeMade)
{
    // A plain file under the folder's name makes the directory creation fail, so Init ends before
    // the first manager and the status pool is never created.
    std::ofstream(m_root.host("Internal Memory")) << "a file where the folder belongs";
    EXPECT_FALSE(SystemMgrC::getInstance()->Init());
    EXPECT_TRUE(traced("SystemMgrC::Init failed with makeDir!"));
    EXPECT_TRUE(initOrder().empty());
    EXPECT_EQ(StatusPoolIC::instance(), nullptr);
}

TEST_F(SystemMgrTest, DeviceMessagesAreThrottledPerCode)
{
    plat::ManualClockC clock;
    // The manual clock is installed before the manager exists, so the times of the posts below
    // depend only on advance().
    plat::ClockC::install(&clock);
    SystemMgrC* mgr = SystemMgrC::getInstance();
    ASSERT_TRUE(mgr->Init());
    EXPECT_TRUE(mgr->postDeviceMessage(4));
    EXPECT_FALSE(mgr->postDeviceMessage(4));
    EXPECT_TRUE(mgr->postDeviceMessage(5)); // its own slot
    clock.advance(60000);
    // The limit is exclusive: exactly 60000 ms after the first post, code 4 is still refused, and
    // one millisecond later it is accepted.
    EXPECT_FALSE(mgr->postDeviceMessage(4));
    clock.advance(1);
    EXPECT_TRUE(mgr->postDeviceMessage(4));
    // Code 28 is refused on its very first post, so this refusal does not come from an earlier
    // message with the same code.
    EXPECT_FALSE(mgr->postDeviceMessage(28));

    std::vector<int> codes;
    EVENT_TYPE code = EVENT_NONE;
    while (EventMgrC::getInstance()->GetMirtMsg(code) == 0)
        codes.push_back(code);
    // Only accepted posts reach the event manager: of the six attempts, three are queued, in the
    // order they were posted.
    EXPECT_EQ(codes, (std::vector<int>{4, 5, 4}));
    plat::ClockC::install(nullptr);
}

TEST_F(SystemMgrTest, VolumeNotificationsBecomeDeviceMessages)
{
    SystemMgrC* mgr = SystemMgrC::getInstance();
    ASSERT_TRUE(mgr->Init());
    ASSERT_TRUE(mgr->Start());
    bool existed = false;
    // Creating the queue under the manager's own name opens the one that Start made, which existed
    // confirms. The test uses this handle only to watch the queue, not to take messages from it.
    plat::MsgQueueC queue = plat::MsgQueueC::create(SystemMgrC::QUEUE_NAME, 0, 1, false, &existed);
    ASSERT_TRUE(existed);
    // Detaching the hard disk gives code 18 and attaching it gives 16. The internal memory
    // produces no message even though its notification is delivered.
    struct
    {
        bool attached;
        const char16_t* name;
        std::vector<int> codes;
    } cases[] = {{false, u"Hard Disk", {18}}, {true, u"Hard Disk", {16}}, {true, u"Internal Memory", {}}};
    for (const auto& c : cases)
    {
        // The return value counts the receivers, so 1 means that the system manager is registered
        // for this class; after Stop the same broadcast reaches nobody and returns 0.
        ASSERT_EQ(plat::broadcastDeviceNotification(plat::FATFS_MOUNT_GUID, c.attached, c.name), 1);
        // Taken and handled once the system thread waits on the queue again.
        while (queue.messageCount() != 0 || plat::detail::blockedWaitCount(queue) == 0)
            std::this_thread::yield();
        std::vector<int> codes;
        EVENT_TYPE code = EVENT_NONE;
        // Reading until the event manager has no more messages also empties it for the next case,
        // so codes cannot carry over.
        while (EventMgrC::getInstance()->GetMirtMsg(code) == 0)
            codes.push_back(code);
        EXPECT_EQ(codes, c.codes);
    }
    // Another class of device is not the system manager's business.
    EXPECT_EQ(plat::broadcastDeviceNotification("{00000000-0000-0000-0000-000000000001}", true, u"Hard Disk"), 0);
    EXPECT_TRUE(mgr->Stop());
    EXPECT_EQ(plat::broadcastDeviceNotification(plat::FATFS_MOUNT_GUID, true, u"Hard Disk"), 0);
}

TEST_F(SystemMgrTest, PowerTransitionMarksAnOrderlyShutDown)
{
    SystemMgrC* mgr = SystemMgrC::getInstance();
    ASSERT_TRUE(mgr->Init());
    ASSERT_TRUE(mgr->Start());
    unsigned long count = 0;
    // Testing the marker clears it, so the second call returns false with no shut-down in between.
    // This leaves a known state from which only the broadcast below can set the marker again.
    ASSERT_TRUE(SysInfoFileC::checkPowerInfo(count)); // the marker is tested and cleared
    EXPECT_FALSE(SysInfoFileC::checkPowerInfo(count)); // nothing recorded in between

    // The count is read before the broadcast; read afterwards, it might already include the
    // transition and the loop would wait for a second one that never comes.
    uint32_t before = CheckPowerC::getInstance()->processedCount();
    ASSERT_GE(plat::broadcastPowerNotification(plat::PBT_TRANSITION, 0, u"off"), 1);
    // The broadcast returns before the monitor has necessarily handled the transition, so the
    // marker may only be tested after the count has moved.
    while (CheckPowerC::getInstance()->processedCount() == before)
        std::this_thread::yield();
    EXPECT_TRUE(SysInfoFileC::checkPowerInfo(count));
}

// ---- the tick on the manual clock --------------------------------------------------------

class SystemTickTest : public SystemMgrFixture
{
protected:
    // The order matters: the channels go out first, then clock and exit hook come in, and only
    // then is the manager initialised and started, so that its tick timer runs on the manual clock
    // from the beginning.
    void SetUp() override
    {
        SystemMgrFixture::SetUp();
        // These tests watch the system manager's own waits: the channels,
        // which this program may or may not link in, stay out of the start.
        for (int i = 0; i < FComChannelIC::CHANNEL_COUNT; ++i)
        {
            const auto which = static_cast<FComChannelIC::ChannelT>(i);
            // The installed channels are remembered so that TearDown can put them back for tests
            // that run later in this program.
            m_channels[i] = FComChannelIC::channel(which);
            FComChannelIC::install(which, nullptr);
        }
        plat::ClockC::install(&m_clock);
        // The hook stores the exit code and returns, so the test can go on after a power-off. The
        // value -1 means that no exit was requested.
        plat::setProcessExitHook([this](int code) { m_exitCode.store(code); });
        m_mgr = SystemMgrC::getInstance();
        ASSERT_TRUE(m_mgr->Init());
        ASSERT_TRUE(m_mgr->Start());
        m_pool = StatusPoolIC::instance();
    }
    void TearDown() override
    {
        // The base class stops and destroys the manager first, while its threads can still use the
        // manual clock and the exit hook. Both refer to members of this object and are removed
        // only after that.
        SystemMgrFixture::TearDown();
        plat::setProcessExitHook({});
        plat::ClockC::install(nullptr);
        for (int i = 0; i < FComChannelIC::CHANNEL_COUNT; ++i)
            FComChannelIC::install(static_cast<FComChannelIC::ChannelT>(i), m_channels[i]);
    }
    FComChannelIC* m_channels[FComChannelIC::CHANNEL_COUNT] = {};
    // Advances one full tick at a time, since a single large step would not let the test act
    // between ticks. The callback runs after each tick, so an idle time it clears starts again
    // from zero before the next one.
    void ticks(int n, const std::function<void()>& between = {})
    {
        for (int i = 0; i < n; ++i)
        {
            m_clock.advance(SystemMgrC::TICK_MS);
            if (between)
                between();
        }
    }
    // Moves the clock in small steps until the process would have ended
    // (bounded in real time): the power-off waits on the clock, on the
    // system thread, and the power monitor takes the transition meanwhile.
    bool runUntilExit()
    {
        // The deadline uses the real steady clock because the manual clock moves only inside this
        // loop and could not bound it. On a timeout the function returns false and the caller's
        // assertion fails.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_exitCode.load() < 0 && std::chrono::steady_clock::now() < deadline)
        {
            m_clock.advance(10);
            std::this_thread::yield();
        }
        return m_exitCode.load() >= 0;
    }

    plat::ManualClockC m_clock;
    // Atomic because the hook may be called on the system thread while the test thread polls the
    // value.
    std::atomic<int> m_exitCode{-1};
    SystemMgrC* m_mgr = nullptr;
    StatusPoolIC* m_pool = nullptr;
};

TEST_F(SystemTickTest, BacksThePoolsUpEveryTenSeconds)
{
    // Joins the contents of both user pool files, so a change in either one shows. A file that
    // cannot be opened adds nothing to the result.
    auto files = [&] {
        std::string all;
        for (const char* name : {"CPLUSER1.conf", "CPLUSER2.conf"})
        {
            std::ifstream in(m_root.host(std::string("Internal Memory/System/") + name), std::ios::binary);
            all += std::string((std::istreambuf_iterator<char>(in)), {});
        }
        return all;
    };
    std::string before = files();
    ASSERT_EQ(m_pool->setStatus(30, 2), 0);
    // One millisecond short of the tick nothing may be written; the last one completes it. The
    // files are read directly after advance(), so the test relies on the backup being finished
    // when that call returns.
    m_clock.advance(SystemMgrC::TICK_MS - 1);
    EXPECT_EQ(files(), before);
    m_clock.advance(1);
    EXPECT_NE(files(), before);
}

TEST_F(SystemTickTest, KeyboardIlluminationTimesOutPerKeyboard)
{
    ASSERT_EQ(m_pool->setStatus(38, 2), 0); // 180 s
    KeyMonitorC* keys = KeyMonitorC::existingInstance();
    SystemUtilityC* util = SystemUtilityC::existingInstance();
    // Keyboard 2 is in use all along; keyboard 1 never.
    auto typing = [&] { util->clearKeyboardIdle(1); };
    // With ten-second ticks, the counts mean that tick n sees (n - 1) * 10 s of idle time: tick 19
    // sees 180 s, which is not yet past the limit, and tick 20 sees 190 s and switches the light
    // off.
    ticks(19, typing);
    EXPECT_TRUE(keys->isLightOn(0));
    ticks(1, typing); // the first idle tick past 180 s
    EXPECT_FALSE(keys->isLightOn(0));
    EXPECT_EQ(plat::KeyboardModuleDriverC::instance().lightLevel(0), 0);
    EXPECT_TRUE(keys->isLightOn(1));
    // After 50 ticks in all, well past the limit, keyboard 2 is still lit because each tick is
    // followed by a reset of its own idle time.
    ticks(30, typing);
    EXPECT_TRUE(keys->isLightOn(1));
}

TEST_F(SystemTickTest, AutomaticPowerOffAfterFifteenIdleMinutes)
{
    ASSERT_EQ(m_pool->setStatus(95, 1), 0);
    SystemUtilityC* util = SystemUtilityC::existingInstance();
    ticks(30, [&] { util->clearAutoOffIdle(); }); // busy: nothing happens
    ticks(91);                                    // idle for 900 s
    EXPECT_EQ(m_exitCode.load(), -1);
    // The same counting applies here: after the last reset, tick 91 sees 900 s and does nothing,
    // while tick 92 sees 910 s and starts the power-off.
    ticks(1); // past 900 s: off
    // The power-off runs on another thread and waits on the manual clock, so the exit code does
    // not appear with the tick itself; the clock has to be moved on until it does.
    ASSERT_TRUE(runUntilExit()) << ::testing::PrintToString(trace());
    EXPECT_EQ(m_exitCode.load(), plat::EXIT_CODE_POWER_OFF);
    // The power monitor recorded the transition before the end.
    unsigned long count = 0;
    EXPECT_TRUE(SysInfoFileC::checkPowerInfo(count));
}

TEST_F(SystemTickTest, PowerKeyModeTwoKeepsTheInstrumentOn)
{
    ASSERT_EQ(m_pool->setStatus(95, 1), 0);
    ASSERT_EQ(m_pool->setStatus(167, 2), 0);
    // One hundred ticks are more than the 92 that switch the instrument off in the previous test,
    // so only status 167 can have prevented it.
    ticks(100);
    // Only the timer waits once other threads have settled: a power-off under
    // way would keep waiting on the manual clock.
    EXPECT_TRUE(eventually([] { return plat::detail::timedWaitCount() <= 1u; }));
    EXPECT_EQ(m_exitCode.load(), -1);
}
} // namespace

namespace
{
// A radio module that will not start.
class SilentRadioD : public BTEspMgrIC
{
public:
    bool btCommStart() override { return false; }
    bool btCommStop() override { return true; }
    bool isBtConnected() override { return false; }
    // The calls are recorded as text, each with a trailing space, so one string comparison checks
    // which calls were made and in what order. The start calls return 0 and the stop calls return
    // 1, which the manager takes as a failed start and a completed stop.
    int startBle() override { calls += "startBle "; return 0; }
    int stopBle() override { calls += "stopBle "; return 1; }
    int startWifi(int mode) override { calls += "startWifi " + std::to_string(mode) + " "; return 0; }
    int stopWifi() override { calls += "stopWifi "; return 1; }
    int searchWifi(char*, int) override { return 0; }
    int connectWifi(char*, char*, char*) override { return 0; }
    std::string calls;
};
}

TEST_F(SystemMgrTest, ARadioThatDoesNotStartIsSwitchedOff)
{
    struct CaseT
    {
        short radio;
        unsigned short on;
        const char* calls;
        const char* trace;
    };
    // Radio value 3 with status 74 leads to the BLE calls, and value 2 with status 127 to the WIFI
    // calls. Each failed start must be followed by the matching stop.
    const CaseT cases[] = {{3, 74, "startBle stopBle ", "init start BT failed"},
                           {2, 127, "startWifi 1 stopWifi ", "init start WIFI failed"}};
    for (const CaseT& c : cases)
    {
        clearTrace();
        TmcD tmc;
        EdmD edm;
        SilentRadioD radio;
        TMCMgrIC::install(&tmc);
        EDMCtrlIC::install(&edm);
        BTEspMgrIC::install(&radio);
        SystemMgrC* mgr = SystemMgrC::getInstance();
        ASSERT_TRUE(mgr->Init());
        StatusPoolIC* pool = StatusPoolIC::instance();
        ASSERT_NE(pool, nullptr);
        // The statuses are set between Init and Start: before Init there is no pool to write to,
        // and after Start the radio decision has already been made. Exactly one of 74 and 127 is
        // switched on in each case.
        pool->setStatus(72, c.radio);
        pool->setStatus(74, c.on == 74 ? 1 : 0);
        pool->setStatus(127, c.on == 127 ? 1 : 0);
        // A radio that does not start is tolerated: Start still succeeds, and the failure shows
        // only in the trace and in the status that is put back to 0.
        EXPECT_TRUE(mgr->Start());
        EXPECT_EQ(radio.calls, c.calls);
        EXPECT_TRUE(traced(c.trace)) << c.trace;
        short value = -1;
        pool->getStatus(c.on, value);
        EXPECT_EQ(value, 0) << c.on;
        EXPECT_TRUE(mgr->Stop());
        // Destroying the manager here gives the next case a new manager and keeps the doubles
        // valid until the managers are gone.
        mgr->destroyAll();
        BTEspMgrIC::install(nullptr);
        EDMCtrlIC::install(nullptr);
        TMCMgrIC::install(nullptr);
    }
}
