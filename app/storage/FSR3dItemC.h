#pragma once
#include <cstddef>
#include <cstdint>

#include "app/storage/FSItemC.h"

// Base of the records of an alignment job (content type 4): a horizontal
// alignment or a vertical profile, its head record, its elements and an end
// record. Only the item-type byte is its own part of the blob; the record
// flag (bit 0 of the stored row) and the job name (from the registry) are
// held beside it.
class FSR3dItemC : public FSItemC
{
public:
    explicit FSR3dItemC(uint8_t itemType);
    ~FSR3dItemC() override = default;

    // Inserts into the alignment job named in the record.
    bool store() override;
    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    bool addFlags() override;
    // True at once when saved, otherwise store.
    virtual bool save();

    const char* getJobName() const { return m_jobName; }
    // True for 1 to 16 characters; nullptr or a longer name clears it.
    bool setJobName(const char* name);
    bool getFlag() const { return m_recordFlag; }
    // Setting the flag of a stored record sets the stored bit at once.
    void setFlag(bool on);

private:
    bool m_recordFlag = false;
    char m_jobName[FS_TEXT_CAPACITY] = {};
};

// Deletes every alignment job of the name. A name without '_' is first
// repaired in the caller's buffer (of capacity bytes): its first three
// characters, '_', then the rest ("ABC123" becomes "ABC_123"). False for a
// null name, a repaired name that would not fit the buffer or 16
// characters, and when no job was deleted.
bool deleteAlignmentJob(char* name, size_t capacity = FS_TEXT_CAPACITY);
// The number of records of the alignment job; 0 when there is no such job,
// -1 when the storage cannot be used.
int countAlignmentRecords(const char* name);
