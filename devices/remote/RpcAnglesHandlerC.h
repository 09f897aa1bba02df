#pragma once
#include "devices/remote/RpcHandlerC.h"

// The "%R1Q," handler of ids 2045 and 2105: the angles and the raw readings of the last angle line.
class RpcAnglesHandlerC : public RpcHandlerC
{
public:
    explicit RpcAnglesHandlerC(ComChannelC* channel) : RpcHandlerC(channel) {}
    bool handle(int32_t id, const std::string& transaction, const ArgumentsT& arguments) override;
    // The reply line after the prefix ("%R1P" here, "%F1P" for the twin
    // request of the request table).
    static std::string anglesReply(const char* prefix, const std::string& transaction);
};
