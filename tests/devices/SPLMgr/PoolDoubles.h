/*
 * Replaces the devices around the pools with fakes that need no hardware. Most overrides do
 * nothing and return 0 or false; those of interest to a test append a line to one shared log, keep
 * the argument in a field, or answer with a fixed or preset number. DoublesT owns the log and the
 * fakes and registers them with their interfaces, so it has to exist before code that reaches a
 * device through them and stay until that code is done.
 */
#pragma once
#include "devices/SystemUtility/SystemUtilityIC.h"
#include "devices/SystemUtility/UnitConversionIC.h"
#include "devices/TMCMgr/TMCMgrIC.h"
#include "devices/channels/FComPortIC.h"
#include "devices/sensors/SMMCtrlIC.h"

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

// Records the EDM texts, main-board commands and hooks the pools send.
struct HardwareLogT
{
    // Guards lines inside add only. A test that reads lines directly takes no lock, so it should
    // do so when no other thread can still be logging.
    std::mutex mutex;
    std::vector<std::string> lines;
    // Lines are kept in the order the lock is won, so entries from different threads may
    // interleave while one thread's own entries stay in order.
    void add(const std::string& s)
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(s);
    }
};

class FakeTmcC : public TMCMgrIC
{
public:
    explicit FakeTmcC(HardwareLogT& log) : m_log(log) {}
    short measDist(TMC_MEASURE_PRG, bool) override { return 0; }
    short waitOnDist(long) override { return 0; }
    short measAngle() override { return 0; }
    short measIncl(double&, double&) override { return 0; }
    short offsetDist(bool, double, double, double) override { return 0; }
    void requestEdmVersion() override {}
    void setElectricBubbleMode(bool) override {}
    // The text must not be null, as it goes into a std::string. Text "X" for slot 2 is logged as
    // "EDM X slot 2", and the result is 1 where the other short results of this fake are 0.
    short queueEdmText(const char* text, int slot) override
    {
        m_log.add("EDM " + std::string(text) + " slot " + std::to_string(slot));
        return 1;
    }
    // A test presets the two public codes; the flag picks the distance code or the angle code,
    // both 0 unless set.
    void getSensorState(short& code, bool distance) override { code = distance ? m_distCode : m_angleCode; }
    short setHzAngle(double angle) override
    {
        m_hz = angle;
        return 0;
    }
    short m_distCode = 0;
    short m_angleCode = 0;
    // Stays -1.0 until setHzAngle stores an angle, which lets a test tell that no call came.
    double m_hz = -1.0;

private:
    HardwareLogT& m_log;
};

class FakeSmmC : public SMMCtrlIC
{
public:
    explicit FakeSmmC(HardwareLogT& log) : m_log(log) {}
    // Nothing is sent or waited for: the wait only appears in the log, so "X" with 50 becomes "SMM
    // X wait 50".
    short queueCommand(const char* text, unsigned long wait) override
    {
        m_log.add("SMM " + std::string(text) + " wait " + std::to_string(wait));
        return 0;
    }

private:
    HardwareLogT& m_log;
};

class FakePortC : public FComPortIC
{
public:
    explicit FakePortC(HardwareLogT& log) : m_log(log) {}
    // Logged in the order baud, bits, parity: 9600, 8 and 0 give "PORT 9600 8 0".
    void setLineSettings(long baud, int bits, int parity) override
    {
        m_log.add("PORT " + std::to_string(baud) + " " + std::to_string(bits) + " " + std::to_string(parity));
    }

private:
    HardwareLogT& m_log;
};

// Apart from the battery level, the getters leave their output arguments untouched even when they
// return 0, so a caller sees whatever it had put there beforehand.
class FakeUtilityC : public SystemUtilityIC
{
public:
    explicit FakeUtilityC(HardwareLogT& log) : m_log(log) {}
    void registerCallback(CMN::IEvent*) override {}
    short writeDisplay(const char*) override { return 0; }
    long getDisplayMemory(char*, long) override { return 0; }
    void hideWindow() override {}
    short beepShort() override { return 0; }
    short beepNormal() override { return 0; }
    short beepLong() override { return 0; }
    short beepAlarm() override { return 0; }
    short getTime(char&, char&, char&) override { return 0; }
    short isTimeValid(bool&) override { return 0; }
    short setSystemLanguage(const char*) override { return 0; }
    short getSystemLanguage(char*) override { return 0; }
    bool getLanguageType(char*) override { return false; }
    short getFwVersion(FwVersionT&) override { return 0; }
    short getVersion(short, FwVersionT&) override { return 0; }
    bool hasProperty(int) override { return false; }
    bool checkPowerInfo(unsigned long&) override { return false; }
    short getLastAbnormalShutdownTime(unsigned long&, char*, size_t) override { return 0; }
    short cleanPowerInfo() override { return 0; }
    bool powerOff() override { return false; }
    void clearAutoOffIdle() override {}
    void clearKeyboardIdle(int) override {}
    short formatFlash() override { return 0; }
    void forceRestart() override {}
    short setApplicationStatus(bool) override { return 0; }
    void setSsid(const char*) override {}
    void getSsid(char*) override {}
    short checkSsid(char*, char*) override { return 0; }
    short saveSsid(char*, char*) override { return 0; }
    bool wideToAscii(const char16_t*, char*) override { return false; }
    int asciiToWide(char16_t*, const char*) override { return 0; }

    short setBeepVolume(short v) override
    {
        m_log.add("BEEP " + std::to_string(v));
        return 0;
    }
    short setBrightness(short l) override
    {
        m_log.add("BRIGHT " + std::to_string(l));
        return 0;
    }
    // Answers 3 whatever level is passed, so a result of 3 shows that the caller used the answer
    // and not its own number, unless it passed 3 itself.
    short checkLevel33(short l) override
    {
        m_log.add("LEVEL33 " + std::to_string(l));
        return 3;
    }
    short getBatteryPercent(short& p) override
    {
        // A fixed level, so a battery value read through the pools can be compared with 77.
        p = 77;
        return 0;
    }

private:
    HardwareLogT& m_log;
};

// Display units: angles in gon, lengths in feet, temperatures in Fahrenheit,
// pressures in mmHg; kinds 3, 4 and 5 (from display) unchanged.
class FakeUnitsC : public UnitConversionIC
{
public:
    // Metres in one foot. Going to the display divides by it, coming from the display multiplies.
    static constexpr double FEET = 0.3048;
    // Hectopascals in one mmHg: 760 mmHg gives about 1013.25.
    static constexpr double MMHG = 1.33322387415;
    short convertMmiToSystem(unsigned short, double v, SPL_UNIT kind, double& out) override
    {
        switch (kind)
        {
        case SPL_UNIT_ANGLE:
            // 200 gon are half a circle, so 100 gon become pi / 2 radians.
            out = v * M_PI / 200.0;
            return 0;
        case SPL_UNIT_DISTANCE:
            out = v * FEET;
            return 0;
        case SPL_UNIT_TEMPERATURE:
            // The offset comes off before scaling: 212 becomes 100 degrees Celsius.
            out = (v - 32.0) * 5.0 / 9.0;
            return 0;
        case SPL_UNIT_PRESSURE:
            out = v * MMHG;
            return 0;
        // Coordinates land here too and pass unchanged, although convertSystemToMmi does scale
        // them. A coordinate of 10 stays 10 on the way in but is shown as about 32.81, so a round
        // trip does not restore it.
        default:
            out = v;
            return 0;
        }
    }
    short convertSystemToMmi(unsigned short, double v, SPL_UNIT kind, double& out, bool) override
    {
        switch (kind)
        {
        case SPL_UNIT_ANGLE:
            out = v * 200.0 / M_PI;
            return 0;
        case SPL_UNIT_DISTANCE:
        case SPL_UNIT_COORDINATE:
            out = v / FEET;
            return 0;
        case SPL_UNIT_TEMPERATURE:
            out = v * 9.0 / 5.0 + 32.0;
            // Scaling comes before the offset, the reverse of the other direction: 20 becomes 68.
            return 0;
        case SPL_UNIT_PRESSURE:
            out = v / MMHG;
            return 0;
        default:
            out = v;
            return 0;
        }
    }
    // This and the conversions below report success without writing their output, so a test cannot
    // take a result from them.
    short convertSystemToUnit(unsigned short, double, SPL_UNIT, short, double&) override { return 0; }
    short convertUnitToSystem(double, SPL_UNIT, short, double&) override { return 0; }
    short convertHgt2Press(double, double&) override { return 0; }
    short convertPress2Hgt(double, double&) override { return 0; }
    short atmCorr(bool, double, double, double, double&) override { return 0; }
    short geomReduction(bool, double, double, double&) override { return 0; }
    short geomProjection(bool, double, double, double, double&) override { return 0; }
};

// Installs every double for a test's lifetime.
struct DoublesT
{
    // Declared first because each logging fake keeps a reference to it: members are built in this
    // order and destroyed in reverse, so the log outlives them.
    HardwareLogT log;
    FakeTmcC tmc{log};
    FakeSmmC smm{log};
    FakePortC port{log};
    FakeUtilityC utility{log};
    FakeUnitsC units;
    DoublesT()
    {
        // The interfaces receive addresses of members, so this object must stay in place while
        // they are installed.
        TMCMgrIC::install(&tmc);
        SMMCtrlIC::install(&smm);
        FComPortIC::install(&port);
        SystemUtilityIC::install(&utility);
        UnitConversionIC::install(&units);
    }
    ~DoublesT()
    {
        // A destructor's body runs before its members are destroyed, so the fakes are still alive
        // while they are being taken out.
        TMCMgrIC::install(nullptr);
        SMMCtrlIC::install(nullptr);
        FComPortIC::install(nullptr);
        SystemUtilityIC::install(nullptr);
        UnitConversionIC::install(nullptr);
    }
};
