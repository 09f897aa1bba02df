/*
 * Leads the road program from one dialog to the next and brings points found in the job into its
 * single road element. startPointSearch hands over to the search and sets m_searchRunning; when
 * the program comes back, resumeParked takes the result and takeFoundPoint stores it and parks the
 * dialog of the next step. Which slot is filled and which dialog follows depend on the point being
 * taken in m_data, so that has to be set before the search starts.
 */
#include "app/programs/roads/road2d/RoadApplC.h"

#include <cstdio>

#include "app/framework/ApplCmdC.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/menus/FncDlgC.h"
#include "app/programs/roads/road2d/ChainageEnterDlgC.h"
#include "app/programs/roads/road2d/CheckObjectDlgC.h"
#include "app/programs/roads/road2d/ConfirmObjectDlgC.h"
#include "app/programs/roads/road2d/CurveEnterDlgC.h"
#include "app/programs/roads/road2d/RoadMer1DlgC.h"
#include "app/programs/roads/road2d/RoadMer2DlgC.h"
#include "app/programs/roads/road2d/RoadMerEnterCurveDlgC.h"
#include "app/programs/roads/road2d/RoadMerEnterSpiralDlgC.h"
#include "app/programs/roads/road2d/RoadMerEnterStraightDlgC.h"
#include "app/programs/roads/road2d/RoadRangeDlgC.h"
#include "app/programs/roads/road2d/RoadSelDlgC.h"
#include "app/programs/roads/road2d/SpiralEnterDlgC.h"
#include "app/services/ErrPtDataInvDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/PointIds.h"
#include "app/services/PointRecords.h"

RoadApplC::RoadApplC()
    : SetupFirstApplC(TITLE_TEXT, Road2DDataT::PROGRAM_CODE), m_lastDialogId(-1), m_searchRunning(0)
{
    m_spare.clear();
    m_data.clear();
    m_data.reset();
}

RoadApplC::~RoadApplC()
{
    deleteDialogs();
}

DialogAdgC* RoadApplC::createFirstDialog()
{
    return new RoadSelDlgC(this);
}

void RoadApplC::resumeParked()
{
    // Coming back from another application, such as the EDM settings, must not take an old search
    // result again. The flag is cleared before the point is taken, so one search is used once.
    if (m_searchRunning == 0)
        return;
    m_searchRunning = 0;
    takeFoundPoint();
}

void RoadApplC::onKeyLeft(const KeyEvtC& key, CommandC*& command)
{
    if (key.getKeyCode() != KEY_SYSTEM)
    {
        SetupFirstApplC::onKeyLeft(key, command);
        return;
    }
    command = openFunctionMenu();
}

CommandC* RoadApplC::openFunctionMenu()
{
    auto* open = new DlgCmdC();
    open->setOperation(new FncDlgC(Road2DDataT::PROGRAM_CODE, Road2DDataT::PROGRAM_CODE, FNC_SUB_ID), DLG_OP_OPEN);
    return open;
}

void RoadApplC::startPointSearch(CommandC*& command, bool entryMode, bool allPoints)
{
    FixStringT id;
    if (allPoints)
        id = FixStringT('*');
    else if (const FixStringT* taken = m_data.idBeingTaken())
        id = *taken;
    // The command handed in is dropped because the application command, filled in by startSearch,
    // takes its place.
    delete command;
    command = new ApplCmdC(0);
    m_lookup.startSearch(command, id, Road2DDataT::PROGRAM_CODE, true, SEARCH_FILTER, entryMode, false);
    m_searchRunning = 1;
}

void RoadApplC::searchPointMode1(CommandC*& command)
{
    startPointSearch(command, true, false);
}

void RoadApplC::searchPoint(CommandC*& command)
{
    startPointSearch(command, false, false);
}

void RoadApplC::searchAllPoints(CommandC*& command)
{
    startPointSearch(command, false, true);
}

// Frees the dialog that was parked and takes over the new one. Null changes nothing, so the result
// of testElement can be passed in directly.
void RoadApplC::replaceParked(DialogAdgC* next)
{
    if (next == nullptr)
        return;
    delete m_parkedDialog;
    m_parkedDialog = next;
}

// An element that fails its test leads back to the start point; a valid one goes on to its own
// entry dialog, with the default branch left for the straight. The inner scopes end each box
// before the next dialog is built.
DialogAdgC* RoadApplC::testElement()
{
    const ROAD2D_ELEMENT kind = m_data.getElementKind();
    if (kind != ROAD2D_STRAIGHT && kind != ROAD2D_CURVE && kind != ROAD2D_SPIRAL)
        return nullptr;
    if (!m_data.isElementValid())
    {
        {
            CheckObjectDlgC box;
            box.run();
        }
        return new RoadMer1DlgC(this);
    }
    {
        ConfirmObjectDlgC box;
        box.run();
    }
    switch (kind)
    {
    case ROAD2D_CURVE:
        return new CurveEnterDlgC(this);
    case ROAD2D_SPIRAL:
        return new SpiralEnterDlgC(this);
    default:
        return new ChainageEnterDlgC(this);
    }
}

// Leaves the record untouched when the search brought no readable point.
void RoadApplC::takeFoundPoint()
{
    clearDistanceMeasurement();
    FixStringT id;
    m_lookup.takeResult(&id);
    const FSRecordRefT ref = m_lookup.readFoundPoint();
    char narrowId[POINT_ID_BUFFER_SIZE] = {};
    double east = INVALID_DOUBLE;
    double north = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    // A point taken in the search (its entry) counts as found.
    if (!ref.isValid() || !(m_lookup.isFound() || m_lookup.isTakenFromSearch()) ||
        !readPointRecord(ref, narrowId, &east, &north, &height, nullptr, nullptr, nullptr, false))
        return;
    // The id the record holds, not the one the search was started with.
    id.assignNarrow(narrowId);
    // The height is not tested, so a point known only in plan can still be taken.
    if (id.isEmpty() || !(east < INVALID_DOUBLE) || !(north < INVALID_DOUBLE))
    {
        ErrPtDataInvDlgC box;
        box.run();
        return;
    }
    const std::int32_t source = Road2DDataT::coordSourceOfItemType(ref.type);
    switch (m_data.getPointBeingTaken())
    {
    case ROAD2D_POINT_START:
        m_data.pointIds[Road2DDataT::ID_START] = id;
        m_data.startCoordSource = source;
        setPointCoordinates(ROAD2D_POINT_START, east, north, height);
        replaceParked(new RoadMer2DlgC(this));
        // The id after the start point's is proposed for the end point and then checked for a
        // duplicate.
        m_data.pointIds[Road2DDataT::ID_END] = id;
        incrementPointIdString(m_data.pointIds[Road2DDataT::ID_END], false);
        checkDoublePointId(m_data.pointIds[Road2DDataT::ID_END], 0, true, false);
        break;
    case ROAD2D_POINT_END:
        m_data.pointIds[Road2DDataT::ID_END] = id;
        m_data.endCoordSource = source;
        setPointCoordinates(ROAD2D_POINT_END, east, north, height);
        // The element is tested on the stored record, so the end coordinates have to be set first.
        // A null answer keeps the dialog that is parked.
        replaceParked(testElement());
        m_data.pointIds[Road2DDataT::ID_LOCATED] = id;
        incrementPointIdString(m_data.pointIds[Road2DDataT::ID_LOCATED], false);
        checkDoublePointId(m_data.pointIds[Road2DDataT::ID_LOCATED], 0, true, false);
        break;
    case ROAD2D_POINT_LOCATED:
        m_data.pointIds[Road2DDataT::ID_LOCATED] = id;
        // The located point's id also becomes the one to stake.
        m_data.pointIds[Road2DDataT::ID_STAKE] = id;
        m_data.locatedCoordSource = source;
        setPointCoordinates(ROAD2D_POINT_LOCATED, east, north, height);
        break;
    default:
        break;
    }
}

// Stores the coordinates before any computing, because computeRoad2DPoint works on the record.
// Start and end points stop there; a located point is computed when it is also the one being
// taken.
bool RoadApplC::setPointCoordinates(std::int32_t which, double east, double north, double height)
{
    Road2DPointT* p = m_data.point(which);
    if (p == nullptr)
        return false;
    p->set(east, north, height);
    if (which != ROAD2D_POINT_LOCATED || m_data.getPointBeingTaken() != ROAD2D_POINT_LOCATED)
        return true;
    computeRoad2DPoint(m_data);
    // A found point outside the element asks as a measured one does.
    if (m_data.isLocatedOutOfRange() && m_data.applyOutOfRange() && m_parkedDialog != nullptr)
        replaceParked(new RoadRangeDlgC(this));
    return true;
}

DialogAdgC* RoadApplC::createLocatedPointDialog()
{
    switch (m_data.getElementKind())
    {
    case ROAD2D_STRAIGHT:
        return new RoadMerEnterStraightDlgC(this);
    case ROAD2D_CURVE:
        return new RoadMerEnterCurveDlgC(this);
    case ROAD2D_SPIRAL:
        return new RoadMerEnterSpiralDlgC(this);
    default:
        return nullptr;
    }
}
