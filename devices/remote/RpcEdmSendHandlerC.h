#pragma once
#include "devices/remote/RpcHandlerC.h"

// The "%R1Q," handler of id 1008 with one argument: the text between its outermost double quotes goes to the EDM as a raw command (answer in the text slot).
class RpcEdmSendHandlerC : public RpcHandlerC
{
public:
    explicit RpcEdmSendHandlerC(ComChannelC* channel) : RpcHandlerC(channel) {}
    bool handle(int32_t id, const std::string& transaction, const ArgumentsT& arguments) override;
    // Queues the text between the argument's first and last double quote,
    // with CR LF, for the EDM (reply slot 1); nothing without two quotes.
    static void queueQuotedText(const std::string& argument);
};
