/*
 * Takes the start point of a road element by measurement, then hands over to the end point dialog.
 * The constructor marks the start as the point being taken; measureAndRecord runs between the base
 * class's begin and end steps and stores the start only once the recording has succeeded.
 */
#include "app/programs/roads/road2d/RoadMer1DlgC.h"

#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/programs/roads/road2d/RoadMer2DlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/PointIds.h"

RoadMer1DlgC::RoadMer1DlgC(RoadApplC* application) : RoadBaseMeaDlgC(DIALOG_ID, DIALOG_ID, application)
{
    if (Road2DDataT* d = data())
    {
        d->setPointBeingTaken(ROAD2D_POINT_START);
        setNextFreePointId(d->pointIds[Road2DDataT::ID_START], 0, false);
        d->askOutOfRange = 1;
    }
}

RoadMer1DlgC::~RoadMer1DlgC() = default;

void RoadMer1DlgC::measureAndRecord(CommandC*& command)
{
    Road2DDataT* d = data();
    if (d == nullptr || !beginMeasureAndRecord(d->pointIds[Road2DDataT::ID_START], command))
        return;
    // Recorded under the end point's slot: the id moves on past every id
    // the job holds and is proposed for the end point.
    FixStringT endId(d->pointIds[Road2DDataT::ID_START]);
    if (!recordMeasurement(Road2DDataT::PROGRAM_CODE, Road2DDataT::SUB_ID, false, endId, nullptr, true, true))
    {
        keepRefusedMeasurement(command);
        return;
    }
    d->startCoordSource = Road2DDataT::SOURCE_MEASURED;
    d->pointIds[Road2DDataT::ID_END] = endId;
    checkDoublePointId(d->pointIds[Road2DDataT::ID_END], 0, true, false);
    // Read before the next dialog is built, because that constructor switches the point being
    // taken from the start to the end.
    d->readTargetPoint(ROAD2D_POINT_START);
    replaceBy(new RoadMer2DlgC(m_application), command);
    endMeasureAndRecord();
}
