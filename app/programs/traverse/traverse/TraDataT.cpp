#include "app/programs/traverse/traverse/TraDataT.h"

#include <vector>

#include "app/framework/DevFacade.h"
#include "app/programs/traverse/traverse/TraConfigT.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/PointIds.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "app/storage/FSTraConfigC.h"
#include "app/storage/FSTraPointC.h"
#include "app/storage/FSTraStationInfoC.h"
#include "app/storage/FSTraToleranceC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"
#include "app/storage/FSWriteTransactionC.h"
#include "app/programs/traverse/traverse/TraRecordText.h"

namespace
{
constexpr std::uint8_t TRADATA_PROGRAM_CODE = 89;
constexpr std::uint8_t TRADATA_ORIENTATION_SUB_ID = 6;
constexpr unsigned short TRADATA_JOB = 913;
constexpr unsigned short TRADATA_START_OPTION = 341;
constexpr unsigned short TRADATA_NEW_POINT_ID = 1023;

bool traDataJob(char (&job)[DEV_SYS_TEXT_SIZE])
{
    return devGetSysAscii(TRADATA_JOB, job) == 0;
}

// The records of the types in the current job, oldest first.
std::vector<FSRecordRefT> traDataRecords(std::initializer_list<std::uint8_t> types)
{
    std::vector<FSRecordRefT> refs;
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (!traDataJob(job))
        return refs;
    FSUserIteratorC walk;
    walk.setJobName(job);
    for (std::uint8_t type : types)
        walk.addItemType(type);
    walk.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    walk.setWrapAround(false);
    if (!walk.start(false) || walk.getCount() <= 0)
        return refs;
    do
    {
        FSRecordRefT ref;
        walk.getCurrentRef(ref);
        refs.push_back(ref);
    } while (walk.next());
    return refs;
}

// Loads the record as its own class; null for a type this does not handle
// or a record that does not load.
std::unique_ptr<FSFieldbookItemC> traDataLoad(const FSRecordRefT& ref)
{
    std::unique_ptr<FSFieldbookItemC> item;
    switch (ref.type)
    {
    case FS_ITEM_TRAVERSE_CONFIG:
        item = std::make_unique<FSTraConfigC>();
        break;
    case FS_ITEM_TRAVERSE_TOLERANCE:
        item = std::make_unique<FSTraToleranceC>();
        break;
    case FS_ITEM_TRAVERSE_STATION:
        item = std::make_unique<FSTraStationInfoC>();
        break;
    default:
        return nullptr;
    }
    return item->load(ref) ? std::move(item) : nullptr;
}
} // namespace

TraStationObservationsC* TraDataT::createObservations(bool withBacksight)
{
    m_observations.reset();
    TraConfigT config;
    config.loadFromJob();
    m_observations = std::make_unique<TraStationObservationsC>(
        config.getOrder(), static_cast<std::int16_t>(config.getNumberOfSets()), config.getSetTolerance(),
        config.getCheckSets(), withBacksight);
    getStartOption(true);
    return m_observations.get();
}

std::int32_t TraDataT::getStartOption(bool refresh)
{
    if (refresh)
    {
        short option = 0;
        m_startOption = devGetStatus(TRADATA_START_OPTION, option) == 0 ? option : START_OPTION_NONE;
    }
    return m_startOption;
}

void TraDataT::setStartOption(std::int32_t option)
{
    m_startOption = option;
    devSetStatus(TRADATA_START_OPTION, static_cast<short>(option));
}

TraPointC& TraDataT::getPoint(int index)
{
    return m_points[index >= 0 && index < 3 ? index : 0];
}

void TraDataT::setPoint(int index, const TraPointC& point)
{
    if (index >= 0 && index < 3)
        m_points[index] = point;
}

int TraDataT::getNewPointId(FixStringT& out)
{
    if (m_newPointId.isEmpty())
    {
        char id[DEV_SYS_TEXT_SIZE + POINT_ID_BUFFER_SIZE] = {};
        if (devGetSysAscii(TRADATA_NEW_POINT_ID, id) != 0)
            id[0] = '\0';
        if (id[0] != '\0')
            checkDoublePoint(id, 0, false, false);
        else
            findNextFreePointId(id, 0, false);
        m_newPointId.assignNarrow(id);
    }
    out.assign(m_newPointId);
    return 1;
}

int TraDataT::setNewPointId(const FixStringT& id, bool check, bool interactive)
{
    FixStringT checked;
    checked.assign(id);
    if (check)
        checkDoublePointId(checked, 0, false, interactive);
    m_newPointId.assign(checked);
    char narrow[DEV_SYS_TEXT_SIZE * 4] = {};
    if (!checked.toNarrow(narrow, sizeof narrow))
        narrow[0] = '\0';
    narrow[DEV_SYS_TEXT_SIZE - 1] = '\0';
    devSetSysAscii(TRADATA_NEW_POINT_ID, narrow);
    return 1;
}

std::int16_t countTraStations()
{
    return static_cast<std::int16_t>(traDataRecords({FS_ITEM_TRAVERSE_STATION}).size());
}

int deleteLastTraStation()
{
    // A look-up that could not read is no "no station": nothing goes.
    const FSReadWatchC watch;
    FSTraStationInfoC station;
    const bool loaded = station.load(traFindRecord(FS_ITEM_TRAVERSE_STATION, true));
    if (watch.failed() || (loaded && !station.deleteStored()))
        return 0;
    return 1;
}

int deleteNewestStationMeasurements()
{
    // Every look-up below decides what goes: one that could not read
    // fails the whole delete.
    const FSReadWatchC watch;
    const std::vector<FSRecordRefT> stations = traDataRecords({FS_ITEM_TRAVERSE_STATION});
    if (watch.failed())
        return 0;
    if (stations.empty())
        return 1;
    // The station's measurements lie before its record and after the
    // station before (or the traverse's configuration, for its first):
    // side shots and check points come after a station's record, and
    // carry other purposes.
    const std::int32_t upper = stations.back().rowId();
    std::int32_t lower = stations.size() > 1 ? stations[stations.size() - 2].rowId() : -1;
    const FSRecordRefT config = traFindRecord(FS_ITEM_TRAVERSE_CONFIG, true);
    if (config.isValid() && config.rowId() > lower)
        lower = config.rowId();
    FSWriteTransactionC whole(nullptr, {});
    bool deleted = true;
    // Listed first, deleted after: the walk must not page over rows that go.
    for (const FSRecordRefT& ref : traDataRecords({FS_ITEM_MEASUREMENT}))
    {
        if (ref.rowId() <= lower || ref.rowId() >= upper)
            continue;
        FSMeasurementC measurement;
        if (!measurement.load(ref) || measurement.getAppId() != TRADATA_PROGRAM_CODE ||
            (measurement.getAppSubId() != 0 && measurement.getAppSubId() != TRADATA_ORIENTATION_SUB_ID) ||
            (measurement.getPurpose() != 1 && measurement.getPurpose() != 2))
            continue;
        // A first backsight takes its orientation with it.
        TraTargetMeasC target;
        target.setRef(ref);
        deleted = target.deleteStored() && deleted;
    }
    return deleted && !watch.failed() && whole.commit() ? 1 : 0;
}

bool hasOpenTraverse()
{
    return !traFindRecord(FS_ITEM_TRAVERSE_RESULT, true).isValid() &&
           traFindRecord(FS_ITEM_TRAVERSE_STATION, true).isValid();
}

int deleteAllTraverseMeasDataInCurJob()
{
    sendTraverseTrace("deleteAllTraverseMeasDataInCurJob\n");
    // The traverse's records go together: one transaction.
    FSWriteTransactionC whole(nullptr, {});
    bool deleted = true;
    const FSReadWatchC watch;
    // Listed first, deleted after: the walk must not page over rows that go.
    for (const FSRecordRefT& ref : traDataRecords(
             {FS_ITEM_TRAVERSE_CONFIG, FS_ITEM_TRAVERSE_TOLERANCE, FS_ITEM_TRAVERSE_STATION}))
    {
        if (ref.isValid())
        {
            std::unique_ptr<FSFieldbookItemC> item = traDataLoad(ref);
            // Records of other programs, and the set-up and orientation
            // records (sub-ids 5 and 6), stay.
            if (item != nullptr && item->getAppId() == TRADATA_PROGRAM_CODE && item->getAppSubId() != 5 &&
                item->getAppSubId() != 6)
            {
                deleted = item->deleteStored() && deleted;
                sendTraverseTrace("Item deleted\n");
            }
        }
        sendTraverseTrace("next\n");
    }
    return deleted && !watch.failed() && whole.commit() ? 1 : 0;
}

namespace
{
// The coding of the job's newest measurement; false where it has none.
bool traDataLastCoding(FSThematicCodingValueC& coding)
{
    FSMeasurementC measurement;
    const FSRecordRefT ref = findLastMeasurementRef();
    if (!ref.isValid() || !measurement.load(ref))
        return false;
    FSRecordRefT codingRef;
    measurement.getLinkedRef(codingRef);
    return codingRef.isValid() && codingRef.type == FS_ITEM_THEMATIC_CODING && coding.load(codingRef);
}

void traDataHandBack(const FSThematicCodingValueC& coding)
{
    CodeListManagerC* codes = CodeListManagerC::instance();
    if (codes == nullptr)
        return;
    codes->setCode(coding.getCode());
    codes->setDescription(coding.getDescription());
    for (int i = 0; i < CodeListManagerC::ATTRIBUTES; ++i)
    {
        codes->setAttributeValue(i, coding.getAttributeValue(i));
        codes->setAttributeType(i, coding.getAttributeType(i));
    }
}
} // namespace

void restoreCodingFromLastMeasurement(const TraDataT& data)
{
    if (data.getObservations() == nullptr)
        return;
    FSThematicCodingValueC coding;
    if (traDataLastCoding(coding))
        traDataHandBack(coding);
}

int undoLastTraverseMeasurement(TraDataT& data)
{
    TraStationObservationsC* observations = data.getObservations();
    if (observations == nullptr)
        return 0;
    if (!observations->canStepBack())
        return 1;
    // Read before the delete takes it; handed back once the delete holds,
    // so a failed undo leaves the operator's code as it was.
    FSThematicCodingValueC coding;
    const bool coded = traDataLastCoding(coding);
    if (!observations->undoLast())
        return -1;
    if (coded)
        traDataHandBack(coding);
    return 1;
}
