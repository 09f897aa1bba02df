/*
 * Narrows a text into a zero-filled buffer for the records, and finds one record of a type by
 * sorting the job's records on their id and taking the one the iterator starts at.
 */
#include "app/programs/traverse/traverse/TraRecordText.h"

#include "app/framework/DevFacade.h"
#include "app/storage/FSUserIteratorC.h"

namespace
{
constexpr unsigned short TRARECORD_JOB = 913;
constexpr std::size_t TRARECORD_NARROW = 64;
} // namespace

TraRecordTextT::TraRecordTextT(const FixStringT& text)
{
    char narrow[TRARECORD_NARROW] = {};
    // A text that cannot be narrowed leaves the buffer all zeros.
    if (!text.toNarrow(narrow, sizeof narrow))
        return;
    for (std::size_t i = 0; i < FS_TEXT_MAX && narrow[i] != '\0'; ++i)
        buffer[i] = narrow[i];
}

FSRecordRefT traFindRecord(std::uint8_t itemType, bool newest)
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(TRARECORD_JOB, job) != 0)
        return FSRecordRefT::empty();
    FSUserIteratorC records;
    records.setJobName(job);
    records.addItemType(itemType);
    // Sorting ascending or descending decides which end of the job comes first.
    records.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, !newest);
    FSRecordRefT ref = FSRecordRefT::empty();
    if (records.start(false) && records.getCount() > 0)
        records.getCurrentRef(ref);
    return ref;
}
