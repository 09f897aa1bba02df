// Start-up of the main object: first-start defaults, instrument set-up, the
// whole run with its clock-driven checks, and shut-down.
#include "MainDoubles.h"

#include <cmath>
#include <utility>

#include "devices/EventMgr/EventMgrC.h"
#include "platform/RegistryC.h"

namespace mo
{
namespace
{
class StartupTest : public MainFixture
{
};

TEST_F(StartupTest, FirstStartWritesTheDefaultsOnceAndALaterStartNothing)
{
    setStatus(220, 0);
    setStatus(207, 0);
    setStatus(161, 3);
    setStatus(130, 4);
    devSetSysValue(1244, 1234.0, false);
    devSetSysValue(1245, 3.0, false);
    main->applyFirstStartDefaults();
    EXPECT_EQ(status(220), 2);
    EXPECT_EQ(status(207), 1);
    EXPECT_EQ(status(161), 0);
    EXPECT_EQ(status(130), 1);
    EXPECT_EQ(sysText(400), "030507101525xxxx");
    EXPECT_EQ(sysText(912), sysText(72));
    EXPECT_EQ(programs.rod, (std::vector<double>{1.0, 3.0, 0.01}));
    EXPECT_EQ(programs.rodMeasurementStores, 1);
    EXPECT_EQ(sysValue(1244), 907318.0);
    EXPECT_EQ(sysValue(1245), 1.0);
    EXPECT_EQ(common.calls, (std::vector<std::string>{"prism 0.000000 0", "prism 0.000000 8"}));

    // A later start finds 2 and leaves the operator's values alone.
    setStatus(207, 0);
    setStatus(161, 3);
    devSetSysAscii(400, "1");
    common.calls.clear();
    main->applyFirstStartDefaults();
    EXPECT_EQ(status(207), 0);
    EXPECT_EQ(status(161), 3);
    EXPECT_EQ(sysText(400), "1");
    EXPECT_TRUE(common.calls.empty());
    EXPECT_EQ(programs.rodMeasurementStores, 1);
}

TEST_F(StartupTest, InterruptedFirstStartSkipsTheTableButEndsIt)
{
    setStatus(220, 1);
    setStatus(207, 0);
    main->applyFirstStartDefaults();
    EXPECT_EQ(status(220), 2);
    EXPECT_EQ(status(207), 0);
    EXPECT_TRUE(programs.rod.empty());
    EXPECT_EQ(common.calls, (std::vector<std::string>{"prism 0.000000 0", "prism 0.000000 8"}));
}

TEST_F(StartupTest, UnitSettingsAreBroughtIntoTheAllowedPairs)
{
    struct CaseT
    {
        short unit, a, b;
        short wantUnit, wantA, wantB;
    };
    const CaseT cases[] = {
        {3, 4, 1, 3, 2, 1}, {3, 2, 5, 3, 2, 5}, {3, 1, 1, 3, 1, 1}, {3, 3, 5, 3, 2, 1},
        {2, 5, 1, 2, 5, 1}, {2, 4, 10, 2, 4, 1}, {2, 3, 1, 2, 3, 1}, {2, 4, 5, 2, 4, 5}, {2, 2, 2, 2, 4, 1},
        {0, 3, 1, 0, 3, 1}, {1, 5, 1, 1, 4, 1}, {0, 4, 10, 0, 4, 1},
    };
    for (const CaseT& c : cases)
    {
        setStatus(40, c.unit);
        setStatus(50, c.a);
        setStatus(55, c.b);
        main->checkUnitSettings();
        EXPECT_EQ(status(40), c.wantUnit) << c.unit << " " << c.a << " " << c.b;
        EXPECT_EQ(status(50), c.wantA) << c.unit << " " << c.a << " " << c.b;
        EXPECT_EQ(status(55), c.wantB) << c.unit << " " << c.a << " " << c.b;
    }
}

TEST_F(StartupTest, SetupRestoresTheDefaultPinOnlyForPinStateZero)
{
    for (double state : {0.0, 1.0, 5.0, 6.0})
    {
        devSetSysValue(1244, 1111.0, false);
        devSetSysValue(1245, state, false);
        main->setupInstrument();
        EXPECT_EQ(sysValue(1244), state == 0.0 ? 907318.0 : 1111.0) << state;
        EXPECT_EQ(sysValue(1245), state == 0.0 ? 1.0 : state) << state;
    }
    EXPECT_EQ(sysText(509), "Dxf_");
    EXPECT_TRUE(ScreenSaverCtrlC::exists());
    EXPECT_EQ(graphics.statusBarStarts, 4) << "a colour display has a status bar";
}

TEST_F(StartupTest, TheDefaultPinIsASettingOfTheInstrument)
{
    // Unset, the factory default is used and the setting appears with it.
    devSetSysValue(1245, 0.0, false);
    main->setupInstrument();
    EXPECT_EQ(sysValue(1244), 907318.0);
    plat::RegistryC reg;
    ASSERT_EQ(reg.openKey(plat::RegRootT::LocalMachine, u"Security"), plat::Rc::Ok);
    std::uint32_t code = 0;
    ASSERT_EQ(reg.queryDword(u"DefaultTolerancePin", code), plat::Rc::Ok);
    EXPECT_EQ(code, 907318u);

    // A configured code is what the instrument arms; one that is not a
    // six-digit code falls back to the factory default.
    for (auto [configured, expected] : {std::pair{123456u, 123456.0}, std::pair{1234567u, 907318.0}})
    {
        ASSERT_EQ(reg.setDword(u"DefaultTolerancePin", configured), plat::Rc::Ok);
        devSetSysValue(1245, 0.0, false);
        main->setupInstrument();
        EXPECT_EQ(sysValue(1244), expected) << configured;
    }
}

TEST_F(StartupTest, MissingCurrentJobIsReplacedByTheFirstStoredJob)
{
    devSetSysAscii(913, "GONE");
    main->ensureCurrentJob();
    EXPECT_EQ(sysText(913), "GONE") << "no stored job: the text stays";
    storage.jobs = {"ALPHA", "BETA"};
    main->ensureCurrentJob();
    EXPECT_EQ(sysText(913), "ALPHA");
    storage.jobs = {"BETA", "ALPHA"};
    devSetSysAscii(913, "BETA");
    main->ensureCurrentJob();
    EXPECT_EQ(sysText(913), "BETA");
}

// The whole run on a worker thread: start-up, the main menu, the periodic
// checks on the manual clock, shut-down by message 6.
TEST_F(StartupTest, RunStartsTheMenuDrivesItsChecksByTheClockAndShutsDown)
{
    setStatus(90, 12);
    bool result = false;
    std::thread worker([&] { result = main->run() == 0; });
    // The clock moves only while the loop is blocked on the event manager and
    // has taken every event the last step queued, so a slow machine never lets
    // time run ahead of it (a timed wait of any other thread does not count:
    // with it, the clock ran on while the loop was still handling the storage
    // check's event).
    auto nothingPending = [] {
        short f[8] = {};
        return EventMgrC::getInstance()->WaitOnEvent(0, true, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]) ==
               DEV_RC_NOTHING_PENDING;
    };
    auto waitFor = [&](const std::function<bool()>& done) {
        while (!done())
        {
            if (EventMgrC::getInstance()->hasBlockedWaiter() && nothingPending())
                clock.advance(100);
            else
                std::this_thread::yield();
        }
    };
    // The storage check comes 1 s after start, the first periodic check 10 s.
    // The clock only moves once set-up is through: set-up takes real time,
    // not instrument time, however slow the machine is.
    const uint64_t start = clock.nowMs();
    while (main->isRunning() != QuillC::RUNNING)
        std::this_thread::yield();
    waitFor([&] { return storage.checks >= 1; });
    EXPECT_EQ(boxes.count(SystemMsgBoxesIC::BOX_BATTERY), 0);
    EXPECT_LT(clock.nowMs() - start, 10000u);
    waitFor([&] { return boxes.count(SystemMsgBoxesIC::BOX_BATTERY) >= 1; });
    EXPECT_GE(clock.nowMs() - start, 10000u);
    EXPECT_EQ(main->getStorageTimer().getPeriod(), TamselC::STORAGE_CHECK_MS);
    // The battery warning is raised once; the next storage check is 600 s on.
    const int checks = storage.checks;
    waitFor([&] { return clock.nowMs() - start >= 300000; });
    EXPECT_EQ(storage.checks.load(), checks);
    EXPECT_EQ(boxes.count(SystemMsgBoxesIC::BOX_BATTERY), 1);
    waitFor([&] { return storage.checks > checks; });
    EXPECT_GE(clock.nowMs() - start, 600000u);
    EXPECT_TRUE(main->isDialogOpen(800));
    EXPECT_NE(main->getMenuApplication(), nullptr);
    message(6);
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(main->isRunning(), QuillC::SHUT_DOWN);
    EXPECT_FALSE(main->getPeriodicTimer().isRunning());
    EXPECT_FALSE(main->getStorageTimer().isRunning());
    EXPECT_FALSE(ScreenSaverCtrlC::exists());
    EXPECT_EQ(storage.destroyed, 1);
    EXPECT_EQ(graphics.busyCreates, 1);
    EXPECT_EQ(graphics.busyDeletes, 1);
    EXPECT_EQ(graphics.statusBarDeletes, 1);
    EXPECT_EQ(graphics.bitmapReleases, 1);
    EXPECT_GT(graphics.iconDraws.load(), 0);
    EXPECT_EQ(fw::LiveT::applications, 0);
}

TEST_F(StartupTest, RunWithoutAnyLaterServiceStillLoopsAndEnds)
{
    for (auto off : {+[] { MainMenuIC::install(nullptr); }, +[] { GraphicsServicesIC::install(nullptr); },
                     +[] { FieldProgramsIC::install(nullptr); }, +[] { CommonServicesIC::install(nullptr); },
                     +[] { JobStorageMainIC::install(nullptr); }, +[] { JobStorageIC::install(nullptr); },
                     +[] { SystemMsgBoxesIC::install(nullptr); }, +[] { SettingsServicesIC::install(nullptr); },
                     +[] { UserKeyFunctionsIC::install(nullptr); }})
        off();
    bool result = false;
    std::thread worker([&] { result = main->run() == 0; });
    {
        ClockPumpC pump(clock, 500);
        for (unsigned short k : {60, 20, 56, 51})
            key(k);
        message(30);
        message(6);
        worker.join();
    }
    EXPECT_TRUE(result);
    EXPECT_FALSE(main->hasAnyApplication());
    EXPECT_EQ(main->isRunning(), QuillC::SHUT_DOWN);
}

} // namespace
} // namespace mo
