/*
 * Drives the device facade's free functions against doubles that write to one shared call log, so
 * a test can check the result of a call and also the order in which it reached the devices. Events
 * go in through CDunvInterface and come out through the facade's wait and get functions. The wait
 * mask, the event manager and the installed doubles are process-wide, so SetUp puts them in a
 * known state and TearDown undoes that after each test.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "../../devices/interface/DunvDoubles.h"
#include "app/framework/DevFacade.h"
#include "app/framework/ScreenSaverCtrlIC.h"
#include "app/framework/StatusSettingsC.h"
#include "app/graphics/StatusIconAnimationIC.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/interface/CDunvInterface.h"
#include "devices/interface/TSMirtMsgEventC.h"
#include "platform/DebugOutput.h"

namespace
{
class AnimationD : public StatusIconAnimationIC
{
public:
    explicit AnimationD(doubles::CallLogC& log) : m_log(log) {}
    void start() override
    {
        m_log.add("anim start");
        m_running = true;
    }
    void stop() override
    {
        m_log.add("anim stop");
        m_running = false;
    }
    bool isRunning() override { return m_running; }
    // Keeps the effect of the last start or stop, so a test sees the resulting state as well as
    // the logged calls.
    bool m_running = false;

private:
    doubles::CallLogC& m_log;
};

class SaverD : public ScreenSaverCtrlIC
{
public:
    explicit SaverD(doubles::CallLogC& log) : m_log(log) {}
    bool onUserActivity(bool idleCheck) override
    {
        m_log.add("saver " + std::to_string(idleCheck));
        return true;
    }
    void checkIdle() override { m_log.add("saver check"); }

private:
    doubles::CallLogC& m_log;
};

class DevFacadeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::setDebugSink([](const std::string&) {});
        EventMgrC::getInstance()->init();
        StatusIconAnimationIC::install(&anim);
        ScreenSaverCtrlIC::install(&saver);
        setEventWaitMask(WAIT_MASK_ALL);
    }
    void TearDown() override
    {
        StatusIconAnimationIC::install(nullptr);
        ScreenSaverCtrlIC::install(nullptr);
        setEventWaitMask(WAIT_MASK_ALL);
        EventMgrC::getInstance()->cleanup();
        EventMgrC::destroyInstance();
        plat::setDebugSink({});
    }
    // Must stay ahead of anim and saver, which keep references to its log.
    doubles::AllDoublesC d;
    AnimationD anim{d.log};
    SaverD saver{d.log};
};

TEST_F(DevFacadeTest, WaitMaskSelectsSources)
{
    CDunvInterface* dunv = CDunvInterface::GetInstance();
    unsigned short mask = 0;
    EXPECT_EQ(getEventWaitMask(mask), 0);
    // All eight bits are set, one for each entry of the ready array below.
    EXPECT_EQ(mask, 255);

    dunv->SendAKeyEvent(5);
    dunv->AddEvent(ADD_EVENT_TOUCH, 1, 2, 0);
    dunv->AddEvent(ADD_EVENT_POWER_OFF, 0, 0, 0);
    bool ready[8];
    EXPECT_EQ(devWaitOnEvent(0, ready), 0);
    // The key shows in entry 0, the touch and the power-off event in entries 1 and 5. The wait
    // reports them without taking them, so the next wait sees the same events.
    EXPECT_EQ(std::vector<bool>(ready, ready + 8),
              (std::vector<bool>{true, true, false, false, false, true, false, false}));

    // Narrowing the mask hides the pending touch and message but leaves them queued; the key alone
    // is still reported.
    setEventWaitMask(WAIT_BIT_KEY | WAIT_BIT_LINE);
    EXPECT_EQ(devWaitOnEvent(0, ready), 0);
    EXPECT_EQ(std::vector<bool>(ready, ready + 8),
              (std::vector<bool>{true, false, false, false, false, false, false, false}));

    // With the key taken, a pending touch or message no longer wakes this
    // mask: no busy loop while they wait for another dialog.
    unsigned short key = 0;
    dunv->GetKey(0, key);
    EXPECT_EQ(devWaitOnEvent(0, ready), 20);
    EXPECT_EQ(std::vector<bool>(ready, ready + 8), std::vector<bool>(8, false));
}

TEST_F(DevFacadeTest, MessageCodesTranslated)
{
    CDunvInterface* dunv = CDunvInterface::GetInstance();
    // Each pair is the code sent and the code expected back. 8 and 9 change places, 17 and 28 come
    // out one higher, 29 becomes 17, and the other samples stay as they are.
    const int cases[][2] = {{1, 1}, {7, 7}, {8, 9}, {9, 8}, {16, 16}, {17, 18},
                            {28, 29}, {29, 17}, {30, 30}, {37, 37}};
    for (const auto& c : cases)
    {
        TSMirtMsgEventC msg(static_cast<EVENT_TYPE>(c[0]));
        dunv->SendEvent(msg);
        int code = -1;
        EXPECT_EQ(devGetMirtMsg(code), 0);
        EXPECT_EQ(code, c[1]) << c[0];
    }
    // These lie one step outside the lowest and highest codes in the table. They are answered with
    // 20, and code is overwritten with 0 rather than left at -1.
    for (int bad : {0, 38})
    {
        TSMirtMsgEventC msg(static_cast<EVENT_TYPE>(bad));
        dunv->SendEvent(msg);
        int code = -1;
        EXPECT_EQ(devGetMirtMsg(code), 20);
        EXPECT_EQ(code, 0);
    }
    // An empty queue gives the same 20 and 0 as an unknown code, so a caller cannot tell the two
    // cases apart.
    int code = -1;
    EXPECT_EQ(devGetMirtMsg(code), 20); // nothing pending
    EXPECT_EQ(code, 0);
}

TEST_F(DevFacadeTest, KeySwitches)
{
    // A key that may be switched gives 0, any other tried here gives 2. The neighbours matter: 14
    // and 34 are accepted while 15 and 35 are refused.
    for (unsigned short k : {14, 18, 31, 34})
        EXPECT_EQ(devSwitchKeyLongPressed(true, k), 0);
    for (unsigned short k : {15, 30, 35})
        EXPECT_EQ(devSwitchKeyLongPressed(true, k), 2);
    EXPECT_EQ(devSwitchKeyRepeat(true, 33), 0);
    EXPECT_EQ(devSwitchKeyRepeat(true, 15), 2);
}

TEST_F(DevFacadeTest, MeasuringAnimationFollowsTheMeasureMode)
{
    // The rows run in order on shared state, so each starts from what the row before left behind.
    // The third finds the animation stopped by the second and still expects it running afterwards,
    // so that call has to start it.
    struct
    {
        int mode;
        bool stop;
        short edmMode;
        bool runningAfter;
    } steps[] = {
        {1, false, 0, true},  // tracking starts it
        {0, true, 0, false},  // a single measurement ends it
        {14, true, 9, true},  // stop in EDM mode 9 keeps it running
        {14, true, 2, false}, // other EDM modes stop it
        {7, true, 0, false},  // other modes leave it alone
    };
    for (const auto& s : steps)
    {
        // The EDM mode has to be in the status pool before the call whose outcome depends on it.
        d.status.put(161, s.edmMode);
        devMeasDist(static_cast<TMC_MEASURE_PRG>(s.mode), s.stop);
        EXPECT_EQ(queryMeasAnimation(), s.runningAfter) << s.mode;
        // A stop leaves -1 as the measure mode, whatever mode was passed; a start leaves the mode
        // itself.
        EXPECT_EQ(getMeasureMode(), s.stop ? -1 : s.mode);
    }
    // Mode and stop flag reach the device even for a mode that does not touch the animation.
    EXPECT_EQ(d.log.calls().back(), "measDist 7 1");
    devMeasDist(static_cast<TMC_MEASURE_PRG>(1), false);
    // A successful wait for the distance ends the measurement too, so the mode falls back to -1
    // without a stop call.
    EXPECT_EQ(devWaitOnDist(100), 0);
    EXPECT_EQ(getMeasureMode(), -1);
}

TEST_F(DevFacadeTest, OwnBehaviour)
{
    d.log.clear();
    devBeepAlarm();
    // The alarm counts as user activity: the saver is told first, with its idle check off, and
    // only then does the beep go out.
    EXPECT_EQ(d.log.calls(), (std::vector<std::string>{"saver 0", "beepAlarm"}));

    int32_t w = 0, h = 0;
    EXPECT_EQ(devGetDisplayResolution(w, h), 76800);
    EXPECT_EQ(w * h, 76800);

    d.util.m_bool = true;
    d.log.clear();
    EXPECT_TRUE(devHasColourDisplay());
    // Turning the double's answer round shows that the second call does not ask again; the log
    // then holds a single query of property 23 for the two colour calls.
    d.util.m_bool = false;
    EXPECT_TRUE(devHasColourDisplay()); // asked once, kept
    EXPECT_FALSE(devHasTouchScreen());
    EXPECT_EQ(d.log.calls(), (std::vector<std::string>{"hasProperty 23", "hasProperty 22"}));

    // With no touch pending the result is 6 and the point keeps the caller's values.
    DevPointT p{7, 8};
    EXPECT_EQ(devGetTouch(0, p), 6);
    EXPECT_EQ(p.x, 7);
    CDunvInterface::GetInstance()->AddEvent(ADD_EVENT_TOUCH, 300, 200, 0);
    EXPECT_EQ(devGetTouch(0, p), 0);
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 200);

    setCurrentDialogId(800);
    EXPECT_EQ(getCurrentDialogId(), 800);
    EXPECT_EQ(devSendKXRCommand("$PK", 3, 500), 0);
    EXPECT_EQ(d.log.last(), "sendCommand $PK 3 500");

    for (auto f : {devClearDisplay, devMainParser, devForcePowerOff, devClearQelmCalDataStream})
        EXPECT_EQ(f(), 0);
    for (auto f : {devIsUploadInProgress, devIsRestartRequired, devValidFileType, devIsAscii})
        EXPECT_EQ(f(), 1);
}

TEST_F(DevFacadeTest, ForwardersPassResultsUnchanged)
{
    // The doubles now answer 9, so a 9 coming back from a facade function must have been passed on
    // from the device side. The log call at the end gives 0 instead.
    d.setShort(9);
    short s = 0;
    char text[32] = "x";
    EXPECT_EQ(devGetStatus(1, s), 9);
    EXPECT_EQ(devSetSysAscii(913, "JOB"), 9);
    EXPECT_EQ(d.log.last(), "setSysAscii 913 JOB 1");
    EXPECT_EQ(devWriteDisplayAlt(5, text), 9);
    EXPECT_EQ(d.log.last(), "writeDisplay");
    EXPECT_EQ(devMakeDir(u"\\A"), 9);
    EXPECT_EQ(std::u16string(devGetRootPath()), u"\\");
    EXPECT_EQ(devDbgLogPrintf("NAVIGATION", "src", "\n-> Dialog: %d", 800), 0);
}

TEST_F(DevFacadeTest, StatusSettings)
{
    StatusSettingsC& st = StatusSettingsC::getInstance();
    // A writable buffer is needed, since setText405 cuts the caller's own text to five characters
    // before storing it. Reading a longer stored text cuts it to five as well, but answers 7.
    char seven[] = "ABCDEFG";
    EXPECT_EQ(st.setText405(seven), 0);
    EXPECT_STREQ(seven, "ABCDE");
    EXPECT_EQ(d.spl.text(405), "ABCDE");
    d.spl.putText(405, "HIJKLMN");
    char out[18];
    EXPECT_EQ(st.getText405(out), 7);
    EXPECT_STREQ(out, "HIJKL");

    st.setStatus302(true);
    EXPECT_TRUE(st.isStatus302On());
    st.setStatus310Inverted(true);
    // The inverted setter stores 0 for true, so the matching query asks whether the status is off.
    EXPECT_EQ(d.status.value(310), 0);
    EXPECT_TRUE(st.isStatus310Off());
    // Two different values, so that a swap of the two ids would show.
    st.setStatus309And303(4, 5);
    int a = 0, b = 0;
    st.getStatus309And303(a, b);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 5);
}
} // namespace
