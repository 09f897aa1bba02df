#pragma once
#include <cstdint>
#include <vector>

#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSTextPatternT.h"

// Base of the iterators of the intersection-point road records: one item
// type in the jobs of one content type, unflagged records only. A point id
// given to open restricts the walk: "*" takes every record, an id with "*"
// is a pattern, any other id is matched exactly. The text-id filter of the
// query is case-blind, while the packed ids of the road tell "a" from "A":
// of the rows it gives, only those whose id equals the one given are
// passed on.
class FSIpRoadIteratorC : public FSItemIteratorC
{
public:
    ~FSIpRoadIteratorC() override = default;

    // Every job of the content type.
    bool start(bool last) override;
    // One job, from its first record.
    bool open(const char* jobName);
    // One job, the records of the point id (cut to 16 characters).
    bool open(const char* jobName, const char* pointId);

    bool hasPointId() const { return m_pointId.isActive(); }
    const char* getPointId() const { return m_pointId.text(); }
    int32_t getPointIdLength() const { return m_pointId.length(); }

    void getCurrentRef(FSRecordRefT& ref) const override;
    bool next() override;
    bool previous() override;
    bool isFirst() const override;
    bool isLast() const override;
    int getCount() override;
    int getPosition() const override;
    int count() override;

protected:
    // Their walks load every record they step on (a road's geometry, the
    // exact-id check): each row is read once, with its blob.
    FSIpRoadIteratorC(int contentType, uint8_t itemType) : m_contentType(contentType), m_itemType(itemType)
    {
        records().setLoadsEveryRow(true);
    }

private:
    // Whether the stored record's id (the first field of each of these
    // records) is exactly the held one.
    bool holdsExactId(const FSRecordRefT& ref) const;

    int m_contentType;
    uint8_t m_itemType;
    FSTextPatternT m_pointId;
    // The records of an exact id, in the query's order; m_exactPosition is
    // 1-based, 0 on none.
    bool m_exact = false;
    std::vector<FSRecordRefT> m_exactRecords;
    int m_exactPosition = 0;
};
