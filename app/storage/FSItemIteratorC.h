#pragma once
#include <cstdint>
#include <vector>

#include "app/storage/FSRecordRefT.h"
#include "app/storage/ISRecordIteratorC.h"

// Walks stored records by item type, job name, content type, text id and
// record flag, forwards or backwards, with wrap-around. Positions are
// 1-based; 0 means on no record.
class FSItemIteratorC
{
public:
    static constexpr int MAX_TYPES = 116;
    enum SortKeyT
    {
        SORT_RECORD_ID = 0,
        SORT_TEXT_ID = 1,
    };

    FSItemIteratorC() = default;
    virtual ~FSItemIteratorC() = default;
    FSItemIteratorC(const FSItemIteratorC&) = delete;
    FSItemIteratorC& operator=(const FSItemIteratorC&) = delete;

    virtual bool start(bool fromEnd);
    virtual void addItemType(uint8_t type);
    virtual void addItemTypeGroup(int group, bool pointsOnly);
    virtual bool hasItemTypes() const { return !m_types.empty(); }
    virtual void clearItemTypes();
    virtual void setSortOrder(int key, bool ascending);
    virtual void getSortOrder(int& key, bool& ascending) const;
    // getCurrentRef and next inline: a walk calls them for every record.
    virtual void getCurrentRef(FSRecordRefT& ref) const
    {
        if (m_position == 0 || !m_records.getCurrent(ref))
            ref = FSRecordRefT::empty();
    }
    virtual bool next()
    {
        if (m_position == 0)
            return false;
        FSRecordRefT ref;
        if (m_records.next(ref))
        {
            ++m_position;
            return true;
        }
        return wrapAround();
    }
    virtual bool previous();
    virtual bool isFirst() const { return m_position == 1; }
    virtual bool isLast() const { return m_position == m_count; }
    virtual int getCount();
    virtual int getPosition() const { return m_position; }
    virtual int count();
    // Stands on the record with the key, found by key instead of by steps;
    // false, the position as it was, when the list does not hold it (or has
    // not been started).
    bool seekKey(int32_t key);
    // Takes rows deleted since the start out of the list, without starting
    // again: it stays on its record, or, when that one went, stands where
    // the next step forwards lands on the record after it. False, the list
    // unchanged, when the rows cannot be placed that way (start again).
    bool dropRows(const std::vector<FSRecordRefT>& gone);
    // Reads the entries next to the current record, before rows near it are
    // deleted: dropRows then finds them among the loaded entries.
    void loadAround();

    void setJobName(const char* name);
    void clearJobName() { setJobName(nullptr); }
    void setContentType(int contentType);
    void clearContentType();
    void setTextIdFilter(const char* text);
    void setTextIdPattern(const char* pattern, int mode);
    void clearTextIdFilter();
    void setTextIdExact(const char* text);
    // 1: only rows whose record flag is clear; any other mode: all rows.
    void setUnflaggedOnly(int mode);
    bool getWrapAround() const { return m_wrapAround; }
    void setWrapAround(bool on) { m_wrapAround = on; }
    void invalidate();
    // One item type in the jobs of a content type (jobName nullptr: every
    // job of it), optionally only the unflagged rows, from the first or the
    // last record.
    bool startOn(int contentType, const char* jobName, uint8_t itemType, bool unflaggedOnly, bool last);

    IndexedStorage::ISRecordIteratorC& records() { return m_records; }

private:
    void handOver();
    // next past the last record: on the first again with wrap-around, else
    // on none.
    bool wrapAround();

    IndexedStorage::ISRecordIteratorC m_records;
    int m_position = 0;
    int m_count = -1;
    std::vector<uint8_t> m_types;
    bool m_wrapAround = true;
    int m_sortKey = SORT_RECORD_ID;
    bool m_ascending = true;
};
