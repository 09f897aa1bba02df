#include "app/storage/FSJobC.h"

#include <string>

#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSStorageC.h"

FSJobC::FSJobC() : FSItemC(FS_ITEM_JOB) {}

bool FSJobC::store()
{
    return insertStored(m_name, m_contentType);
}

bool FSJobC::write(FSOStrStreamC& out)
{
    if (!FSItemC::write(out))
        return false;
    out.writeText(m_name);
    out.writeText(m_creator);
    out.writeUInt32(m_creationTime.getSeconds());
    out.writeInt32(m_contentType);
    out.writeText(m_notes[0]);
    out.writeText(m_notes[1]);
    return out.isGood();
}

bool FSJobC::read(FSIStrStreamC& in)
{
    if (!FSItemC::read(in))
        return false;
    uint32_t seconds = 0;
    int32_t contentType = 0;
    in.readText(m_name, FS_TEXT_CAPACITY);
    in.readText(m_creator, FS_TEXT_CAPACITY);
    in.readUInt32(seconds);
    in.readInt32(contentType);
    in.readText(m_notes[0], FS_TEXT_CAPACITY);
    in.readText(m_notes[1], FS_TEXT_CAPACITY);
    if (!in.isGood())
        return false;
    m_creationTime.setSeconds(seconds);
    m_contentType = contentType;
    return true;
}

void FSJobC::setName(const char* name)
{
    copyText(m_name, name);
    clearSaved();
}

void FSJobC::setCreator(const char* creator)
{
    copyText(m_creator, creator);
    clearSaved();
}

const char* FSJobC::getNote(int index) const
{
    return index == 0 || index == 1 ? m_notes[index] : nullptr;
}

void FSJobC::setNote(int index, const char* text)
{
    if (index == 0 || index == 1)
        copyText(m_notes[index], text);
}

void FSJobC::setCreationTime(const TimeStampT& time)
{
    m_creationTime = time;
    clearSaved();
}

bool FSJobC::setContentType(int contentType)
{
    if (contentType != FS_CONTENT_MEASUREMENT && contentType != FS_CONTENT_FIXPOINT)
        return false;
    m_contentType = contentType;
    return true;
}

bool FSJobC::deleteMeasJob()
{
    return ::deleteMeasJob(m_name);
}

bool FSJobC::deleteFixPointJob()
{
    return ::deleteFixPointJob(m_name);
}

bool FSJobC::deleteJob()
{
    return ::deleteJob(m_name);
}

int FSJobC::countMeasItems()
{
    return countJobItems(m_name, FS_CONTENT_MEASUREMENT, 0);
}

int FSJobC::countFixPointItems()
{
    return countJobItems(m_name, FS_CONTENT_FIXPOINT, 0);
}

namespace
{
bool firstJobRecord(const char* name, int contentType, FSRecordRefT& ref)
{
    FSItemIteratorC it;
    it.setJobName(name);
    it.setContentType(contentType);
    it.addItemType(FS_ITEM_JOB);
    // Its callers load the record found next.
    it.records().setLoadsFirstRows(true);
    if (!it.start(false))
        return false;
    it.getCurrentRef(ref);
    return ref.isValid();
}
} // namespace

bool findJobRecord(const char* name, FSRecordRefT& ref)
{
    ref = FSRecordRefT::empty();
    if (name == nullptr)
        return false;
    if (firstJobRecord(name, FS_CONTENT_MEASUREMENT, ref) || firstJobRecord(name, FS_CONTENT_FIXPOINT, ref))
        return true;
    ref = FSRecordRefT::empty();
    return false;
}

std::unique_ptr<FSJobC> loadJob(const char* name)
{
    FSRecordRefT ref;
    if (!findJobRecord(name, ref))
        return nullptr;
    auto job = std::make_unique<FSJobC>();
    if (!job->load(ref))
        return nullptr;
    return job;
}

bool deleteMeasJob(const char* name)
{
    if (name == nullptr)
        return false;
    const std::string n(name);
    return FSStorageC::getInstance()->deleteJobs(&n, FS_CONTENT_MEASUREMENT);
}

bool deleteFixPointJob(const char* name)
{
    if (name == nullptr)
        return false;
    const std::string n(name);
    return FSStorageC::getInstance()->deleteJobs(&n, FS_CONTENT_FIXPOINT);
}

bool deleteJob(const char* name)
{
    if (name == nullptr)
        return false;
    deleteMeasJob(name);
    return deleteFixPointJob(name);
}

int countJobItems(const char* name, int contentType, int group)
{
    if (name == nullptr)
        return 0;
    return FSStorageC::getInstance()->countItems(name, contentType, group);
}

bool deleteAllJobsOfContent(int contentType)
{
    return FSStorageC::getInstance()->deleteJobs(nullptr, contentType);
}

bool deleteAllMeasJobs()
{
    return deleteAllJobsOfContent(FS_CONTENT_MEASUREMENT);
}

bool deleteAllFixPointJobs()
{
    return deleteAllJobsOfContent(FS_CONTENT_FIXPOINT);
}

bool deleteAllJobs()
{
    deleteAllJobsOfContent(FS_CONTENT_MEASUREMENT);
    deleteAllJobsOfContent(FS_CONTENT_FIXPOINT);
    return deleteAllJobsOfContent(FS_CONTENT_ALIGNMENT);
}
