/*
 * Holds the two coordinates of a tap and hands them out together; Clone rebuilds the event from
 * the same pair.
 */
#include "devices/interface/TSTouchEventC.h"
#include <new>

TSTouchEventC::TSTouchEventC(unsigned short x, unsigned short y) : TSEventC(TYPE_TOUCH), m_x(x), m_y(y) {}

TSTouchEventC::~TSTouchEventC() = default;

void TSTouchEventC::GetTouchCode(unsigned short& x, unsigned short& y) const
{
    x = m_x;
    y = m_y;
}

TSEventC* TSTouchEventC::Clone() const
{
    return new (std::nothrow) TSTouchEventC(m_x, m_y);
}
