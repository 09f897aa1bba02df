#include "devices/remote/FComMsgHandler.h"

#include <cstring>
#include <string>

#include "devices/EventMgr/EventMgrC.h"
#include "devices/interface/TSCOMStrEventC.h"

void FComMsgHandler::setReplyChannels(ComChannelC* channel)
{
    m_requestChannel = channel;
    m_textCommandChannel = channel;
    m_gnssChannel = channel;
}

int FComMsgHandler::dispatchLine(const char* line)
{
    if (line == nullptr)
        return 0;
    size_t length = std::strlen(line);
    std::string text(line, length >= 2 ? length - 2 : 0);
    EventMgrC::getInstance()->SendEvent(TSCOMStrEventC(text));
    return 1;
}
