// The EDM, prism and tilt state services and the EDM target toggle: the
// prism type that fits each EDM mode, the prism constant of the user types,
// the tilt snapshot that writes only what changed and only when allowed,
// the fixed-status checks, the texts of modes and types, the status-324
// guard, and the toggle between prism and reflectorless with its boxes,
// refusals and remembered mode, type and reflector height.
#include <gtest/gtest.h>

#include "MsgBoxFixture.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/services/CommonServicesC.h"
#include "app/services/EdmPrismServices.h"
#include "app/services/SharedToken.h"
#include "app/services/Status324GuardT.h"
#include "app/services/TiltStateT.h"

namespace
{
using namespace msgbox;

// Statuses in a map, with the ids the test calls fixed.
class FixedStatusD : public doubles::StatusPoolD
{
public:
    using doubles::StatusPoolD::StatusPoolD;
    short getStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable,
                        bool& fixed) override
    {
        maximum = 99;
        readable = writable = true;
        fixed = fixedIds.count(id) != 0;
        return 0;
    }
    std::set<unsigned short> fixedIds;
};

// The instrument with or without a reflectorless EDM (property 17).
class RlUtilityD : public entry::UtilityD
{
public:
    using entry::UtilityD::UtilityD;
    bool hasProperty(int id) override { return id == 17 ? reflectorless : entry::UtilityD::hasProperty(id); }
    bool reflectorless = true;
};

class EdmTiltServicesTest : public MsgBoxFixture
{
protected:
    void SetUp() override
    {
        MsgBoxFixture::SetUp();
        m_realStatuses = StatusPoolIC::instance();
        SystemUtilityIC::install(&m_rl);
    }
    void TearDown() override
    {
        StatusPoolIC::install(m_realStatuses);
        SystemUtilityIC::install(&m_utility);
        setTiltApplyEnabled(true);
        releaseSharedToken();
        MsgBoxFixture::TearDown();
    }
    void useStatusDouble() { StatusPoolIC::install(&m_statuses); }
    short status(unsigned short id)
    {
        short value = -99;
        devGetStatus(id, value);
        return value;
    }
    double value(unsigned short id)
    {
        double display = 0.0;
        double system = -99.0;
        devGetSysValue(id, VALUE_CURRENT, display, system);
        return system;
    }
    int statusWrites()
    {
        int n = 0;
        for (const std::string& call : m_doubles.log.calls())
            n += call.rfind("setStatus ", 0) == 0 ? 1 : 0;
        return n;
    }
    // Runs the toggle with ESC waiting for its box; the box shown, 0 for none.
    int toggle(bool keepHeight = false)
    {
        pushKey(KEY_ESC);
        const std::size_t before = m_factory.shown.size();
        toggleEdmTargetMode(0, true, keepHeight);
        drainPending();
        return m_factory.shown.size() > before ? m_factory.shown.back() : 0;
    }

    StatusPoolIC* m_realStatuses = nullptr;
    FixedStatusD m_statuses{m_doubles.log};
    RlUtilityD m_rl{m_doubles.log};
};

TEST_F(EdmTiltServicesTest, PrismTypeFollowsTheEdmModeAndTheUserConstant)
{
    struct CaseT
    {
        short mode;
        short type;
        short fitted;
    };
    const CaseT cases[] = {{10, 6, 4}, {10, 8, 8}, {10, 0, 0}, {8, 5, 1}, {8, 10, 10}, {0, 4, 1}, {6, 1, 5},
                           {11, 0, 5}, {12, 5, 5}, {13, 3, 0}, {13, 0, 0}};
    for (const CaseT& c : cases)
    {
        // The pool holds modes up to 12; a mode above comes from a double.
        if (c.mode > 12)
        {
            useStatusDouble();
            m_statuses.put(161, c.mode);
        }
        ASSERT_EQ(devSetStatus(161, c.mode), 0) << c.mode;
        ASSERT_EQ(devSetStatus(130, c.type), 0) << c.type;
        fitPrismTypeToEdmMode();
        EXPECT_EQ(status(130), c.fitted) << "mode " << c.mode << " type " << c.type;
        StatusPoolIC::install(m_realStatuses);
    }
    // The user types: 0 takes 422, 8 none.
    ASSERT_EQ(setUserPrismConstant(0.0123, false), 0);
    EXPECT_EQ(setUserPrismConstant(0.5, true), 0);
    double user = 0.0;
    ASSERT_EQ(getUserPrismConstant(user, false), 0);
    EXPECT_DOUBLE_EQ(user, 0.0123);
    devSetStatus(130, 0);
    syncPrismConstant();
    EXPECT_DOUBLE_EQ(value(58), 0.0123);
    devSetStatus(130, 8);
    syncPrismConstant();
    EXPECT_DOUBLE_EQ(value(58), 0.0);
    EXPECT_DOUBLE_EQ(value(422), 0.0123);
    // In a reflectorless mode the reflector height goes when asked.
    devSetSysValue(87, 1.6, false);
    devSetStatus(161, 7);
    clearReflectorHeightInRl(false);
    EXPECT_DOUBLE_EQ(value(87), 1.6);
    EXPECT_EQ(status(130), 5);
    clearReflectorHeightInRl(true);
    EXPECT_DOUBLE_EQ(value(87), 0.0);
}

TEST_F(EdmTiltServicesTest, TiltSnapshotWritesOnlyWhatChangedAndOnlyWhenAllowed)
{
    useStatusDouble();
    m_statuses.put(179, 1);
    m_statuses.put(176, 1);
    m_statuses.put(173, 1);
    m_statuses.put(178, 1);
    TiltStateT unread;
    unread.setCompensator(0);
    unread.apply();
    EXPECT_EQ(statusWrites(), 0);

    TiltStateT state;
    state.read();
    EXPECT_EQ(state.getCorrection(), 2);
    EXPECT_EQ(state.getCompensator(), 1);
    EXPECT_EQ(state.isChanged(), 0);
    state.setCorrection(1);
    EXPECT_EQ(state.isChanged(), 1);
    setTiltApplyEnabled(false);
    state.apply();
    EXPECT_EQ(statusWrites(), 0);
    setTiltApplyEnabled(true);
    state.apply();
    EXPECT_EQ(statusWrites(), 1);
    EXPECT_EQ(m_statuses.value(178), 0);
    EXPECT_EQ(m_statuses.value(173), 1);
    // Compensator off: 179 and 176 follow.
    state.setCompensator(0);
    state.apply();
    EXPECT_EQ(m_statuses.value(179), 0);
    EXPECT_EQ(m_statuses.value(176), 0);
    state.restore();
    EXPECT_EQ(state.getCorrection(), 2);
    state.setDefaults();
    EXPECT_EQ(state.getCompensator(), 1);
    EXPECT_EQ(state.getCorrection(), 2);

    // Fixed switches: 1, and the box only when asked.
    m_statuses.fixedIds = {179};
    EXPECT_EQ(checkCompensatorFixed(false), 1);
    EXPECT_EQ(checkTiltCorrectionFixed(false), 0);
    EXPECT_TRUE(m_factory.shown.empty());
    m_statuses.fixedIds = {178};
    pushKey(KEY_ESC);
    EXPECT_EQ(checkTiltCorrectionFixed(true), 1);
    EXPECT_EQ(m_factory.shown, (std::vector<int>{6260}));
}

TEST_F(EdmTiltServicesTest, TextsOfModesTypesAndTargets)
{
    struct CaseT
    {
        bool prism;
        std::int32_t value;
        TEXT_ID text; // 0: empty
    };
    const CaseT cases[] = {{true, 0, 10},  {true, 1, 4},  {true, 2, 5},  {true, 3, 7},   {true, 4, 8},
                           {true, 5, 9},   {true, 6, 6},  {true, 7, 12}, {true, 8, 0},   {true, 9, 13},
                           {true, 10, 14}, {true, 11, 0}, {false, 0, 74}, {false, 1, 75}, {false, 3, 74},
                           {false, 5, 76}, {false, 6, 78}, {false, 7, 80}, {false, 8, 76}, {false, 9, 79},
                           {false, 10, 77}, {false, 11, 0}, {false, 12, 0}};
    for (const CaseT& c : cases)
    {
        FixStringT text;
        FixStringT expected;
        if (c.text != 0)
            expected.loadText(c.text);
        if (c.prism)
            getPrismTypeText(text, c.value);
        else
            getEdmModeText(text, c.value);
        EXPECT_EQ(narrow(text), narrow(expected)) << (c.prism ? "type " : "mode ") << c.value;
        EXPECT_EQ(c.text == 0, text.isEmpty());
    }
    FixStringT target;
    FixStringT prism;
    FixStringT reflectorless;
    prism.loadText(73);
    reflectorless.loadText(72);
    for (std::int32_t mode : {0, 5, 8, 10})
    {
        getEdmTargetText(target, mode);
        EXPECT_EQ(narrow(target), narrow(prism)) << mode;
    }
    for (std::int32_t mode : {6, 7, 9, 11})
    {
        getEdmTargetText(target, mode);
        EXPECT_EQ(narrow(target), narrow(reflectorless)) << mode;
    }
    // -1: the current mode and type.
    devSetStatus(161, 9);
    devSetStatus(130, 5);
    getEdmModeText(target, -1);
    FixStringT expected;
    expected.loadText(79);
    EXPECT_EQ(narrow(target), narrow(expected));
    EXPECT_EQ(isReflectorlessMode(-1), 1);
    EXPECT_EQ(isReflectorlessMode(10), 0);
}

TEST_F(EdmTiltServicesTest, GuardTokenAndSingleStatuses)
{
    useStatusDouble();
    m_statuses.put(324, 1);
    {
        Status324GuardT guard;
        guard.start();
        guard.end();
        EXPECT_FALSE(guard.isChanged());
    }
    EXPECT_EQ(statusWrites(), 0);
    m_statuses.put(324, 0);
    Status324GuardT guard;
    guard.start();
    EXPECT_EQ(m_statuses.value(324), 1);
    guard.end();
    EXPECT_EQ(m_statuses.value(324), 0);
    m_statuses.put(216, 1);
    m_statuses.put(217, 1);
    clearRemoteSetoutStatuses();
    EXPECT_EQ(m_statuses.value(216), 0);
    EXPECT_EQ(m_statuses.value(217), 0);
    m_statuses.put(39, 1);
    EXPECT_EQ(isStatus39On(), 1);

    // The shared token through the provider the main object asks.
    CommonServicesIC* before = CommonServicesIC::instance();
    CommonServicesIC::install(nullptr);
    CommonServicesC::installIfEmpty();
    CommonServicesIC* common = CommonServicesIC::instance();
    ASSERT_NE(common, nullptr);
    EXPECT_FALSE(common->isSharedTokenHeld());
    SharedTokenT* token = acquireSharedToken();
    EXPECT_EQ(acquireSharedToken(), token);
    EXPECT_TRUE(common->isSharedTokenHeld());
    releaseSharedToken();
    EXPECT_EQ(getSharedToken(), nullptr);
    EXPECT_FALSE(common->isSharedTokenHeld());
    EXPECT_TRUE(common->checkCompensatorInRange(true));
    CommonServicesC::destroyInstance();
    EXPECT_EQ(CommonServicesIC::instance(), nullptr);
    CommonServicesIC::install(before);
}

TEST_F(EdmTiltServicesTest, ToggleSwitchesTargetAndRemembersTheWayBack)
{
    devSetStatus(161, 7);
    devSetStatus(201, 1);
    devSetStatus(130, 5);
    devSetStatus(207, 2);
    devSetSysValue(87, 0.0, false);
    devSetSysValue(420, 1.75, false);
    EXPECT_EQ(toggle(), 5920);
    EXPECT_EQ(status(161), 1);
    EXPECT_EQ(status(201), 7);
    EXPECT_EQ(status(130), 2);
    EXPECT_EQ(status(207), 5);
    EXPECT_DOUBLE_EQ(value(87), 1.75);
    EXPECT_DOUBLE_EQ(value(420), 0.0);
    EXPECT_EQ(toggle(), 5930);
    EXPECT_EQ(status(161), 7);
    EXPECT_EQ(status(201), 1);
    EXPECT_EQ(status(130), 5);
    EXPECT_EQ(status(207), 2);
    EXPECT_DOUBLE_EQ(value(87), 0.0);
    EXPECT_DOUBLE_EQ(value(420), 1.75);
    // Kept heights.
    devSetSysValue(87, 0.5, false);
    EXPECT_EQ(toggle(true), 5920);
    EXPECT_DOUBLE_EQ(value(87), 0.5);
    EXPECT_DOUBLE_EQ(value(420), 1.75);
}

TEST_F(EdmTiltServicesTest, ToggleOddModesAndRefusals)
{
    struct CaseT
    {
        short mode;
        short other;
        short newMode;
        int box;
    };
    for (const CaseT& c : {CaseT{6, 9, 0, 5920}, CaseT{12, 10, 10, 5920}, CaseT{13, 7, 0, 5920},
                           CaseT{8, 7, 7, 5930}, CaseT{0, 1, 6, 5930}})
    {
        // The pool holds modes up to 12; a mode above comes from a double.
        if (c.mode > 12)
            useStatusDouble();
        devSetStatus(161, c.mode);
        devSetStatus(201, c.other);
        EXPECT_EQ(toggle(), c.box) << c.mode;
        EXPECT_EQ(status(161), c.newMode) << c.mode;
        EXPECT_EQ(status(201), c.mode) << c.mode;
        StatusPoolIC::install(m_realStatuses);
    }
    // Status 39 on: the beep and nothing else.
    devSetStatus(39, 1);
    devSetStatus(161, 0);
    const int beeps = calls("beepAlarm");
    EXPECT_EQ(toggle(), 0);
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(status(161), 0);
    devSetStatus(39, 0);
    // No reflectorless EDM: its box, nothing written.
    m_rl.reflectorless = false;
    EXPECT_EQ(toggle(), 6090);
    EXPECT_EQ(status(161), 0);
    m_rl.reflectorless = true;
    // A fixed EDM mode: the fixed-information box.
    useStatusDouble();
    m_statuses.fixedIds = {161};
    const int writes = statusWrites();
    EXPECT_EQ(toggle(), 6260);
    EXPECT_EQ(statusWrites(), writes);
}
} // namespace
