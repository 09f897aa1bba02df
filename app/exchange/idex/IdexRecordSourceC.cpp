/*
 * Walks the stored records of one point kind in the current job and turns them into the text lines
 * of an IDEX block. The constructor opens the iterator for the kind; a caller then loads the
 * current record into members with one of the fetch methods, formats those members with writeRow
 * and steps on with next. fetch clears setup mode, fetchSetupStation and fetchNextObservation set
 * it, and writeRow obeys that mode before it looks at the block number. A writeRow call therefore
 * belongs directly after the fetch whose values it writes. Lengths and angles stay as stored until
 * a row is written.
 */
#include "app/exchange/idex/IdexRecordSourceC.h"

#include <cstdio>
#include <cstring>

#include "app/exchange/idex/IdexJobSections.h"
#include "app/storage/FSCodingSchemeC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFreeStationTargetPointC.h"
#include "app/storage/FSHeightTransferTargetPointC.h"
#include "app/storage/FSHipTargetC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSStakeoutGivenPointC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
// The circle and the face limit as the instrument has always compared them.
const double IDEX_TWO_PI = 6.283185307179586;
// Slightly below pi, so a V of exactly pi already compares as greater and sets the fourth
// observation flag.
const double IDEX_FACE_LIMIT = 3.1415926535;

// Ties a point kind to the item type the iterator filters on. honoursFlag tells whether the
// unflaggedOnly request is passed on for this kind or dropped.
struct KindItemT
{
    std::int32_t kind;
    std::uint8_t itemType;
    bool honoursFlag;
};

// A kind without a row here, such as IDEX_KIND_THEMATIC, gives a source without records, because
// the constructor then never starts the iterator.
const KindItemT IDEX_KIND_ITEMS[] = {
    {IDEX_KIND_FIXED, FS_ITEM_FIXED_POINT, false},
    {IDEX_KIND_MEASURED, FS_ITEM_MEASUREMENT, true},
    {IDEX_KIND_STATION, FS_ITEM_STATION, true},
    {IDEX_KIND_FREE_STATION_TARGET, FS_ITEM_FREE_STATION_TARGET, false},
    {IDEX_KIND_HEIGHT_TRANSFER_TARGET, FS_ITEM_HEIGHT_TRANSFER_TARGET, false},
    {IDEX_KIND_ORIENTATION_TARGET, FS_ITEM_ORIENTATION_TARGET, true},
    {IDEX_KIND_STAKEOUT, FS_ITEM_STAKEOUT_GIVEN_POINT, false},
    {IDEX_KIND_HIDDEN_POINT_TARGET, FS_ITEM_HIDDEN_POINT_TARGET, false},
};

// Cuts to the array's size less the terminator, so a TEXT_SIZE field of 17 keeps 16 characters. A
// null source becomes an empty string.
template <std::size_t N>
void idexCutCopy(char (&to)[N], const char* from)
{
    std::snprintf(to, N, "%s", from != nullptr ? from : "");
}
} // namespace

// Leaves m_hasRecords true only when the job loads, the kind is in the table, the iterator starts
// and it counts at least one record. The other methods test that member before they touch the
// iterator's current record.
IdexRecordSourceC::IdexRecordSourceC(std::int32_t kind, bool unflaggedOnly) : m_kind(kind)
{
    idexCurrentJob(m_jobName);
    // The walk has to end at the last record: fetchNextObservation loops until isLast or a failing
    // next stops it.
    m_records.setWrapAround(false);
    FSRecordRefT jobRef;
    FSJobC job;
    if (!findJobRecord(m_jobName, jobRef) || !job.load(jobRef))
        return;
    for (const KindItemT& item : IDEX_KIND_ITEMS)
    {
        if (item.kind != kind)
            continue;
        // Fixed points are looked up under their own content type; the other kinds in the table
        // are all fieldbook records of the measurement content.
        const int content = kind == IDEX_KIND_FIXED ? FS_CONTENT_FIXPOINT : FS_CONTENT_MEASUREMENT;
        m_hasRecords = m_records.startOn(content, m_jobName, item.itemType, unflaggedOnly && item.honoursFlag,
                                         false) &&
                       m_records.getCount() > 0;
    }
}

// A source that was empty stays empty, and a failed start makes the source count as empty from
// then on.
void IdexRecordSourceC::restart()
{
    m_hasRecords = m_hasRecords && m_records.start(false);
}

bool IdexRecordSourceC::next()
{
    return m_hasRecords && m_records.next();
}

// Blocks other than POINTS are treated as complete after the current record, so a caller looping
// on isLast writes them for one record. An empty source also reports last, which ends such a loop.
bool IdexRecordSourceC::isLast(std::int32_t block) const
{
    if (block != IDEX_W_POINTS)
        return true;
    return !m_hasRecords || m_records.isLast();
}

// The result is inverted against the private fetch helpers: they return true on success, this
// returns true on failure. An empty source or a block without a case is a failure too.
bool IdexRecordSourceC::fetch(std::int32_t block)
{
    m_setupMode = false;
    // fetchPoint fills the code only for a measured point with a loadable coding, so without this
    // reset the code of an earlier record would appear in the next row.
    m_code[0] = '\0';
    if (!m_hasRecords)
        return true;
    m_records.getCurrentRef(m_ref);
    switch (block)
    {
    case IDEX_W_POINTS:
        return !fetchPoint();
    case IDEX_W_THEMINFO:
        return !fetchThematic();
    case IDEX_W_ANNOTATIONS:
        return !fetchAnnotation();
    default:
        return true;
    }
}

namespace
{
// The record is the caller's, so that it can read further values from it after the shared id and
// date. When the load fails, id and date keep their former contents.
template <class R>
bool loadFieldbookPoint(const FSRecordRefT& ref, R& record, char (&id)[IdexRecordSourceC::TEXT_SIZE],
                        char (&date)[IDEX_DATE_SIZE])
{
    if (!record.load(ref))
        return false;
    idexCutCopy(id, record.getPointId());
    idexFormatDate(record.getTimeStamp(), date);
    return true;
}

// For the kinds whose row needs no more than id, date and coordinates. The record type cannot be
// deduced from the arguments and must be named in the call.
template <class R>
bool loadCoordinatePoint(const FSRecordRefT& ref, char (&id)[IdexRecordSourceC::TEXT_SIZE],
                         char (&date)[IDEX_DATE_SIZE], double& e, double& n, double& h)
{
    R record;
    if (!loadFieldbookPoint(ref, record, id, date))
        return false;
    e = record.getEasting();
    n = record.getNorthing();
    h = record.getHeight();
    return true;
}
} // namespace

bool IdexRecordSourceC::fetchPoint()
{
    m_key = m_ref.key;
    switch (m_kind)
    {
    case IDEX_KIND_FIXED:
    {
        FSFixedPointC point;
        if (!point.load(m_ref))
            return false;
        idexCutCopy(m_pointId, point.getPointId());
        m_easting = point.getEasting();
        m_northing = point.getNorthing();
        m_height = point.getHeight();
        // No time stamp is read for a fixed point; the date is emptied so that its column stays
        // blank.
        m_date[0] = '\0';
        return true;
    }
    case IDEX_KIND_MEASURED:
    {
        FSMeasurementC measurement;
        if (!loadFieldbookPoint(m_ref, measurement, m_pointId, m_date))
            return false;
        m_easting = measurement.getEasting();
        m_northing = measurement.getNorthing();
        m_height = measurement.getHeight();
        FSRecordRefT linked;
        measurement.getLinkedRef(linked);
        FSThematicCodingValueC coding;
        // The coding is optional: without a valid, loadable link the point is still fetched, with
        // an empty code.
        if (linked.isValid() && coding.load(linked))
            idexCutCopy(m_code, coding.getCode());
        return true;
    }
    case IDEX_KIND_STATION:
    {
        FSStationC station;
        if (!loadFieldbookPoint(m_ref, station, m_pointId, m_date))
            return false;
        m_easting = station.getEasting();
        m_northing = station.getNorthing();
        m_height = station.getHeight();
        m_instrumentHeight = station.getInstrumentHeight();
        return true;
    }
    case IDEX_KIND_FREE_STATION_TARGET:
        return loadCoordinatePoint<FSFreeStationTargetPointC>(m_ref, m_pointId, m_date, m_easting, m_northing,
                                                              m_height);
    case IDEX_KIND_HEIGHT_TRANSFER_TARGET:
        return loadCoordinatePoint<FSHeightTransferTargetPointC>(m_ref, m_pointId, m_date, m_easting, m_northing,
                                                                 m_height);
    case IDEX_KIND_ORIENTATION_TARGET:
        return loadCoordinatePoint<FSOrientationTargetPointC>(m_ref, m_pointId, m_date, m_easting, m_northing,
                                                              m_height);
    case IDEX_KIND_STAKEOUT:
        return loadCoordinatePoint<FSStakeoutGivenPointC>(m_ref, m_pointId, m_date, m_easting, m_northing,
                                                          m_height);
    case IDEX_KIND_HIDDEN_POINT_TARGET:
        return loadCoordinatePoint<FSHipTargetC>(m_ref, m_pointId, m_date, m_easting, m_northing, m_height);
    default:
        return false;
    }
}

// Goes from the measurement to its linked coding and from there to the coding scheme. Nothing
// checks m_kind, so the source must have been opened for measured points. Without a coding the
// fetch fails and the members stay as they were.
bool IdexRecordSourceC::fetchThematic()
{
    FSMeasurementC measurement;
    if (!measurement.load(m_ref))
        return false;
    FSRecordRefT linked;
    measurement.getLinkedRef(linked);
    FSThematicCodingValueC coding;
    if (!linked.isValid() || !coding.load(linked))
        return false;
    m_key = m_ref.key;
    idexCutCopy(m_pointId, measurement.getPointId());
    FSRecordRefT schemeRef;
    coding.getCodingSchemeRef(schemeRef);
    FSCodingSchemeC scheme;
    // The coding holds the values and the scheme the attribute names. If the scheme does not load,
    // the names are emptied and writeRow then skips every attribute.
    const bool named = schemeRef.isValid() && scheme.load(schemeRef);
    for (int i = 0; i < ATTRIBUTES; ++i)
    {
        ThematicT& t = m_thematic[i];
        t.type = coding.getAttributeType(i);
        idexCutCopy(t.value, coding.getAttributeValue(i));
        idexCutCopy(t.name, named ? scheme.getAttributeName(i) : "");
    }
    return true;
}

// Reads the current record as a station, so the source must have been opened for stations.
bool IdexRecordSourceC::fetchAnnotation()
{
    FSStationC station;
    if (!station.load(m_ref))
        return false;
    m_key = m_ref.key;
    idexCutCopy(m_pointId, station.getPointId());
    idexCutCopy(m_annotation, station.getCode());
    return true;
}

// In setup mode the block number is ignored: the observation row or the station lines are written,
// depending on which setup fetch ran last.
bool IdexRecordSourceC::writeRow(std::int32_t block)
{
    if (m_setupMode)
    {
        if (m_observation)
        {
            writeObservationRow();
            return true;
        }
        char height[40];
        char id[IDEX_ESCAPED_SIZE];
        idexLine("\t\tSTN_NO\t%d", m_key);
        idexLine("\t\tSTN_ID\t\"%s\"", idexEscaped(m_pointId, id));
        idexLine("\t\tINST_HT\t%s;", idexReal(m_instrumentHeight, height));
        return true;
    }
    switch (block)
    {
    case IDEX_W_POINTS:
        return writePointRow();
    case IDEX_W_THEMINFO:
    {
        bool written = false;
        char id[IDEX_ESCAPED_SIZE], name[IDEX_ESCAPED_SIZE], value[IDEX_ESCAPED_SIZE];
        idexEscaped(m_pointId, id);
        for (const ThematicT& t : m_thematic)
        {
            // An attribute needs a name and a type from 1 to 3 to get a line. If none qualifies,
            // the result is false and the caller knows that the block is still empty.
            if (t.name[0] == '\0' || t.type < 1 || t.type > 3)
                continue;
            idexEscaped(t.name, name);
            // Type 3 is written as quoted, escaped text; types 1 and 2 go out bare, exactly as the
            // value is stored.
            if (t.type == 3)
                idexLine("\t\t\t%d,\t\"%s\",\t\"%s\",\t\"%s\";", m_key, id, name, idexEscaped(t.value, value));
            else
                idexLine("\t\t\t%d,\t\"%s\",\t\"%s\",\t%s;", m_key, id, name, t.value);
            written = true;
        }
        return written;
    }
    case IDEX_W_ANNOTATIONS:
    {
        if (m_annotation[0] == '\0')
            return false;
        char id[IDEX_ESCAPED_SIZE], code[IDEX_ESCAPED_SIZE];
        idexLine("\t\t\t%d,\t\"%s\",\t\"%s\";", m_key, idexEscaped(m_pointId, id), idexEscaped(m_annotation, code));
        return true;
    }
    default:
        return false;
    }
}

// The easting decides for both plane coordinates; the height is judged separately, so a row can
// carry a height alone.
bool IdexRecordSourceC::writePointRow()
{
    const char* classWord = m_kind == IDEX_KIND_MEASURED ? "MEAS" : "FIX";
    const bool hasEasting = isValidDouble(m_easting);
    const bool hasHeight = isValidDouble(m_height);
    char id[IDEX_ESCAPED_SIZE], code[IDEX_ESCAPED_SIZE];
    idexEscaped(m_pointId, id);
    idexEscaped(m_code, code);
    if (!hasEasting && !hasHeight)
    {
        // With neither position nor height, a measured point still gets a row with three blank
        // coordinate columns, which keeps its id, code and date. Other kinds write nothing.
        if (m_kind != IDEX_KIND_MEASURED)
            return false;
        idexLine("\t\t%d,\t\"%s\", , , ,\"%s\",\t%s\t,\t%s;", m_key, id, code, m_date, classWord);
        return true;
    }
    IdexUnitsT units{};
    idexGetUnits(units);
    char east[40], north[40], height[40];
    // Without an easting the northing is not written either.
    idexReal(hasEasting ? idexToUnit(m_easting, SPL_UNIT_COORDINATE, units.distanceCode) : INVALID_DOUBLE, east);
    idexReal(hasEasting ? idexToUnit(m_northing, SPL_UNIT_COORDINATE, units.distanceCode) : INVALID_DOUBLE, north);
    idexReal(idexToUnit(m_height, SPL_UNIT_COORDINATE, units.distanceCode), height);
    idexLine("\t\t%d,\t\"%s\",\t%s,\t%s,\t%s,\t\"%s\",\t%s\t,\t%s;", m_key, id, east, north, height, code, m_date,
             classWord);
    return true;
}

// Setup mode is set before any check, so a failed call also leaves the source in it. On failure
// the returned reference is a default one and the station values are unchanged.
FSRecordRefT IdexRecordSourceC::fetchSetupStation()
{
    m_setupMode = true;
    m_observation = false;
    FSRecordRefT ref;
    if (!m_hasRecords)
        return ref;
    m_records.getCurrentRef(m_ref);
    FSStationC station;
    if (!station.load(m_ref))
        return ref;
    m_key = m_ref.key;
    idexCutCopy(m_pointId, station.getPointId());
    m_instrumentHeight = station.getInstrumentHeight();
    return m_ref;
}

// Searches forward from the current record and, after a hit, steps past it so that the next call
// continues behind it. At the last record it cannot step: the iterator stays on the hit, and a
// caller that went on after IDEX_OBSERVATION_LAST would get the same observation again.
short IdexRecordSourceC::fetchNextObservation(std::int32_t stationKey)
{
    m_setupMode = true;
    m_observation = true;
    if (!m_hasRecords)
        return IDEX_OBSERVATION_NONE;
    for (;;)
    {
        m_records.getCurrentRef(m_ref);
        FSMeasurementC measurement;
        FSRecordRefT station;
        const bool loaded = measurement.load(m_ref);
        if (loaded)
            measurement.getStationRef(station);
        // A record that fails to load is passed over like one of another station.
        if (loaded && station.key == stationKey)
        {
            m_key = m_ref.key;
            idexCutCopy(m_pointId, measurement.getPointId());
            m_hz = measurement.getHz();
            m_v = measurement.getV();
            m_slopeDistance = measurement.hasDistance() ? measurement.getSlopeDistance() : 0.0;
            m_appId = measurement.getAppId();
            idexFormatDate(measurement.getTimeStamp(), m_date);
            // The first three flags are 1 when the condition is false, the fourth is 1 when V is
            // beyond the limit. With the first condition true, the compensator on, Hz not to the
            // right and V at 1.57 they are 0, 0, 1, 0, and the row ends in 00000010.
            m_flags[0] = measurement.getStatus178Flag() ? 0 : 1;
            m_flags[1] = measurement.isCompensatorOn() ? 0 : 1;
            m_flags[2] = measurement.isHzRight() ? 0 : 1;
            m_flags[3] = m_v > IDEX_FACE_LIMIT ? 1 : 0;
            FSRecordRefT correctionsRef;
            measurement.getCorrectionsRef(correctionsRef);
            FSCorrectionsC corrections;
            // Reflector height and ppm are taken together or not at all; the invalid height is
            // what makes writeObservationRow choose the row with blank columns.
            if (correctionsRef.isValid() && corrections.load(correctionsRef))
            {
                m_reflectorHeight = measurement.getTargetHeight();
                m_ppm = corrections.getAtmosphericPpm();
                // This changes the current configuration outside the object, which
                // writeObservationRow reads back for its row. When no number is found, the
                // previous configuration stays current.
                if (const std::int32_t number = idexFindConfiguration(correctionsRef.key); number != 0)
                    idexSetCurrentConfiguration(number);
            }
            else
            {
                m_reflectorHeight = INVALID_DOUBLE;
                m_ppm = INVALID_DOUBLE;
            }
            if (m_records.isLast())
                return IDEX_OBSERVATION_LAST;
            m_records.next();
            return IDEX_OBSERVATION_MORE;
        }
        if (m_records.isLast() || !m_records.next())
            return IDEX_OBSERVATION_NONE;
    }
}

void IdexRecordSourceC::writeObservationRow()
{
    IdexUnitsT units{};
    idexGetUnits(units);
    // Hz counted counterclockwise is written as the clockwise direction.
    const double hz = m_flags[2] == 1 ? IDEX_TWO_PI - m_hz : m_hz;
    char hzText[40], vText[40], distance[40], height[40], ppm[40];
    char id[IDEX_ESCAPED_SIZE];
    idexEscaped(m_pointId, id);
    idexReal(idexToUnit(hz, SPL_UNIT_ANGLE, units.angleCode), hzText);
    idexReal(idexToUnit(m_v, SPL_UNIT_ANGLE, units.angleCode), vText);
    idexReal(idexToUnit(m_slopeDistance, SPL_UNIT_DISTANCE, units.distanceCode), distance);
    // Ppm is a ratio: the same in every length unit.
    idexReal(m_ppm, ppm);
    // Both formats have the same eleven columns. Without corrections the configuration number,
    // reflector height and ppm are left blank, but their separators remain so that later columns
    // keep their places.
    if (isValidDouble(m_reflectorHeight))
    {
        idexReal(idexToUnit(m_reflectorHeight, SPL_UNIT_DISTANCE, units.distanceCode), height);
        idexLine("\t\t%d,\t\"%s\",\t%d,\t%s,\t%s,\t%s,\t%s,\t%s,\t%s,\t%d,\t0000%d%d%d%d;", m_key, id,
                 idexGetCurrentConfiguration(), hzText, vText, distance, height, m_date, ppm, m_appId, m_flags[0],
                 m_flags[1], m_flags[2], m_flags[3]);
        return;
    }
    idexLine("\t\t%d,\t\"%s\",\t,\t%s,\t%s,\t%s,\t,\t%s,\t,\t%d,\t0000%d%d%d%d;", m_key, id, hzText, vText,
             distance, m_date, m_appId, m_flags[0], m_flags[1], m_flags[2], m_flags[3]);
}
