#pragma once
#include "devices/interface/DunvTypes.h"
#include "devices/interface/ProviderSlot.h"

#include <cstddef>

namespace CMN
{
class IEvent;
}

// The system utility as the device-services interface and the event manager
// call it: display memory and host callback, beeps, time, language, versions,
// power, WiFi records, text conversion and the idle flags.
class SystemUtilityIC
{
public:
    virtual ~SystemUtilityIC() = default;

    virtual void registerCallback(CMN::IEvent* callback) = 0;
    virtual short writeDisplay(const char* frame) = 0;
    virtual long getDisplayMemory(char* buffer, long length) = 0;
    virtual void hideWindow() = 0;

    virtual short beepShort() = 0;
    virtual short beepNormal() = 0;
    virtual short beepLong() = 0;
    virtual short beepAlarm() = 0;

    virtual short getTime(char& hour, char& minute, char& second) = 0;
    virtual short isTimeValid(bool& valid) = 0;
    virtual short setSystemLanguage(const char* name) = 0;
    virtual short getSystemLanguage(char* buffer) = 0;
    virtual bool getLanguageType(char* out) = 0;

    virtual short getFwVersion(FwVersionT& version) = 0;
    virtual short getVersion(short slot, FwVersionT& version) = 0;
    // Clears the flag of each component whose version does not fit. The
    // instrument keeps no table of versions that must go together, so every
    // component fits and the flags stay as they are.
    virtual void checkFirmwareVersions(bool (&fits)[FW_COMPONENT_COUNT]) { (void)fits; }
    virtual bool hasProperty(int id) = 0;

    virtual bool checkPowerInfo(unsigned long& count) = 0;
    virtual short getLastAbnormalShutdownTime(unsigned long& count, char* text, size_t textSize) = 0;
    virtual short cleanPowerInfo() = 0;
    virtual bool powerOff() = 0;
    virtual void clearAutoOffIdle() = 0;
    virtual void clearKeyboardIdle(int keyboard) = 0;
    virtual short formatFlash() = 0;
    virtual void forceRestart() = 0;
    virtual short setApplicationStatus(bool on) = 0;

    virtual void setSsid(const char* ssid) = 0;
    virtual void getSsid(char* buffer) = 0;
    virtual short checkSsid(char* ssid, char* password) = 0;
    virtual short saveSsid(char* ssid, char* password) = 0;

    // At most 261 bytes (characters) including the terminator.
    virtual bool wideToAscii(const char16_t* from, char* to) = 0;
    virtual int asciiToWide(char16_t* to, const char* from) = 0;

    // The variable (stake-out) beep. The instrument has no such sound yet:
    // these answer success and do nothing else.
    virtual short startVarBeep(short level)
    {
        (void)level;
        return 0;
    }
    virtual short stopVarBeep() { return 0; }
    virtual short getVarBeepIntens(short& intensity)
    {
        (void)intensity;
        return 0;
    }
    virtual short setVarBeepIntens(short intensity)
    {
        (void)intensity;
        return 0;
    }
    virtual short getStakeoutBeepStatus(bool& on)
    {
        (void)on;
        return 0;
    }
    virtual short setStakeoutBeepStatus(bool on)
    {
        (void)on;
        return 0;
    }

    // Used by the status pool's hooks and its battery status. Until the
    // system utility implements them they answer "failed".
    virtual short setBeepVolume(short value)
    {
        (void)value;
        return DEV_RC_FAILED;
    }
    virtual short setBrightness(short level)
    {
        (void)level;
        return DEV_RC_FAILED;
    }
    virtual short checkLevel33(short level)
    {
        (void)level;
        return DEV_RC_FAILED;
    }
    virtual short getBatteryPercent(short& percent)
    {
        (void)percent;
        return DEV_RC_FAILED;
    }
    // Used by the measurement manager: a beep pattern (false when the beeper
    // is not open) and the instrument property of an index (0 beyond 19).
    virtual bool beep(int pattern)
    {
        (void)pattern;
        return false;
    }
    virtual short getPropertyValue(int index)
    {
        (void)index;
        return 0;
    }
    // Used by the remote requests: the registry's device name (at most 20
    // characters, not terminated: the caller zero-fills), the display
    // driver's two identification texts (up to 32 bytes each) and the data
    // flash's text area (at most length bytes); 4 when the flash read failed.
    virtual short getDeviceName(char* out)
    {
        (void)out;
        return DEV_RC_OK;
    }
    virtual short getDisplayInfo(char* first, char* second)
    {
        (void)first;
        (void)second;
        return DEV_RC_OK;
    }
    virtual short readFlashInfo(char* buffer, long length)
    {
        (void)buffer;
        (void)length;
        return DEV_RC_READ_FAILED;
    }

    DUNV_PROVIDER_SLOT(SystemUtilityIC)
};
