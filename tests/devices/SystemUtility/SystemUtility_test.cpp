/*
 * Checks the utility's own services: display memory, beeps, battery, temperature, language,
 * properties, idle flags and text conversion. Most tests set up a simulated device, status or
 * file, call the utility and compare both the return code and the output argument, since several
 * calls report success while leaving the output alone. Devices that should be missing are removed
 * before utility() runs init(). Buffers are often prefilled with a marker to show exactly which
 * bytes a call writes.
 */
#include "UtilityFixture.h"
#include "devices/interface/IEvent.h"
#include "platform/ClockC.h"
#include "platform/ManualClockC.h"
#include "platform/RegistryC.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace
{
using Beeper = plat::BeeperDriverC;

// Records the code and value of each event in order. The display test expects code 1 for a written
// frame and code 3 for hideWindow().
class RecordingHostC : public CMN::IEvent
{
public:
    void onEvent(int code, int value) override { calls.push_back({code, value}); }
    std::vector<std::pair<int, int>> calls;
};

using SystemUtilityTest = UtilityFixture;

TEST_F(SystemUtilityTest, DisplayFramesReachTheHostOnlyOnceRegistered)
{
    SystemUtilityC* u = utility();
    std::vector<char> frame(SystemUtilityC::DISPLAY_BYTES);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = char(i * 7);
    EXPECT_EQ(u->writeDisplay(frame.data()), 0); // stored, nobody told
    RecordingHostC host;
    u->registerCallback(&host);
    // One changed byte tells the second frame from the first, so the comparison below proves that
    // the newest frame is returned.
    frame[100] = 42;
    EXPECT_EQ(u->writeDisplay(frame.data()), 0);
    u->hideWindow();
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0], std::make_pair(1, 0));
    EXPECT_EQ(host.calls[1], std::make_pair(3, 0));

    std::vector<char> out(SystemUtilityC::DISPLAY_BYTES, 0);
    // The whole frame is copied despite the length of 10, so the caller's buffer must hold
    // DISPLAY_BYTES.
    EXPECT_EQ(u->getDisplayMemory(out.data(), 10), 76800); // the length is not consulted
    EXPECT_EQ(out, frame);
    // The host lives on this test's stack and must be unregistered before it goes away.
    u->registerCallback(nullptr);
}

TEST_F(SystemUtilityTest, BeepsFollowTheVolumeStatusAndSendTheirPatterns)
{
    SystemUtilityC* u = utility();
    // Status 30 is the beep volume. At 0 the call still returns 0, but no pattern reaches the
    // beeper.
    status.setStatus(30, 0);
    EXPECT_EQ(u->beepShort(), 0);
    EXPECT_TRUE(Beeper::instance().beeps().empty());

    status.setStatus(30, 1);
    u->beepNormal();
    u->beepAlarm();
    u->beepShort();
    u->beepLong();
    auto beeps = Beeper::instance().beeps();
    ASSERT_EQ(beeps.size(), 4u);
    // The columns are words 0 to 3 and word 17 of the pattern; words 4 to 16 must be zero. The
    // rows follow the calls above, so row 1 is beepNormal and row 4 is beepLong.
    const uint32_t expected[4][5] = {{1, 50, 0, 0, 1}, {3, 60, 40, 20, 1}, {1, 20, 0, 0, 1}, {1, 400, 0, 0, 1}};
    for (int i = 0; i < 4; ++i)
    {
        const auto& w = beeps[size_t(i)];
        EXPECT_EQ((std::vector<uint32_t>{w[0], w[1], w[2], w[3], w[17]}),
                  (std::vector<uint32_t>(expected[i], expected[i] + 5)))
            << "pattern " << i + 1;
        for (int k = 4; k < 17; ++k)
            EXPECT_EQ(w[size_t(k)], 0u);
    }

    EXPECT_EQ(u->setBeepVolume(1), 0);
    EXPECT_EQ(Beeper::instance().level(), 15);
    EXPECT_EQ(u->setBeepVolume(2), 0);
    EXPECT_EQ(Beeper::instance().level(), 50);
    EXPECT_EQ(u->setBeepVolume(3), 0);
    EXPECT_EQ(Beeper::instance().level(), 50);

    Beeper::instance().setRefusing(true);
    // beep() reports the refusal, whereas beepShort() returns 0 regardless, so its result does not
    // tell whether a sound was made.
    EXPECT_FALSE(u->beep(1));
    EXPECT_EQ(u->beepShort(), 0);
}

TEST_F(SystemUtilityTest, MissingBeeperMakesBeepsSilent)
{
    Beeper::instance().setPresent(false);
    SystemUtilityC* u = utility();
    status.setStatus(30, 1);
    EXPECT_FALSE(u->beep(3));
    EXPECT_EQ(u->beepShort(), 0);
    Beeper::instance().setPresent(true);
    EXPECT_TRUE(Beeper::instance().beeps().empty());
}

TEST_F(SystemUtilityTest, BatteryIsCachedForFiveMinutes)
{
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    auto& battery = plat::PowerStatusC::instance();
    SystemUtilityC* u = utility();
    short percent = -1;
    EXPECT_EQ(u->getBatteryPercent(percent), 0);
    EXPECT_EQ(percent, 85);
    EXPECT_EQ(battery.queryCount(), 7); // six to settle, one to read

    battery.setPercent(40);
    // The limit is inclusive: after exactly 300000 ms the cached 85 is still returned, and one
    // millisecond later the battery is read again and gives 40.
    clock.advance(300000);
    EXPECT_EQ(u->getBatteryPercent(percent), 0);
    EXPECT_EQ(percent, 85);
    clock.advance(1);
    EXPECT_EQ(u->getBatteryPercent(percent), 0);
    EXPECT_EQ(percent, 40);

    battery.setPercent(plat::PowerStatusC::PERCENT_UNKNOWN);
    // An unknown charge returns success without writing the argument, so the 7 stays. A failing
    // query is the case that returns 26.
    percent = 7;
    EXPECT_EQ(u->getBatteryPercent(percent), 0);
    EXPECT_EQ(percent, 7);
    battery.setFailing(true);
    EXPECT_EQ(u->getBatteryPercent(percent), 26);
    plat::ClockC::install(nullptr);
}

TEST_F(SystemUtilityTest, BatteryQueryMissingFailsEveryRequest)
{
    // The query is made unavailable before utility() initialises; each request then returns 26 and
    // leaves the caller's value alone.
    plat::PowerStatusC::instance().setAvailable(false);
    short percent = 3;
    EXPECT_EQ(utility()->getBatteryPercent(percent), 26);
    EXPECT_EQ(percent, 3);
}

TEST_F(SystemUtilityTest, TemperatureReadsValidSensorsOnly)
{
    SystemUtilityC* u = utility();
    auto& sensors = plat::TemperatureDriverC::instance();
    struct
    {
        bool valid1;
        int value1;
        bool valid2;
        int value2;
        // A sensor whose reading is not valid yields -128, whatever value it delivers, and the
        // call as a whole still succeeds.
        int first, second;
    } cases[] = {{true, 20, true, -5, 20, -5}, {false, 20, true, 31, -128, 31}, {true, 12, false, 9, 12, -128}};
    for (const auto& c : cases)
    {
        sensors.setReading(c.valid1, c.value1, c.valid2, c.value2);
        char first = 0, second = 0;
        EXPECT_EQ(u->getTemperature(first, second), 0);
        // Whether plain char is signed depends on the platform, so the cast is needed to compare
        // negative temperatures.
        EXPECT_EQ(int(static_cast<signed char>(first)), c.first);
        EXPECT_EQ(int(static_cast<signed char>(second)), c.second);
    }
    EXPECT_EQ(sensors.openCount(), 0); // closed again every time

    sensors.setRefusing(true);
    char first = 1, second = 1;
    EXPECT_EQ(u->getTemperature(first, second), 26);
    // On failure both outputs are set to the same -128 marker, replacing the preset 1.
    EXPECT_EQ(first, char(128));
    sensors.setPresent(false);
    EXPECT_EQ(u->getTemperature(first, second), 26);
    EXPECT_EQ(second, char(128));
}

TEST_F(SystemUtilityTest, SystemLanguageNameAndLanguageType)
{
    SystemUtilityC* u = utility();
    // The buffer takes the longest accepted name, 260 characters, plus its terminator. A name of
    // 261 characters is refused with 2 and the previous one stays.
    char name[261] = {};
    EXPECT_EQ(u->getSystemLanguage(name), 0);
    EXPECT_STREQ(name, "Ombriel_Language.lay");

    std::string tooLong(261, 'n');
    EXPECT_EQ(u->setSystemLanguage(tooLong.c_str()), 2);
    u->getSystemLanguage(name);
    EXPECT_STREQ(name, "Ombriel_Language.lay");
    std::string longest(260, 'n');
    EXPECT_EQ(u->setSystemLanguage(longest.c_str()), 0);
    u->getSystemLanguage(name);
    EXPECT_EQ(std::string(name), longest);

    char type[8] = "-------";
    EXPECT_FALSE(u->getLanguageType(type)); // no language file
    std::ofstream(m_root.host("Windows/Ombriel_LangEN1.lay")) << "x";
    EXPECT_TRUE(u->getLanguageType(type));
    // The type is the part of the file name between "Ombriel_" and ".lay". Seven characters are
    // compared, so nothing is claimed about a terminator.
    EXPECT_EQ(std::string(type, 7), "LangEN1");
}

TEST_F(SystemUtilityTest, PropertyTableFromTheProvisioningFile)
{
    // Without provisioning the table is zero.
    SystemUtilityC* u = utility();
    EXPECT_FALSE(u->hasProperty(0));
    EXPECT_TRUE(u->hasProperty(5)); // counts the other way round
    // These ids are true even with a zeroed table, whereas those in the next loop, the negative
    // one included, are false.
    for (int id : {7, 22, 23, 100, 203, 302, 304, 305, 306, 318, 505})
        EXPECT_TRUE(u->hasProperty(id)) << id;
    for (int id : {-1, 20, 21, 24, 99, 1000})
        EXPECT_FALSE(u->hasProperty(id)) << id;

    // The desktop instrument's own provisioning makes it a full keyboard instrument.
    std::filesystem::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/DeviceProperties.txt",
                               m_root.host("Windows/DeviceProperties.txt"));
    // The table is loaded by init(), so every change to the file needs another init() before it
    // shows.
    u->init();
    EXPECT_TRUE(u->hasProperty(0));
    EXPECT_EQ(u->getPropertyValue(0), 1);

    std::ofstream(m_root.host("Windows/DeviceProperties.txt"), std::ios::trunc)
        << "# comment\n5 1\n3 1 # trailing comment\n6 2\n25 1\nbad line\n19 1 extra\n";
    u->init();
    EXPECT_FALSE(u->hasProperty(0)); // re-provisioned from zero
    // Property 5 is inverted: the line "5 1" makes it false, while an absent entry made it true
    // above.
    EXPECT_FALSE(u->hasProperty(5));
    EXPECT_TRUE(u->hasProperty(3));
    EXPECT_FALSE(u->hasProperty(6)); // only the value 1 counts
    EXPECT_EQ(u->getPropertyValue(6), 2);
    EXPECT_FALSE(u->hasProperty(19));
    EXPECT_EQ(u->getPropertyValue(20), 0);
    EXPECT_EQ(u->getPropertyValue(-1), 0);
}

TEST_F(SystemUtilityTest, IdleFlagsAreTakenByTheTickAndClearedByActivity)
{
    SystemUtilityC* u = utility();
    // Taking a flag returns its old state and sets it, so the first take gives false and the
    // second true, until activity clears it.
    EXPECT_FALSE(u->takeKeyboardIdle(0));
    EXPECT_TRUE(u->takeKeyboardIdle(0));
    u->clearKeyboardIdle(0);
    EXPECT_FALSE(u->takeKeyboardIdle(0));
    EXPECT_FALSE(u->takeKeyboardIdle(1)); // each keyboard has its own flag
    EXPECT_FALSE(u->takeKeyboardIdle(2));
    EXPECT_FALSE(u->takeKeyboardIdle(2));
    u->clearKeyboardIdle(5); // ignored

    EXPECT_FALSE(u->takeAutoOffIdle());
    EXPECT_TRUE(u->takeAutoOffIdle());
    u->clearAutoOffIdle();
    EXPECT_FALSE(u->takeAutoOffIdle());
}

TEST_F(SystemUtilityTest, StatusHooksForBrightnessAndLevel33)
{
    SystemUtilityC* u = utility();
    KeyMonitorC::getInstance()->init();
    auto& kdm = plat::KeyboardModuleDriverC::instance();
    kdm.clearLightRequests();
    // Levels outside the range are refused with 3 before anything is sent to the keyboards. A
    // valid level is multiplied by ten, so 4 arrives as 40 on both.
    EXPECT_EQ(u->setBrightness(11), 3);
    EXPECT_EQ(u->setBrightness(-1), 3);
    EXPECT_TRUE(kdm.lightRequests().empty());
    EXPECT_EQ(u->setBrightness(4), 0);
    EXPECT_EQ(kdm.lightLevel(0), 40);
    EXPECT_EQ(kdm.lightLevel(1), 40);
    for (short level : {0, 10})
        EXPECT_EQ(u->checkLevel33(level), 0);
    for (short level : {1, 5, 11, -1})
        EXPECT_EQ(u->checkLevel33(level), 3);
}

TEST_F(SystemUtilityTest, IdentificationTexts)
{
    SystemUtilityC* u = utility();
    char first[40] = {}, second[40] = {};
    plat::DisplayDriverC::instance().setIdentification("id=\"Panel \"A\"\" end", "no quotes");
    EXPECT_EQ(u->getDisplayInfo(first, second), 0);
    EXPECT_STREQ(first, "Panel \"A\""); // between the first and the last quote
    // Text without quotes gives an empty string, and the call still returns 0.
    EXPECT_STREQ(second, "");

    plat::RegistryC key;
    ASSERT_EQ(key.createKey(plat::RegRootT::CurrentUser, u"ControlPanel\\Varda"), plat::Rc::Ok);
    ASSERT_EQ(key.setString(u"DEVNAME", u"Orla-TS 07"), plat::Rc::Ok);
    char name[24];
    std::memset(name, '#', sizeof name);
    EXPECT_EQ(u->getDeviceName(name), 0);
    // The name has 10 characters and the eleventh byte keeps its marker, so a caller has to clear
    // the buffer beforehand.
    EXPECT_EQ(std::string(name, 11), "Orla-TS 07#"); // no terminator added
}

TEST_F(SystemUtilityTest, Crc32AndTextConversion)
{
    unsigned crc = 0;
    SystemUtilityC::crc32("123456789", 9, crc);
    // 0xCBF43926 is the well-known CRC-32 check value for the digits 1 to 9.
    EXPECT_EQ(crc, 0xCBF43926u);
    EXPECT_TRUE(SystemUtilityC::checkCrc32(0xCBF43926u, "123456789", 9));
    EXPECT_FALSE(SystemUtilityC::checkCrc32(0xCBF43926u, "123456780", 9));

    SystemUtilityC* u = utility();
    std::u16string wide = u"Gr\u00fc\u00dfe " + std::u16string(300, u'x');
    char narrow[400];
    std::memset(narrow, '#', sizeof narrow);
    EXPECT_TRUE(u->wideToAscii(wide.c_str(), narrow));
    // The input has 306 characters and is cut to 260. The terminator goes to index 260, so index
    // 261 keeps its marker.
    EXPECT_EQ(std::strlen(narrow), 260u);
    EXPECT_EQ(narrow[261], '#');
    // The literal is split because the e would otherwise be read as another digit of the hex
    // escape before it.
    EXPECT_EQ(std::string(narrow, 6), "Gr\xfc\xdf" "e ");

    char16_t back[400];
    // The result counts the terminator: 260 characters plus one. A null source gives 0.
    EXPECT_EQ(u->asciiToWide(back, narrow), 261);
    EXPECT_EQ(std::u16string(back).substr(0, 6), u"Gr\u00fc\u00dfe ");
    EXPECT_EQ(u->asciiToWide(back, nullptr), 0);
}
} // namespace
