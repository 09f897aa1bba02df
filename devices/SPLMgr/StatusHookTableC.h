#pragma once
#include <vector>

// The status hooks: a reading and a writing hook by status id. A hook takes
// the status id and the value and answers a result code; a non-zero code
// refuses the access.
//
// Held by id up to the highest id hooked: every status read asks for its
// hook (some 10 reads a measurement of a job export), and a look into a
// short table costs a few instructions where a search cost some 26.
class StatusHookTableC
{
public:
    using HookT = short (*)(unsigned short id, short value);

    void addReadHook(unsigned short id, HookT hook) { put(m_read, id, hook); }
    void addWriteHook(unsigned short id, HookT hook) { put(m_write, id, hook); }
    // Null when none is registered.
    HookT readHook(unsigned short id) const { return id < m_read.size() ? m_read[id] : nullptr; }
    HookT writeHook(unsigned short id) const { return id < m_write.size() ? m_write[id] : nullptr; }

private:
    static void put(std::vector<HookT>& table, unsigned short id, HookT hook)
    {
        if (id >= table.size())
            table.resize(static_cast<size_t>(id) + 1, nullptr);
        table[id] = hook;
    }

    std::vector<HookT> m_read;
    std::vector<HookT> m_write;
};
