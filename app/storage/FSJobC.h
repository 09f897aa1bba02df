#pragma once
#include <memory>

#include "app/framework/TimeStampT.h"
#include "app/storage/FSItemC.h"

// The job record (item type 1): name, creator, two notes, creation time and
// content type, stored in the job it describes, so that storing it creates
// the job's file.
class FSJobC : public FSItemC
{
public:
    FSJobC();
    ~FSJobC() override = default;

    bool store() override;
    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getName() const { return m_name; }
    void setName(const char* name);
    const char* getCreator() const { return m_creator; }
    void setCreator(const char* creator);
    // nullptr for indexes other than 0 and 1.
    const char* getNote(int index) const;
    void setNote(int index, const char* text);
    const TimeStampT& getCreationTime() const { return m_creationTime; }
    void setCreationTime(const TimeStampT& time);
    int getContentType() const { return m_contentType; }
    // 1 and 2 only.
    bool setContentType(int contentType);

    bool deleteMeasJob();
    bool deleteFixPointJob();
    bool deleteJob();
    int countMeasItems();
    int countFixPointItems();

private:
    char m_name[FS_TEXT_CAPACITY] = {};
    char m_creator[FS_TEXT_CAPACITY] = {};
    char m_notes[2][FS_TEXT_CAPACITY] = {};
    TimeStampT m_creationTime;
    int m_contentType = FS_CONTENT_MEASUREMENT;
};

// The job record of a name, the measurement job's before the fixed-point
// job's; (-1, 0) and false when neither has one.
bool findJobRecord(const char* name, FSRecordRefT& ref);
std::unique_ptr<FSJobC> loadJob(const char* name);
bool deleteMeasJob(const char* name);
bool deleteFixPointJob(const char* name);
// Both jobs of the name; the result is that of the fixed-point job.
bool deleteJob(const char* name);
int countJobItems(const char* name, int contentType, int group);
bool deleteAllJobsOfContent(int contentType);
bool deleteAllMeasJobs();
bool deleteAllFixPointJobs();
// Measurement, fixed-point and alignment jobs; code lists stay.
bool deleteAllJobs();
