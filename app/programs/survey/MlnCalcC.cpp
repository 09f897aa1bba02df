/*
 * Computes the tie between two points and stores it as a record. Callers give the first point
 * before the second, because setPoint checks the second against it, then call compute or
 * computeAndGet; storeResult writes the figures left by that computation. nextPair prepares the
 * following tie according to the mode. INVALID_DOUBLE marks a missing coordinate or result, so a
 * tie without heights still gets an azimuth and a horizontal distance.
 */
#include "app/programs/survey/MlnCalcC.h"

#include <cmath>
#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/framework/StatusSettingsC.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/programs/survey/MlnDataSavedDlgC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/TieDistanceGrade.h"
#include "app/storage/FSTieDistanceResultC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double MLNCALC_TWO_PI = 6.28318530717958;
constexpr unsigned short MLNCALC_HEIGHT_PPM = 523;
constexpr unsigned short MLNCALC_PROJECTION_PPM = 524;
constexpr unsigned short MLNCALC_JOB_TEXT = 913;
constexpr std::int16_t MLNCALC_BUSY_ADGET = 21;

double mlnCalcReadPpm(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    // A missing correction counts as none.
    if (getSysValueOrInvalid(id, VALUE_CURRENT, display, value) == 0 || value == INVALID_DOUBLE)
        return 0.0;
    return value;
}

// The record keeps ids of at most 16 characters.
void mlnCalcNarrowId(const FixStringT& id, char (&out)[FS_TEXT_CAPACITY])
{
    char buffer[64] = {};
    // A failed conversion gives an empty id; a long id is cut below so that the closing zero still
    // fits.
    if (!id.toNarrow(buffer, sizeof buffer))
        buffer[0] = '\0';
    const std::size_t n = strnlen(buffer, sizeof out - 1);
    std::memcpy(out, buffer, n);
    out[n] = '\0';
}
} // namespace

MlnCalcC::MlnCalcC()
    : m_searchPending(false), m_mode(MODE_NONE), m_first{}, m_second{}, m_azimuth(INVALID_DOUBLE),
      m_horizontal(INVALID_DOUBLE), m_reducedHorizontal(INVALID_DOUBLE), m_slope(INVALID_DOUBLE),
      m_heightDifference(INVALID_DOUBLE)
{
    // reset does not touch these three fields, so they get their start values here: no station.
    for (PointT* point : {&m_first, &m_second})
    {
        point->relative = 0;
        point->stationRef = -1;
        point->stationRefType = 0;
    }
    reset();
}

void MlnCalcC::clearPoint(PointT& point)
{
    point.id.clear();
    point.easting = INVALID_DOUBLE;
    point.northing = INVALID_DOUBLE;
    point.height = INVALID_DOUBLE;
}

void MlnCalcC::reset()
{
    m_mode = MODE_NONE;
    clearPoint(m_first);
    clearPoint(m_second);
    m_azimuth = INVALID_DOUBLE;
    m_horizontal = INVALID_DOUBLE;
    m_reducedHorizontal = INVALID_DOUBLE;
    m_slope = INVALID_DOUBLE;
    m_heightDifference = INVALID_DOUBLE;
}

// The first point is stored even when incomplete, and the result tells whether it can be used: a
// relative height also needs a station key of 0 or more and a type other than 0. Any other number
// than 1 or 2 changes nothing and gives false.
bool MlnCalcC::setPoint(std::int32_t which, const FixStringT& id, double easting, double northing, double height,
                        bool relative, std::int32_t stationRef, std::uint8_t stationRefType)
{
    const bool complete =
        !id.isEmpty() && easting != INVALID_DOUBLE && northing != INVALID_DOUBLE && height != INVALID_DOUBLE;
    if (which == 1)
    {
        m_first.id.assign(id);
        m_first.easting = easting;
        m_first.northing = northing;
        m_first.height = height;
        m_first.relative = relative ? 1 : 0;
        m_first.stationRef = stationRef;
        m_first.stationRefType = stationRefType;
        return complete && (!relative || (stationRef >= 0 && stationRefType != 0));
    }
    if (which != 2)
        return false;
    // Written before the test, so a refused second point changes these fields but not its id or
    // coordinates. A first height relative to station 7 and a second relative to station 9 are
    // refused.
    m_second.relative = relative ? 1 : 0;
    m_second.stationRef = stationRef;
    m_second.stationRefType = stationRefType;
    // Relative heights only compare from the same station.
    const bool accepted = m_second.relative == m_first.relative &&
                          (m_second.relative == 0 || m_second.stationRef == m_first.stationRef);
    if (!accepted)
        return false;
    m_second.id.assign(id);
    m_second.easting = easting;
    m_second.northing = northing;
    m_second.height = height;
    return complete;
}

// Differences run from the first point to the second, which fixes the direction of the azimuth and
// the sign of the height difference. A false result for missing coordinates leaves the earlier
// results in place.
bool MlnCalcC::compute()
{
    const double dE = m_second.easting - m_first.easting;
    const double dN = m_second.northing - m_first.northing;
    const double dH = m_second.height - m_first.height;
    if (m_first.easting == INVALID_DOUBLE || m_second.easting == INVALID_DOUBLE ||
        m_first.northing == INVALID_DOUBLE || m_second.northing == INVALID_DOUBLE)
        return false;
    const bool heights = m_first.height != INVALID_DOUBLE && m_second.height != INVALID_DOUBLE;
    // East as the first argument gives the angle clockwise from north, and the remainder brings it
    // into 0 to 2 pi: dE -1 and dN 0 give -1.571, then 4.712. Within 3 mm on both axes there is no
    // usable direction, so it is 0.
    if (std::fabs(dE) > SAME_POINT || std::fabs(dN) > SAME_POINT)
        m_azimuth = std::fmod(std::atan2(dE, dN) + MLNCALC_TWO_PI, MLNCALC_TWO_PI);
    else
        m_azimuth = 0.0;
    m_heightDifference = heights ? dH : INVALID_DOUBLE;
    m_horizontal = std::sqrt(dN * dN + dE * dE);
    // Both corrections add up: a sum of 50 ppm turns 100 m into 100.005 m. The slope distance
    // below uses the unreduced value.
    const double ppm = mlnCalcReadPpm(MLNCALC_HEIGHT_PPM) + mlnCalcReadPpm(MLNCALC_PROJECTION_PPM);
    m_reducedHorizontal = m_horizontal * (1.0 + ppm * 1e-6);
    m_slope = heights ? std::sqrt(dH * dH + m_horizontal * m_horizontal) : INVALID_DOUBLE;
    if (std::fabs(dE) < SAME_POINT && std::fabs(dN) < SAME_POINT && heights && std::fabs(dH) < SAME_POINT)
    {
        m_azimuth = 0.0;
        m_heightDifference = 0.0;
        m_horizontal = 0.0;
        m_reducedHorizontal = 0.0;
        m_slope = 0.0;
    }
    return m_azimuth != INVALID_DOUBLE && m_horizontal != INVALID_DOUBLE && m_reducedHorizontal != INVALID_DOUBLE;
}

// The outputs are filled whatever compute returns, so they describe the present pair only when the
// result is true.
bool MlnCalcC::computeAndGet(FixStringT& firstId, FixStringT& secondId, double& azimuth, double& horizontal,
                             double& reducedHorizontal, double& slope, double& heightDifference)
{
    bool computed = false;
    {
        BusyStateAdgC busy(MLNCALC_BUSY_ADGET);
        busy.show();
        computed = compute();
    }
    firstId.assign(m_first.id);
    secondId.assign(m_second.id);
    azimuth = m_azimuth;
    horizontal = m_horizontal;
    reducedHorizontal = m_reducedHorizontal;
    slope = m_slope;
    heightDifference = m_heightDifference;
    return computed;
}

// Polygonal chaining makes the last end point the new start, while radial keeps its first point.
// The kind of height and the station are not copied: setPoint accepts a second point only if it
// agrees with the first in these.
void MlnCalcC::nextPair()
{
    if (m_mode == MODE_NONE)
        return;
    if (m_mode == MODE_POLYGONAL)
    {
        m_first.id.assign(m_second.id);
        m_first.easting = m_second.easting;
        m_first.northing = m_second.northing;
        m_first.height = m_second.height;
    }
    // The second id stays: the next id follows it.
    m_second.easting = INVALID_DOUBLE;
    m_second.northing = INVALID_DOUBLE;
    m_second.height = INVALID_DOUBLE;
    m_azimuth = INVALID_DOUBLE;
    m_horizontal = INVALID_DOUBLE;
    m_reducedHorizontal = INVALID_DOUBLE;
    m_slope = INVALID_DOUBLE;
    m_heightDifference = INVALID_DOUBLE;
}

// Stores the results of the last compute; the horizontal distance goes in unreduced.
bool MlnCalcC::storeResult()
{
    FSTieDistanceResultC record;
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setAppId(PROGRAM_CODE);
    record.setAppSubId(0);
    char job[DEV_SYS_TEXT_SIZE] = {};
    devGetSysAscii(MLNCALC_JOB_TEXT, job);
    record.setJobName(job);
    char id[FS_TEXT_CAPACITY] = {};
    mlnCalcNarrowId(m_first.id, id);
    record.setFromPointId(id);
    mlnCalcNarrowId(m_second.id, id);
    record.setToPointId(id);
    record.setSlopeDistance(m_slope);
    record.setHorizontalDistance(m_horizontal);
    record.setHeightDifference(m_heightDifference);
    record.setAzimuth(m_azimuth);
    const bool stored = record.store();
    if (stored)
    {
        MlnDataSavedDlgC box;
        box.run();
    }
    else
    {
        IntMemoryFullDlgC box;
        box.run();
    }
    return stored;
}

// The leading :: selects the free function; without it this method would call itself without end.
void MlnCalcC::formatTieDistanceGrade(double horizontal, double heightDifference, FixStringT& text)
{
    ::formatTieDistanceGrade(horizontal, heightDifference, text);
}
