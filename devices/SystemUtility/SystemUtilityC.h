#pragma once
#include "devices/SystemUtility/SystemUtilityIC.h"
#include "platform/CriticalSectionC.h"
#include "platform/PowerStatusC.h"
#include "platform/StreamDeviceC.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

// Keeper of small system matters: display memory and the host's callback,
// beeps, battery and temperature, local time, the system language file name,
// the device property table, the activity flags behind automatic power-off
// and keyboard illumination, power-off, formatting internal memory and the
// forced restart; and the version slots and the two state files.
class SystemUtilityC : public SystemUtilityIC
{
public:
    static constexpr long DISPLAY_BYTES = 76800;
    static constexpr size_t LANGUAGE_NAME_SIZE = 261;
    static constexpr size_t SSID_SIZE = 50;
    static constexpr int PROPERTY_COUNT = 20;
    static constexpr const char* DEFAULT_LANGUAGE = "Ombriel_Language.lay";
    // The provisioning of the device property table: "id value" lines.
    static constexpr const char16_t* PROPERTY_FILE = u"\\Windows\\DeviceProperties.txt";
    static constexpr uint32_t BATTERY_REFRESH_MS = 300000;

    // Created on first call and installed as the system-utility provider.
    static SystemUtilityC* getInstance();
    static SystemUtilityC* existingInstance();
    static void destroyInstance();

    bool init();

    // Display memory and window.
    void registerCallback(CMN::IEvent* callback) override;
    short writeDisplay(const char* frame) override;
    long getDisplayMemory(char* buffer, long length) override;
    void hideWindow() override;

    // Beeper.
    bool beep(int pattern) override;
    short beepShort() override;
    short beepNormal() override;
    short beepLong() override;
    short beepAlarm() override;
    short setBeepVolume(short value) override;
    short setBrightness(short level) override;
    short checkLevel33(short level) override;

    // Battery, temperature, time, language.
    short getBatteryPercent(short& percent) override;
    short getTemperature(char& first, char& second);
    short getTime(char& hour, char& minute, char& second) override;
    short isTimeValid(bool& valid) override;
    short setSystemLanguage(const char* name) override;
    short getSystemLanguage(char* buffer) override;
    bool getLanguageType(char* out) override;

    // Properties and identification.
    bool hasProperty(int id) override;
    short getPropertyValue(int index) override;
    short getDeviceName(char* out) override;
    short getDisplayInfo(char* first, char* second) override;
    short readFlashInfo(char* buffer, long length) override;

    // Activity flags: the tick takes (reads and sets) them, activity clears them.
    bool takeAutoOffIdle();
    void clearAutoOffIdle() override;
    bool takeKeyboardIdle(int keyboard);
    void clearKeyboardIdle(int keyboard) override;

    // Power.
    bool powerOff() override;
    short formatFlash() override;
    void forceRestart() override;
    short setApplicationStatus(bool on) override;

    // Version slots.
    short getFwVersion(FwVersionT& version) override;
    short getVersion(short slot, FwVersionT& version) override;
    short setVersion(short slot, const FwVersionT& version);
    void syncKeyboardVersions();
    // On the host the running program is the installed image (there is no
    // image loader): its slot is brought in line with this build's version.
    void syncImageVersion();

    // State files.
    bool writePowerInfo(bool orderly);
    bool checkPowerInfo(unsigned long& count) override;
    short getLastAbnormalShutdownTime(unsigned long& count, char* text, size_t textSize) override;
    short cleanPowerInfo() override;
    void setSsid(const char* ssid) override;
    void getSsid(char* buffer) override;
    short checkSsid(char* ssid, char* password) override;
    short saveSsid(char* ssid, char* password) override;

    // Text conversion with the ANSI code page, at most 261 bytes or characters
    // including the terminator.
    bool wideToAscii(const char16_t* from, char* to) override;
    int asciiToWide(char16_t* to, const char* from) override;

    // CRC-32 of IEEE 802.3.
    static void crc32(const void* data, uint32_t length, unsigned& crc);
    static bool checkCrc32(unsigned crc, const void* data, uint32_t length);

private:
    SystemUtilityC();
    ~SystemUtilityC() override = default;

    bool beepIfAudible(int pattern);
    void loadProperties();
    // The configured language file is kept across a switch-off as the pools
    // are: saved at power-off, taken back at init (the default without one).
    void loadSystemLanguage();
    void saveSystemLanguage();

    plat::CriticalSectionC m_displayLock;
    std::array<char, DISPLAY_BYTES> m_display{};
    std::atomic<CMN::IEvent*> m_callback{nullptr};
    plat::StreamDeviceC m_beeper;

    std::mutex m_textLock;
    char m_language[LANGUAGE_NAME_SIZE] = {};
    char m_ssid[SSID_SIZE] = {};

    plat::PowerStatusC::QueryT m_powerQuery = nullptr;
    uint8_t m_powerStatus[plat::PowerStatusC::RECORD_SIZE] = {};
    short m_batteryCache = 0;
    uint32_t m_batteryRefresh = 0;
    bool m_batteryFirst = true;

    std::array<std::atomic<short>, PROPERTY_COUNT> m_properties{};
    std::atomic<bool> m_autoOffIdle{false};
    std::atomic<bool> m_keyboardIdle[2] = {false, false};
};
