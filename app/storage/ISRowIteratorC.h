#pragma once
#include <string>

#include "app/storage/ISConnectionC.h"

class FSStorageC;

namespace IndexedStorage
{

// Base of the SQL iterators of the job storage: builds a statement, runs it
// on the storage's connection and reads its rows.
class ISRowIteratorC
{
public:
    enum SortKeyT
    {
        SORT_RECID = 0,
        SORT_JOB = 1,
        SORT_TEXTID = 2,
    };
    enum SortDirectionT
    {
        SORT_ASC = 0,
        SORT_DESC = 1,
    };

    ISRowIteratorC() = default;
    virtual ~ISRowIteratorC() = default;
    ISRowIteratorC(const ISRowIteratorC&) = delete;
    ISRowIteratorC& operator=(const ISRowIteratorC&) = delete;

    virtual void buildQuery() = 0;
    virtual std::string getOrderBy() const;
    virtual bool fetchRows();
    virtual void reset();
    virtual void setSortOrder(int key, int direction);
    virtual void clearSortOrder();
    virtual bool execute();
    virtual int getCount() const { return m_count; }

protected:
    // The storage singleton is asked at each use, so an iterator never holds
    // on to one that was destroyed and created again.
    static FSStorageC* storage();
    static ISConnectionC& connection();

    ISResultT m_result;
    ISConnectionC::ValuesT m_values;
    std::string m_statement;
    int m_count = 0;
    bool m_sortOn = false;
    int m_sortKey = SORT_RECID;
    int m_sortDirection = SORT_ASC;
};

} // namespace IndexedStorage
