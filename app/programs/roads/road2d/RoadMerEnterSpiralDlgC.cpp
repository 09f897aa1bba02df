/*
 * Locates points against a spiral and draws them, with the instrument, in a graph. The constructor
 * borrows the shared located point to compute the instrument's place, restores it, and then gives
 * the graph addresses of shared values and of its own members.
 */
#include "app/programs/roads/road2d/RoadMerEnterSpiralDlgC.h"

#include "app/displays/SpiralGraphAdgC.h"
#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

RoadMerEnterSpiralDlgC::RoadMerEnterSpiralDlgC(RoadApplC* application)
    : RoadBaseMeaDlgC(DIALOG_ID, BASE_ID, application), m_stationAlong(INVALID_DOUBLE),
      m_stationAcross(INVALID_DOUBLE), m_startKind(0), m_endKind(0)
{
    Road2DDataT& d = application->getData();
    d.setPointBeingTaken(ROAD2D_POINT_LOCATED);
    setNextFreePointId(d.pointIds[Road2DDataT::ID_LOCATED], 0, false);
    // The instrument located against the spiral in place of the point, the
    // point's values put back after.
    d.readStation();
    const Road2DPointT located = d.locatedPoint;
    // The four results are saved along with the point, because the computation for the instrument
    // writes its results into the same fields.
    const double locatedValues[4] = {d.locatedDistance, d.locatedOffset, d.locatedChainage, d.locatedHeight};
    d.locatedPoint = d.station;
    computeRoad2DPoint(d);
    m_stationAlong = d.locatedDistance;
    m_stationAcross = d.locatedOffset;
    d.locatedPoint = located;
    d.locatedDistance = locatedValues[0];
    d.locatedOffset = locatedValues[1];
    d.locatedChainage = locatedValues[2];
    d.locatedHeight = locatedValues[3];
    m_startKind = d.startCoordSource;
    m_endKind = d.endCoordSource;
    m_graph = new SpiralGraphAdgC(GRAPH, &d.locatedDistance, &d.locatedOffset, &m_stationAlong, &m_stationAcross,
                                  &d.elementLength, &m_startKind, &m_endKind);
    // The kind combines direction and end: direction 1 gives 3 if the spiral starts at the curve,
    // else 1; other directions give 4 or 2. Direction 0 with a zero flag thus gives 2.
    if (d.curveDirection == 1)
        m_graph->setSpiralKind(d.spiralStartsAtCurve != 0 ? 3 : 1);
    else
        m_graph->setSpiralKind(d.spiralStartsAtCurve != 0 ? 4 : 2);
}

RoadMerEnterSpiralDlgC::~RoadMerEnterSpiralDlgC()
{
    // The widgets point at the graph: they go first.
    hide();
    delete m_graph;
}

bool RoadMerEnterSpiralDlgC::isUsable() const
{
    return RoadBaseMeaDlgC::isUsable() && m_graph->isUsable() && getKind() == KIND;
}

void RoadMerEnterSpiralDlgC::measureAndRecord(CommandC*& command)
{
    measureAndRecordLocated(command);
}
