#pragma once
#include "devices/interface/TSEventC.h"

// A device message. Its accessors are reached through TSEventC only.
class DUNV_API TSMirtMsgEventC : public TSEventC
{
public:
    explicit TSMirtMsgEventC(EVENT_TYPE code = EVENT_NONE);
    ~TSMirtMsgEventC() override;

protected:
    EVENT_TYPE GetMessageCode() const override;
    TSEventC* Clone() const override;

private:
    EVENT_TYPE m_code;
};
