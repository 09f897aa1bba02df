#include "devices/remote/RpcAnglesHandlerC.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/TMCMgr/TMCMgrC.h"

bool RpcAnglesHandlerC::handle(int32_t id, const std::string& transaction, const ArgumentsT&)
{
    if (id != 2045 && id != 2105)
        return false;
    m_reply = anglesReply("%R1P", transaction);
    return true;
}

std::string RpcAnglesHandlerC::anglesReply(const char* prefix, const std::string& transaction)
{
    double display = 0.0, hz = 0.0, v = 0.0;
    short rcHz = 5, rcV = 5;
    if (SPLMgrIC* spl = SPLMgrIC::instance())
    {
        rcHz = spl->getSysValue(21, display, hz, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
        rcV = spl->getSysValue(22, display, v, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    }
    // The raw record begins with the horizontal and the vertical reading.
    double readings[2] = {0.0, 0.0};
    if (TMCMgrC* tmc = TMCMgrC::existingInstance())
    {
        unsigned char raw[TMCMgrC::RAW_DATA_SIZE] = {};
        tmc->getRawData(raw);
        std::memcpy(readings, raw, sizeof readings);
    }
    char text[256] = {};
    std::snprintf(text, sizeof text,
                  "%s,0,%s:%d,%.15f,%.15f,0,0,0,0,0,0,1,0,0,0,0,0,0,1,%.15f,%.15f,0,0\r\n", prefix,
                  transaction.c_str(), int(std::max(rcHz, rcV)), hz, v, readings[0], readings[1]);
    return text;
}
