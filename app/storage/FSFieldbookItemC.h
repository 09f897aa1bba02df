#pragma once
#include <cstdint>

#include "app/framework/TimeStampT.h"
#include "app/storage/FSFieldListC.h"
#include "app/storage/FSItemC.h"

// Base of every record of a measurement job (the fieldbook). Its blob begins
// with the fieldbook header: item type, time stamp, application id and
// sub-id. The record flag lives in bit 0 of the stored row, the job name in
// the registry; neither is part of the blob.
class FSFieldbookItemC : public FSItemC
{
public:
    explicit FSFieldbookItemC(uint8_t itemType) : FSItemC(itemType) {}
    ~FSFieldbookItemC() override = default;

    bool store() override;
    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    bool addFlags() override;

    const TimeStampT& getTimeStamp() const { return m_timeStamp; }
    void setTimeStamp(const TimeStampT& time);
    uint8_t getAppId() const { return m_appId; }
    void setAppId(uint8_t id);
    uint8_t getAppSubId() const { return m_appSubId; }
    void setAppSubId(uint8_t id);
    const char* getJobName() const { return m_jobName; }
    // True for 1 to 16 characters; nullptr or a longer name clears it.
    bool setJobName(const char* name);
    bool getFlag() const { return m_recordFlag; }
    // Setting the flag of a stored record sets the stored bit at once;
    // clearing it changes the object only.
    void setFlag(bool on);

    // The nearest record of the type before (backward) or after this one in
    // its job; (-1, 0) and false when there is none or this is not stored.
    bool findPrecedingRecord(uint8_t itemType, FSRecordRefT& ref, bool backward);
    // The held reference when valid; else the search above, whose answer is
    // then held. ref is a copy of the held reference.
    void getLinkedRef(FSRecordRefT& ref, uint8_t itemType, FSRecordRefT& held, bool backward);

protected:
    // Holds a link reference; true when it is valid.
    bool holdRef(FSRecordRefT& held, const FSRecordRefT& ref);
    // The measurement-job store shared by the classes that rewrite their row.
    bool updateInJob();
    // The record flag from the flag bits of the loaded row.
    void takeStoredFlag() { m_recordFlag = (getFlagBits() & 1) != 0; }

private:
    bool header(FSFieldListC& fields);

    TimeStampT m_timeStamp;
    uint8_t m_appId = 0;
    uint8_t m_appSubId = 0;
    bool m_recordFlag = false;
    char m_jobName[FS_TEXT_CAPACITY] = {};
};

// Copies a name of 1 to 16 characters into a record's job-name buffer; any
// other name leaves the buffer empty. True when the name was taken.
bool setRecordJobName(char (&to)[FS_TEXT_CAPACITY], const char* name);
// Fills a record's job-name buffer from the registry name of its job.
void fillRecordJobName(char (&to)[FS_TEXT_CAPACITY], const FSRecordRefT& ref);
