/*
 * Takes the end point of a road element by measurement and lets the element test choose the dialog
 * that follows. The end's source, the next id and the target point are stored only after a
 * successful recording, and before the test runs on the shared data.
 */
#include "app/programs/roads/road2d/RoadMer2DlgC.h"

#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/services/JobRecording.h"
#include "app/services/PointIds.h"

RoadMer2DlgC::RoadMer2DlgC(RoadApplC* application) : RoadBaseMeaDlgC(DIALOG_ID, DIALOG_ID, application)
{
    if (Road2DDataT* d = data())
    {
        d->setPointBeingTaken(ROAD2D_POINT_END);
        setNextFreePointId(d->pointIds[Road2DDataT::ID_END], 0, false);
    }
}

RoadMer2DlgC::~RoadMer2DlgC()
{
    // Kept so: every element after this dialog starts its radius and start
    // chainage entries from 0.
    if (Road2DDataT* d = data())
    {
        d->radius = 0.0;
        d->startChainage = 0.0;
    }
}

void RoadMer2DlgC::measureAndRecord(CommandC*& command)
{
    Road2DDataT* d = data();
    if (d == nullptr || !beginMeasureAndRecord(d->pointIds[Road2DDataT::ID_END], command))
        return;
    // Work on a copy: the end keeps the id it was measured under, and the advanced one becomes the
    // located point's proposal.
    FixStringT locatedId(d->pointIds[Road2DDataT::ID_END]);
    if (!recordMeasurement(Road2DDataT::PROGRAM_CODE, Road2DDataT::SUB_ID, false, locatedId, nullptr, true, true))
    {
        keepRefusedMeasurement(command);
        return;
    }
    d->endCoordSource = Road2DDataT::SOURCE_MEASURED;
    d->pointIds[Road2DDataT::ID_LOCATED] = locatedId;
    checkDoublePointId(d->pointIds[Road2DDataT::ID_LOCATED], 0, true, false);
    d->readTargetPoint(ROAD2D_POINT_END);
    // With a null result replaceBy does nothing, so this dialog stays.
    if (m_application != nullptr)
        replaceBy(m_application->testElement(), command);
    endMeasureAndRecord();
}
