/*
 * Looks up the job records that carry a point id, either directly through the iterator or by
 * starting the point-search application. Both ways leave their outcome in the same members: the
 * iterator's position, the point kind and a reference to the record. The taken flag decides which
 * of them counts: when set, the reference filled by the search application, otherwise the
 * iterator's current record. After an application search, takeResult has to run before the item
 * type is read, and readFoundPoint then checks that the record can be loaded.
 */
#include "app/services/PointLookupC.h"

#include <cstring>

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/PointSearchIC.h"
#include "app/framework/QuillIC.h"
#include "app/framework/StatusSettingsC.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/services/NotAvailableBox.h"
#include "app/services/PointRecords.h"
#include "app/services/SettingsCacheC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSHipTargetC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "app/storage/FSUgtTargetPointC.h"

namespace
{
const std::int16_t POINT_LOOKUP_BUSY_ADGET = 21;
const unsigned short POINT_LOOKUP_JOB_TEXT = 913;
const std::size_t POINT_LOOKUP_ID_LENGTH = 17;
// The title of the box shown while the point search is not built in.
const TEXT_ID POINT_LOOKUP_SEARCH_NAME = 23619;

// A result that ends the walk of findPoint: a usable measurement or a point
// record.
bool pointLookupIsPoint(const FSRecordRefT& ref)
{
    // Only a measurement is loaded here, since it also has to be usable as a point. The other
    // types are accepted by type alone; readFoundPoint loads them later.
    switch (ref.type)
    {
    case FS_ITEM_MEASUREMENT:
        return readMeasurementRecord(ref);
    case FS_ITEM_STATION:
    case FS_ITEM_HIDDEN_POINT_TARGET:
    case FS_ITEM_UGT_TARGET_POINT:
    case FS_ITEM_FIXED_POINT:
    case FS_ITEM_UGT_FIXED_POINT:
        return true;
    default:
        return false;
    }
}

// Loads into a temporary record only to learn whether the reference leads to a readable one; the
// data is dropped.
template <class RecordT>
bool pointLookupLoads(const FSRecordRefT& ref)
{
    RecordT record;
    return record.load(ref);
}
} // namespace

std::uint32_t PointLookupC::filterMask(std::int32_t filterKind)
{
    static const std::uint32_t masks[] = {41, 43, 61, 63, 48};
    // Tested before the table is indexed; a kind such as -1 or 5 falls back to the mask of kind 0.
    if (filterKind < 0 || filterKind > 4)
        return masks[0];
    return masks[filterKind];
}

// Three item types share KIND_FIXED, so the item type cannot be recovered from that kind.
// KIND_SEARCH_FIXED and KIND_SEARCH_MINING_FIXED do not come from here; they are answers of the
// point search.
std::int32_t PointLookupC::kindOfItemType(std::uint8_t itemType)
{
    switch (itemType)
    {
    case FS_ITEM_MEASUREMENT:
        return KIND_MEASUREMENT;
    case FS_ITEM_STATION:
        return KIND_STATION;
    case FS_ITEM_HIDDEN_POINT_TARGET:
        return KIND_HIDDEN_POINT;
    case FS_ITEM_UGT_TARGET_POINT:
    case FS_ITEM_FIXED_POINT:
    case FS_ITEM_UGT_FIXED_POINT:
        return KIND_FIXED;
    default:
        return KIND_NONE;
    }
}

// Gives the iterator the mask of filter kind 0 until a search selects another.
PointLookupC::PointLookupC()
{
    m_iterator.selectItemTypes(filterMask(0));
}

// Returns with the iterator on the point found. The kind is cleared at the start because findPoint
// does not reset it when it finds nothing.
bool PointLookupC::searchById(const FixStringT& pointId, std::int32_t filterKind)
{
    BusyStateAdgC busy(POINT_LOOKUP_BUSY_ADGET);
    busy.show();
    char id[64] = {};
    // A text that does not convert is searched as an empty id. Otherwise the id is cut to 17
    // characters, and m_pointId keeps the cut form.
    if (!pointId.toNarrow(id, sizeof id))
        id[0] = '\0';
    id[POINT_LOOKUP_ID_LENGTH] = '\0';
    m_pointId.assignNarrow(id);
    m_pointKind = KIND_NONE;

    // The job the point search remembers, else the current job.
    char job[DEV_SYS_TEXT_SIZE] = {};
    const SettingsCacheC* cache = SettingsCacheC::instance();
    if (cache != nullptr && cache->getRememberedSearchJob()[0] != '\0')
    {
        const char* remembered = cache->getRememberedSearchJob();
        // Leaves one byte for the terminator, so a longer remembered name is cut to fit.
        const std::size_t n = strnlen(remembered, sizeof job - 1);
        std::memcpy(job, remembered, n);
        job[n] = '\0';
    }
    else if (devGetSysAscii(POINT_LOOKUP_JOB_TEXT, job) != 0)
        job[0] = '\0';

    // The filter, sort order and item types are all set before searchInJob, so that the search
    // works with them.
    m_iterator.invalidate();
    m_iterator.setUnflaggedOnly(1);
    int sortKey = 0;
    int ascending = 0;
    StatusSettingsC::getInstance().getStatus309And303(sortKey, ascending);
    m_iterator.setSortOrder(sortKey == 1 ? FSItemIteratorC::SORT_TEXT_ID : FSItemIteratorC::SORT_RECORD_ID,
                            ascending != 0);
    m_iterator.selectItemTypes(filterMask(filterKind));
    m_count = 0;
    if (job[0] == '\0' || !m_iterator.searchInJob(job, id))
    {
        m_found = 0;
        m_itemType = 0;
        return false;
    }
    const int count = m_iterator.getCount();
    // The member has 16 bits: 40,000 results are stored as 32,767 instead of turning negative.
    // findPoint asks the iterator itself and is not bound by this cap.
    m_count = static_cast<std::int16_t>(count > 0x7FFF ? 0x7FFF : count);
    return findPoint();
}

// Walks backwards from the last result and stops at the first usable point: if the last two of
// five results are unusable measurements, the third is taken. On failure m_found and m_itemType
// are cleared, but m_pointKind keeps its value.
bool PointLookupC::findPoint()
{
    m_found = 0;
    m_itemType = 0;
    const int count = m_iterator.getCount();
    if (count <= 0)
        return false;
    if (!m_iterator.isLast() && !m_iterator.start(true))
        return false;
    // The first step looks at the current result without moving. Counting the steps ends the walk,
    // since previous() wraps around.
    for (int step = 0; step < count; ++step)
    {
        if (step > 0 && !m_iterator.previous())
            return false;
        FSRecordRefT ref;
        m_iterator.getCurrentRef(ref);
        if (pointLookupIsPoint(ref))
        {
            m_found = 1;
            m_itemType = ref.type;
            m_pointKind = kindOfItemType(ref.type);
            return true;
        }
    }
    return false;
}

// Sets the taken flag before the search starts, because the search application receives a pointer
// to it. The start dialog passed on is 0.
void PointLookupC::startSearch(CommandC*& command, const FixStringT& pointId, std::uint8_t programCode,
                               bool checkFlag, std::int32_t filterKind, bool taken, bool allJobs)
{
    m_taken = taken ? 1 : 0;
    startPointSearch(command, pointId, programCode, checkFlag, filterKind, 0, allJobs);
}

void PointLookupC::startSearchFromDialog(CommandC*& command, const FixStringT& pointId, std::uint8_t programCode,
                                         bool checkFlag, std::int32_t filterKind, std::int16_t dialogId,
                                         bool allJobs)
{
    // For example, 8330 sets the flag and 8331 clears it; the id also goes on as the start dialog.
    m_taken = (dialogId == 8315 || dialogId == 8330 || dialogId == 8370) ? 1 : 0;
    startPointSearch(command, pointId, programCode, checkFlag, filterKind, dialogId, allJobs);
}

void PointLookupC::startPointSearch(CommandC*& command, const FixStringT& pointId, std::uint8_t programCode,
                                    bool checkFlag, std::int32_t filterKind, std::int16_t startDialog,
                                    bool allJobs)
{
    m_pointId.assign(pointId);
    // A search for another program forgets the text and the job remembered
    // for the last: a later lookup without dialog never searches the job
    // another program chose.
    if (SettingsCacheC* cache = SettingsCacheC::instance())
    {
        // Compared before the new program code is stored; in the other order the two would be
        // equal and nothing would be forgotten.
        if (cache->getSearchKind() != programCode)
        {
            cache->clearRememberedPointId();
            cache->clearRememberedSearchJob();
        }
        cache->setSearchKind(programCode);
    }
    PointSearchIC* search = PointSearchIC::instance();
    // The application gets pointers to this object's members, so the object must stay alive and in
    // place until the search has ended.
    ApplicationC* application =
        search != nullptr ? search->createPointSearch(&m_pointId, &m_iterator, &m_pointKind, &m_takenRef,
                                                      programCode, checkFlag, &m_taken, startDialog, allJobs)
                          : nullptr;
    if (application == nullptr)
    {
        // Never silence: the operator learns that the search is missing.
        showNotAvailableBox(POINT_LOOKUP_SEARCH_NAME);
        // The caller's command is replaced, not left dangling: the pointer was passed by reference
        // and now refers to the new no-operation command. Deleting a null command does nothing.
        delete command;
        command = new NopCmdC();
        return;
    }
    m_iterator.selectItemTypes(filterMask(filterKind));
    // The kind is checked first because the static_cast itself does not verify the type.
    ApplCmdC* start = command != nullptr && command->getKind() == CMD_KIND_APPL ? static_cast<ApplCmdC*>(command)
                                                                                 : nullptr;
    if (start == nullptr)
    {
        delete command;
        start = new ApplCmdC();
        // Only a newly made command needs an executor set; a reused one keeps its own.
        start->setExecutor(QuillIC::instance());
        command = start;
    }
    start->setOperation(application, APPL_OP_START);
}

// The id is handed out only if a point was chosen. What happens next depends on the taken flag:
// either the kind is translated into an item type, or the iterator is brought back to the chosen
// record.
void PointLookupC::takeResult(FixStringT* pointId)
{
    BusyStateAdgC busy(POINT_LOOKUP_BUSY_ADGET);
    busy.show();
    if (m_pointKind != KIND_NONE && pointId != nullptr)
        pointId->assign(m_pointId);
    if (m_taken != 0)
    {
        switch (m_pointKind)
        {
        case KIND_SEARCH_FIXED:
            m_itemType = FS_ITEM_FIXED_POINT;
            break;
        case KIND_SEARCH_MINING_FIXED:
            m_itemType = FS_ITEM_UGT_FIXED_POINT;
            break;
        case KIND_MEASUREMENT:
            m_itemType = FS_ITEM_MEASUREMENT;
            break;
        case KIND_STATION:
            m_itemType = FS_ITEM_STATION;
            break;
        // Any other kind leaves the item type unchanged.
        default:
            break;
        }
        return;
    }
    if (m_pointKind < KIND_MEASUREMENT || m_pointKind > KIND_SEARCH_MINING_FIXED)
        return;
    // The chosen result stays current; findPoint only renews the kind.
    FSRecordRefT chosen;
    // Saved first because findPoint moves the iterator.
    m_iterator.getCurrentRef(chosen);
    findPoint();
    const int count = m_iterator.getCount();
    // Goes forward, with wrapping, until the chosen record is current again. If the second of five
    // was chosen and findPoint stopped at the fifth, two moves lead over the first to the second.
    for (int step = 0; step < count; ++step)
    {
        FSRecordRefT ref;
        m_iterator.getCurrentRef(ref);
        if (ref == chosen)
            break;
        m_iterator.next();
    }
    // Replaces the type findPoint stored for the record where it stopped.
    m_itemType = chosen.type;
}

// Gives the empty reference when no kind is set or the record does not load.
FSRecordRefT PointLookupC::readFoundPoint()
{
    if (m_pointKind == KIND_NONE)
        return FSRecordRefT::empty();
    if (m_taken != 0)
    {
        bool loads = false;
        switch (m_pointKind)
        {
        case KIND_SEARCH_FIXED:
            loads = pointLookupLoads<FSFixedPointC>(m_takenRef);
            break;
        case KIND_SEARCH_MINING_FIXED:
            loads = pointLookupLoads<FSUgtFixedPointC>(m_takenRef);
            break;
        case KIND_STATION:
            loads = pointLookupLoads<FSStationC>(m_takenRef);
            break;
        case KIND_MEASUREMENT:
            loads = true;
            break;
        default:
            break;
        }
        return loads ? m_takenRef : FSRecordRefT::empty();
    }
    FSRecordRefT current;
    m_iterator.getCurrentRef(current);
    bool loads = false;
    // Goes by the type of the iterator's current record, not by m_pointKind. A measurement must
    // also be usable as a point.
    switch (current.type)
    {
    case FS_ITEM_STATION:
        loads = pointLookupLoads<FSStationC>(current);
        break;
    case FS_ITEM_MEASUREMENT:
        loads = readMeasurementRecord(current);
        break;
    case FS_ITEM_FIXED_POINT:
        loads = pointLookupLoads<FSFixedPointC>(current);
        break;
    case FS_ITEM_UGT_TARGET_POINT:
        loads = pointLookupLoads<FSUgtTargetPointC>(current);
        break;
    case FS_ITEM_UGT_FIXED_POINT:
        loads = pointLookupLoads<FSUgtFixedPointC>(current);
        break;
    case FS_ITEM_HIDDEN_POINT_TARGET:
        loads = pointLookupLoads<FSHipTargetC>(current);
        break;
    default:
        break;
    }
    if (!loads)
        return FSRecordRefT::empty();
    // Remembered only after a successful load, so a failure keeps the earlier reference.
    m_takenRef = current;
    return current;
}

// Searches from the current position; since next() wraps, earlier results are reached too. Without
// a match the point kind stays as it was. The item type is not updated here.
void PointLookupC::selectByRecordId(std::int32_t key)
{
    updateCount();
    if (m_count < 0)
    {
        m_count = 0;
        return;
    }
    if (m_count == 0)
        return;
    BusyStateAdgC busy(POINT_LOOKUP_BUSY_ADGET);
    busy.show();
    for (int step = 0; step < m_count; ++step)
    {
        FSRecordRefT ref;
        m_iterator.getCurrentRef(ref);
        if (ref.key == key)
        {
            m_pointKind = kindOfItemType(ref.type);
            return;
        }
        m_iterator.next();
    }
}

// Moves only the iterator; m_pointKind and m_itemType still describe the earlier point.
std::uint8_t PointLookupC::nextPoint()
{
    if (m_iterator.getCount() <= 0 || !m_iterator.next())
        return 0;
    FSRecordRefT ref;
    m_iterator.getCurrentRef(ref);
    return ref.type;
}

std::uint8_t PointLookupC::previousPoint()
{
    if (m_iterator.getCount() <= 0 || !m_iterator.previous())
        return 0;
    FSRecordRefT ref;
    m_iterator.getCurrentRef(ref);
    return ref.type;
}

// Applies the same cap of 32,767 as searchById.
void PointLookupC::updateCount()
{
    const int count = m_iterator.getCount();
    m_count = static_cast<std::int16_t>(count > 0x7FFF ? 0x7FFF : count);
}
