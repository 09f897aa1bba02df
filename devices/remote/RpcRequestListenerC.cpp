#include "devices/remote/RpcRequestListenerC.h"

#include <cstring>

#include "devices/channels/ComChannelC.h"
#include "devices/remote/FComMsgHandler.h"
#include "devices/remote/RequestTableC.h"
#include "devices/remote/RpcAckHandlerC.h"
#include "devices/remote/RpcAnglesHandlerC.h"
#include "devices/remote/RpcConstHandlerC.h"
#include "devices/remote/RpcEdmReplyHandlerC.h"
#include "devices/remote/RpcEdmSendHandlerC.h"
#include "platform/DebugOutput.h"

RpcRequestListenerC::RpcRequestListenerC(ComChannelC* channel) : ChannelListenerC(channel)
{
    m_handlers.emplace_back(new RpcAckHandlerC(channel));
    m_handlers.emplace_back(new RpcConstHandlerC(channel));
    m_handlers.emplace_back(new RpcEdmSendHandlerC(channel));
    m_handlers.emplace_back(new RpcEdmReplyHandlerC(channel));
    m_handlers.emplace_back(new RpcAnglesHandlerC(channel));
}

RpcRequestListenerC::~RpcRequestListenerC() = default;

bool RpcRequestListenerC::accepts(const char* text, unsigned long length)
{
    static const char prefix[] = "%R1Q,";
    if (text == nullptr || length < MIN_LENGTH || !matchesPrefix(text, length, prefix, sizeof prefix - 1))
        return false;
    bool lineEnd = false;
    for (unsigned long i = 0; i + 1 < length && !lineEnd; ++i)
        lineEnd = text[i] == '\r' && text[i + 1] == '\n';
    if (!lineEnd)
        return false;
    const std::string line(text, strnlen(text, length));
    int32_t id = -1;
    std::string transaction;
    FComMsgHandler::ArgumentsT arguments;
    if (!FComMsgHandler::parseRequest(line.c_str(), id, transaction, arguments))
        return false;
    // The maintenance rule holds for this family as for "%F1Q,": on a channel
    // other than the cable and USB such a request does nothing and gets the
    // family's "not allowed" answer.
    ComChannelC* ch = channel();
    const bool wired = ch != nullptr && ch->msgHandler().isWiredChannel();
    if (!wired && RequestTableC::isWiredOnly(id))
    {
        plat::debugOutput("devices/remote/RpcRequestListenerC.cpp", "REMOTE",
                          "request %d refused: served only on the cable and USB\n", int(id));
        m_refusal = "%R1P,0," + transaction + ":" + std::to_string(RequestTableC::RC_UNKNOWN) + "\r\n";
        m_chosen = nullptr;
        return true;
    }
    for (const std::unique_ptr<RpcHandlerC>& handler : m_handlers)
        if (handler->handle(id, transaction, arguments))
        {
            m_chosen = handler.get();
            return true;
        }
    return false;
}

short RpcRequestListenerC::answer()
{
    RpcHandlerC* chosen = m_chosen;
    m_chosen = nullptr;
    if (!m_refusal.empty())
    {
        const std::string refusal = std::move(m_refusal);
        m_refusal.clear();
        ComChannelC* ch = channel();
        return ch != nullptr && ch->sendText(refusal.c_str()) == ComChannelC::SEND_OK ? 1 : 0;
    }
    return chosen != nullptr && chosen->sendReply() ? 1 : 0;
}
