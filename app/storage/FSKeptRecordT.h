#pragma once
#include <memory>

#include "app/storage/FSRecordRefT.h"
#include "app/storage/FSStorageC.h"

// One record of a type kept as loaded last, answered again for the same
// reference while the storage's rows are unchanged (its row stamp). The
// measurements of a job link to the few corrections, station and
// orientation records in force: a walk through them would otherwise load
// and decode the same records for every measurement. A failed load is not
// kept, so it is tried again.
template <class RecordT>
class FSKeptRecordT
{
public:
    // The record of the reference, or null when it does not load (as
    // RecordT::load answers).
    const RecordT* load(const FSRecordRefT& ref)
    {
        FSStorageC* storage = FSStorageC::getInstance();
        const FSStorageC::RowStampT stamp = storage->getRowStamp();
        if (m_record && m_ref == ref && m_stamp == stamp)
            return m_record.get();
        m_record.reset();
        auto record = std::make_unique<RecordT>();
        if (!record->load(ref))
            return nullptr;
        m_record = std::move(record);
        m_ref = ref;
        // The stamp after the load: the load itself changes no row.
        m_stamp = storage->getRowStamp();
        return m_record.get();
    }
    void forget() { m_record.reset(); }

private:
    std::unique_ptr<RecordT> m_record;
    FSRecordRefT m_ref;
    FSStorageC::RowStampT m_stamp;
};
