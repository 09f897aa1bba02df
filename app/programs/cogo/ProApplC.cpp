/*
 * Takes a point found by a search into the projection step whose dialog is parked, then swaps that
 * dialog for the one of the next step. resumeParked starts this only while the pending flag is
 * set; takePickedPoint then reads the found record, lets the id of the parked dialog decide which
 * point it becomes, and hands it through takeInput to m_data. When a check fails, the parked
 * dialog stays, so the same step can be repeated.
 */
#include "app/programs/cogo/ProApplC.h"

#include "app/framework/DialogAdgC.h"
#include "app/framework/QuillIC.h"
#include "app/programs/cogo/ProPointDlgC.h"
#include "app/programs/cogo/ProResCoordDlgC.h"
#include "app/programs/cogo/ProSelectDlgC.h"
#include "app/programs/survey/ArePointSelectedDlgC.h"
#include "app/services/ErrPtnCrdDlgC.h"
#include "app/services/NoComputationPossibleDlgC.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

ProApplC::ProApplC() : SetupFirstApplC(TITLE_TEXT, ProDataC::PROGRAM_CODE) {}

ProApplC::~ProApplC()
{
    // Members are destroyed after this body, so the dialogs go while m_data still exists.
    deleteDialogs();
}

ProApplC* ProApplC::current()
{
    QuillIC* main = QuillIC::instance();
    return main != nullptr ? dynamic_cast<ProApplC*>(main->getTopApplication()) : nullptr;
}

DialogAdgC* ProApplC::createFirstDialog()
{
    return new ProSelectDlgC(this);
}

void ProApplC::resumeParked()
{
    if (!m_data.isPickPending())
        return;
    // Cleared before the point is taken, so a pick that fails is not tried again on the next
    // resume.
    m_data.setPickPending(false);
    takePickedPoint();
}

bool ProApplC::takeInput(std::int32_t kind, const FixStringT& id, double east, double north, double height,
                         bool relative, const FSRecordRefT& station)
{
    // The id must go in first: setProjectionInput refuses a point without one and stores the
    // record under it.
    switch (kind)
    {
    case PROJECTION_BASE_POINT_1:
        m_data.setBasePoint1Id(id);
        break;
    case PROJECTION_BASE_POINT_2:
        m_data.setBasePoint2Id(id);
        break;
    default:
        m_data.setProjectPointId(id);
        break;
    }
    if (!m_data.setProjectionInput(kind, east, north, height, relative, station.key, station.type))
    {
        // A base point 2 of another height kind than base point 1.
        ErrPtnCrdDlgC box;
        box.run();
        return false;
    }
    // Incremented on a copy, so the point just taken keeps its own id.
    FixStringT next = id;
    incrementPointIdString(next, false);
    setPointIdText(next, 0);
    return true;
}

void ProApplC::takePickedPoint()
{
    FixStringT id;
    PointLookupC& lookup = m_data.getLookup();
    lookup.takeResult(&id);
    const FSRecordRefT ref = lookup.readFoundPoint();
    if (!ref.isValid() || m_parkedDialog == nullptr)
        return;
    double east = INVALID_DOUBLE;
    double north = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    bool relative = false;
    FSRecordRefT station = FSRecordRefT::empty();
    char narrowId[POINT_ID_BUFFER_SIZE] = {};
    readFoundPoint(ref, narrowId, east, north, height, relative, station);
    // The id the record holds, never the one the search was started with.
    id.assignNarrow(narrowId);
    // The negated comparisons also refuse a value that is no number. Height is required as well,
    // so a point with plan coordinates alone is not accepted.
    if (id.isEmpty() || !(east < INVALID_DOUBLE) || !(north < INVALID_DOUBLE) || !(height < INVALID_DOUBLE))
    {
        ErrPtnCrdDlgC box;
        box.run();
        return;
    }
    // Each case creates its replacement only after its checks pass; an early return therefore
    // leaves m_parkedDialog alive and unchanged.
    DialogAdgC* replacement = nullptr;
    switch (m_parkedDialog->getId())
    {
    case ProPointDlgC::BASE_POINT_1:
        if (!takeInput(PROJECTION_BASE_POINT_1, id, east, north, height, relative, station))
            return;
        replacement = new ProPointDlgC(ProPointDlgC::BASE_POINT_2);
        break;
    case ProPointDlgC::BASE_POINT_2:
        if (!takeInput(PROJECTION_BASE_POINT_2, id, east, north, height, relative, station))
            return;
        // Needs both base points, so it can only run once point 2 is in.
        if (!m_data.checkBaseLine())
        {
            NoComputationPossibleDlgC box;
            box.run();
            return;
        }
        // Taken once: the pending flag stays clear, so the next return from
        // another application does not take the same point again.
        m_data.setBaseLineDefined();
        replacement = new ProSelectDlgC(this);
        break;
    case ProPointDlgC::PROJECT_POINT:
        if (!takeInput(PROJECTION_POINT, id, east, north, height, relative, station))
            return;
        m_data.projectPointOnBaseLine();
        replacement = new ProResCoordDlgC();
        break;
    default:
        return;
    }
    // The dialog of the next step is parked in its place and pushed by start.
    delete m_parkedDialog;
    m_parkedDialog = replacement;
    ArePointSelectedDlgC box;
    box.run();
}
