/*
 * Locates points against a curve and draws them in a graph of the arc. The constructor brings the
 * shared road data up to date and then gives the graph addresses into that data and into this
 * object's members. Measuring itself is left to the base class.
 */
#include "app/programs/roads/road2d/RoadMerEnterCurveDlgC.h"

#include "app/displays/RefArcGraphAdgC.h"
#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

RoadMerEnterCurveDlgC::RoadMerEnterCurveDlgC(RoadApplC* application)
    : RoadBaseMeaDlgC(DIALOG_ID, BASE_ID, application), m_further{INVALID_DOUBLE, INVALID_DOUBLE},
      m_radius(INVALID_DOUBLE), m_length(INVALID_DOUBLE), m_kinds{0, 0, 0}
{
    Road2DDataT& d = application->getData();
    d.setPointBeingTaken(ROAD2D_POINT_LOCATED);
    setNextFreePointId(d.pointIds[Road2DDataT::ID_LOCATED], 0, false);
    d.readStation();
    d.computeArcCentre();
    // Radius, length and source kinds are copied, so a later change to the shared values does not
    // reach the graph through these members.
    m_radius = d.radius;
    m_length = d.elementLength;
    m_kinds[0] = d.startCoordSource;
    m_kinds[1] = d.endCoordSource;
    m_kinds[2] = d.locatedCoordSource;
    m_graph = new RefArcGraphAdgC(GRAPH, &d.startPoint.east, &d.startPoint.north, &d.endPoint.east,
                                  &d.endPoint.north, &d.arcCentreEast, &d.arcCentreNorth, &m_further[0],
                                  &m_further[1], &d.station.east, &d.station.north, &d.locatedPoint.east,
                                  &d.locatedPoint.north, &m_radius, &m_length, &d.locatedDistance, &m_kinds[0],
                                  &m_kinds[1], &m_kinds[2]);
    // Direction 0 turns the arc anticlockwise; other values leave the graph's own setting.
    if (d.curveDirection == 0)
        m_graph->setClockwise(false);
}

RoadMerEnterCurveDlgC::~RoadMerEnterCurveDlgC()
{
    // The widgets point at the graph: they go first.
    hide();
    delete m_graph;
}

bool RoadMerEnterCurveDlgC::isUsable() const
{
    return RoadBaseMeaDlgC::isUsable() && m_graph->isUsable() && getKind() == KIND;
}

void RoadMerEnterCurveDlgC::measureAndRecord(CommandC*& command)
{
    measureAndRecordLocated(command);
}
