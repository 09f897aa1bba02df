/*
 * Counts the living lock objects, so nested locks stay held until the last one goes.
 */
#include "app/services/DoublePointCheckPointIdLockC.h"

std::uint16_t DoublePointCheckPointIdLockC::s_count = 0;

DoublePointCheckPointIdLockC::DoublePointCheckPointIdLockC()
{
    ++s_count;
}

DoublePointCheckPointIdLockC::~DoublePointCheckPointIdLockC()
{
    --s_count;
}
