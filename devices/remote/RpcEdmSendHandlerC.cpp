#include "devices/remote/RpcEdmSendHandlerC.h"

#include "devices/TMCMgr/TMCMgrC.h"
#include "devices/TMCMgr/TMCMgrIC.h"

bool RpcEdmSendHandlerC::handle(int32_t id, const std::string& transaction, const ArgumentsT& arguments)
{
    if (id != 1008 || arguments.size() != 1)
        return false;
    queueQuotedText(arguments[0]);
    m_reply = "%R1P,0," + transaction + ":0\r\n";
    return true;
}

void RpcEdmSendHandlerC::queueQuotedText(const std::string& argument)
{
    const size_t first = argument.find('"');
    const size_t last = argument.rfind('"');
    // Without a quoted part nothing goes to the EDM; the request is still
    // acknowledged.
    if (first != std::string::npos && last != std::string::npos && first < last)
    {
        const std::string command = argument.substr(first + 1, last - first - 1) + "\r\n";
        if (TMCMgrIC* tmc = TMCMgrIC::instance())
            tmc->queueEdmText(command.c_str(), TMCMgrC::SLOT_TEXT);
    }
}
