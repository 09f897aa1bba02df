/*
 * Turns an end point, a positive radius and a turning direction into a circular curve that starts
 * at the working point. refreshValues fills the fields from the path, and from the current curve
 * when that is to be read back. A new radius or a taken point runs preview, which solves a trial
 * curve to show length and end chainage. buildElement solves the curve again with the signed
 * radius and passes it to putBuilt. The sign exists only in the stored curve: here it is split
 * into radius and direction list.
 */
#include "app/programs/roads/road3d/HorCurveDlgC.h"

#include <cmath>
#include <memory>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/programs/roads/alignment/PathC.h"
#include "app/programs/roads/road3d/Road3DEditorSupport.h"

using road3dedit::isSet;

// Adget ids are the dialog id plus a fixed offset, so one class serves both the editing and the
// review dialog. Only the radius field carries the command, as it is the entry that triggers a
// preview.
HorCurveDlgC::HorCurveDlgC(std::int16_t dialogId, std::int32_t mode)
    : SegmentDlgC(dialogId, mode), m_startChainage(INVALID_DOUBLE), m_endChainage(INVALID_DOUBLE),
      m_length(INVALID_DOUBLE), m_radius(INVALID_DOUBLE)
{
    const std::int16_t d = dialogId;
    m_radiusField =
        new CoordinateAdgC(static_cast<std::int16_t>(d + RADIUS_FIELD), &m_radius, &m_command, 0, INVALID_DOUBLE);
    m_directionList = new SelectionListAdgC(static_cast<std::int16_t>(d + DIRECTION_LIST));
    // The order matters: selection 0 is right and 1 is left wherever the list is read or set.
    m_directionList->addItemTextId(TURN_RIGHT_TEXT, nullptr);
    m_directionList->addItemTextId(TURN_LEFT_TEXT, nullptr);
    m_directionList->setSelectionAndInitial(0);
    m_directionText.loadText(TURN_RIGHT_TEXT);
    m_directionTextField = new StringAdgC(static_cast<std::int16_t>(d + DIRECTION_TEXT), &m_directionText, nullptr);
    m_startChainageField = new CoordinateAdgC(static_cast<std::int16_t>(d + START_CHAINAGE_FIELD), &m_startChainage,
                                              nullptr, 0, INVALID_DOUBLE);
    m_endChainageField = new CoordinateAdgC(static_cast<std::int16_t>(d + END_CHAINAGE_FIELD), &m_endChainage,
                                            nullptr, 0, INVALID_DOUBLE);
    m_lengthField =
        new CoordinateAdgC(static_cast<std::int16_t>(d + LENGTH_FIELD), &m_length, nullptr, 0, INVALID_DOUBLE);
}

HorCurveDlgC::~HorCurveDlgC()
{
    // Takes the widgets away while the adgets they point at still exist.
    hide();
    delete m_lengthField;
    delete m_endChainageField;
    delete m_startChainageField;
    delete m_directionTextField;
    delete m_directionList;
    delete m_radiusField;
}

bool HorCurveDlgC::isUsable() const
{
    return SegmentDlgC::isUsable() && m_radiusField->isUsable() && m_startChainageField->isUsable() &&
           m_endChainageField->isUsable() && m_lengthField->isUsable();
}

const LeafAdgC* HorCurveDlgC::fieldAt(std::int16_t offset) const
{
    if (offset == RADIUS_FIELD)
        return m_radiusField;
    if (offset == DIRECTION_LIST)
        return m_directionList;
    return SegmentDlgC::fieldAt(offset);
}

bool HorCurveDlgC::showsElement(const SegmentC& element) const
{
    return element.getKind() == SEGMENT_CURVE;
}

// Leaves the shown values alone until working point, end point and radius are all there; a curve
// that cannot be solved clears them. The radius goes in without a sign, since a left and a right
// curve of the same radius have the same length.
void HorCurveDlgC::preview()
{
    RoadPointC* working = getWorkingPoint();
    if (working == nullptr || !isSet(m_endEasting) || !isSet(m_endNorthing) || !isSet(m_radius))
        return;
    if (m_preview.setFromPoints(*working, makeEndPoint(), m_radius) == 1)
    {
        m_length = roadNumberOrInvalid(m_preview.length(PATH_HORIZONTAL));
        m_endChainage = isSet(m_startChainage) && isSet(m_length) ? m_startChainage + m_length : INVALID_DOUBLE;
    }
    else
    {
        m_length = INVALID_DOUBLE;
        m_endChainage = INVALID_DOUBLE;
    }
}

void HorCurveDlgC::refreshValues()
{
    SegmentDlgC::refreshValues();
    PathC* path = getPath();
    // A new element starts where the path ends: with a path from 100 of length 250 that is 350. An
    // existing one starts at its own segment.
    if (path != nullptr)
        m_startChainage = m_mode == MODE_NEW ? path->getStartChainage() + path->totalLength()
                                             : path->chainageAtSegmentStart();
    if (!isSet(m_startChainage))
        m_startChainage = INVALID_DOUBLE;
    if (readBack() && path != nullptr)
    {
        if (auto* curve = dynamic_cast<CurveC*>(path->currentSegment()))
        {
            const double radius = curve->getRadius();
            // A stored radius of -200 is shown as 200 with left selected. An unset radius is
            // tested first, so it shows as not given and right.
            const bool left = isSet(radius) && radius < 0.0;
            m_radius = isSet(radius) ? std::fabs(radius) : INVALID_DOUBLE;
            m_directionList->setSelectionAndInitial(left ? 1 : 0);
            m_directionText.loadText(left ? TURN_LEFT_TEXT : TURN_RIGHT_TEXT);
            m_length = roadNumberOrInvalid(curve->length(PATH_HORIZONTAL));
            m_endChainage = isSet(m_startChainage) && isSet(m_length) ? m_startChainage + m_length : INVALID_DOUBLE;
        }
    }
    // Comes after the read-back, so that length and end chainage follow the point just taken and
    // not the stored curve.
    if (tookPoint())
        preview();
    clearTakeFlags();
}

// The start chainage stays, because it comes from the path and not from the entries.
void HorCurveDlgC::clearValues()
{
    m_endChainage = INVALID_DOUBLE;
    m_length = INVALID_DOUBLE;
    m_radius = INVALID_DOUBLE;
    SegmentDlgC::clearValues();
}

bool HorCurveDlgC::buildElement()
{
    if (!validateEndPoint())
        return false;
    if (!isSet(m_radius))
    {
        failBuild();
        return false;
    }
    // Joins the two entries again: 200 with left selected becomes -200.
    const double radius = m_directionList->getSelection() == 1 ? -m_radius : m_radius;
    auto curve = std::make_unique<CurveC>();
    const bool built = curve->setFromPoints(*getWorkingPoint(), makeEndPoint(), radius) == 1;
    // The curve is handed over even if solving it failed; the flag tells putBuilt which case it
    // is.
    return putBuilt(std::move(curve), built);
}

void HorCurveDlgC::onCommand(CommandC*& command)
{
    if (m_mode != MODE_REVIEW)
    {
        const std::int16_t from = offsetOf(command);
        if (from == RADIUS_FIELD)
        {
            // A refused radius gets no preview.
            if (!refuseNegative(m_radius, RADIUS_FIELD))
                preview();
            replaceWithNop(command);
            return;
        }
        // False means the key was not taken here, and the command goes on to the base class.
        if (from == SOFTKEYS && takeEditingKey(command))
            return;
    }
    SegmentDlgC::onCommand(command);
}
