/*
 * Tests the CDunvInterface singleton as a facade: calls go in at the top, and the tests look at
 * the answer, the outputs and the log that the doubles keep of the manager calls. A test that
 * creates doubles::AllDoublesC has managers behind the facade; one that doesn't checks the answers
 * given without them. Key, touch and message events take another path, from AddEvent into the
 * EventMgrC queues, and are read back through the facade. The singleton outlives each test, so the
 * fixture sets up and empties the shared state around it.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include "DunvDoubles.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/CoreTypes.h"
#include "devices/interface/TSKeyEventC.h"
#include "devices/interface/TSTimerEventC.h"
#include "platform/DebugOutput.h"
#include "platform/RegistryC.h"
#include "support/TempRootC.h"

namespace
{
// Gives each test initialised event queues and the key check switched off. It creates no managers:
// a test that needs them declares its own AllDoublesC.
class DunvInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::setDebugSink([](const std::string&) {});
        EventMgrC::getInstance()->init();
        dunv = CDunvInterface::GetInstance();
        // The flag lives in the singleton, which a previous test may have used, so it is reset
        // here as well as in TearDown.
        dunv->SetKeyCheckFlag(false);
    }
    void TearDown() override
    {
        // Uses dunv, so a test that destroys the instance must fetch a new one before it ends.
        dunv->SetKeyCheckFlag(false);
        EventMgrC::getInstance()->cleanup();
        EventMgrC::destroyInstance();
        plat::setDebugSink({});
    }
    // Takes every key queued.
    std::vector<unsigned short> keys()
    {
        // GetKey with a wait of 0 answers non-zero once the queue is empty, which ends the loop.
        // Reading also removes the keys, so a second call gives only what was queued since.
        std::vector<unsigned short> out;
        unsigned short k = 0;
        while (dunv->GetKey(0, k) == 0)
            out.push_back(k);
        return out;
    }
    // Takes the queued messages in the same way as keys() does, leaving the queue empty for the
    // next case of a table.
    std::vector<int> messages()
    {
        std::vector<int> out;
        EVENT_TYPE code = EVENT_NONE;
        while (dunv->GetMirtMsg(code) == 0)
            out.push_back(code);
        return out;
    }

    // Not owned: this is the singleton's address, and it is stale after DestroyInstance until
    // GetInstance is called again.
    CDunvInterface* dunv = nullptr;
};

// Init, Start and Stop pass on the system manager's answer, so they turn false with it.
TEST_F(DunvInterfaceTest, LifeCycleKeepsOneInstanceUntilDestroyed)
{
    doubles::AllDoublesC d;
    EXPECT_EQ(CDunvInterface::GetInstance(), dunv);
    EXPECT_TRUE(dunv->Init());
    EXPECT_TRUE(dunv->Start());
    EXPECT_TRUE(dunv->Run());
    EXPECT_TRUE(dunv->Stop());
    d.sys.m_bool = false;
    EXPECT_FALSE(dunv->Init());
    EXPECT_FALSE(dunv->Start());
    EXPECT_FALSE(dunv->Stop());

    dunv->SendAKeyEvent(5);
    // Cleanup succeeds although the manager still answers false, and it drops the key queued just
    // before. GetKey then reports the empty queue with 6.
    EXPECT_TRUE(dunv->Cleanup());
    unsigned short key = 1;
    EXPECT_EQ(dunv->GetKey(0, key), 6); // the queues were emptied

    // Destroying the facade also reaches the managers, as the logged destroyAll shows. The pointer
    // is fetched again because TearDown still calls through it.
    CDunvInterface::DestroyInstance();
    EXPECT_EQ(d.log.last(), "destroyAll");
    dunv = CDunvInterface::GetInstance();
    ASSERT_NE(dunv, nullptr);
}

// No doubles here. Run answers true even so, which shows that its result doesn't depend on the
// system manager, unlike the other three.
TEST_F(DunvInterfaceTest, LifeCycleWithoutSystemManagerFails)
{
    EXPECT_FALSE(dunv->Init());
    EXPECT_FALSE(dunv->Start());
    EXPECT_FALSE(dunv->Stop());
    EXPECT_TRUE(dunv->Run());
}

// The second value of a key event matters only with the key check on: there 1 turns key 5 into
// 238, while 0 and -1 let the key through. The key itself is cut to a whole number and to its low
// byte, so 60.9 gives 60, and 300 gives 300 - 256 = 44.
TEST_F(DunvInterfaceTest, AddEventKeysAndKeyCheck)
{
    doubles::AllDoublesC d;
    struct
    {
        bool keyCheck;
        double a, b;
        unsigned short expected;
    } cases[] = {
        {false, 5, 0, 5}, {false, 5, 1, 5},   {true, 5, 1, 238}, {true, 5, 0, 5},
        {false, 300, 0, 44}, {false, 60.9, 0, 60}, {true, 60, -1, 60},
    };
    for (const auto& c : cases)
    {
        dunv->SetKeyCheckFlag(c.keyCheck);
        dunv->AddEvent(ADD_EVENT_KEY, c.a, c.b, 0);
        EXPECT_EQ(keys(), std::vector<unsigned short>{c.expected}) << c.a << " " << c.b << " " << c.keyCheck;
    }
    // SendAKeyEvent takes no second value and queues the key as it is, even with the check on.
    dunv->SetKeyCheckFlag(true);
    dunv->SendAKeyEvent(60); // bypasses the key check
    EXPECT_EQ(keys(), std::vector<unsigned short>{60});
}

// An event does two things for the keyboard that the key manager names: it clears that keyboard's
// idle time, and it switches the light on if it is off. The exact call lists also prove that
// nothing else was called.
TEST_F(DunvInterfaceTest, AddEventWakesTheKeyboardThatWasUsed)
{
    doubles::AllDoublesC d;
    d.keys.m_state = 1;
    // The light starts off, so the first event has to switch it on. The touch event that follows
    // finds it on and only clears the idle time.
    d.keys.m_lightOn[1] = false;
    dunv->AddEvent(ADD_EVENT_KEY, 3, 0, 0);
    EXPECT_EQ(d.log.calls(), (std::vector<std::string>{"clearKeyboardIdle 1", "lightOn 1"}));
    d.log.clear();
    dunv->AddEvent(ADD_EVENT_TOUCH, 3, 4, 0); // light already on
    EXPECT_EQ(d.log.calls(), (std::vector<std::string>{"clearKeyboardIdle 1"}));
    d.log.clear();
    // The idle time is still cleared for a number without a light. Light 1 is off again here, so a
    // wrong fallback to keyboard 1 would show in the log.
    d.keys.m_state = 7; // unknown keyboard: no light switched
    d.keys.m_lightOn[1] = false;
    dunv->AddEvent(ADD_EVENT_KEY, 3, 0, 0);
    EXPECT_EQ(d.log.calls(), (std::vector<std::string>{"clearKeyboardIdle 7"}));
}

TEST_F(DunvInterfaceTest, AddEventTouchPowerOffAndMessageRequests)
{
    doubles::AllDoublesC d;
    // Coordinates lose their fraction and keep the low 16 bits: 100.7 becomes 100, and 65556
    // becomes 65556 - 65536 = 20.
    dunv->AddEvent(ADD_EVENT_TOUCH, 100.7, 65536.0 + 20, 0);
    unsigned short x = 0, y = 0;
    ASSERT_EQ(dunv->GetTouch(0, x, y), 0);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 20);

    // One event and all that it may queue. Message request 0 is the only row that queues both a
    // message and a key. Requests outside 0 to 3 and event kinds without a handler leave both
    // queues empty.
    struct
    {
        TypeT kind;
        double a;
        std::vector<int> messages;
        std::vector<unsigned short> keys;
    } cases[] = {
        {ADD_EVENT_POWER_OFF, 0, {30}, {}},
        {ADD_EVENT_MSG_REQUEST, 0, {35}, {60}},
        {ADD_EVENT_MSG_REQUEST, 1, {34}, {}},
        {ADD_EVENT_MSG_REQUEST, 2, {36}, {}},
        {ADD_EVENT_MSG_REQUEST, 3, {37}, {}},
        {ADD_EVENT_MSG_REQUEST, 4, {}, {}},
        {ADD_EVENT_MSG_REQUEST, -1, {}, {}},
        {static_cast<TypeT>(3), 5, {}, {}},
        {static_cast<TypeT>(10), 5, {}, {}},
    };
    for (const auto& c : cases)
    {
        // messages() and keys() empty the queues after each event, so a row can't see what an
        // earlier one left behind.
        dunv->AddEvent(c.kind, c.a, 0, 0);
        EXPECT_EQ(messages(), c.messages) << c.kind << " " << c.a;
        EXPECT_EQ(keys(), c.keys) << c.kind << " " << c.a;
    }
}

// A measured event carries the horizontal angle, the zenith angle and the slope distance, and each
// is checked on its own. Angles are in radians, so 7.0 lies beyond a full circle of about 6.283.
// For a zenith angle of pi / 3 and a slope of 100, value 32 is 100 * sin(pi / 3) = 86.6025 and
// value 33 is 100 * cos(pi / 3) = 50.
TEST_F(DunvInterfaceTest, AddEventMeasuredValues)
{
    const double pi = 3.141592653589793;
    struct
    {
        double hz, v, slope;
        // A refused angle is not stored at all, and refusing one does not stop the other from
        // being stored.
        bool hzStored, vStored;
        // Value 31 is written in each case: a slope that is refused, such as 400 or -1, is stored
        // as 0 rather than left at an older distance.
        double d31;
        // True only when both the slope and the zenith angle were accepted. A refused horizontal
        // angle plays no part in the reduction, though in these rows it comes together with a
        // refused slope.
        bool reduced; // 32 and 33 written
        double d32, d33;
    } cases[] = {
        {1.0, pi / 2, 100.0, true, true, 100.0, true, 100.0, 0.0},
        {1.0, pi / 3, 100.0, true, true, 100.0, true, 86.6025, 50.0},
        {0.0, pi / 3, 400.0, false, true, 0.0, false, 0, 0},
        {7.0, pi / 3, -1.0, false, true, 0.0, false, 0, 0},
        // A refused zenith angle is not used for the reduced distances.
        {1.0, 7.0, 100.0, true, false, 100.0, false, 0, 0},
        {1.0, 0.0, 100.0, true, false, 100.0, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        // New doubles for each row, so has() can't find a value that an earlier event stored.
        doubles::AllDoublesC d;
        // Set to 1 beforehand, so the 0 expected below proves that the event cleared it.
        d.status.put(160, 1);
        dunv->AddEvent(ADD_EVENT_MEASURED, c.hz, c.v, c.slope);
        SCOPED_TRACE(std::to_string(c.hz) + " " + std::to_string(c.v) + " " + std::to_string(c.slope));
        EXPECT_EQ(d.status.value(160), 0);
        EXPECT_EQ(d.spl.has(21), c.hzStored);
        EXPECT_EQ(d.spl.has(22), c.vStored);
        // An assertion, because the value is read on the next line and must be there.
        ASSERT_TRUE(d.spl.has(31));
        EXPECT_NEAR(d.spl.value(31), c.d31, 1e-9);
        EXPECT_EQ(d.spl.has(32), c.reduced);
        EXPECT_EQ(d.spl.has(33), c.reduced);
        if (c.reduced)
        {
            EXPECT_NEAR(d.spl.value(32), c.d32, 1e-3);
            EXPECT_NEAR(d.spl.value(33), c.d33, 1e-3);
        }
        // Inside caller, no conversion; angles as current, distances as last measurement.
        for (const std::string& call : d.log.calls())
        {
            // rfind with position 0 tests for a prefix: a leading 2 picks the angles 21 and 22, a
            // leading 3 the distances 31 to 33. The logged tail is the conversion flag, the caller
            // and the kind of value, where 23 is what VALUE_LAST_MEASUREMENT logs in the forwarder
            // test.
            if (call.rfind("setSysValue 2", 0) == 0)
            {
                EXPECT_NE(call.find(" 0 2 22"), std::string::npos) << call;
            }
            if (call.rfind("setSysValue 3", 0) == 0)
            {
                EXPECT_NE(call.find(" 0 2 23"), std::string::npos) << call;
            }
        }
    }
}

// Every forwarder calls its manager and passes the manager's answer back.
TEST_F(DunvInterfaceTest, ForwardersReachTheirManagers)
{
    doubles::AllDoublesC d;
    // Makes the doubles answer 7. The facade's own answers in these tests are 0 for success and 26
    // for failure, so a 7 shows that the result came from the manager.
    d.setShort(7);
    // Serves as both input and output buffer for the calls below, and is large enough for the text
    // they may write.
    char text[300] = "abc";
    double x = 0, y = 0, z = 0, w = 0;
    unsigned short us = 0;
    unsigned long ul = 0;
    long l = 0;
    bool b = false;
    char c = 0;
    SPL_UNIT unit = SPL_UNIT_TEXT;
    FwVersionT v;
    char* p = nullptr;
    // One row per forwarder: the log line it must leave last, and the call. Some rows show a
    // choice made by the facade. Setting value 21 goes to setHzAngle while 22 takes the general
    // setSysValue, keyboards 1 and 2 ask for versions 4 and 12, scanPrintFormat uses GSI8 while
    // status 137 is not set, and refractiveCorr stores its coefficient as value 538.
    struct
    {
        const char* expectedCall;
        std::function<short()> call;
    } cases[] = {
        {"writeDisplay", [&] { return dunv->WriteDisplay(text); }},
        {"beepShort", [&] { return dunv->BeepShort(); }},
        {"beepNormal", [&] { return dunv->BeepNormal(); }},
        {"beepLong", [&] { return dunv->BeepLong(); }},
        {"beepAlarm", [&] { return dunv->BeepAlarm(); }},
        {"getTime", [&] { return dunv->GetMirtTime(c, c, c); }},
        {"isTimeValid", [&] { return dunv->IsSystemTimeValid(b); }},
        {"setSystemLanguage", [&] { return dunv->SetSystemLanguage(text); }},
        {"getSystemLanguage", [&] { return dunv->GetSystemLanguage(text); }},
        {"getFwVersion", [&] { return dunv->GetFwVersion(v); }},
        {"getVersion 3", [&] { return dunv->GetFirstBootVersion(v); }},
        {"getVersion 2", [&] { return dunv->GetEBootVersion(v); }},
        {"getVersion 11", [&] { return dunv->GetSMMVersion(v); }},
        {"getVersion 4", [&] { return dunv->GetKbdSwVersion(1, v); }},
        {"getVersion 12", [&] { return dunv->GetKbdSwVersion(2, v); }},
        {"getLastAbnormalShutdownTime", [&] { return dunv->getLastAbnormalShutdownTime(ul, text, sizeof text); }},
        {"cleanPowerInfo", [&] { return dunv->cleanPowerInfo(); }},
        {"formatFlash", [&] { return dunv->FormatFlashFileSystem(); }},
        {"setApplicationStatus", [&] { return CDunvInterface::SetApplicationStatus(true); }},
        {"checkSsid", [&] { return dunv->checkSSID(text, text); }},
        {"saveSsid", [&] { return dunv->saveSSID(text, text); }},
        {"getSysValue 61 1 23", [&] { return dunv->getSysValue(61, VALUE_LAST_MEASUREMENT, x, y); }},
        {"setHzAngle 1.25 1", [&] { return dunv->setSysValue(21, 1.25, true); }},
        {"setSysValue 22 1.25 0 1 22", [&] { return dunv->setSysValue(22, 1.25, false); }},
        {"getSysInfo 88 1", [&] { return dunv->getSysInfo(88, unit, b, b, b, c); }},
        {"getSysAscii 913 1", [&] { return dunv->getSysAscii(913, text); }},
        {"setSysAscii 913 abc 1", [&] { return dunv->setSysAscii(913, "abc"); }},
        {"setStatus 30 2", [&] { return dunv->setStatus(30, 2); }},
        {"getStatusInfo 30", [&] { unsigned short m; return dunv->getStatusInfo(30, m, b, b, b); }},
        {"getData", [&] { return dunv->getTempPoolData(21, p, x, y, unit, c); }},
        {"setData", [&] { return dunv->setTempPoolData(21, nullptr, 1.0, SPL_UNIT_ANGLE, 4, true); }},
        {"clean", [&] { return dunv->cleanTempPool(); }},
        {"GSI8", [&] { return dunv->scanPrintFormat(text, 0, text); }},
        {"GSI8", [&] { return dunv->scanPrintFormat_GSI8(text, 0, text); }},
        {"GSI16", [&] { return dunv->scanPrintFormat_GSI16(text, 0, text); }},
        {"printFormat", [&] { return dunv->printFormat(text); }},
        {"GSIWordToSystem", [&] { return dunv->GSIWordToSystem(text, us, text, x, unit); }},
        {"convertMmiToSystem", [&] { return dunv->convertMmiToSystem(1, 1, SPL_UNIT_ANGLE, x); }},
        {"convertSystemToMmi", [&] { return dunv->convertSystemToMmi(1, 1, SPL_UNIT_ANGLE, x, false); }},
        {"convertSystemToUnit", [&] { return dunv->convertSystemToUnit(1, 1, SPL_UNIT_ANGLE, 0, x); }},
        {"convertUnitToSystem", [&] { return dunv->convertUnitToSystem(1, SPL_UNIT_ANGLE, 0, x); }},
        {"convertHgt2Press", [&] { return dunv->convertHgt2Press(1, x); }},
        {"convertPress2Hgt", [&] { return dunv->convertPress2Hgt(1, x); }},
        {"atmCorr", [&] { return dunv->atmCorr(true, 1, 2, 3, x); }},
        {"geomReduction", [&] { return dunv->geomReduction(true, 1, 2, x); }},
        {"geomProjection", [&] { return dunv->geomProjection(true, 1, 2, 3, x); }},
        {"setSysValue 538 0.13 0 1 22", [&] { return dunv->refractiveCorr(true, 1, 0.13, 0, x); }},
        {"makeDir", [&] { return dunv->makeDir(u"\\A"); }},
        {"deleteFile", [&] { return dunv->deleteFile(u"\\A", true); }},
        {"removeDirectory", [&] { return dunv->removeDirectory(u"\\A", true); }},
        {"fileExist", [&] { return dunv->fileExist(u"\\A", u"b"); }},
        {"fileExistExInf", [&] { return dunv->fileExistExInf(u"\\A"); }},
        {"fileSize", [&] { return dunv->fileSize(u"\\A", &l); }},
        {"hasExtMemFolder", [&] { return dunv->hasExtMemFolder(); }},
        {"measDist 3 1", [&] { return dunv->measDist(static_cast<TMC_MEASURE_PRG>(3), true); }},
        {"waitOnDist 500", [&] { return dunv->waitOnDist(500); }},
        {"measAngle", [&] { return dunv->measAngle(); }},
        {"measIncl", [&] { return dunv->measIncl(TMC_INCLINE_MODE{}, x, y); }},
        {"offsetDist", [&] { return dunv->offsetDist(true, 1, 2, 3); }},
        {"getDeviceError", [&] { return dunv->getDeviceError(TMC_SENSOR_DEVICE{}, us); }},
        {"savePointSets", [&] { return dunv->savePointSets(true, 1, l); }},
        {"getPointSets", [&] { return dunv->getPointSets(true, 1, x, y); }},
        {"hzCollimationSets", [&] { return dunv->hzCollimationSets(true, x, y); }},
        {"tiltAxisSets", [&] { return dunv->tiltAxisSets(true, x, y); }},
        {"verticalIndexSets", [&] { return dunv->verticalIndexSets(true, x, y); }},
        {"inclineIndexSets", [&] { return dunv->inclineIndexSets(true, x, y, z, w); }},
        {"send abc", [&] { return dunv->sendRS232Message("abc"); }},
        {"send abc", [&] { return dunv->sendMessage("abc"); }},
        {"sendCommand $X 2 900", [&] { return dunv->SendKXRCommand("$X", 2, 900); }},
        {"upload f.bin", [&] { return dunv->uploadFromFile("f.bin", CMN::DeviceType{}, true); }},
        {"getHeaderData", [&] {
             // Local to this row, as no other call needs these two outputs.
             LDR::LogObjHdrT header;
             std::vector<LDR::CommonPhyHdrT> list;
             return dunv->getHeaderData(text, header, list);
         }},
    };
    for (const auto& c : cases)
    {
        // Without this a forwarder that calls nothing could pass on the line its predecessor
        // logged. Two neighbouring rows do expect the same line, for example the two GSI8 rows.
        d.log.clear();
        EXPECT_EQ(c.call(), 7) << c.expectedCall;
        // Only the last line is compared, so a forwarder may ask other managers first, as
        // scanPrintFormat does when it chooses its format.
        EXPECT_EQ(d.log.last(), c.expectedCall);
    }
    // The upload-busy byte is the loader manager's.
    EXPECT_FALSE(dunv->isUploadInProgress());
    d.loader.m_busy = true;
    EXPECT_TRUE(dunv->isUploadInProgress());
    d.loader.m_busy = false;
}

// Without their managers the forwarders answer a clear failure and never crash.
TEST_F(DunvInterfaceTest, ForwardersFailWhileManagerMissing)
{
    // No AllDoublesC is declared in this test, and that absence is what it tests.
    char text[300] = "abc";
    double x = 0;
    short s = 0;
    FwVersionT v;
    bool b = false;
    unsigned long ul = 0;
    long l = 0;
    // An input and output of searchWIFI. The value must still be 4 at the end, so a failed search
    // may not reset it to 0.
    unsigned char count = 4;
    // Forwarders that answer a short report the missing manager as 26. A new forwarder with a
    // manager behind it belongs in this list too.
    const std::function<short()> shorts[] = {
        [&] { return dunv->WriteDisplay(text); },        [&] { return dunv->BeepAlarm(); },
        [&] { return dunv->GetFwVersion(v); },           [&] { return dunv->IsAbnormalShutdown(b, ul); },
        [&] { return dunv->getSysValue(1, VALUE_CURRENT, x, x); }, [&] { return dunv->setSysValue(21, 1, false); },
        [&] { return dunv->getStatus(1, s); },           [&] { return dunv->setStatus(1, 1); },
        [&] { return dunv->cleanTempPool(); },           [&] { return dunv->scanPrintFormat_GSI16(text, 0, text); },
        [&] { return dunv->atmCorr(false, 1, 1, 1, x); }, [&] { return dunv->makeDir(u"a"); },
        [&] { return dunv->measDist(TMC_MEASURE_PRG{}, false); }, [&] { return dunv->GetEdmVersionInf(); },
        [&] { return dunv->savePointSets(false, 0, l); }, [&] { return dunv->sendMessage("x"); },
        [&] { return dunv->startWIFI(); },               [&] { return dunv->searchWIFI(text, count); },
        [&] { return dunv->SendKXRCommand("x", 0, 0); }, [&] { return dunv->uploadFromFile("x", CMN::DeviceType{}, 0); },
        [&] { return dunv->printDefinedFormat(text); },
    };
    // The lambdas have no names, so the index is printed to find the failing one.
    for (size_t i = 0; i < std::size(shorts); ++i)
        EXPECT_EQ(shorts[i](), 26) << i;
    // These answer a bool, so false is their only way to report the missing manager.
    const std::function<bool()> bools[] = {
        [&] { return dunv->HasProperty(CSV::PROPERTY_COLOUR_DISPLAY); },
        [&] { return dunv->PowerOffInf(); },
        [&] { return dunv->BTCommStartInf(); },
        [&] { return dunv->CheckBlueToothSettingOpenInf(); },
        [&] { return dunv->BTMasterStartInf(); },
        [&] { return dunv->WaitKXRCommand(10); },
        [&] { return dunv->WCharToAscii(u"a", text, 0); },
    };
    for (size_t i = 0; i < std::size(bools); ++i)
        EXPECT_FALSE(bools[i]()) << i;
    EXPECT_STREQ(reinterpret_cast<const char*>(dunv->getRootPath()), ""); // empty, never null
    EXPECT_EQ(count, 4); // outputs untouched
}

TEST_F(DunvInterfaceTest, RadioAndWifiResults)
{
    doubles::AllDoublesC d;
    const std::function<short()> ops[] = {
        [&] { return dunv->startBTEsp(); }, [&] { return dunv->stopBTEsp(); }, [&] { return dunv->startWIFI(); },
        [&] { return dunv->stopWIFI(); }, [&] { return dunv->connectWIFI(nullptr, nullptr, nullptr); },
    };
    // Only an answer of exactly 1 from the radio module counts as success and becomes 0. Both 0
    // and 2 become 26, so the facade may not treat each non-zero answer as good.
    for (int answer : {1, 0, 2})
    {
        d.esp.m_int = answer;
        for (const auto& op : ops)
            EXPECT_EQ(op(), answer == 1 ? 0 : 26);
    }
    // The log was not cleared, so index 2 is the third operation of the first round, startWIFI.
    // This holds only while each operation logs one line.
    EXPECT_EQ(d.log.calls()[2], "startWifi 1"); // station mode

    char list[64];
    // On input the number of entries asked for, on output the number found. The 5 reaches the
    // module, and the 3 it found comes back.
    unsigned char count = 5;
    d.esp.m_found = 3;
    EXPECT_EQ(dunv->searchWIFI(list, count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(d.log.last(), "searchWifi 5");
    // Finding nothing is answered as a failure, but count is still written, unlike in the case of
    // a missing manager.
    d.esp.m_found = 0;
    count = 5;
    EXPECT_EQ(dunv->searchWIFI(list, count), 26);
    EXPECT_EQ(count, 0);

    EXPECT_TRUE(dunv->BTMasterStartInf());
    EXPECT_EQ(d.log.last(), "start 4862");
    EXPECT_TRUE(dunv->BTMasterConnectPeripheral(list));
    EXPECT_EQ(d.log.last(), "connectPeripheral 1");
}

// The Bluetooth master PIN is a setting with the factory default, not a
// constant: a configured PIN is used, an unusable one is replaced.
TEST_F(DunvInterfaceTest, BluetoothMasterPinIsASetting)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    doubles::AllDoublesC d;
    EXPECT_TRUE(dunv->BTMasterStartInf());
    EXPECT_EQ(d.log.last(), "start 4862");
    // The test has stored no PIN so far. That one can be read here shows that the first start
    // wrote the default into the registry.
    plat::RegistryC reg;
    ASSERT_EQ(reg.openKey(plat::RegRootT::LocalMachine, u"Security"), plat::Rc::Ok);
    std::u16string stored;
    ASSERT_EQ(reg.queryString(u"BluetoothMasterPin", stored), plat::Rc::Ok);
    EXPECT_EQ(stored, u"4862");
    struct CaseT
    {
        // The setting is kept as text, so a leading zero survives. 16 digits are the most that is
        // accepted; 17 digits, an empty text and a text with a letter all fall back to the
        // default.
        std::u16string setting;
        const char* used;
    };
    const CaseT cases[] = {{u"0815", "start 0815"},
                           {u"1234567890123456", "start 1234567890123456"},
                           {u"12345678901234567", "start 4862"},
                           {u"", "start 4862"},
                           {u"12a4", "start 4862"}};
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(reg.setString(u"BluetoothMasterPin", c.setting), plat::Rc::Ok);
        // The same instance is started again for each row, so the setting has to be read at each
        // start and not just once.
        EXPECT_TRUE(dunv->BTMasterStartInf());
        EXPECT_EQ(d.log.last(), c.used);
    }
    // The PIN set through the interface becomes the setting; anything but 1
    // to 16 digits is refused and the setting stays.
    struct SetT
    {
        // The order of the rows matters: the first PIN is taken, and each refused one after it
        // must leave that PIN in use. The PIN expected there is therefore the first row's, not the
        // default.
        const char* pin;
        bool taken;
        const char* used;
    };
    for (const SetT& c : {SetT{"2468", true, "start 2468"}, SetT{"12a4", false, "start 2468"},
                          SetT{"12345678901234567", false, "start 2468"}, SetT{"", false, "start 2468"},
                          SetT{nullptr, false, "start 2468"}})
    {
        // A null pointer may not be streamed as a C string, so the message names it instead.
        EXPECT_EQ(dunv->BTSetPin(c.pin), c.taken) << (c.pin != nullptr ? c.pin : "null");
        EXPECT_TRUE(dunv->BTMasterStartInf());
        EXPECT_EQ(d.log.last(), c.used);
    }
}

// The copy the exports replace their files with: inside the root only, a
// target replaced only when asked, a failure answered, never a half file.
TEST_F(DunvInterfaceTest, CopyFileStaysInsideTheRoot)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    std::filesystem::create_directories(root.host("Hard Disk/Jobs"));
    // Each temporary stream closes its file at the end of its statement, so both texts are on disk
    // before the first copy.
    std::ofstream(root.host("Hard Disk/data.tmp")) << "new";
    std::ofstream(root.host("Hard Disk/Jobs/A.gsi")) << "old";
    // The rows run on the same files and build on each other. The first must leave the old target
    // alone, the second replaces it, and the later ones fail without touching it.
    struct CaseT
    {
        const char16_t* from;
        const char16_t* to;
        bool overwrite;
        bool copied;
    };
    // In the third row the first ".." leads from Hard Disk to the root and the second one out of
    // it, which is why that target is refused even with overwrite set. The next rows lack the
    // source file, the target folder and the source path.
    const CaseT cases[] = {
        {u"\\Hard Disk\\data.tmp", u"\\Hard Disk\\Jobs\\A.gsi", false, false},
        {u"\\Hard Disk\\data.tmp", u"\\Hard Disk\\Jobs\\A.gsi", true, true},
        {u"\\Hard Disk\\data.tmp", u"\\Hard Disk\\..\\..\\outside.gsi", true, false},
        {u"\\Hard Disk\\none.tmp", u"\\Hard Disk\\Jobs\\B.gsi", true, false},
        {u"\\Hard Disk\\data.tmp", u"\\Hard Disk\\Missing\\B.gsi", true, false},
        {nullptr, u"\\Hard Disk\\Jobs\\B.gsi", true, false},
    };
    // Only success is fixed, as 0. The failures may differ in their codes, so the comparison is
    // reduced to copied or not.
    for (const CaseT& c : cases)
        EXPECT_EQ(dunv->copyFile(c.from, c.to, c.overwrite) == 0, c.copied)
            << (c.to != nullptr ? std::string(c.to, c.to + std::char_traits<char16_t>::length(c.to)) : "");
    // Read after all rows, so it proves both the one replacement and that none of the failed
    // copies damaged the file.
    std::ifstream in(root.host("Hard Disk/Jobs/A.gsi"));
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "new");
    // Three rows aimed at a file of this name and failed; no empty or partial target may remain in
    // Jobs.
    EXPECT_FALSE(std::filesystem::exists(root.host("Hard Disk/Jobs/B.gsi")));
    EXPECT_FALSE(std::filesystem::exists(root.outside() + "/../outside.gsi"));
}

// A radio counts as open only if status 72 selects it, 3 for Bluetooth and 2 for WIFI, and its own
// switch is on, status 74 or 127. The second and fourth rows have the switch of the radio that is
// not selected, so neither is open.
TEST_F(DunvInterfaceTest, RadioSettingsFromStatus)
{
    doubles::AllDoublesC d;
    struct
    {
        short radio, bt, wifi;
        bool btOpen, wifiOpen;
    } cases[] = {
        {3, 1, 0, true, false}, {3, 0, 1, false, false}, {2, 0, 1, false, true}, {2, 1, 0, false, false},
    };
    for (const auto& c : cases)
    {
        d.status.put(72, c.radio);
        d.status.put(74, c.bt);
        d.status.put(127, c.wifi);
        EXPECT_EQ(dunv->CheckBlueToothSettingOpenInf(), c.btOpen);
        EXPECT_EQ(dunv->CheckWIFISettingOpenInf(), c.wifiOpen);
        d.log.clear();
        // The module is made to fail, so a true from the restore can only mean that it was not
        // asked. With Bluetooth open the call reaches it, and its false comes back.
        d.esp.m_bool = false;
        EXPECT_EQ(dunv->RestoreBlueToothCommInf(), !c.btOpen); // true without touching the module
        EXPECT_EQ(d.log.calls().empty(), !c.btOpen);
    }
}

// Covers what the facade decides or works out by itself, where passing a call on to a manager
// would not be enough.
TEST_F(DunvInterfaceTest, FacadeOwnWork)
{
    doubles::AllDoublesC d;
    long w = 0, h = 0;
    // The answer is the number of pixels, 320 * 240 = 76800, and the two sides come back through
    // the references.
    EXPECT_EQ(dunv->GetDisplayResolution(w, h), 76800);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);

    const char16_t* ten = u"0123456789";
    // A text that is too long loses its front: the last 4 of the 10 characters remain. At 10 and
    // 11 there is nothing to cut and the same pointer comes back, so a caller may not assume it
    // got a copy.
    EXPECT_EQ(std::u16string(dunv->ModifyStringLen(ten, 4, false)), u"6789");
    EXPECT_EQ(dunv->ModifyStringLen(ten, 10, false), ten);
    EXPECT_EQ(dunv->ModifyStringLen(ten, 11, true), ten);
    EXPECT_EQ(std::u16string(ten), u"0123456789");

    unsigned long bytes = 0;
    dunv->SetExpInternal(true);
    EXPECT_EQ(dunv->GetFreeUsbStickStorage(bytes), 0);
    // Close to the end of a 32-bit unsigned long, which holds up to 4,294,967,295; a signed type
    // of that width could not carry it.
    EXPECT_EQ(bytes, 4000000000UL);

    // A busy distance meter is not asked for its version, yet the answer is 0. A caller can't tell
    // from the result whether a request went out.
    d.edm.m_busy = true;
    d.log.clear();
    EXPECT_EQ(dunv->GetEdmVersionInf(), 0);
    EXPECT_TRUE(d.log.calls().empty());
    d.edm.m_busy = false;
    EXPECT_EQ(dunv->GetEdmVersionInf(), 0);
    EXPECT_EQ(d.log.last(), "requestEdmVersion");
    // A known version is not asked again.
    d.edm.m_known = true;
    d.log.clear();
    EXPECT_EQ(dunv->GetEdmVersionInf(), 0);
    EXPECT_TRUE(d.log.calls().empty());
    d.edm.m_known = false;

    EXPECT_EQ(dunv->SetAdjustElectricBubbleModeDunv(true), 0);
    EXPECT_EQ(d.log.last(), "setElectricBubbleMode 1");

    // With status 137 at 1 the same call that gave GSI8 in the forwarder test now uses GSI16.
    d.status.put(137, 1);
    char t[8] = "x";
    dunv->scanPrintFormat(t, 0, t);
    EXPECT_EQ(d.log.last(), "GSI16");

    bool abnormal = false;
    unsigned long count = 0;
    // The manager's false comes out as abnormal set to true. The returned 0 says only that the
    // question could be answered, not that the last shutdown was in order.
    d.util.m_bool = false;
    EXPECT_EQ(dunv->IsAbnormalShutdown(abnormal, count), 0);
    EXPECT_TRUE(abnormal);
    EXPECT_EQ(dunv->notAutoShutDown(), 0);
    EXPECT_EQ(d.log.last(), "clearAutoOffIdle");
    EXPECT_EQ(CDunvInterface::SignalRestart(), 0);
    EXPECT_EQ(d.log.last(), "forceRestart");
    EXPECT_EQ(dunv->StartTouchCalibration(), 0);
    EXPECT_EQ(d.log.last(), "startTouchCalibration");
    double out = 5.0;
    // With the first argument false the call succeeds and leaves out at 5.0. With true it stores
    // the coefficient, as the forwarder test shows.
    EXPECT_EQ(dunv->refractiveCorr(false, 1, 0.13, 0, out), 0);
    EXPECT_EQ(out, 5.0);
    FwVersionT version;
    // A marker: both version calls below answer 0 but leave the structure as it was, so the 4 must
    // still be there.
    version.main = 4;
    EXPECT_EQ(dunv->GetQelmVersion(version), 0);
    EXPECT_EQ(dunv->GetMirtVersion(version), 0);
    EXPECT_EQ(version.main, 4);
}

// Stubs answer their fixed value and leave every output as it was.
TEST_F(DunvInterfaceTest, StubsAnswerFixedValuesAndLeaveOutputs)
{
    // The managers are present here, so the fixed answers below can't be explained by a missing
    // one.
    doubles::AllDoublesC d;
    // Each output starts with a value that no stub should produce. The calls below share these
    // variables, and one check at the end finds any write to them.
    double x = 1.5, y = 2.5;
    // The humidity conversions have no formula behind them: they answer no value.
    double wet = 1.5, relative = 2.5;
    short s = 11;
    bool b = true;
    unsigned long ul = 77;
    long l = 66;
    char buf[8] = "keep";
    char16_t wbuf[8] = u"keep";
    FwVersionT v;
    v.main = 9;
    // Calls that answer 0 without doing the work. The casts to short only bring other return types
    // into the common function type.
    const std::function<short()> zeros[] = {
        [&] { return dunv->SwitchKeyLongPressed(true, 1); }, [&] { return dunv->SwitchKeyRepeat(true, 1); },
        [&] { return dunv->mainParser("x"); }, [&] { return dunv->wait(100); },
        [&] { return dunv->notifyMirtEventProcessed(); }, [&] { return dunv->ClearDisplay(); },
        [&] { return dunv->ScreenSaver(true); }, [&] { return dunv->WriteDisplay(1L, 2L, "x"); },
        [&] { return dunv->SetDisplayMemory("x", 1); }, [&] { return short(dunv->GetInstAccuracy(x, y)); },
        [&] { return short(dunv->GetEDMMode(s)); }, [&] { return short(dunv->GetEDMType(s)); },
        [&] { return dunv->edmPing(s); }, [&] { return dunv->getUserPrismCorr(TMC_AIM_TYPE{}, x); },
        [&] { return dunv->setUserPrismCorr(TMC_AIM_TYPE{}, 1); }, [&] { return dunv->StartVarBeep(1); },
        [&] { return dunv->StopVarBeep(); }, [&] { return dunv->GetVarBeepIntens(s); },
        [&] { return dunv->SetVarBeepIntens(1); }, [&] { return dunv->GetStakeoutBeepStatus(b); },
        [&] { return dunv->SetStakeoutBeepStatus(true); }, [&] { return CDunvInterface::SignalStop(); },
        [&] { return dunv->SignalReset(); }, [&] { return dunv->SetSignalActivity(true); },
        [&] { return dunv->ReduceRamDisk(); }, [&] { return dunv->GetFreeFlashFileSystemStorage(ul); },
        [&] { return dunv->MountFlashFileSystem(); },
        [&] { return dunv->MountUsbStick(); }, [&] { return dunv->DismountFlashFileSystem(); },
        [&] { return dunv->DismountUsbStick(); }, [&] { return dunv->DefragFlashFileSystem(); },
        [&] { return dunv->DefragUsbStick(); }, [&] { return dunv->ScandiskFlashFileSystem(); },
        [&] { return dunv->ScandiskUsbStick(); }, [&] { return dunv->EnableUsbStick(); },
        [&] { return dunv->DisableUsbStick(); }, [&] { return dunv->EnableUsbDevicePort(); },
        [&] { return dunv->DisableUsbDevicePort(); }, [&] { return dunv->ForcePowerOff(); },
        [&] { return dunv->IsFfsFormatedFreshly(b); }, [&] { return dunv->ImportCaldata("x"); },
        [&] { return dunv->ExportCaldata("x"); }, [&] { return dunv->ImportConfig("x"); },
        [&] { return dunv->ExportConfig("x"); },
        [&] { return dunv->GetQelmCalDataStream(CSV_QelmCalDataStreamT{}, buf, ul); },
        [&] { return dunv->SetQelmCalDataStream(CSV_QelmCalDataStreamT{}, buf, 1); },
        [&] { return dunv->ClearQelmCalDataStream(CSV_QelmCalDataStreamT{}); },
        [&] { return dunv->GetEfiSwVersion(v); },
        [&] { return dunv->findFirstFile(u"*", wbuf, l); }, [&] { return dunv->findNextFile(1, wbuf); },
        [&] { return dunv->findClose(1); }, [&] { return dunv->renameFile(u"a", u"b"); },
        [&] { return dunv->parseFilePath(u"a", wbuf, wbuf); },
        [&] { return dunv->convertDryRel2Wet(1, 2, wet); }, [&] { return dunv->convertWetDry2Rel(1, 2, relative); },
        [&] { return dunv->DbgLogPrintf("NAVIGATION", "src", "%d", 1); }, [&] { return dunv->DbgLogWrite("c", "t"); },
        [&] { return dunv->DbgLogWrite("c", "s", "t"); }, [&] { return short(dunv->DbgIsFlagSet(1)); },
    };
    for (size_t i = 0; i < std::size(zeros); ++i)
        EXPECT_EQ(zeros[i](), 0) << i;
    EXPECT_FALSE(dunv->isUploadInProgress()) << "no loader manager, no upload";
    const std::function<bool()> trues[] = {
        [&] { return dunv->isRestartRequired(); },
        [&] { return dunv->validFileType("x"); },   [&] { return dunv->IsAscii("x"); },
    };
    for (const auto& t : trues)
        EXPECT_TRUE(t());
    // Clears what the calls above may have logged, so the empty log proves something only for the
    // calls from here down to the check.
    d.log.clear();
    dunv->Unregister(nullptr);
    dunv->Reset(CMN::IAppEvent::TypeT{});
    // Delete keeps the instance, unlike DestroyInstance; the last line of the test compares the
    // pointer to prove it.
    CDunvInterface::Delete();
    dunv->enableStatusLockOverwrite();
    dunv->disableStatusLockOverwrite();
    dunv->CannotConnectMsgDlg();
    dunv->setWorkingPath(u"\\x");
    dunv->resetPath();
    dunv->makeDirStructure();
    EXPECT_TRUE(d.log.calls().empty()); // no manager was touched

    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, 2.5);
    // These two are the exceptions among the outputs: they are overwritten with the invalid
    // marker, so a caller that ignores the meaning of the 0 still doesn't get its old number back
    // as a result.
    EXPECT_EQ(wet, INVALID_DOUBLE);
    EXPECT_EQ(relative, INVALID_DOUBLE);
    EXPECT_EQ(s, 11);
    EXPECT_TRUE(b);
    EXPECT_EQ(ul, 77u);
    EXPECT_EQ(l, 66);
    EXPECT_STREQ(buf, "keep");
    EXPECT_EQ(std::u16string(wbuf), u"keep");
    EXPECT_EQ(v.main, 9);
    EXPECT_EQ(CDunvInterface::GetInstance(), dunv);
}
} // namespace
