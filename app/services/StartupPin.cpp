#include "app/services/StartupPin.h"

#include <cstdio>
#include <cstring>

#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/TolerancePinSettingC.h"
#include "app/services/SettingsCacheC.h"
#include "platform/CoreTypes.h"

namespace
{
std::uint8_t readState(unsigned short id)
{
    double display = 0.0;
    double value = 0.0;
    if (devGetSysValue(id, VALUE_CURRENT, display, value) != 0 || !(value >= 0.0) || value > 255.0)
        return 255;
    return static_cast<std::uint8_t>(value);
}

void writeState(unsigned short id, std::uint8_t state)
{
    devSetSysValue(id, static_cast<double>(state), false);
}

// The decimal value of the first six characters, non-digits taken as 0.
void writeCode(unsigned short id, const char* text)
{
    double value = 0.0;
    for (int i = 0; text != nullptr && i < PIN_MAX_DIGITS && text[i] != 0; ++i)
    {
        const char c = text[i];
        value = value * 10.0 + ((c >= '0' && c <= '9') ? c - '0' : 0);
    }
    devSetSysValue(id, value, false);
}

double readCode(unsigned short id, bool& ok)
{
    double display = 0.0;
    double value = 0.0;
    ok = devGetSysValue(id, VALUE_CURRENT, display, value) == 0 && value < INVALID_DOUBLE;
    return ok ? value : 0.0;
}

// One to six digits, and no other character.
bool isValidCodeText(const char* text, double& value)
{
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length < 1 || length > static_cast<std::size_t>(PIN_MAX_DIGITS))
        return false;
    value = 0.0;
    for (std::size_t i = 0; i < length; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10.0 + (text[i] - '0');
    }
    return true;
}

// A failure moves an on state (1 to 5) one step towards the lock; 0 and a
// locked state stay. An unreadable state reads as locked (255) and is then
// written as locked.
bool check(unsigned short codeId, unsigned short stateId, const char* text, bool unreadableLocks)
{
    BusyStateGuardC busy;
    double entered = 0.0;
    bool read = false;
    const double stored = readCode(codeId, read);
    if (isValidCodeText(text, entered) && read && entered == stored)
        return true;
    const std::uint8_t state = readState(stateId);
    if (state >= 1 && state <= 5)
        writeState(stateId, static_cast<std::uint8_t>(state + 1));
    else if (state == 255 && unreadableLocks)
        writeState(stateId, PIN_STATE_LOCKED);
    return false;
}
} // namespace

std::uint8_t readStartupPinState()
{
    return readState(STARTUP_PIN_STATE_VALUE);
}

bool isStartupPinOn()
{
    const std::uint8_t state = readStartupPinState();
    return state >= 1 && state <= 5;
}

bool isStartupPinLocked()
{
    return readStartupPinState() >= PIN_STATE_LOCKED;
}

void setStartupPinOn(bool on)
{
    writeState(STARTUP_PIN_STATE_VALUE, on ? PIN_STATE_ON : PIN_STATE_OFF);
}

void setStartupPinCode(const char* text)
{
    writeCode(STARTUP_PIN_CODE_VALUE, text);
}

double getStartupPinCode()
{
    bool ok = false;
    return readCode(STARTUP_PIN_CODE_VALUE, ok);
}

bool checkStartupPin(const char* text)
{
    if (!check(STARTUP_PIN_CODE_VALUE, STARTUP_PIN_STATE_VALUE, text, false))
        return false;
    if (SettingsCacheC* cache = SettingsCacheC::instance())
        cache->getStartupProgress().pinDone = 1;
    return true;
}

bool isStartupPinVerified()
{
    const SettingsCacheC* cache = SettingsCacheC::instance();
    return cache != nullptr && cache->getStartupProgress().pinDone != 0;
}

bool isStartupPinGateClosed()
{
    const std::uint8_t state = readStartupPinState();
    return state >= PIN_STATE_LOCKED || (state >= 1 && !isStartupPinVerified());
}

std::uint8_t readTolerancePinState()
{
    return readState(TOLERANCE_PIN_STATE_VALUE);
}

bool isTolerancePinOn()
{
    const std::uint8_t state = readTolerancePinState();
    return state >= 1 && state <= 5;
}

bool isTolerancePinLocked()
{
    return readTolerancePinState() >= PIN_STATE_LOCKED;
}

void setTolerancePinOn(bool on)
{
    writeState(TOLERANCE_PIN_STATE_VALUE, on ? PIN_STATE_ON : PIN_STATE_OFF);
}

void setTolerancePinCode(const char* text)
{
    writeCode(TOLERANCE_PIN_CODE_VALUE, text);
}

double getTolerancePinCode()
{
    bool ok = false;
    return readCode(TOLERANCE_PIN_CODE_VALUE, ok);
}

bool checkTolerancePin(const char* text)
{
    return check(TOLERANCE_PIN_CODE_VALUE, TOLERANCE_PIN_STATE_VALUE, text, true);
}

void armTolerancePinDefault()
{
    devSetSysValue(TOLERANCE_PIN_CODE_VALUE, static_cast<double>(TolerancePinSettingC::defaultCode()), false);
    setTolerancePinOn(true);
}

void formatPinCode(double value, char* text, int size)
{
    if (size <= 0)
        return;
    text[0] = 0;
    if (value < INVALID_DOUBLE && value >= 0.0 && value <= PIN_MAX_CODE * 10.0)
        std::snprintf(text, static_cast<std::size_t>(size), "%.0f", value);
}
