/*
 * Turns stored alignment jobs into kernel paths and back. Loading walks a job's records in order,
 * takes name and start chainage from the head and rebuilds one element from each element record;
 * storing writes head, elements and end record inside one write transaction. Two helpers pair
 * record types with element classes, one for each direction, so a further element kind needs a
 * case in both switches. The two lists get their filters once, in the constructor, and are started
 * again when a store has closed its transaction.
 */
#include "app/programs/roads/road3d/Road3DDataC.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/programs/roads/alignment/CurveC.h"
#include "app/programs/roads/alignment/LineC.h"
#include "app/programs/roads/alignment/ParabolaC.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/GmpGeometry.h"
#include "app/storage/FSParabolaC.h"
#include "app/storage/FSR3dAlignmentC.h"
#include "app/storage/FSR3dAlignmentSegmentIteratorC.h"
#include "app/storage/FSR3dCurveC.h"
#include "app/storage/FSR3dEndC.h"
#include "app/storage/FSR3dLineC.h"
#include "app/storage/FSR3dSpiralC.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSWriteTransactionC.h"

namespace
{
constexpr double R3DDATA_PI = 3.14159265358979;
// A profile element may run back in chainage by this much (rounding).
constexpr double R3DDATA_PROFILE_BACKWARD = -0.001;

RoadPointC r3dRoadPoint(const FSR3dPointC& point)
{
    FixStringT name;
    name.assignNarrow(point.getPointId());
    return RoadPointC(name, point.getX(), point.getY());
}

FSR3dPointC r3dRecordPoint(const RoadPointC& point)
{
    // A name that cannot be narrowed is stored as an empty id; the coordinates are kept all the
    // same.
    char id[FSR3dPointC::ID_CAPACITY + 40] = {};
    if (!point.getName().toNarrow(id, sizeof id))
        id[0] = '\0';
    return FSR3dPointC(id, point.getX(), point.getY());
}

// The element of a stored record; null for a record of another type or one
// that does not load. refused is set when the kernel refused the values.
std::unique_ptr<SegmentC> r3dLoadElement(const FSRecordRefT& ref, bool& refused)
{
    // Cleared first, so a null return leaves it false and the caller can tell a record without an
    // element from an element with refused values.
    refused = false;
    switch (getItemType(ref))
    {
    case FS_ITEM_ALIGNMENT_LINE:
    {
        FSR3dLineC record;
        if (!record.load(ref))
            return nullptr;
        auto line = std::make_unique<LineC>();
        // The kernel answers 1 when it took the values. With any other answer the element is still
        // handed back, marked as refused, and the caller decides whether to keep it; the other
        // element types below follow the same rule.
        refused = line->setFromPoints(r3dRoadPoint(record.getStartPoint()), r3dRoadPoint(record.getEndPoint())) != 1;
        return line;
    }
    case FS_ITEM_ALIGNMENT_CURVE:
    {
        FSR3dCurveC record;
        if (!record.load(ref))
            return nullptr;
        auto curve = std::make_unique<CurveC>();
        refused = curve->setFromPoints(r3dRoadPoint(record.getStartPoint()), r3dRoadPoint(record.getEndPoint()),
                                       record.getRadius()) != 1;
        return curve;
    }
    case FS_ITEM_ALIGNMENT_SPIRAL:
    {
        FSR3dSpiralC record;
        if (!record.load(ref))
            return nullptr;
        auto spiral = std::make_unique<SpiralC>();
        refused = spiral->setFromPoints(r3dRoadPoint(record.getStartPoint()), r3dRoadPoint(record.getEndPoint()),
                                        record.getStartRadius(), record.getEndRadius(), record.getLength()) != 1;
        return spiral;
    }
    case FS_ITEM_ALIGNMENT_PARABOLA:
    {
        FSParabolaC record;
        if (!record.load(ref))
            return nullptr;
        auto parabola = std::make_unique<ParabolaC>();
        refused = parabola->setFromPoints(r3dRoadPoint(record.getStartPoint()), r3dRoadPoint(record.getEndPoint()),
                                          record.getParameter()) != 1;
        return parabola;
    }
    default:
        return nullptr;
    }
}

// Chooses the record class by the element's kind, and the static casts rely on that kind matching
// the real class. Lines and curves store the length belonging to the path kind passed in, whereas
// a spiral is measured horizontally and a parabola vertically whatever the kind. An element kind
// without a record gives null, which makes the whole store fail.
std::unique_ptr<FSR3dSegmentC> r3dElementRecord(SegmentC& element, PathKind kind)
{
    const FSR3dPointC start = r3dRecordPoint(element.getStartPoint());
    const FSR3dPointC end = r3dRecordPoint(element.getEndPoint());
    switch (element.getKind())
    {
    case SEGMENT_LINE:
        return std::make_unique<FSR3dLineC>(start, end, element.length(kind));
    case SEGMENT_CURVE:
        return std::make_unique<FSR3dCurveC>(start, end, element.length(kind),
                                             static_cast<CurveC&>(element).getRadius());
    case SEGMENT_SPIRAL:
    {
        auto& spiral = static_cast<SpiralC&>(element);
        return std::make_unique<FSR3dSpiralC>(start, end, spiral.length(PATH_HORIZONTAL), spiral.getStartRadius(),
                                              spiral.getEndRadius());
    }
    case SEGMENT_PARABOLA:
        return std::make_unique<FSParabolaC>(start, end, element.length(PATH_VERTICAL),
                                             static_cast<ParabolaC&>(element).getParameter());
    default:
        return nullptr;
    }
}

std::unique_ptr<SegmentC> r3dLeadLine(const GmpPointC& from, const GmpPointC& to)
{
    auto line = std::make_unique<LineC>();
    line->setFromPoints(from, to);
    return line;
}
} // namespace

Road3DDataC::Road3DDataC()
{
    // Both lists take unflagged alignments of one path kind each. Only the profile list stops at
    // the seam, which gives it the position meaning "no profile". The filters are set before the
    // restart, so the first run already uses them.
    m_horizontalList.setUnflaggedOnly(1);
    m_horizontalList.setKindFilter(PATH_HORIZONTAL);
    m_verticalList.setUnflaggedOnly(1);
    m_verticalList.setKindFilter(PATH_VERTICAL);
    m_verticalList.setStopAtSeam(1);
    restartLists();
}

Road3DDataC::~Road3DDataC() = default;

void Road3DDataC::restartLists()
{
    m_horizontalList.start(false);
    m_verticalList.start(false);
}

// Failures are collected in the result while the loop goes on, so a false return can still come
// with a path holding the elements that were read.
bool Road3DDataC::loadAlignment(const FixStringT& name, PathC& path, bool withLeadLines)
{
    const bool vertical = path.getPathKind() == PATH_VERTICAL;
    // The buffer has room beyond FS_TEXT_CAPACITY, so a name slightly too long is caught by the
    // length test instead of being looked up as a job.
    char jobName[FS_TEXT_CAPACITY + 40] = {};
    if (!name.toNarrow(jobName, sizeof jobName) || std::strlen(jobName) >= FS_TEXT_CAPACITY)
        return false;
    // The rows read in one read transaction, not each checking the file.
    FSReadTransactionC reading;
    FSR3dAlignmentSegmentIteratorC records;
    records.setUnflaggedOnly(1);
    // Tested before the path is cleared: this is what leaves the caller's path unchanged when the
    // job has no records.
    if (!records.open(jobName) || records.getCount() <= 0)
        return true;
    path.clear();
    bool result = true;
    if (withLeadLines)
    {
        // Keeps slot 0 for the lead line, which cannot be computed until the first element is
        // known. The road's own elements therefore start at index 1.
        std::unique_ptr<SegmentC> placeholder = std::make_unique<LineC>();
        path.append(placeholder);
    }
    const int count = records.getCount();
    for (int i = 0; i < count; ++i)
    {
        // After opening, the iterator already stands on the first record, so it is advanced only
        // from the second one on. Running out before the count is reached makes the load fail.
        if (i > 0 && !records.next())
        {
            result = false;
            break;
        }
        FSRecordRefT ref;
        records.getCurrentRef(ref);
        const std::uint8_t type = getItemType(ref);
        // The head supplies the path's name and start chainage but no element, hence the jump to
        // the next record.
        if (type == FS_ITEM_ALIGNMENT)
        {
            FSR3dAlignmentC head;
            if (head.load(ref))
            {
                FixStringT headName;
                headName.assignNarrow(head.getJobName());
                path.setName(headName);
                path.setStartChainage(head.getStartChainage());
            }
            continue;
        }
        if (type == FS_ITEM_ALIGNMENT_END)
            continue;
        bool refused = false;
        std::unique_ptr<SegmentC> element = r3dLoadElement(ref, refused);
        // A null element spoils the result without ending the loop, so the elements after it are
        // still loaded.
        if (element == nullptr || refused)
            result = false;
        // A refused element stays in the path, so the review shows it; a
        // full path is a failed load, never a shorter road.
        if (element != nullptr && !path.append(element))
            result = false;
        if (vertical)
        {
            // The test relies on append leaving the cursor on the new element. In a profile X is
            // the chainage: from 100.000 to 99.9995 is -0.0005 and passes as rounding, while from
            // 100.000 to 99.990 is -0.010, so the element is removed and the load ends.
            SegmentC* current = path.currentSegment();
            if (current != nullptr && current->getEndPoint().getX() - current->getStartPoint().getX() <
                                          R3DDATA_PROFILE_BACKWARD)
            {
                path.removeAt(path.currentIndex());
                return false;
            }
        }
    }
    // The first placeholder counts as one, so a count above 1 means there is at least one real
    // element to attach the lead lines to.
    if (withLeadLines && result && path.count() > 1)
    {
        std::unique_ptr<SegmentC> placeholder = std::make_unique<LineC>();
        if (!path.append(placeholder))
            return false;
        // With both placeholders in place the real elements run from 1 to count - 2. Three
        // elements give a count of 5, with the first at 1 and the last at 3.
        SegmentC* first = path.segmentAt(1);
        SegmentC* last = path.segmentAt(static_cast<std::uint16_t>(path.count() - 2));
        RoadPointC before;
        // Half a turn off the start azimuth places this point behind the first element, so the
        // line from it to the start point runs into the road in the road's own direction. At the
        // far end the end azimuth is used as it is.
        polarPoint(&before, &first->getStartPoint(), first->startAzimuth() - R3DDATA_PI, SegmentC::LEAD_LENGTH, 0.0);
        RoadPointC after;
        polarPoint(&after, &last->getEndPoint(), last->endAzimuth(), SegmentC::LEAD_LENGTH, 0.0);
        std::unique_ptr<SegmentC> in = r3dLeadLine(before, first->getStartPoint());
        std::unique_ptr<SegmentC> out = r3dLeadLine(last->getEndPoint(), after);
        path.replaceAt(in, 0);
        path.replaceAt(out, static_cast<std::uint16_t>(path.count() - 1));
    }
    return result;
}

bool Road3DDataC::storeAlignment(PathC& path)
{
    TimeStampT now;
    makeCurrentTimeStamp(now);
    char jobName[FS_TEXT_CAPACITY + 40] = {};
    if (!path.getName().toNarrow(jobName, sizeof jobName))
        jobName[0] = '\0';
    // A path kind other than horizontal is stored as vertical, so head and element lengths are
    // written for the same one of two kinds.
    const PathKind kind = path.getPathKind() == PATH_HORIZONTAL ? PATH_HORIZONTAL : PATH_VERTICAL;
    FSR3dAlignmentC head;
    head.setKind(static_cast<std::int16_t>(kind));
    head.setJobName(jobName);
    head.setStartChainage(path.getStartChainage());
    head.setTimeStamp(now);

    FSStorageC* storage = FSStorageC::getInstance();
    if (storage == nullptr || storage->isOpenFailed())
        return false;
    // A half-written alignment would later load as a whole one: all or
    // nothing, and stored only once the commit holds (a refused commit
    // rolls back, so no transaction stays open behind the editor).
    bool stored = false;
    {
        FSWriteTransactionC whole(nullptr, {});
        // Nothing is written unless the transaction is this object's own, since all-or-nothing
        // depends on the commit below. From here each step runs only while the flag is still true,
        // so the first failure skips the remaining records and the commit.
        stored = whole.isOwn() && head.store();
        for (std::uint16_t i = 0; stored && i < path.count(); ++i)
        {
            SegmentC* element = path.segmentAt(i);
            // The job name is taken back from the head, not from the path, so the records of the
            // job carry exactly the name the head holds.
            std::unique_ptr<FSR3dSegmentC> record = element != nullptr ? r3dElementRecord(*element, kind) : nullptr;
            stored = record != nullptr && record->setJobName(head.getJobName()) && record->store();
        }
        if (stored)
        {
            FSR3dEndC end;
            stored = end.setJobName(head.getJobName()) && end.store();
        }
        stored = stored && whole.commit();
    }
    // Runs after a failed write too, and only when the block above has ended the transaction, so
    // the lists start from what is really stored.
    restartLists();
    return stored;
}
