// Along, offset and height of the construction program's points through the
// shared line geometry: the base line (current or unshifted), the line of
// sight from the station to the measured target, the layout differences and
// the line shift.
#include <cmath>
#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/programs/reference/RLICoordPointC.h"
#include "app/programs/reference/RLIStationC.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/programs/reference/construction/ConstructionDataT.h"
#include "app/services/PointIds.h"
#include "app/services/PointRecords.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double CNSLINES_PI = 3.14159265358979;
constexpr double CNSLINES_TWO_PI = 6.28318530717958;
constexpr double CNSLINES_FOUR_PI = 12.56637061435916;
constexpr std::int16_t CNS_LINES_BUSY_ADGET = 21;

bool cnsLinesHas(double value)
{
    return value != INVALID_DOUBLE;
}

// Missing coordinates are passed on as INVALID_DOUBLE, without a check.
RLICoordPointC linePoint(double easting, double northing, double height)
{
    RLICoordPointC point;
    point.easting = easting;
    point.northing = northing;
    point.height = height;
    return point;
}

// The line geometry keeps a single reference line, shared by everything that uses it. Setting a
// new one replaces the last, so each query must directly follow the line it belongs to. Offsets
// and height difference are cleared so that nothing from the previous line enters the next result.
void setLineThrough(const RLICoordPointC& from, const RLICoordPointC& to)
{
    RLIStationC station;
    station.clear();
    setRefLine(from, to, station, 0.0, 0.0, 0.0, 0.0);
    setHeightMode(REF_HEIGHT_BASE_1);
    clearLineOffsets();
    clearLineHeightDiff();
}

void pointFromLine(const RLICoordPointC& origin, double offset, double along, double height, double& easting,
                   double& northing, double& outHeight)
{
    // The line must already be set, with origin as its first point. The inputs go into the shared
    // geometry, which computes the target, and the result is then fetched from there.
    setLineOffset(offset);
    setLineAlong(along);
    setLineHeightDiff(height);
    pointFromLineOffsets(origin);
    setHeightMode(REF_HEIGHT_BASE_1);
    lineTargetHeight(origin, origin);
    easting = getTargetEasting();
    northing = getTargetNorthing();
    outHeight = getTargetHeight();
}

// The id's newest unflagged record of the walk that reads as a usable point.
bool findUsablePoint(FSItemIteratorC& records, const char* job, const char* id, double& easting, double& northing,
                     double& height)
{
    // The walk must stand on the newest record when this is called, because it only moves
    // backwards. The count bounds the number of steps.
    const int count = records.getCount();
    for (int step = 0; step < count; ++step)
    {
        // The first pass uses the record the walk already stands on, so stepping back starts with
        // the second.
        if (step > 0 && !records.previous())
            break;
        FSRecordRefT ref;
        records.getCurrentRef(ref);
        char readId[RLICoordPointC::TEXT_SIZE] = {};
        double e = INVALID_DOUBLE;
        double n = INVALID_DOUBLE;
        double h = INVALID_DOUBLE;
        // An unreadable record is passed over, not treated as the end, so an older good one can
        // still be found.
        if (!readPointRecord(ref, readId, &e, &n, &h, nullptr, nullptr, nullptr, true))
            continue;
        FixStringT readText;
        readText.assignNarrow(readId);
        // Easting and northing are required, but a missing height is accepted and handed on as
        // INVALID_DOUBLE. The id is compared again, character by character, whatever the
        // iterator's own filter let through.
        if (!cnsLinesHas(e) || !cnsLinesHas(n) || std::strcmp(readId, id) != 0 || !checkPointIdUsable(readText, false))
            continue;
        easting = e;
        northing = n;
        height = h;
        return true;
    }
    (void)job;
    // The outputs are untouched in this case, so the INVALID_DOUBLE the callers set beforehand
    // remains.
    return false;
}

bool narrowId(const FixStringT& id, char (&out)[DEV_SYS_TEXT_SIZE])
{
    // The array is taken by reference with its size, so sizeof gives the whole buffer and not a
    // pointer's size.
    return isConstructionPointIdUsable(id) && id.toNarrow(out, sizeof out);
}
} // namespace

// Sets the current base line itself, so no line needs to be set before, but the shared line is
// replaced. The coordinates come in by value and keep their values although the measurement fields
// are read again first. With a line from 0, 0 to 0, 10 in easting and northing, the point 2, 3 has
// along 3 and offset 2.
ConstructionOffsetsT offsetsAgainstBaseLine(ConstructionDataT& d, double easting, double northing, double height)
{
    readConstructionMeasurement(d);
    setCurrentBaseLine(d);
    const RLICoordPointC start = linePoint(d.startE, d.startN, d.startH);
    lineOffsetsOfPoint(start, easting, northing);
    setHeightMode(REF_HEIGHT_BASE_1);
    // The start point is given twice so that the height difference is taken against it.
    lineHeightOfPoint(start, start, height);
    return {getLineAlong(), getLineOffset(), getLineHeightDiff()};
}

void setCurrentBaseLine(const ConstructionDataT& d)
{
    setLineThrough(linePoint(d.startE, d.startN, d.startH), linePoint(d.endE, d.endN, d.endH));
}

void setUnshiftedBaseLine(const ConstructionDataT& d)
{
    setLineThrough(linePoint(d.startUnshiftedE, d.startUnshiftedN, d.startUnshiftedH),
                   linePoint(d.endUnshiftedE, d.endUnshiftedN, d.endUnshiftedH));
}

// On this line, along grows from the instrument towards the target and offset is measured across
// the line of sight.
void setLineStationToTarget(const ConstructionDataT& d)
{
    setLineThrough(linePoint(d.stationE, d.stationN, d.stationH), linePoint(d.targetE, d.targetN, d.targetH));
}

void pointFromCurrentLine(const ConstructionDataT& d, double offset, double along, double height, double& easting,
                          double& northing, double& outHeight)
{
    setCurrentBaseLine(d);
    pointFromLine(linePoint(d.startE, d.startN, d.startH), offset, along, height, easting, northing, outHeight);
}

void pointFromUnshiftedLine(const ConstructionDataT& d, double offset, double along, double height,
                            double& easting, double& northing, double& outHeight)
{
    setUnshiftedBaseLine(d);
    pointFromLine(linePoint(d.startUnshiftedE, d.startUnshiftedN, d.startUnshiftedH), offset, along, height, easting,
                  northing, outHeight);
}

void computeLayoutPoint(ConstructionDataT& d)
{
    pointFromCurrentLine(d, d.layoutOffset, d.layoutAlong, d.layoutHeight, d.layoutE, d.layoutN, d.layoutH);
    // A layout without a height is still a valid plan position; only its height is marked as
    // missing.
    if (!cnsLinesHas(d.layoutHeight))
        d.layoutH = INVALID_DOUBLE;
}

void computeAsBuilt(ConstructionDataT& d)
{
    // Read before the call below, because its arguments take the target coordinates at that
    // moment.
    readConstructionMeasurement(d);
    const ConstructionOffsetsT o = offsetsAgainstBaseLine(d, d.targetE, d.targetN, d.targetH);
    d.asBuiltAlong = o.along;
    d.asBuiltOffset = o.offset;
    d.asBuiltHeightDiff = cnsLinesHas(d.targetH) ? o.heightDiff : INVALID_DOUBLE;
}

double bearingToLayoutPoint(const ConstructionDataT& d)
{
    if (!cnsLinesHas(d.layoutE) || !cnsLinesHas(d.layoutN) || !cnsLinesHas(d.stationE) || !cnsLinesHas(d.stationN))
        return INVALID_DOUBLE;
    // Lies between -pi and pi; angleToTurn copes with negative bearings, so it is not folded here.
    return std::atan2(d.layoutE - d.stationE, d.layoutN - d.stationN);
}

double angleToTurn(double horizontalAngle, double bearing)
{
    if (!cnsLinesHas(horizontalAngle) || !cnsLinesHas(bearing))
        return INVALID_DOUBLE;
    // Two full turns are added because bearing less circle reading can fall below -2 pi, and fmod
    // keeps the sign of its input. The folding below then picks the shorter way round. Reading 6.0
    // and bearing 0.2 give 0.483; reading 0.2 and bearing 6.0 give 5.8, which becomes -0.483.
    double turn = std::fmod(bearing - horizontalAngle + CNSLINES_FOUR_PI, CNSLINES_TWO_PI);
    if (turn > CNSLINES_PI)
        turn -= CNSLINES_TWO_PI;
    else if (turn < -CNSLINES_PI)
        turn += CNSLINES_TWO_PI;
    return turn;
}

void computeLayoutDifferences(ConstructionDataT& d, std::int32_t mode)
{
    readConstructionMeasurement(d);
    // Must come before the line of sight is set, since computing the layout point makes the base
    // line the shared line. The queries further down need the line from station to target.
    computeLayoutPoint(d);
    setLineStationToTarget(d);
    if (!cnsLinesHas(d.layoutOffset) || !cnsLinesHas(d.layoutAlong))
    {
        d.layoutLongitudinal = d.layoutLateral = d.layoutHeightDiff = INVALID_DOUBLE;
    }
    else if (mode == 1)
    {
        // Before a distance is measured there is no target to compare with, so only the angle is
        // given and the differences are marked as missing. After the measurement it is the other
        // way round.
        readConstructionMeasurement(d);
        d.angleToTurn = angleToTurn(d.horizontalAngle, bearingToLayoutPoint(d));
        d.layoutLongitudinal = d.layoutLateral = d.layoutHeightDiff = INVALID_DOUBLE;
    }
    else
    {
        const RLICoordPointC station = linePoint(d.stationE, d.stationN, d.stationH);
        // Places the layout point on the line of sight, seen from the station.
        lineOffsetsOfPoint(station, d.layoutE, d.layoutN);
        setHeightMode(REF_HEIGHT_BASE_1);
        lineHeightOfPoint(station, station, d.layoutH);
        const double along = getLineAlong();
        const double offset = getLineOffset();
        const double layoutAbove = getLineHeightDiff();
        const double g = constructionPlanDistance(d.stationE, d.stationN, d.targetE, d.targetN);
        const double h = cnsLinesHas(d.targetH) && cnsLinesHas(d.stationH) ? d.targetH - d.stationH : INVALID_DOUBLE;
        // All three differences are target less layout point. If the layout point lies 0.5 right
        // of the line of sight, the target is 0.5 to its left and this gives -0.5.
        d.layoutLateral = cnsLinesHas(offset) ? -offset : INVALID_DOUBLE;
        // With the target at 10.0 and the layout point at 12.0 along the sight, this gives -2.0:
        // the target is 2.0 short.
        d.layoutLongitudinal = cnsLinesHas(g) && cnsLinesHas(along) ? g - along : INVALID_DOUBLE;
        // Both heights are taken against the station. A target 1.5 above it and a layout point 1.2
        // above it give 0.3, so the target is too high.
        d.layoutHeightDiff = cnsLinesHas(h) && cnsLinesHas(layoutAbove) ? h - layoutAbove : INVALID_DOUBLE;
        d.angleToTurn = INVALID_DOUBLE;
    }
    // Applies after every branch: without a layout height or station height no height difference
    // may be shown.
    if (!cnsLinesHas(d.layoutHeight) || !cnsLinesHas(d.stationH))
        d.layoutHeightDiff = INVALID_DOUBLE;
}

void shiftBaseLine(ConstructionDataT& d)
{
    // A height shift alone does not move the line. If just one of offset and along is missing, it
    // counts as 0.0.
    if (!cnsLinesHas(d.shiftOffset) && !cnsLinesHas(d.shiftAlong))
        return;
    const double offset = cnsLinesHas(d.shiftOffset) ? d.shiftOffset : 0.0;
    const double along = cnsLinesHas(d.shiftAlong) ? d.shiftAlong : 0.0;
    double startE = INVALID_DOUBLE, startN = INVALID_DOUBLE, startH = INVALID_DOUBLE;
    // Starts from the unshifted line, so calling again with other values replaces the earlier
    // shift and does not add to it.
    pointFromUnshiftedLine(d, offset, along, d.shiftHeight, startE, startN, startH);
    // Must be taken before the new points are written below. The shift moves the line parallel to
    // itself, so the length stays the same.
    const double length = constructionPlanDistance(d.startE, d.startN, d.endE, d.endN);
    d.givenBaseLength = length;
    double endE = INVALID_DOUBLE, endN = INVALID_DOUBLE, endH = INVALID_DOUBLE;
    // The end is the shifted start plus the line length. For an unshifted line from 0, 0 to 0, 10
    // with offset 1 and along 2, the start becomes 1, 2 and the end 1, 12.
    pointFromUnshiftedLine(d, offset, cnsLinesHas(length) ? length + along : INVALID_DOUBLE, d.shiftHeight, endE, endN, endH);
    d.startE = startE;
    d.startN = startN;
    d.startH = startH;
    d.endE = endE;
    d.endN = endN;
    d.endH = endH;
}

std::int32_t findFixedPointById(ConstructionDataT& d, const FixStringT& id)
{
    BusyStateAdgC busy(CNS_LINES_BUSY_ADGET);
    busy.show();
    // Cleared before anything can fail, so a failed search does not leave the previous point
    // behind.
    d.foundFixedE = d.foundFixedN = d.foundFixedH = INVALID_DOUBLE;
    char narrow[DEV_SYS_TEXT_SIZE] = {};
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (!narrowId(id, narrow) || devGetSysAscii(913, job) != 0)
        return 0;
    FSFixedPointIteratorC points;
    // Without wrap-around the walk has a real end, which the loop to the last record and the steps
    // back from it both rely on.
    points.setWrapAround(false);
    points.setUnflaggedOnly(1);
    if (!points.openExact(job, narrow))
        return 0;
    // From the newest record to the oldest.
    while (!points.isLast() && points.next())
    {
    }
    if (!findUsablePoint(points, job, narrow, d.foundFixedE, d.foundFixedN, d.foundFixedH))
        return 0;
    return 1;
}

std::int32_t findMeasuredPointById(ConstructionDataT& d, const FixStringT& id)
{
    BusyStateAdgC busy(CNS_LINES_BUSY_ADGET);
    busy.show();
    // Kept apart from the fixed-point result, so both searches can be run for one id and compared.
    d.foundMeasuredE = d.foundMeasuredN = d.foundMeasuredH = INVALID_DOUBLE;
    char narrow[DEV_SYS_TEXT_SIZE] = {};
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (!narrowId(id, narrow) || devGetSysAscii(913, job) != 0)
        return 0;
    // Measurements and hidden-point targets of the job, the id exactly.
    FSItemIteratorC records;
    // The filters are set before the walk is started below.
    records.setWrapAround(false);
    records.setContentType(FS_CONTENT_MEASUREMENT);
    records.setJobName(job);
    records.setTextIdExact(narrow);
    records.setUnflaggedOnly(1);
    records.addItemType(FS_ITEM_MEASUREMENT);
    records.addItemType(FS_ITEM_HIDDEN_POINT_TARGET);
    if (!records.start(true))
        return 0;
    // The height may still be missing when 1 is returned, since only the plan position is
    // required.
    if (!findUsablePoint(records, job, narrow, d.foundMeasuredE, d.foundMeasuredN, d.foundMeasuredH))
        return 0;
    return 1;
}
