#pragma once
#include "devices/remote/RpcHandlerC.h"

// The "%R1Q," handler of id 1009 without arguments: waits (15 s at most) for the EDM's answer to the raw command and returns it.
class RpcEdmReplyHandlerC : public RpcHandlerC
{
public:
    explicit RpcEdmReplyHandlerC(ComChannelC* channel) : RpcHandlerC(channel) {}
    bool handle(int32_t id, const std::string& transaction, const ArgumentsT& arguments) override;
    // Waits for the answer and builds the reply line after the prefix ("%R1P"
    // here, "%F1P" for the twin request of the request table).
    static std::string edmAnswerReply(const char* prefix, const std::string& transaction);
};
