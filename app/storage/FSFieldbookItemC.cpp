#include "app/storage/FSFieldbookItemC.h"

#include <cstring>
#include <string>

#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSThematicCodingValueC.h"

bool setRecordJobName(char (&to)[FS_TEXT_CAPACITY], const char* name)
{
    to[0] = '\0';
    if (name == nullptr)
        return false;
    const size_t n = std::strlen(name);
    if (n > FS_TEXT_MAX)
        return false;
    std::memcpy(to, name, n + 1);
    return n >= 1;
}

void fillRecordJobName(char (&to)[FS_TEXT_CAPACITY], const FSRecordRefT& ref)
{
    to[0] = '\0';
    FSStorageC* storage = FSStorageC::getInstance();
    if (const std::string* known = storage->knownJobName(ref))
    {
        // A kept name fits (a longer one reads as ""): no length to count.
        std::memcpy(to, known->c_str(), known->size() + 1);
        return;
    }
    std::string name;
    if (storage->getJobName(ref, name))
        setRecordJobName(to, name.c_str());
}

bool FSFieldbookItemC::header(FSFieldListC& fields)
{
    uint32_t seconds = m_timeStamp.getSeconds();
    fields.uint32(seconds).byte(m_appId).byte(m_appSubId);
    if (fields.isReading() && fields.isGood())
        m_timeStamp.setSeconds(seconds);
    return fields.isGood();
}

bool FSFieldbookItemC::write(FSOStrStreamC& out)
{
    if (!FSItemC::write(out))
        return false;
    FSFieldListC fields(out);
    return header(fields);
}

bool FSFieldbookItemC::read(FSIStrStreamC& in)
{
    if (!FSItemC::read(in))
        return false;
    FSFieldListC fields(in);
    if (!header(fields))
        return false;
    takeStoredFlag();
    fillRecordJobName(m_jobName, getRecordRef());
    return true;
}

bool FSFieldbookItemC::store()
{
    if (!insertStored(m_jobName, FS_CONTENT_MEASUREMENT))
        return false;
    // Inserts write fs_flag1 = 0; a flagged record sets its bit afterwards.
    return !m_recordFlag || addFlags();
}

bool FSFieldbookItemC::updateInJob()
{
    // A rewrite stores fs_flag1 = 0; the record flag of the row survives it.
    const bool flagged = m_recordFlag || (getStoredFlags() & 1) != 0;
    if (!updateStored(m_jobName, FS_CONTENT_MEASUREMENT))
        return false;
    if (!flagged)
        return true;
    setFlagBits(static_cast<uint16_t>(getFlagBits() | 1));
    return FSItemC::addFlags();
}

bool FSFieldbookItemC::addFlags()
{
    if (m_recordFlag)
        setFlagBits(static_cast<uint16_t>(getFlagBits() | 1));
    return FSItemC::addFlags();
}

void FSFieldbookItemC::setTimeStamp(const TimeStampT& time)
{
    m_timeStamp = time;
    clearSaved();
}

void FSFieldbookItemC::setAppId(uint8_t id)
{
    m_appId = id;
    clearSaved();
}

void FSFieldbookItemC::setAppSubId(uint8_t id)
{
    m_appSubId = id;
    clearSaved();
}

bool FSFieldbookItemC::setJobName(const char* name)
{
    clearSaved();
    return setRecordJobName(m_jobName, name);
}

void FSFieldbookItemC::setFlag(bool on)
{
    m_recordFlag = on;
    clearSaved();
    if (on && getRecordRef().isValid())
        addFlags();
}

bool FSFieldbookItemC::holdRef(FSRecordRefT& held, const FSRecordRefT& ref)
{
    held = ref;
    clearSaved();
    return ref.isValid();
}

bool FSFieldbookItemC::findPrecedingRecord(uint8_t itemType, FSRecordRefT& ref, bool backward)
{
    ref = FSRecordRefT::empty();
    const FSRecordRefT& own = getRecordRef();
    if (itemType == 0 || itemType > FS_ITEM_LAST || !own.isValid())
        return false;

    if (getItemType() == FS_ITEM_MEASUREMENT && itemType == FS_ITEM_THEMATIC_CODING)
    {
        // A point's thematic coding is the one its measurement links to, and
        // only when it names the same point: no search through the job.
        FSMeasurementC measurement;
        if (!measurement.load(own))
            return false;
        FSRecordRefT coding;
        measurement.getLinkedRef(coding);
        FSThematicCodingValueC value;
        if (!coding.isValid() || !value.load(coding) ||
            std::strcmp(value.getPointId(), measurement.getPointId()) != 0)
            return false;
        ref = coding;
        return true;
    }

    // By the type's index, not by a list of the job's rows of that type:
    // a list would count the rows before the record to place itself.
    return FSStorageC::getInstance()->findNearestOfType(own, itemType, backward, ref);
}

void FSFieldbookItemC::getLinkedRef(FSRecordRefT& ref, uint8_t itemType, FSRecordRefT& held, bool backward)
{
    if (!held.isValid())
    {
        if (!findPrecedingRecord(itemType, held, backward))
            held = FSRecordRefT::empty();
    }
    ref = held;
}
