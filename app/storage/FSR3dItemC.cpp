#include "app/storage/FSR3dItemC.h"

#include <cstring>
#include <string>

#include "app/storage/FSFieldbookItemC.h"
#include "app/storage/FSStorageC.h"

FSR3dItemC::FSR3dItemC(uint8_t itemType) : FSItemC(itemType) {}

bool FSR3dItemC::store()
{
    if (!insertStored(m_jobName, FS_CONTENT_ALIGNMENT))
        return false;
    return !m_recordFlag || addFlags();
}

bool FSR3dItemC::write(FSOStrStreamC& out)
{
    return FSItemC::write(out);
}

bool FSR3dItemC::read(FSIStrStreamC& in)
{
    if (!FSItemC::read(in))
        return false;
    m_recordFlag = (getFlagBits() & 1) != 0;
    fillRecordJobName(m_jobName, getRecordRef());
    return true;
}

bool FSR3dItemC::addFlags()
{
    if (m_recordFlag)
        setFlagBits(static_cast<uint16_t>(getFlagBits() | 1));
    return FSItemC::addFlags();
}

bool FSR3dItemC::save()
{
    return isSaved() || store();
}

bool FSR3dItemC::setJobName(const char* name)
{
    clearSaved();
    return setRecordJobName(m_jobName, name);
}

void FSR3dItemC::setFlag(bool on)
{
    m_recordFlag = on;
    clearSaved();
    if (on && getRecordRef().isValid())
        addFlags();
}

bool deleteAlignmentJob(char* name, size_t capacity)
{
    if (name == nullptr)
        return false;
    const size_t n = strnlen(name, capacity);
    if (n == capacity)
        return false; // no terminator within the buffer
    if (std::strchr(name, '_') == nullptr)
    {
        // Room for the '_' and the terminator, and a job name of 16 at most.
        if (n + 2 > capacity || n + 1 > FS_TEXT_MAX)
            return false;
        const size_t head = n < 3 ? n : 3;
        std::memmove(name + head + 1, name + head, n - head + 1);
        name[head] = '_';
    }
    const std::string jobName(name);
    return FSStorageC::getInstance()->deleteJobs(&jobName, FS_CONTENT_ALIGNMENT);
}

int countAlignmentRecords(const char* name)
{
    if (name == nullptr)
        return -1;
    return FSStorageC::getInstance()->countItems(name, FS_CONTENT_ALIGNMENT, 0);
}
