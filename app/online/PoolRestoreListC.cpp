/*
 * Saves pool values and writes them back through the device calls in reverse order: with A saved
 * before B, B is written first. restoreAll() repeats restoreOne() from the end until nothing is
 * left. With readCurrent the status is read at the moment of add(), so the call has to come before
 * the change.
 */
#include "app/online/PoolRestoreListC.h"

#include "app/framework/DevFacade.h"

int PoolRestoreListC::indexOf(const PoolRestoreEntryT& key) const
{
    if (!key.hasKey())
        return -1;
    for (int i = count() - 1; i >= 0; --i)
        if (m_entries[static_cast<std::size_t>(i)].sameKey(key))
            return i;
    return -1;
}

int PoolRestoreListC::add(const PoolRestoreEntryT& entry, int readCurrent)
{
    if (!entry.isValid() || indexOf(entry) >= 0)
        return 0;
    PoolRestoreEntryT kept;
    kept.assign(entry);
    // assign() leaves the flag out, and restoreOne() needs it for a double.
    kept.writeFlag = entry.writeFlag;
    if (readCurrent == 1 && kept.kind == PoolRestoreEntryT::KIND_STATUS)
    {
        short value = 0;
        if (devGetStatus(kept.id, value) != 0)
            return 0;
        kept.shortValue = value;
        kept.valueType = PoolRestoreEntryT::TYPE_SHORT;
        if (!kept.isValid())
            return 0;
    }
    m_entries.push_back(kept);
    return 1;
}

int PoolRestoreListC::contains(const PoolRestoreEntryT& entry) const
{
    return indexOf(entry) >= 0 ? 1 : 0;
}

int PoolRestoreListC::find(PoolRestoreEntryT& entry) const
{
    const int at = indexOf(entry);
    if (at < 0)
        return 0;
    const PoolRestoreEntryT& kept = m_entries[static_cast<std::size_t>(at)];
    entry.assign(kept);
    entry.writeFlag = kept.writeFlag;
    return 1;
}

int PoolRestoreListC::remove(const PoolRestoreEntryT& key)
{
    const int at = indexOf(key);
    if (at < 0)
        return 0;
    m_entries.erase(m_entries.begin() + at);
    return 1;
}

int PoolRestoreListC::restoreOne(const PoolRestoreEntryT& key)
{
    const int at = indexOf(key);
    if (at < 0)
        return 0;
    const PoolRestoreEntryT entry = m_entries[static_cast<std::size_t>(at)];
    short rc = 0;
    if (entry.kind == PoolRestoreEntryT::KIND_SYSTEM_VALUE && entry.valueType == PoolRestoreEntryT::TYPE_DOUBLE)
        rc = devSetSysValue(entry.id, entry.doubleValue, entry.writeFlag != 0);
    else if (entry.kind == PoolRestoreEntryT::KIND_SYSTEM_VALUE && entry.valueType == PoolRestoreEntryT::TYPE_TEXT)
        rc = devSetSysAscii(entry.id, entry.text);
    else if (entry.kind == PoolRestoreEntryT::KIND_STATUS && entry.valueType == PoolRestoreEntryT::TYPE_SHORT)
        rc = devSetStatus(entry.id, entry.shortValue);
    else
        return 0;
    // The entry goes even when the device refused the write; the 0 returned is then the only sign
    // of it.
    m_entries.erase(m_entries.begin() + at);
    return rc == 0 ? 1 : 0;
}

void PoolRestoreListC::restoreAll()
{
    while (!m_entries.empty())
    {
        // A copy, since restoreOne() may erase the element while its key is still needed for the
        // comparison.
        const PoolRestoreEntryT latest = m_entries.back();
        // A result of 0 has two causes: after a refused write the entry is already gone, while one
        // without a matching write call is still last. Keys are unique in the list, so sameKey()
        // tells the cases apart and no other entry is dropped.
        if (restoreOne(latest) == 0 && !m_entries.empty() && m_entries.back().sameKey(latest))
            m_entries.pop_back(); // not written back, but the list still empties
    }
    m_entries.clear();
    m_entries.shrink_to_fit();
}
