/*
 * Formats the inputs and results of coordinate geometry calculations as numbered entries. Each
 * formatter hands a constant row table and a lambda to formatRecordRows; the table decides which
 * entries appear and in what order, and the lambda finds the value for an id in the record. The
 * two must be changed together, because an id without a case ends as unknown. The lambdas have no
 * case for the time stamp row, so that row relies on formatRecordRows. Record pointers are passed
 * on unchecked, except where a formatter needs the record before the walk.
 */
#include "app/exchange/formatters/CogoFormatters.h"

#include "app/exchange/formatters/FieldTable.h"
#include "app/exchange/formatters/ResultFormatters.h"
#include "app/storage/FSBBEntC.h"
#include "app/storage/FSBDEntC.h"
#include "app/storage/FSCOGOStoResultC.h"
#include "app/storage/FSCogoPlaneOffsetEnterC.h"
#include "app/storage/FSCogoPlaneOffsetResultC.h"
#include "app/storage/FSDDEntC.h"
#include "app/storage/FSDOEntC.h"
#include "app/storage/FSDOResultC.h"
#include "app/storage/FSExtenEntC.h"
#include "app/storage/FSFPEntC.h"
#include "app/storage/FSInvResultC.h"
#include "app/storage/FSSPDOEntC.h"
#include "app/storage/FSTraEntC.h"
#include "app/storage/FSXXYYResultC.h"
#include "app/storage/FSXYResultC.h"

namespace
{
// Rows of the inputs: ids of their points, then their values.
const FieldRowT COGO_TRAVERSE_ENTRY_ROWS[] = {
    fieldText(1734), fieldNumber(1735, 4, 1), fieldNumber(1736, 3, 3), fieldNumber(1737, 3, 3),
    fieldNumber(1738, 4, 4), fieldNumber(1739, 4, 2), fieldNumber(1740, 4, 2), FIELD_TIME_STAMP, FIELD_END,
};
// Two azimuths, each followed by its three part rows: 1743 with 1744 to 1746, and 1747 with 1748
// to 1750.
const FieldRowT COGO_BEARING_BEARING_ROWS[] = {
    fieldText(1741), fieldText(1742), fieldNumber(1743, 4, 1), fieldNumber(1744, 3, 3), fieldNumber(1745, 3, 3),
    fieldNumber(1746, 4, 4), fieldNumber(1747, 4, 1), fieldNumber(1748, 3, 3), fieldNumber(1749, 3, 3),
    fieldNumber(1750, 4, 4), FIELD_TIME_STAMP, FIELD_END,
};
// The single distance goes to 1752, the entry that holds the second distance of a
// distance-distance input, and 1751 is not used.
const FieldRowT COGO_BEARING_DISTANCE_ROWS[] = {
    fieldText(1741), fieldText(1742), fieldNumber(1743, 4, 1), fieldNumber(1744, 3, 3), fieldNumber(1745, 3, 3),
    fieldNumber(1746, 4, 4), fieldNumber(1752, 4, 2), FIELD_TIME_STAMP, FIELD_END,
};
const FieldRowT COGO_DISTANCE_DISTANCE_ROWS[] = {
    fieldText(1741), fieldText(1742), fieldNumber(1751, 4, 2), fieldNumber(1752, 4, 2), FIELD_TIME_STAMP, FIELD_END,
};
// 1741, 1742, 1753 and 1754 are the four point ids in order. The plane offset input uses the same
// four entries with another meaning for the last.
const FieldRowT COGO_FOUR_POINT_ROWS[] = {
    fieldText(1741), fieldText(1742), fieldText(1753), fieldText(1754), fieldNumber(2221, 4, 2),
    fieldNumber(2222, 4, 2), FIELD_TIME_STAMP, FIELD_END,
};
const FieldRowT COGO_DISTANCE_OFFSET_ROWS[] = {
    fieldText(1741), fieldText(1742), fieldText(1753), FIELD_TIME_STAMP, FIELD_END,
};
// Entry 1740 is the offset here as in the traverse input, but the distance has its own entry 1755
// instead of 1739.
const FieldRowT COGO_SET_POINT_ROWS[] = {
    fieldText(1741), fieldText(1742), fieldNumber(1755, 4, 2), fieldNumber(1740, 4, 2), FIELD_TIME_STAMP, FIELD_END,
};
// The length of the extension shares entry 1739 with the traverse distance, so a change to that
// entry's meaning touches both inputs.
const FieldRowT COGO_EXTENSION_ROWS[] = {
    fieldText(1741), fieldText(1742), fieldText(1756), fieldNumber(1739, 4, 2), FIELD_TIME_STAMP, FIELD_END,
};
const FieldRowT COGO_PLANE_OFFSET_ENTRY_ROWS[] = {
    fieldText(1741), fieldText(1742), fieldText(1753), fieldText(1754), FIELD_TIME_STAMP, FIELD_END,
};

const FieldRowT COGO_INVERSE_ROWS[] = {
    fieldText(59), fieldText(60), fieldNumber(61, 4, 1), fieldNumber(62, 3, 3), fieldNumber(63, 3, 3),
    fieldNumber(64, 3, 3), fieldNumber(32, 4, 2), fieldNumber(31, 4, 2), fieldNumber(33, 4, 2), fieldText(539),
    FIELD_TIME_STAMP, FIELD_END,
};
const FieldRowT COGO_POINT_RESULT_ROWS[] = {
    fieldText(274), fieldText(65), fieldNumber(66, 4, 5), fieldNumber(67, 4, 5), FIELD_TIME_STAMP, FIELD_END,
};
// Both ids come before the coordinates, so the rows do not run in number order: 68 to 70 belong to
// the first point and 71 to 73 to the second.
const FieldRowT COGO_TWO_POINT_RESULT_ROWS[] = {
    fieldText(274), fieldText(68), fieldText(71), fieldNumber(69, 4, 5), fieldNumber(70, 4, 5),
    fieldNumber(72, 4, 5), fieldNumber(73, 4, 5), FIELD_TIME_STAMP, FIELD_END,
};
const FieldRowT COGO_DISTANCE_OFFSET_RESULT_ROWS[] = {
    fieldText(65), fieldNumber(66, 4, 5), fieldNumber(67, 4, 5), fieldNumber(74, 4, 2), fieldNumber(75, 4, 2),
    FIELD_TIME_STAMP, FIELD_END,
};
const FieldRowT COGO_STAKE_OUT_RESULT_ROWS[] = {
    fieldText(11), fieldNumber(89, 4, 2), fieldNumber(39, 4, 5), fieldNumber(90, 4, 2), fieldNumber(91, 3, 3),
    fieldNumber(92, 3, 3), fieldNumber(93, 4, 4), fieldNumber(94, 4, 2), fieldNumber(95, 4, 2), FIELD_TIME_STAMP,
    FIELD_END,
};
const FieldRowT COGO_PLANE_OFFSET_RESULT_ROWS[] = {
    fieldText(693), fieldNumber(695, 4, 5), fieldNumber(696, 4, 5), fieldNumber(697, 4, 5), fieldNumber(75, 4, 2),
    FIELD_TIME_STAMP, FIELD_END,
};

// The first two point ids of an input with two of them.
template <class EntryT>
FieldValueT cogoPointIds(const EntryT& entry, unsigned short id)
{
    // Serves as the last resort of formatters that answer their own rows first. The record type
    // must offer getPointId1 and getPointId2, and an id that is neither of the two ends as
    // unknown.
    if (id == 1741)
        return FieldValueT::textOf(entry.getPointId1());
    if (id == 1742)
        return FieldValueT::textOf(entry.getPointId2());
    return FieldValueT::unknown();
}

// The ids of a line's ends.
template <class EntryT>
FieldValueT cogoLineIds(const EntryT& entry, unsigned short id)
{
    // Fills the same entries 1741 and 1742 as cogoPointIds, for records that name their two points
    // as the start and end of a line.
    if (id == 1741)
        return FieldValueT::textOf(entry.getLineStartId());
    if (id == 1742)
        return FieldValueT::textOf(entry.getLineEndId());
    return FieldValueT::unknown();
}
} // namespace

// Every entry of a traverse input is answered here, since it has one starting point and no use for
// the shared id helpers.
short formatTraEnt(const FSTraEntC* entry, bool gsiMode)
{
    return formatRecordRows(entry, COGO_TRAVERSE_ENTRY_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 1734:
            return FieldValueT::textOf(entry->getFromPointId());
        case 1735:
            return FieldValueT::value(entry->getAzimuth());
        case 1736:
        case 1737:
        case 1738:
            // The parts are numbered from 0 and derived from the azimuth entry, not read from the
            // record: 1736 is part 0, 1737 part 1 and 1738 part 2 of 1735.
            return FieldValueT::partOf(1735, id - 1736);
        case 1739:
            return FieldValueT::value(entry->getDistance());
        case 1740:
            return FieldValueT::value(entry->getOffset());
        default:
            return FieldValueT::unknown();
        }
    });
}

// The two azimuths are handled alike but must keep separate sources, as each group of parts refers
// back to its own azimuth entry.
short formatBBEnt(const FSBBEntC* entry, bool gsiMode)
{
    return formatRecordRows(entry, COGO_BEARING_BEARING_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 1743:
            return FieldValueT::value(entry->getAzimuth1());
        case 1744:
        case 1745:
        case 1746:
            return FieldValueT::partOf(1743, id - 1744);
        case 1747:
            return FieldValueT::value(entry->getAzimuth2());
        case 1748:
        case 1749:
        case 1750:
            // The base changes with the group: 1750 gives part 2 of 1747, while 1746 above gives
            // part 2 of 1743.
            return FieldValueT::partOf(1747, id - 1748);
        default:
            return cogoPointIds(*entry, id);
        }
    });
}

// One azimuth with its parts and one distance; the ids of the two known points come from the
// default branch.
short formatBDEnt(const FSBDEntC* entry, bool gsiMode)
{
    return formatRecordRows(entry, COGO_BEARING_DISTANCE_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 1743:
            return FieldValueT::value(entry->getAzimuth());
        case 1744:
        case 1745:
        case 1746:
            return FieldValueT::partOf(1743, id - 1744);
        case 1752:
            return FieldValueT::value(entry->getDistance());
        default:
            return cogoPointIds(*entry, id);
        }
    });
}

// Only the two distances are answered here, in the order of the points: 1751 for the first and
// 1752 for the second. Both ids are left to cogoPointIds.
short formatDDEnt(const FSDDEntC* entry, bool gsiMode)
{
    return formatRecordRows(entry, COGO_DISTANCE_DISTANCE_ROWS, gsiMode, [&](unsigned short id) {
        if (id == 1751)
            return FieldValueT::value(entry->getDistance1());
        if (id == 1752)
            return FieldValueT::value(entry->getDistance2());
        return cogoPointIds(*entry, id);
    });
}

// The third and fourth ids and both offsets are answered here, and the first two ids fall to the
// default branch. The offset entries 2221 and 2222 lie outside the number run of the other inputs,
// so no index can be worked out across them.
short formatFPEnt(const FSFPEntC* entry, bool gsiMode)
{
    return formatRecordRows(entry, COGO_FOUR_POINT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 1753:
            return FieldValueT::textOf(entry->getPointId3());
        case 1754:
            return FieldValueT::textOf(entry->getPointId4());
        case 2221:
            return FieldValueT::value(entry->getOffset1());
        case 2222:
            return FieldValueT::value(entry->getOffset2());
        default:
            return cogoPointIds(*entry, id);
        }
    });
}

short formatDOEnt(const FSDOEntC* entry, bool gsiMode)
{
    return formatRecordRows(entry, COGO_DISTANCE_OFFSET_ROWS, gsiMode, [&](unsigned short id) {
        // 1753 is the point beside the line and has to be tested first, because cogoLineIds knows
        // only the two ends and would answer unknown for it.
        return id == 1753 ? FieldValueT::textOf(entry->getPointId()) : cogoLineIds(*entry, id);
    });
}

// Distance and offset are measured values of this input and the line is given by its two end ids,
// which come from cogoLineIds.
short formatSPDOEnt(const FSSPDOEntC* entry, bool gsiMode)
{
    return formatRecordRows(entry, COGO_SET_POINT_ROWS, gsiMode, [&](unsigned short id) {
        if (id == 1755)
            return FieldValueT::value(entry->getDistance());
        if (id == 1740)
            return FieldValueT::value(entry->getOffset());
        return cogoLineIds(*entry, id);
    });
}

// The third id goes to 1756 and not to 1753, which the distance-offset input uses for its extra
// point.
short formatExtenEnt(const FSExtenEntC* entry, bool gsiMode)
{
    return formatRecordRows(entry, COGO_EXTENSION_ROWS, gsiMode, [&](unsigned short id) {
        if (id == 1756)
            return FieldValueT::textOf(entry->getThirdPointId());
        if (id == 1739)
            return FieldValueT::value(entry->getExtension());
        return cogoLineIds(*entry, id);
    });
}

// All four ids are mapped here and not through cogoPointIds, since the record gives the plane's
// points through getters of their own. The first three entries define the plane, and 1754 is the
// point set against it.
short formatCogoPlaneOffsetEnter(const FSCogoPlaneOffsetEnterC* entry, bool gsiMode)
{
    return formatRecordRows(entry, COGO_PLANE_OFFSET_ENTRY_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 1741:
            return FieldValueT::textOf(entry->getPlanePointId1());
        case 1742:
            return FieldValueT::textOf(entry->getPlanePointId2());
        case 1753:
            return FieldValueT::textOf(entry->getPlanePointId3());
        case 1754:
            return FieldValueT::textOf(entry->getPointId());
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatInvResult(const FSInvResultC* result, bool gsiMode)
{
    // Tested here because the grade below reads the record before formatRecordRows is called.
    if (result == nullptr)
        return FORMAT_NO_RECORD;
    char grade[64] = {};
    // The grade is no field of the record but is made from the horizontal distance and the height
    // difference. It is worked out once, in a buffer that lives until the walk has returned.
    makeGradeText(result->getHorizontalDistance(), result->getHeightDifference(), grade);
    return formatRecordRows(result, COGO_INVERSE_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 59:
            return FieldValueT::textOf(result->getFromPointId());
        case 60:
            return FieldValueT::textOf(result->getToPointId());
        case 61:
            return FieldValueT::value(result->getAzimuth());
        case 62:
        case 63:
        case 64:
            // Same scheme as in the inputs with another base: 63 is part 1 of the azimuth in 61.
            return FieldValueT::partOf(61, id - 62);
        case 32:
            return FieldValueT::value(result->getHorizontalDistance());
        case 31:
            return FieldValueT::value(result->getSlopeDistance());
        case 33:
            return FieldValueT::value(result->getHeightDifference());
        case 539:
            return FieldValueT::textOf(grade);
        default:
            return FieldValueT::unknown();
        }
    });
}

short formatXYResult(const FSXYResultC* result, bool gsiMode)
{
    return formatRecordRows(result, COGO_POINT_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 274:
            return FieldValueT::textOf(result->getPointId());
        case 65:
            return FieldValueT::textOf(result->getTaskLabel());
        case 66:
            return FieldValueT::value(result->getEasting());
        case 67:
            return FieldValueT::value(result->getNorthing());
        default:
            return FieldValueT::unknown();
        }
    });
}

// The task label comes first, then the two solutions. A new value for one solution needs its
// counterpart for the other, in the table as well as in the switch.
short formatXXYYResult(const FSXXYYResultC* result, bool gsiMode)
{
    return formatRecordRows(result, COGO_TWO_POINT_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 274:
            return FieldValueT::textOf(result->getTaskLabel());
        case 68:
            return FieldValueT::textOf(result->getPointId1());
        case 71:
            return FieldValueT::textOf(result->getPointId2());
        case 69:
            return FieldValueT::value(result->getEasting1());
        case 70:
            return FieldValueT::value(result->getNorthing1());
        case 72:
            return FieldValueT::value(result->getEasting2());
        case 73:
            return FieldValueT::value(result->getNorthing2());
        default:
            return FieldValueT::unknown();
        }
    });
}

// Coordinates go to 66 and 67, the entries a single-point result also uses, followed by the
// distance in 74 and the offset in 75.
short formatDOResult(const FSDOResultC* result, bool gsiMode)
{
    return formatRecordRows(result, COGO_DISTANCE_OFFSET_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 65:
            return FieldValueT::textOf(result->getPointId());
        case 66:
            return FieldValueT::value(result->getEasting());
        case 67:
            return FieldValueT::value(result->getNorthing());
        case 74:
            return FieldValueT::value(result->getDistance());
        case 75:
            return FieldValueT::value(result->getOffset());
        default:
            return FieldValueT::unknown();
        }
    });
}

// Holds a point's stake-out differences: the two heights, then angle, distance and height
// difference. The angle in 90 goes through angle() where the azimuths elsewhere go through
// value(), because its row carries the same numbers 4 and 2 as the distance rows 94 and 95.
short formatCOGOStoResult(const FSCOGOStoResultC* result, bool gsiMode)
{
    return formatRecordRows(result, COGO_STAKE_OUT_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 11:
            return FieldValueT::textOf(result->getPointId());
        case 89:
            return FieldValueT::value(result->getTargetHeight());
        case 39:
            return FieldValueT::value(result->getDesignHeight());
        case 90:
            // The angle, written with the distance's GSI unit.
            return FieldValueT::angle(result->getAngleDifference());
        case 91:
        case 92:
        case 93:
            // The parts refer to the angle in 90, so 91 is part 0 and 93 is part 2.
            return FieldValueT::partOf(90, id - 91);
        case 94:
            return FieldValueT::value(result->getDistanceDifference());
        case 95:
            return FieldValueT::value(result->getHeightDifference());
        default:
            return FieldValueT::unknown();
        }
    });
}

// The point has its own entries 693 and 695 to 697, height included, while the offset shares entry
// 75 with the distance-offset result.
short formatCogoPlaneOffsetResult(const FSCogoPlaneOffsetResultC* result, bool gsiMode)
{
    return formatRecordRows(result, COGO_PLANE_OFFSET_RESULT_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 693:
            return FieldValueT::textOf(result->getPointId());
        case 695:
            return FieldValueT::value(result->getEasting());
        case 696:
            return FieldValueT::value(result->getNorthing());
        case 697:
            return FieldValueT::value(result->getHeight());
        case 75:
            return FieldValueT::value(result->getOffset());
        default:
            return FieldValueT::unknown();
        }
    });
}
