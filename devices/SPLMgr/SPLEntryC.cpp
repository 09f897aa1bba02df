/*
 * Default value operations that return 0 and leave the caller's output untouched, so a derived
 * entry overrides just what it supports; getInfo gives the flag bytes as bools.
 */
#include "devices/SPLMgr/SPLEntryC.h"

short SPLEntryC::getValue(double&, VALUE_RELATION)
{
    return 0;
}

short SPLEntryC::setValue(double, VALUE_RELATION)
{
    return 0;
}

short SPLEntryC::getAscii(char*)
{
    return 0;
}

short SPLEntryC::setAscii(const char*)
{
    return 0;
}

void SPLEntryC::getInfo(SPL_UNIT& unit, bool& measured, bool& readable, bool& writable, char& precision) const
{
    unit = m_unit;
    measured = m_measured != 0;
    readable = m_readable != 0;
    writable = m_writable != 0;
    precision = char(m_precision);
}
