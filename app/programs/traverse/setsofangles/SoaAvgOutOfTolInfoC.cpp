/*
 * Zeroes the whole flag array, FLAG_ANY included; construction uses it too.
 */
#include "app/programs/traverse/setsofangles/SoaAvgOutOfTolInfoC.h"

void SoaAvgOutOfTolInfoC::clear()
{
    for (std::uint8_t& flag : m_flags)
        flag = 0;
}
