/*
 * Holds one timer id, from which Clone builds the copy.
 */
#include "devices/interface/TSTimerEventC.h"
#include <new>

TSTimerEventC::TSTimerEventC(unsigned short timerId) : TSEventC(TYPE_TIMER), m_timerId(timerId) {}

TSTimerEventC::~TSTimerEventC() = default;

// The base assignment is not called: the constructor has set the kind on both sides.
TSTimerEventC& TSTimerEventC::operator=(const TSTimerEventC& other)
{
    m_timerId = other.m_timerId;
    return *this;
}

unsigned short TSTimerEventC::GetTimerId() const
{
    return m_timerId;
}

TSEventC* TSTimerEventC::Clone() const
{
    return new (std::nothrow) TSTimerEventC(m_timerId);
}
