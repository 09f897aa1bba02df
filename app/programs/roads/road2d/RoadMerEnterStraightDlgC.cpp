/*
 * Locates points against a straight line and draws them, with the instrument, in a graph. The
 * constructor turns the instrument's coordinates into distances along and across the line from
 * start to end, then gives the graph addresses of these and of the shared located values.
 * Measuring is left to the base class.
 */
#include "app/programs/roads/road2d/RoadMerEnterStraightDlgC.h"

#include <cmath>

#include "app/displays/RefLineGraphAdgC.h"
#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/services/GmpGeometry.h"
#include "app/services/MeasuredValues.h"
#include "app/services/PointIds.h"

namespace
{
constexpr double MERSTRAIGHT_TWO_PI = 6.28318530717958;

double merStraightRead(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    // Written as a negated comparison so that a NaN is also turned into INVALID_DOUBLE.
    if (getSysValueOrInvalid(id, VALUE_CURRENT, display, value) == 0 || !(value < INVALID_DOUBLE))
        return INVALID_DOUBLE;
    return value;
}
} // namespace

RoadMerEnterStraightDlgC::RoadMerEnterStraightDlgC(RoadApplC* application)
    : RoadBaseMeaDlgC(DIALOG_ID, BASE_ID, application), m_stationAlong(INVALID_DOUBLE),
      m_stationAcross(INVALID_DOUBLE), m_startKind(0), m_endKind(0)
{
    Road2DDataT& d = application->getData();
    d.setPointBeingTaken(ROAD2D_POINT_LOCATED);
    setNextFreePointId(d.pointIds[Road2DDataT::ID_LOCATED], 0, false);
    // The instrument's place along and across the line.
    const double east = merStraightRead(84);
    const double north = merStraightRead(85);
    // If one of the six coordinates is invalid, along and across keep the INVALID_DOUBLE set by
    // the initializers.
    if (east < INVALID_DOUBLE && north < INVALID_DOUBLE && d.startPoint.east < INVALID_DOUBLE &&
        d.startPoint.north < INVALID_DOUBLE && d.endPoint.east < INVALID_DOUBLE && d.endPoint.north < INVALID_DOUBLE)
    {
        // Bearing of the line in radians, clockwise from north. Adding a full turn before fmod
        // lifts negative results: a line due west gives -pi/2 from atan2 and becomes 3pi/2.
        const double alpha = std::fmod(
            std::atan2(d.endPoint.east - d.startPoint.east, d.endPoint.north - d.startPoint.north) + MERSTRAIGHT_TWO_PI,
            MERSTRAIGHT_TWO_PI);
        const double beta =
            std::fmod(std::atan2(east - d.startPoint.east, north - d.startPoint.north) + MERSTRAIGHT_TWO_PI,
                      MERSTRAIGHT_TWO_PI);
        const double distance = planDistance(d.startPoint.east, d.startPoint.north, east, north);
        // Positive across lies right of the line. For a line due north from 0/0 and the instrument
        // at east 3, north 4, the distance is 5, along 4 and across 3.
        m_stationAlong = std::cos(beta - alpha) * distance;
        m_stationAcross = std::sin(beta - alpha) * distance;
    }
    m_startKind = d.startCoordSource;
    m_endKind = d.endCoordSource;
    m_graph = new RefLineGraphAdgC(GRAPH, &d.locatedDistance, &d.locatedOffset, &m_stationAlong, &m_stationAcross,
                                   &d.elementLength, &m_startKind, &m_endKind);
}

RoadMerEnterStraightDlgC::~RoadMerEnterStraightDlgC()
{
    // The widgets point at the graph: they go first.
    hide();
    delete m_graph;
}

bool RoadMerEnterStraightDlgC::isUsable() const
{
    return RoadBaseMeaDlgC::isUsable() && m_graph->isUsable() && getKind() == KIND;
}

void RoadMerEnterStraightDlgC::measureAndRecord(CommandC*& command)
{
    measureAndRecordLocated(command);
}
