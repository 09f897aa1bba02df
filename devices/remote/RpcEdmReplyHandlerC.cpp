#include "devices/remote/RpcEdmReplyHandlerC.h"

#include <string>

#include "devices/TMCMgr/TMCMgrC.h"

bool RpcEdmReplyHandlerC::handle(int32_t id, const std::string& transaction, const ArgumentsT& arguments)
{
    if (id != 1009 || !arguments.empty())
        return false;
    m_reply = edmAnswerReply("%R1P", transaction);
    return true;
}

std::string RpcEdmReplyHandlerC::edmAnswerReply(const char* prefix, const std::string& transaction)
{
    TMCMgrC* tmc = TMCMgrC::existingInstance();
    const short rc = tmc != nullptr ? tmc->waitOnDist(long(TMCMgrC::WAIT_MS), TMCMgrC::SLOT_TEXT)
                                    : short(TMC_RC_NO_DISTANCE);
    TmcSlotRecordT record;
    if (rc != TMC_RC_NO_DISTANCE && tmc != nullptr)
        tmc->takeSlotResult(record, TMCMgrC::SLOT_TEXT);
    std::string answer(record.result.text);
    const size_t cr = answer.find('\r');
    if (cr != std::string::npos)
        answer.erase(cr);
    return std::string(prefix) + ",0," + transaction + ":" + std::to_string(rc) + ",\"" + answer + "\"\r\n";
}
