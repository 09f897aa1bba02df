#include "devices/TMCMgr/TmcReplySlotC.h"

TmcReplySlotC::TmcReplySlotC(bool signalled) : m_event(true, signalled) {}

void TmcReplySlotC::complete(const TmcSlotRecordT& record)
{
    if (record.request.kind != TMC_KIND_CLEAR && record.request.id == m_expected.load())
        m_event.set();
}

void TmcReplySlotC::onStored(const TmcSlotRecordT& stored)
{
    if (stored.request.id == m_expected.load() &&
        (stored.request.kind == TMC_KIND_CLEAR || stored.request.kind == TMC_KIND_TEXT))
        m_event.set();
}
