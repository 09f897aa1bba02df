/*
 * Enters, edits and reviews a circular curve of the vertical profile. showElement() loads the
 * members behind the fields from the current curve or the working point, onValueCommitted()
 * refuses bad entries, and buildElement() turns the members into a CurveC for the path. The radius
 * is held without a sign while the direction list carries it, so reading and building must
 * translate in opposite ways. The shared flow of softkeys, modes and messages is in
 * VerticalSegmentDlgC.
 */
#include "app/programs/roads/road3d/VertCurveDlgC.h"

#include <cmath>
#include <memory>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/programs/roads/alignment/CurveC.h"
#include "app/programs/roads/alignment/PathC.h"
#include "app/programs/roads/road3d/Road3DEditorSupport.h"

using road3dedit::isSet;

// All values begin as INVALID_DOUBLE, which the checks treat as not entered. End chainage and
// radius get m_command because their commits are validated; the end height and the direction list
// get none.
VertCurveDlgC::VertCurveDlgC(std::int16_t dialogId, std::int32_t mode)
    : VerticalSegmentDlgC(dialogId, mode), m_startChainage(INVALID_DOUBLE), m_startHeight(INVALID_DOUBLE),
      m_endChainage(INVALID_DOUBLE), m_endHeight(INVALID_DOUBLE), m_radius(INVALID_DOUBLE)
{
    const std::int16_t a = dialogId;
    m_startChainageField = new CoordinateAdgC(static_cast<std::int16_t>(a + START_CHAINAGE_FIELD), &m_startChainage,
                                              nullptr, 0, INVALID_DOUBLE);
    m_startHeightField = new DistanceAdgC(static_cast<std::int16_t>(a + START_HEIGHT_FIELD), &m_startHeight, nullptr,
                                          0, INVALID_DOUBLE);
    m_endChainageField = new CoordinateAdgC(static_cast<std::int16_t>(a + END_CHAINAGE_FIELD), &m_endChainage,
                                            &m_command, 0, INVALID_DOUBLE);
    m_endHeightField =
        new DistanceAdgC(static_cast<std::int16_t>(a + END_HEIGHT_FIELD), &m_endHeight, nullptr, 0, INVALID_DOUBLE);
    m_directionList = new SelectionListAdgC(static_cast<std::int16_t>(a + DIRECTION_LIST));
    // The order matters: index 0 means a negative radius in both showElement() and buildElement().
    m_directionList->addItemTextId(NEGATIVE_TEXT, nullptr);
    m_directionList->addItemTextId(POSITIVE_TEXT, nullptr);
    m_directionList->setSelectionAndInitial(0);
    m_radiusField =
        new CoordinateAdgC(static_cast<std::int16_t>(a + RADIUS_FIELD), &m_radius, &m_command, 0, INVALID_DOUBLE);
    // The start is given by the working point or the existing element, so the operator cannot type
    // over it.
    setEditable(*m_startChainageField, false);
    setEditable(*m_startHeightField, false);
}

VertCurveDlgC::~VertCurveDlgC()
{
    hide();
    delete m_radiusField;
    delete m_directionList;
    delete m_endHeightField;
    delete m_endChainageField;
    delete m_startHeightField;
    delete m_startChainageField;
}

bool VertCurveDlgC::isUsable() const
{
    return VerticalSegmentDlgC::isUsable() && m_endChainageField->isUsable() && m_endHeightField->isUsable() &&
           m_radiusField->isUsable();
}

// Answers for the fields of this dialog and passes other offsets to the base, which knows the
// label and the number. The two start fields are not offered here.
const LeafAdgC* VertCurveDlgC::fieldAt(std::int16_t offset) const
{
    switch (offset)
    {
    case END_CHAINAGE_FIELD:
        return m_endChainageField;
    case END_HEIGHT_FIELD:
        return m_endHeightField;
    case DIRECTION_LIST:
        return m_directionList;
    case RADIUS_FIELD:
        return m_radiusField;
    default:
        return VerticalSegmentDlgC::fieldAt(offset);
    }
}

bool VertCurveDlgC::showsElement(const SegmentC& element) const
{
    return element.getKind() == SEGMENT_CURVE;
}

// Goes through activateKind() instead of the base activate(), so showElement() runs on every
// activation and not just the first.
void VertCurveDlgC::activate()
{
    activateKind();
}

// Reads the current curve in review, and once in edit. For a new curve only the start is refreshed
// from the working point, so typed end values survive a repeated activation.
void VertCurveDlgC::showElement()
{
    VerticalSegmentDlgC::showElement();
    PathC* path = getPath();
    auto* curve = path != nullptr ? dynamic_cast<CurveC*>(path->currentSegment()) : nullptr;
    if (readsElement() && curve != nullptr)
    {
        // Later activations in edit mode must not read the stored curve again, or they would
        // overwrite what the operator has typed. Review ignores this flag and reads each time.
        m_readPending = false;
        m_startChainage = curve->getStartPoint().getX();
        m_startHeight = curve->getStartPoint().getY();
        m_endChainage = curve->getEndPoint().getX();
        m_endHeight = curve->getEndPoint().getY();
        const double radius = curve->getRadius();
        // A stored radius of -500 is shown as 500 with list entry 0, and a stored 500 as 500 with
        // entry 1. An unset radius stays invalid and also selects entry 1.
        m_radius = isSet(radius) ? std::fabs(radius) : INVALID_DOUBLE;
        m_directionList->setSelectionAndInitial(isSet(radius) && radius < 0.0 ? 0 : 1);
        return;
    }
    if (m_mode == MODE_NEW)
    {
        if (RoadPointC* working = getWorkingPoint())
        {
            m_startChainage = working->getX();
            m_startHeight = working->getY();
        }
    }
}

// Empties the typed numbers; the start and the chosen direction stay.
void VertCurveDlgC::clearEntries()
{
    m_endChainage = INVALID_DOUBLE;
    m_endHeight = INVALID_DOUBLE;
    m_radius = INVALID_DOUBLE;
}

void VertCurveDlgC::onValueCommitted(std::int16_t offset)
{
    if (offset == END_CHAINAGE_FIELD)
        refuseChainage(m_endChainage, END_CHAINAGE_FIELD);
    else if (offset == RADIUS_FIELD)
        refuseNegative(m_radius, RADIUS_FIELD);
}

// Builds the curve from the working point to the entered end and puts it into the path. Missing
// points or a missing radius end in the message of fail(), with the path untouched.
bool VertCurveDlgC::buildElement()
{
    RoadPointC* working = buildStart(m_endChainage, m_endHeight);
    if (working == nullptr || !isSet(m_radius))
        return fail();
    // Restores the sign that showElement() removed: 500 with entry 0 selected becomes -500.
    const double radius = m_directionList->getSelection() == 0 ? -m_radius : m_radius;
    auto curve = std::make_unique<CurveC>();
    const bool built = curve->setFromPoints(*working, builtEnd(m_endChainage, m_endHeight), radius) == 1;
    return putBuilt(std::move(curve), built);
}

// Outside review, commits of the two checked fields are used up here. An accept has to build the
// curve before the base class moves on, so a failed build stops the command; everything else goes
// to the base.
void VertCurveDlgC::onCommand(CommandC*& command)
{
    if (m_mode != MODE_REVIEW)
    {
        const std::int16_t from = offsetOf(command);
        if (from == END_CHAINAGE_FIELD || from == RADIUS_FIELD)
        {
            onValueCommitted(from);
            replaceWithNop(command);
            return;
        }
        if (refusedAccept(from, command))
            return;
    }
    VerticalSegmentDlgC::onCommand(command);
}
