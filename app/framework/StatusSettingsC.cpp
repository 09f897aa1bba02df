#include "app/framework/StatusSettingsC.h"
#include <cstring>
#include "app/framework/DevFacade.h"

namespace
{
const size_t TEXT_405_MAX = 5;
}

StatusSettingsC& StatusSettingsC::getInstance()
{
    static StatusSettingsC s_instance;
    return s_instance;
}

bool StatusSettingsC::isStatus302On()
{
    short value = 0;
    return devGetStatus(302, value) == 0 && value == 1;
}

short StatusSettingsC::setStatus302(bool on)
{
    return devSetStatus(302, on ? 1 : 0);
}

short StatusSettingsC::getStatus300(short& value)
{
    return devGetStatus(300, value);
}

short StatusSettingsC::setStatus300(short value)
{
    return devSetStatus(300, value);
}

short StatusSettingsC::getStatus301(short& value)
{
    return devGetStatus(301, value);
}

short StatusSettingsC::setStatus301(short value)
{
    return devSetStatus(301, value);
}

int StatusSettingsC::getText405(char* buffer)
{
    if (buffer == nullptr)
        return 0;
    // A system text holds at most 17 characters and its terminator.
    char text[18] = {};
    devGetSysAscii(405, text);
    text[sizeof text - 1] = '\0';
    const size_t length = std::strlen(text);
    const size_t kept = length > TEXT_405_MAX ? TEXT_405_MAX : length;
    std::memcpy(buffer, text, kept);
    buffer[kept] = '\0';
    return static_cast<int>(length);
}

short StatusSettingsC::setText405(char* text)
{
    if (text == nullptr)
        return DEV_RC_INVALID;
    if (std::strlen(text) > TEXT_405_MAX)
        text[TEXT_405_MAX] = '\0';
    return devSetSysAscii(405, text);
}

short StatusSettingsC::setStatus309And303(short first, short second)
{
    const short rc = devSetStatus(309, first);
    const short rc2 = devSetStatus(303, second);
    return rc != 0 ? rc : rc2;
}

short StatusSettingsC::getStatus309And303(int& first, int& second)
{
    short a = 0, b = 0;
    const short rc = devGetStatus(309, a);
    const short rc2 = devGetStatus(303, b);
    first = a;
    second = b;
    return rc != 0 ? rc : rc2;
}

short StatusSettingsC::setStatus310Inverted(bool on)
{
    return devSetStatus(310, on ? 0 : 1);
}

bool StatusSettingsC::isStatus310Off()
{
    short value = 1;
    return devGetStatus(310, value) == 0 && value == 0;
}

short StatusSettingsC::setText1005(const char* text)
{
    return devSetSysAscii(1005, text);
}

short StatusSettingsC::getText1005(char (&buffer)[DEV_SYS_TEXT_SIZE])
{
    return devGetSysAscii(1005, buffer);
}

short StatusSettingsC::setText1006(const char* text)
{
    return devSetSysAscii(1006, text);
}

short StatusSettingsC::getText1006(char (&buffer)[DEV_SYS_TEXT_SIZE])
{
    return devGetSysAscii(1006, buffer);
}
