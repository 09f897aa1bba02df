/*
 * Holds one message code, which Clone hands to the constructor again so that kind and code both
 * match.
 */
#include "devices/interface/TSMirtMsgEventC.h"
#include <new>

TSMirtMsgEventC::TSMirtMsgEventC(EVENT_TYPE code) : TSEventC(TYPE_MIRT_MSG), m_code(code) {}

TSMirtMsgEventC::~TSMirtMsgEventC() = default;

EVENT_TYPE TSMirtMsgEventC::GetMessageCode() const
{
    return m_code;
}

TSEventC* TSMirtMsgEventC::Clone() const
{
    return new (std::nothrow) TSMirtMsgEventC(m_code);
}
