#pragma once
#include <map>

// The status hooks: a reading and a writing hook by status id. A hook takes
// the status id and the value and answers a result code; a non-zero code
// refuses the access.
class StatusHookTableC
{
public:
    using HookT = short (*)(unsigned short id, short value);

    void addReadHook(unsigned short id, HookT hook) { m_read[id] = hook; }
    void addWriteHook(unsigned short id, HookT hook) { m_write[id] = hook; }
    // Null when none is registered.
    HookT readHook(unsigned short id) const;
    HookT writeHook(unsigned short id) const;

private:
    std::map<unsigned short, HookT> m_read;
    std::map<unsigned short, HookT> m_write;
};
