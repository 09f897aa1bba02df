// The message boxes of the common services and the menus: answers by
// softkey, ESC, timer and other closes, the boxes that ESC cannot close, the
// change-face box, the quiet check boxes, the two power-off boxes, the
// firmware and calibration boxes, the upload box that postpones device
// messages and the provider that delivers them afterwards, the Bluetooth box
// that follows its peer's name and the box that waits for the USB stick.
#include <gtest/gtest.h>

#include <memory>

#include "GraphicsTestSupport.h"
#include "MsgBoxFixture.h"
#include "app/framework/UiServices.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/ScreenSaverDisableLockC.h"
#include "app/framework/SerialIOEvtC.h"
#include "app/framework/TamselC.h"
#include "app/framework/TimerEvtC.h"
#include "app/menus/MnuBTGetDlgC.h"
#include "app/menus/MnuRemUSBMbxC.h"
#include "app/services/CalibExpiredCompIndexDlgC.h"
#include "app/services/CalibExpiredHzDlgC.h"
#include "app/services/CalibExpiredTiltDlgC.h"
#include "app/services/CalibExpiredVDlgC.h"
#include "app/services/ErrChangeFaceMsgC.h"
#include "app/services/ErrCheckDataMsgC.h"
#include "app/services/ErrPtNoToBigDlgC.h"
#include "app/services/ErrPtnCrdDlgC.h"
#include "app/services/ErrToleranceExceededMsgC.h"
#include "app/services/FWWrongDlgC.h"
#include "app/services/InfoFixDlgC.h"
#include "app/services/LowBatteryDlgC.h"
#include "app/services/MnuPowerOffDlgC.h"
#include "app/services/SystemMsgBoxesC.h"
#include "app/services/UploadBusyDlgC.h"
#include "devices/EventMgr/EventMgrC.h"

namespace
{
using namespace msgbox;

class MsgBoxesTest : public MsgBoxFixture
{
protected:
    void TearDown() override
    {
        SystemMsgBoxesC::clearPostponed();
        MsgBoxFixture::TearDown();
    }
    // Runs the box on the manual clock; the milliseconds it took.
    std::uint64_t runTimed(MsgBoxAdgC& box, int& answer)
    {
        const std::uint64_t start = m_clock.nowMs();
        {
            // Steps only while the box waits for its next event: it stops
            // once the box has closed.
            entry::ClockPumpC pump(m_clock, 20);
            answer = box.run();
        }
        return m_clock.nowMs() - start;
    }
};

TEST_F(MsgBoxesTest, SoftkeysEscapeTimerAndOtherClosesAnswer)
{
    // A table box of four softkeys on the test layout of ten buttons.
    const MsgBoxRowT four{9340, 9349, {9341, 9342, 9343, 9344}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}};
    const std::pair<std::int32_t, int> keys[] = {
        {KEY_SOFT1, 1}, {KEY_SOFT2, 0}, {KEY_SOFT3, 2}, {KEY_SOFT4, 3}, {KEY_ESC, 0}};
    for (const auto& [key, expected] : keys)
    {
        TableMsgBoxC box(four);
        pushKey(key);
        EXPECT_EQ(box.run(), expected) << key;
    }
    const MsgBoxRowT timed{9310, 9312, {1002, 1003, 2, 2}, 800, MsgBoxRowT::BEEP_NORMAL, {2, 2, 2, 2, 2}};
    TableMsgBoxC clock(timed);
    EXPECT_EQ(calls("beepNormal"), 1);
    int answer = -2;
    runTimed(clock, answer);
    EXPECT_EQ(answer, 0);
    // Closed by the removal it waits for: the answer stays -1.
    {
        MnuRemUSBMbxC removal;
        push(new MirtEvtC(19, 0));
        EXPECT_EQ(removal.run(), -1);
        EXPECT_EQ(m_factory.shown.back(), 1585);
    }
    // Its first softkey is 1588.
    MnuRemUSBMbxC again;
    pushKey(KEY_SOFT1);
    EXPECT_EQ(again.run(), 1);
    EXPECT_EQ(again.getSoftkeys().getPressedSoftkey(), 1588);
    EXPECT_TRUE(drainPending().empty());
}

TEST_F(MsgBoxesTest, TimedBoxesCloseByThemselves)
{
    struct CaseT
    {
        std::unique_ptr<TableMsgBoxC> box;
        std::uint64_t period;
    };
    CaseT cases[] = {{std::make_unique<ErrPtNoToBigDlgC>(), 800},
                     {std::make_unique<ErrPtnCrdDlgC>(), 1600},
                     {std::make_unique<InfoFixDlgC>(), 800}};
    for (CaseT& c : cases)
    {
        int answer = -2;
        const std::uint64_t took = runTimed(*c.box, answer);
        EXPECT_EQ(answer, 0) << c.box->getId();
        EXPECT_GE(took, c.period) << c.box->getId();
        EXPECT_LT(took, c.period + 200) << c.box->getId();
        c.box.reset();
    }
    // The alarm of each.
    EXPECT_EQ(calls("beepAlarm"), 3);
}

TEST_F(MsgBoxesTest, EscapeDoesNotCloseTheBoxesThatWaitForSomethingElse)
{
    // ESC first; what follows closes the box, with an answer that shows
    // ESC did not.
    {
        ErrChangeFaceMsgC face(false);
        devSetStatus(122, 1);
        pushKey(KEY_ESC);
        push(new MeasurementEvtC());
        EXPECT_EQ(face.run(), -1);
    }
    for (int id : {6550, 6560})
    {
        std::unique_ptr<TableMsgBoxC> box;
        if (id == 6550)
            box = std::make_unique<ErrToleranceExceededMsgC>(false);
        else
            box = std::make_unique<ErrCheckDataMsgC>(false);
        pushKey(KEY_ESC);
        pushKey(KEY_SOFT4);
        EXPECT_EQ(box->run(), 1) << id;
    }
    {
        LowBatteryDlgC battery;
        pushKey(KEY_ESC);
        pushKey(KEY_SOFT1);
        EXPECT_EQ(battery.run(), 1);
    }
    EXPECT_TRUE(drainPending().empty());
    // The alarms: change face, both loud checks, the battery.
    EXPECT_EQ(calls("beepAlarm"), 4);
}

TEST_F(MsgBoxesTest, ChangeFaceClosesWhenTheTelescopeIsTurned)
{
    struct CaseT
    {
        bool inFaceTwo;
        short face;
        bool closes;
    };
    for (const CaseT& c : {CaseT{true, 0, true}, CaseT{true, 1, false}, CaseT{false, 1, true}, CaseT{false, 0, false}})
    {
        ErrChangeFaceMsgC box(c.inFaceTwo);
        ASSERT_TRUE(box.show());
        devSetStatus(122, c.face);
        CommandC* command = nullptr;
        MeasurementEvtC measured;
        box.handleEvent(&measured, command);
        EXPECT_EQ(command != nullptr && command->getKind() == CMD_KIND_DLG, c.closes) << c.inFaceTwo << c.face;
        delete command;
        EXPECT_EQ(box.getAnswer(), -1);
        box.hide();
    }
    // A face that cannot be read closes it too.
    doubles::StatusPoolD broken(m_doubles.log);
    broken.m_result = 1;
    StatusPoolIC* real = StatusPoolIC::instance();
    StatusPoolIC::install(&broken);
    {
        ErrChangeFaceMsgC box(true);
        ASSERT_TRUE(box.show());
        CommandC* command = nullptr;
        MeasurementEvtC measured;
        box.handleEvent(&measured, command);
        EXPECT_NE(command, nullptr);
        delete command;
        box.hide();
    }
    StatusPoolIC::install(real);
}

TEST_F(MsgBoxesTest, QuietChecksDoNotBeepGreyTheirSoftkeyAndCloseAfter800Ms)
{
    ErrToleranceExceededMsgC quiet(true);
    int answer = -2;
    const std::uint64_t took = runTimed(quiet, answer);
    EXPECT_EQ(answer, 0);
    EXPECT_GE(took, 800u);
    EXPECT_LT(took, 1000u);
    EXPECT_EQ(calls("beepAlarm"), 0);
    ASSERT_NE(quiet.getSoftkeys().findEntry(6552), nullptr);
    EXPECT_EQ(quiet.getSoftkeys().findEntry(6552)->state, 2);
    ErrCheckDataMsgC other(true);
    EXPECT_EQ(other.getTimer().getPeriod(), 0);
    EXPECT_EQ(calls("beepAlarm"), 0);
}

TEST_F(MsgBoxesTest, PowerOffBoxesSwitchOffByF4AndTheirSoftkey)
{
    {
        LowBatteryDlgC battery;
        pushKey(KEY_SOFT4);
        pushKey(KEY_ENTER);
        pushKey(KEY_SOFT1);
        EXPECT_EQ(battery.run(), 1);
        EXPECT_EQ(calls("powerOff"), 2);
    }
    {
        MnuPowerOffDlgC question;
        pushKey(KEY_ESC);
        EXPECT_EQ(question.run(), 0);
        EXPECT_EQ(calls("powerOff"), 2);
    }
    {
        MnuPowerOffDlgC question;
        pushKey(KEY_SOFT4);
        pushKey(KEY_SOFT2);
        EXPECT_EQ(question.run(), 0);
        EXPECT_EQ(calls("powerOff"), 3);
    }
    {
        MnuPowerOffDlgC question;
        pushKey(KEY_SOFT1);
        EXPECT_EQ(question.run(), 1);
        EXPECT_EQ(calls("powerOff"), 4);
    }
    // Neither beeps at the ignored keys.
    EXPECT_EQ(calls("beepAlarm"), 1);
    EXPECT_TRUE(drainPending().empty());
    EXPECT_EQ(&LowBatteryDlgC::sharedPowerOffCommand(), &LowBatteryDlgC::sharedPowerOffCommand());
    EXPECT_EQ(MnuPowerOffDlgC::sharedPowerOffCommand().getKind(), CMD_KIND_USER);
}

TEST_F(MsgBoxesTest, FirmwareBoxNamesTheComponentsThatDoNotFit)
{
    {
        const bool all[FWWrongDlgC::COMPONENTS] = {true, true, true, true, true, true, true, true, true};
        FWWrongDlgC box(all);
        ASSERT_TRUE(box.show());
        box.activate();
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_NE(box.getField(i), nullptr);
            EXPECT_TRUE(box.getFieldText(i).isEmpty());
            EXPECT_EQ(box.getField(i)->getEditState(), 2) << i;
        }
        box.deactivate();
        box.hide();
    }
    // All out of date, in both languages (the German names fill a line to
    // exactly 31 characters with the separator).
    std::vector<std::uint8_t> german;
    for (const char* language : {"English", "Deutsch"})
    {
        if (std::string(language) == "Deutsch")
        {
            german = gfx::readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_Deutsch.lay");
            ASSERT_FALSE(german.empty());
            loadUiResources(german.data(), static_cast<std::uint32_t>(german.size()));
        }
        const bool none[FWWrongDlgC::COMPONENTS] = {};
        FWWrongDlgC box(none);
        std::string joined;
        for (int i = 0; i < 3; ++i)
        {
            const std::string line = narrow(box.getFieldText(i));
            EXPECT_LT(line.size(), 32u) << language << ": " << line;
            EXPECT_FALSE(line.empty()) << language << " " << i;
            joined += (joined.empty() ? "" : ", ") + line;
        }
        // The first flag names the last text, the others count on from 6150.
        std::string expected;
        for (TEXT_ID id : {6158, 6150, 6151, 6152, 6153, 6154, 6155, 6156, 6157})
        {
            FixStringT name;
            name.loadText(id);
            ASSERT_FALSE(name.isEmpty()) << id;
            expected += (expected.empty() ? "" : ", ") + narrow(name);
        }
        EXPECT_EQ(joined, expected) << language;
    }
    loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
    // One component: its name alone in the first field.
    const bool oneWrong[FWWrongDlgC::COMPONENTS] = {true, true, false, true, true, true, true, true, true};
    FWWrongDlgC single(oneWrong);
    FixStringT edm;
    edm.loadText(6151);
    EXPECT_EQ(narrow(single.getFieldText(0)), narrow(edm));
    EXPECT_TRUE(single.getFieldText(1).isEmpty());
}

TEST_F(MsgBoxesTest, CalibrationBoxesShowTheIntervalText)
{
    doubles::StatusPoolD statuses(m_doubles.log);
    StatusPoolIC* real = StatusPoolIC::instance();
    StatusPoolIC::install(&statuses);
    for (short interval : {1, 2, 3, 4, 5, 0, 7})
    {
        statuses.put(189, interval);
        FixStringT expected;
        if (interval >= 1 && interval <= 5)
            expected.loadText(static_cast<TEXT_ID>(218 + interval));
        std::unique_ptr<TableMsgBoxC> boxes[] = {std::make_unique<CalibExpiredHzDlgC>(),
                                                 std::make_unique<CalibExpiredVDlgC>(),
                                                 std::make_unique<CalibExpiredTiltDlgC>(),
                                                 std::make_unique<CalibExpiredCompIndexDlgC>()};
        for (auto& box : boxes)
        {
            EXPECT_EQ(narrow(box->getFieldText(0)), narrow(expected)) << box->getId() << " " << interval;
            EXPECT_EQ(box->getRow().bar, box->getId() + 2);
            EXPECT_EQ(box->getRow().softkeys[0], box->getId() + 3);
            EXPECT_EQ(box->getRow().fields[0], box->getId() + 1);
            box.reset();
        }
        EXPECT_EQ(expected.isEmpty(), interval < 1 || interval > 5);
    }
    StatusPoolIC::install(real);
}

TEST_F(MsgBoxesTest, UploadBoxSwallowsKeysAndClosesHalfASecondAfterTheUploadEnds)
{
    const std::uint16_t locks = ScreenSaverDisableLockC::getLockCount();
    {
        UploadBusyDlgC box;
        short allowed = -1;
        devGetStatus(108, allowed);
        EXPECT_EQ(allowed, 0);
        EXPECT_EQ(ScreenSaverDisableLockC::getLockCount(), locks + 1);
        ASSERT_TRUE(box.show());
        // Keys and serial commands are swallowed.
        for (EventC* event : {static_cast<EventC*>(keyEvent(KEY_ESC)), static_cast<EventC*>(keyEvent(KEY_SOFT1))})
        {
            CommandC* command = nullptr;
            box.handleEvent(event, command);
            ASSERT_NE(command, nullptr);
            EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
            delete command;
            delete event;
        }
        // 22 starts the timer, 21 within the 500 ms stops it: a tick of
        // the stopped timer closes nothing.
        for (std::int32_t code : {22, 21})
        {
            CommandC* command = nullptr;
            MirtEvtC message(code, 0);
            box.handleEvent(&message, command);
            delete command;
        }
        EXPECT_FALSE(box.getOwnTimer().isRunning());
        CommandC* command = nullptr;
        TimerEvtC tick(box.getOwnTimer().getId());
        box.handleEvent(&tick, command);
        EXPECT_EQ(command, nullptr);
        EXPECT_EQ(box.getAnswer(), -1);
        box.hide();
    }
    short allowed = -1;
    devGetStatus(108, allowed);
    EXPECT_EQ(allowed, 1);
    EXPECT_EQ(ScreenSaverDisableLockC::getLockCount(), locks);

    // 22 alone: the answer 1 after 500 ms.
    UploadBusyDlgC box;
    push(new MirtEvtC(22, 0));
    int answer = -2;
    const std::uint64_t took = runTimed(box, answer);
    EXPECT_EQ(answer, 1);
    // The pump waits for the box to take each step's tick, so the box closes
    // at the 500 ms to the step on any machine.
    EXPECT_EQ(took, 500u);
    EXPECT_EQ(calls("beepAlarm"), 0);
}

TEST_F(MsgBoxesTest, UploadBoxLosesNoPostponedDeviceMessage)
{
    SystemMsgBoxesC::installIfEmpty();
    SystemMsgBoxesIC* provider = SystemMsgBoxesIC::instance();
    ASSERT_NE(provider, nullptr);
    {
        UploadBusyDlgC box;
        ASSERT_TRUE(box.show());
        box.activate();
        // Six distinct codes, two of them twice, while the upload runs.
        for (std::int32_t code : {1, 3, 8, 3, 10, 12, 13, 1})
        {
            CommandC* command = nullptr;
            MirtEvtC message(code, 0);
            box.handleEvent(&message, command);
            ASSERT_NE(command, nullptr) << code;
            EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
            delete command;
        }
        EXPECT_EQ(box.getPostponedCount(), 6);
        EXPECT_EQ(SystemMsgBoxesC::getPostponedCount(), 0);
        box.deactivate();
        box.hide();
        // Nothing went to the queue of four, which would have dropped two.
        EXPECT_TRUE(m_pending.isEmpty());
    }
    EXPECT_EQ(SystemMsgBoxesC::getPostponedCount(), 6);
    // The main loop hands them over one a pass, while the queue is empty.
    std::vector<std::int32_t> delivered;
    for (int pass = 0; pass < 8; ++pass)
    {
        TamselC::getInstance()->beforeNextEvent();
        provider->queuePostponedMessages();
        for (std::int32_t code : drainPending())
            delivered.push_back(code - 1000);
    }
    EXPECT_EQ(delivered, (std::vector<std::int32_t>{1, 3, 8, 10, 12, 13}));
    // A queue that holds something waits.
    SystemMsgBoxesC::postponeDeviceMessage(2);
    pushKey(KEY_ESC);
    provider->queuePostponedMessages();
    EXPECT_EQ(drainPending(), (std::vector<std::int32_t>{KEY_ESC}));
    SystemMsgBoxesC::destroyInstance();
    EXPECT_EQ(SystemMsgBoxesC::getPostponedCount(), 0);
}

TEST_F(MsgBoxesTest, BluetoothBoxFollowsThePeerName)
{
    ASSERT_EQ(devSetSysAscii(153, ""), 0);
    MnuBTGetDlgC box;
    EXPECT_EQ(narrow(box.getFieldText(0)), " ");
    EXPECT_EQ(calls("beepNormal"), 1);
    ASSERT_TRUE(box.getRefreshTimer().isRunning());
    EXPECT_EQ(box.getRefreshTimer().getPeriod(), 500);
    ASSERT_TRUE(box.show());
    ASSERT_EQ(devSetSysAscii(153, "Rover 7"), 0);
    CommandC* command = nullptr;
    TimerEvtC tick(box.getRefreshTimer().getId());
    box.handleEvent(&tick, command);
    delete command;
    EXPECT_EQ(narrow(box.getFieldText(0)), "Rover 7");
    EXPECT_EQ(box.getAnswer(), -1);
    ASSERT_EQ(devSetSysAscii(153, ""), 0);
    command = nullptr;
    box.handleEvent(&tick, command);
    delete command;
    EXPECT_EQ(narrow(box.getFieldText(0)), " ");
    box.hide();
}
} // namespace
