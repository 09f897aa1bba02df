/*
 * Starts a point search for the dialog's keys and later turns the point found into a type, an id
 * and coordinates. The key methods differ only in the flags they give startSearch, and m_lookup
 * carries the search over to takeSearchResult, which is called once the search has ended.
 */
#include "app/programs/traverse/traverse/PointSearchHandlerC.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/services/PointRecords.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short POINTSEARCH_STATUS_TRACKING = 167;
}

PointSearchHandlerC::PointSearchHandlerC() : m_searchStarted(false) {}

PointSearchHandlerC::~PointSearchHandlerC() = default;

void PointSearchHandlerC::startSearch(CommandC*& command, bool directEntry, bool allPoints)
{
    delete command;
    // Created before the lookup starts, since the lookup is handed this command to work on.
    command = new ApplCmdC();
    if (devGetStatusOr(POINTSEARCH_STATUS_TRACKING, 0) == 0)
        devMeasDist(static_cast<TMC_MEASURE_PRG>(3), true);
    FixStringT id;
    // The wildcard goes into a local id, so m_pointId keeps what was entered.
    if (allPoints)
        id.assignNarrow("*");
    else
        id.assign(m_pointId);
    if (directEntry)
        m_lookup.startSearchFromDialog(command, id, PROGRAM_CODE, false, ITEM_FILTER, COORDINATE_ENTRY, false);
    else
        m_lookup.startSearch(command, id, PROGRAM_CODE, false, ITEM_FILTER, false, false);
    m_searchStarted = true;
}

void PointSearchHandlerC::searchAllPoints(CommandC*& command)
{
    startSearch(command, false, true);
}

void PointSearchHandlerC::searchPoint(CommandC*& command)
{
    startSearch(command, false, false);
}

void PointSearchHandlerC::enterPointCoordinates(CommandC*& command)
{
    startSearch(command, true, false);
}

void PointSearchHandlerC::onPointIdEntered(CommandC*& command)
{
    startSearch(command, false, false);
}

bool PointSearchHandlerC::takeSearchResult(std::uint8_t& itemType, FixStringT& pointId, double& northing,
                                           double& easting, double* height)
{
    // Cleared first, so an early return leaves type 0 and invalid coordinates; the height is not
    // reset and keeps the caller's value.
    itemType = 0;
    northing = INVALID_DOUBLE;
    easting = INVALID_DOUBLE;
    m_lookup.takeResult(&pointId);
    if (m_lookup.getPointKind() == PointLookupC::KIND_NONE)
        return false;
    const FSRecordRefT ref = m_lookup.readFoundPoint();
    if (ref.key < 0 || ref.type == 0)
        return false;
    char id[18] = {};
    double e = INVALID_DOUBLE;
    double n = INVALID_DOUBLE;
    double h = INVALID_DOUBLE;
    if (!readPointRecord(ref, id, &e, &n, &h, nullptr, nullptr, nullptr, false))
        return false;
    itemType = ref.type;
    // A record without an id keeps the one taken from the lookup.
    if (id[0] != '\0')
        pointId.assignNarrow(id);
    northing = n;
    easting = e;
    if (height != nullptr)
        *height = h;
    // Relies on INVALID_DOUBLE lying above every real coordinate. A point with an easting but no
    // northing gives false, although its type and id are already set; a missing height does not
    // matter.
    return n < INVALID_DOUBLE && e < INVALID_DOUBLE;
}

void PointSearchHandlerC::onPointTaken(std::uint8_t, const FixStringT&, double, double, double) {}
