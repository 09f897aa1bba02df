/*
 * Checks the key monitor against a simulated keyboard module: light switching and its timing,
 * brightness, key source, versions, types and image uploads. The tests get the singleton through
 * monitor(), which fixes the start level and empties the request log, then compare return codes
 * and the requests the module recorded. The two lightOn tests run the call on a second thread and
 * move a manual clock, so the half-second wait takes no real time. Light calls count keyboards
 * from 0, while version, type and upload calls count them from 1.
 */
#include "UtilityFixture.h"
#include "platform/ClockC.h"
#include "platform/ManualClockC.h"
#include "platform/Wait.h"

#include <atomic>
#include <thread>

namespace
{
using Kdm = plat::KeyboardModuleDriverC;
using Requests = std::vector<std::pair<uint32_t, uint16_t>>;

class KeyMonitorTest : public UtilityFixture
{
protected:
    KeyMonitorC* monitor(short level = 50)
    {
        // Status 32 must be stored before init(), as it supplies the light level: with 30, a later
        // lightOn ends in the request {1, 30}.
        status.setStatus(32, level);
        KeyMonitorC* m = KeyMonitorC::getInstance();
        m->init();
        Kdm::instance().clearLightRequests();
        return m;
    }
};

TEST_F(KeyMonitorTest, MissingModuleKeepsTheFlagsAndFailsEveryRequest)
{
    // The module is removed before monitor() runs, so init() already meets the missing device. The
    // light flags still read as on, and a failed lightOff does not change them.
    Kdm::instance().setPresent(false);
    KeyMonitorC* m = monitor();
    EXPECT_TRUE(m->isLightOn(0));
    EXPECT_TRUE(m->isLightOn(1));
    EXPECT_EQ(m->lightOff(0), 3);
    EXPECT_TRUE(m->isLightOn(0));
    unsigned char index = 9;
    EXPECT_EQ(m->getKeyState(index), 3);
    FwVersionT v;
    EXPECT_EQ(m->getKeyboardSwVersion(1, v), 27);
    EXPECT_EQ(m->getKeyboardVersion(2, v), 27);
    unsigned char type = 7;
    EXPECT_EQ(m->getKeyboardType(type, 1), 3);
    // The type is overwritten with 0 although the call fails, so a caller does not keep its old 7.
    EXPECT_EQ(type, 0);
    EXPECT_FALSE(m->startTouchCalibration());
    EXPECT_EQ(m->prepareEdmUpdate(), 3);
}

TEST_F(KeyMonitorTest, LightOnWakesTheKeyboardThenSetsTheLevelAfterHalfASecond)
{
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    KeyMonitorC* m = monitor(30);
    ASSERT_EQ(m->lightOff(1), 0);
    EXPECT_FALSE(m->isLightOn(1));
    EXPECT_TRUE(m->isLightOn(0));

    std::atomic<short> rc{-1};
    // The count is taken before the thread starts. The loop then holds until lightOn has entered
    // its timed wait; advancing the clock earlier would not count towards that wait.
    uint32_t before = plat::detail::timedWaitCount();
    std::thread t([&] { rc = m->lightOn(1); });
    while (plat::detail::timedWaitCount() == before)
        std::this_thread::yield();
    EXPECT_EQ(Kdm::instance().lightLevel(1), 60); // woken, not yet at its level
    clock.advance(499);
    EXPECT_EQ(rc.load(), -1);
    clock.advance(1);
    t.join();
    EXPECT_EQ(rc.load(), 0);
    EXPECT_TRUE(m->isLightOn(1));
    EXPECT_EQ(Kdm::instance().lightRequests(), (Requests{{1, 0}, {1, 60}, {1, 30}}));
    // The clock is a local object, so it has to be uninstalled before the test returns.
    plat::ClockC::install(nullptr);
}

TEST_F(KeyMonitorTest, LightOnThatTheModuleRefusesLeavesTheKeyboardDark)
{
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    KeyMonitorC* m = monitor();
    ASSERT_EQ(m->lightOff(0), 0);
    Kdm::instance().setRefusing(true);
    std::atomic<short> rc{-1};
    uint32_t before = plat::detail::timedWaitCount();
    std::thread t([&] { rc = m->lightOn(0); });
    while (plat::detail::timedWaitCount() == before)
        std::this_thread::yield();
    // Even a refused lightOn goes through the half-second wait; without this advance, join() would
    // not return.
    clock.advance(500);
    t.join();
    EXPECT_EQ(rc.load(), 3);
    EXPECT_FALSE(m->isLightOn(0));
    plat::ClockC::install(nullptr);
}

TEST_F(KeyMonitorTest, BrightnessWakesDarkKeyboardsFirst)
{
    KeyMonitorC* m = monitor();
    ASSERT_EQ(m->lightOff(1), 0);
    Kdm::instance().clearLightRequests();
    EXPECT_EQ(m->setBrightness(40), 0);
    // Only keyboard 1 is dark, so it alone gets the wake request at 60. The level then goes out as
    // a single request with index 2.
    EXPECT_EQ(Kdm::instance().lightRequests(), (Requests{{1, 60}, {2, 40}}));
    EXPECT_TRUE(m->isLightOn(1));
    EXPECT_EQ(m->level(), 40);

    Kdm::instance().refuseCode(Kdm::IOCTL_SET_LIGHT, true);
    EXPECT_EQ(m->setBrightness(70), 3);
    EXPECT_EQ(m->level(), 40);
}

TEST_F(KeyMonitorTest, KeySourceVersionsTypesAndImages)
{
    KeyMonitorC* m = monitor();
    auto& kdm = Kdm::instance();
    kdm.setKeySource(1);
    unsigned char index = 0;
    EXPECT_EQ(m->getKeyState(index), 0);
    EXPECT_EQ(index, 1);

    struct
    {
        uint16_t word;
        // The low byte is read as decimal digits, so 0x15 gives 15 and not 21. The second hex
        // digit becomes main when the first is 1, as in 0x1a15, which gives 10; 0x0301 gives 0.
        short main, sub;
    } words[] = {{0x1203, 2, 3}, {0x1a15, 10, 15}, {0x2000, 0, 0}, {0x0301, 0, 1}};
    for (const auto& w : words)
    {
        kdm.setVersionWords(1, w.word, 0x1111);
        FwVersionT v;
        v.build = 99;
        v.year = 2020;
        EXPECT_EQ(m->getKeyboardSwVersion(2, v), 0);
        EXPECT_EQ(v.main, w.main) << std::hex << w.word;
        EXPECT_EQ(v.sub, w.sub) << std::hex << w.word;
        EXPECT_EQ(v.build, 0);
        EXPECT_EQ(v.year, 2020); // not written
    }
    FwVersionT tested;
    EXPECT_EQ(m->getKeyboardVersion(2, tested), 0);
    // The second version word, 0x1111, answers this call, giving main 1, while the first one
    // answers getKeyboardSwVersion.
    EXPECT_EQ(tested.main, 1);
    EXPECT_EQ(m->getKeyboardSwVersion(3, tested), 27);

    const struct
    {
        uint16_t answer;
        unsigned char type;
    } types[] = {{0x102, 2}, {0x103, 3}, {0x101, 0}};
    for (const auto& t : types)
    {
        kdm.setType(0, t.answer);
        // The preset 9 proves that the 0 expected for the answer 0x101 was really written.
        unsigned char type = 9;
        EXPECT_EQ(m->getKeyboardType(type, 1), 0);
        EXPECT_EQ(type, t.type);
    }

    const uint8_t image[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(m->uploadFirmware(2, image, 6), 0);
    EXPECT_EQ(m->uploadLoader(1, image, 4), 0);
    auto uploads = kdm.uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].code, Kdm::IOCTL_FIRMWARE_IMAGE);
    EXPECT_EQ(uploads[0].index, 1u);
    EXPECT_EQ(uploads[0].bytes, std::vector<uint8_t>(image, image + 6));
    EXPECT_EQ(uploads[1].code, Kdm::IOCTL_LOADER_IMAGE);
    EXPECT_EQ(uploads[1].bytes.size(), 4u);

    EXPECT_TRUE(m->startTouchCalibration());
    EXPECT_EQ(kdm.touchCalibrations(), 1);
    EXPECT_EQ(m->prepareEdmUpdate(), 0);
    EXPECT_EQ(kdm.edmUpdatePreparations(), 1);
}
} // namespace
