#pragma once
#include <cstdint>
#include <vector>

#include "app/online/PoolRestoreEntryT.h"

// Pool values an application changes only while it runs, kept in the order
// they were saved and written back when it ends. A key (kind, id) is kept
// once: the value from before the first change is the one restored. Look-ups
// walk from the latest entry back.
class PoolRestoreListC
{
public:
    PoolRestoreListC() = default;

    // Appends a valid entry whose key is not kept yet; with readCurrent a
    // status is read now (a status that cannot be read is refused, so nothing
    // unknown is ever written back). 1 when added, else 0.
    int add(const PoolRestoreEntryT& entry, int readCurrent);
    int contains(const PoolRestoreEntryT& entry) const;
    // 1 and the kept entry copied out, or 0.
    int find(PoolRestoreEntryT& entry) const;
    // 1 when the latest entry with the key was removed.
    int remove(const PoolRestoreEntryT& key);
    // Writes the entry back and removes it; 1 only when the write succeeded.
    // An entry it cannot write is kept and gives 0.
    int restoreOne(const PoolRestoreEntryT& key);
    // Every entry, the latest first; the list is empty afterwards.
    void restoreAll();
    int count() const { return static_cast<int>(m_entries.size()); }

private:
    // Index of the latest entry with the key, or -1.
    int indexOf(const PoolRestoreEntryT& key) const;

    std::vector<PoolRestoreEntryT> m_entries;
};
