#include "devices/SPLMgr/StatusHookTableC.h"

StatusHookTableC::HookT StatusHookTableC::readHook(unsigned short id) const
{
    auto it = m_read.find(id);
    return it == m_read.end() ? nullptr : it->second;
}

StatusHookTableC::HookT StatusHookTableC::writeHook(unsigned short id) const
{
    auto it = m_write.find(id);
    return it == m_write.end() ? nullptr : it->second;
}
