/*
 * Holds one key code; Clone passes it to the constructor again, which sets the kind as well.
 */
#include "devices/interface/TSKeyEventC.h"
#include <new>

TSKeyEventC::TSKeyEventC(unsigned short keyCode) : TSEventC(TYPE_KEY), m_keyCode(keyCode) {}

TSKeyEventC::~TSKeyEventC() = default;

unsigned short TSKeyEventC::GetKeyCode() const
{
    return m_keyCode;
}

TSEventC* TSKeyEventC::Clone() const
{
    return new (std::nothrow) TSKeyEventC(m_keyCode);
}
