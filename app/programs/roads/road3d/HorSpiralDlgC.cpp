/*
 * Edits a spiral with one straight end and one curved end, from an end point, a radius, a
 * direction, a side and a value that is either the parameter or the length. The side decides
 * whether the radius belongs to the start or the end; the other end stays INVALID_DOUBLE, which
 * means infinite. m_valueKind remembers what m_value currently holds, so that convert can
 * recompute it when the kind list changes. refreshValues splits a stored spiral into these
 * entries, and buildElement joins them again for putSpiral.
 */
#include "app/programs/roads/road3d/HorSpiralDlgC.h"

#include <cmath>
#include <memory>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/programs/roads/alignment/PathC.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/programs/roads/road3d/Road3DEditorSupport.h"

using road3dedit::isSet;

// m_valueKind starts at 0 to match the first selection of the kind list; if they differed, the
// first convert would misread the value.
HorSpiralDlgC::HorSpiralDlgC(std::int16_t dialogId, std::int32_t mode)
    : SegmentDlgC(dialogId, mode), m_value(INVALID_DOUBLE), m_radius(INVALID_DOUBLE), m_valueKind(0)
{
    const std::int16_t d = dialogId;
    m_valueLabel.loadText(PARAMETER_LABEL);
    m_kindText.loadText(PARAMETER_TEXT);
    m_directionText.loadText(TURN_RIGHT_TEXT);
    m_sideText.loadText(ENTERING_TEXT);
    m_kindList = new SelectionListAdgC(static_cast<std::int16_t>(d + KIND_LIST));
    // The kind items carry the command because a change must convert the value at once. Direction
    // and side carry none: they are read when the element is built or a value converted.
    m_kindList->addItemTextId(PARAMETER_TEXT, &m_command);
    m_kindList->addItemTextId(LENGTH_TEXT, &m_command);
    m_kindList->setSelectionAndInitial(0);
    m_kindTextField = new StringAdgC(static_cast<std::int16_t>(d + KIND_TEXT), &m_kindText, nullptr);
    m_radiusField =
        new CoordinateAdgC(static_cast<std::int16_t>(d + RADIUS_FIELD), &m_radius, &m_command, 0, INVALID_DOUBLE);
    m_valueLabelField = new StringAdgC(static_cast<std::int16_t>(d + VALUE_LABEL), &m_valueLabel, nullptr);
    m_valueLabelField->setAlignment(StringAdgC::ALIGN_LEFT);
    m_valueField =
        new CoordinateAdgC(static_cast<std::int16_t>(d + VALUE_FIELD), &m_value, &m_command, 0, INVALID_DOUBLE);
    m_directionList = new SelectionListAdgC(static_cast<std::int16_t>(d + DIRECTION_LIST));
    m_directionList->addItemTextId(TURN_RIGHT_TEXT, nullptr);
    m_directionList->addItemTextId(TURN_LEFT_TEXT, nullptr);
    m_directionList->setSelectionAndInitial(0);
    m_directionTextField = new StringAdgC(static_cast<std::int16_t>(d + DIRECTION_TEXT), &m_directionText, nullptr);
    m_sideList = new SelectionListAdgC(static_cast<std::int16_t>(d + SIDE_LIST));
    m_sideList->addItemTextId(ENTERING_TEXT, nullptr);
    m_sideList->addItemTextId(LEAVING_TEXT, nullptr);
    m_sideList->setSelectionAndInitial(0);
    m_sideTextField = new StringAdgC(static_cast<std::int16_t>(d + SIDE_TEXT), &m_sideText, nullptr);
}

HorSpiralDlgC::~HorSpiralDlgC()
{
    // Must precede the deletes, as the widgets refer to the adgets.
    hide();
    delete m_sideTextField;
    delete m_sideList;
    delete m_directionTextField;
    delete m_directionList;
    delete m_valueField;
    delete m_valueLabelField;
    delete m_radiusField;
    delete m_kindTextField;
    delete m_kindList;
}

bool HorSpiralDlgC::isUsable() const
{
    return SegmentDlgC::isUsable() && m_radiusField->isUsable() && m_valueField->isUsable();
}

const LeafAdgC* HorSpiralDlgC::fieldAt(std::int16_t offset) const
{
    switch (offset)
    {
    case KIND_LIST:
        return m_kindList;
    case RADIUS_FIELD:
        return m_radiusField;
    case VALUE_FIELD:
        return m_valueField;
    case DIRECTION_LIST:
        return m_directionList;
    case SIDE_LIST:
        return m_sideList;
    default:
        return SegmentDlgC::fieldAt(offset);
    }
}

// Types 0 and 1 are the ones with a single radius to enter, at the end for 0 and at the start for
// 1. The cast gives null for a segment of another class, which is then not full either.
bool HorSpiralDlgC::isFullSpiral(const SegmentC& element)
{
    const auto* spiral = dynamic_cast<const SpiralC*>(&element);
    return spiral != nullptr && (spiral->getSpiralType() == 0 || spiral->getSpiralType() == 1);
}

bool HorSpiralDlgC::showsElement(const SegmentC& element) const
{
    return element.getKind() == SEGMENT_SPIRAL && isFullSpiral(element);
}

// Solves a temporary spiral from the value in the old kind and reads the other kind from it. With
// toParameter the value is a length: for an unset start radius, end radius 200 and value 50, a
// spiral of length 50 is solved and its parameter returned. Otherwise the value is a parameter and
// the length comes back. Any failure gives INVALID_DOUBLE.
double HorSpiralDlgC::convertValue(const RoadPointC& start, const RoadPointC& end, double startRadius,
                                   double endRadius, double value, bool toParameter, bool preChecks)
{
    const bool bothInfinite = !isSet(startRadius) && !isSet(endRadius);
    SpiralC spiral;
    if (toParameter)
    {
        // Equal radii mean no change of curvature along the element, and a length must be above
        // zero, so neither can give a parameter.
        if (preChecks && (bothInfinite || !isSet(value) || startRadius == endRadius || value <= 0.0))
            return INVALID_DOUBLE;
        if (spiral.setFromPoints(start, end, startRadius, endRadius, value) != 1)
            return INVALID_DOUBLE;
        return roadNumberOrInvalid(spiral.getParameter());
    }
    // Only two infinite ends are caught beforehand; other unusable input has to be refused by
    // setFromParameter.
    if (preChecks && bothInfinite)
        return INVALID_DOUBLE;
    if (spiral.setFromParameter(start, end, startRadius, endRadius, value) != 1)
        return INVALID_DOUBLE;
    return roadNumberOrInvalid(spiral.length(PATH_HORIZONTAL));
}

// An entering spiral runs from the straight into the curve, so the radius is at its end; a leaving
// one has it at its start. The turning sign is left out here and applied in buildElement.
void HorSpiralDlgC::radiiAsEntered(double& startRadius, double& endRadius) const
{
    startRadius = INVALID_DOUBLE;
    endRadius = INVALID_DOUBLE;
    if (m_sideList->getSelection() == 0)
        endRadius = m_radius;
    else
        startRadius = m_radius;
}

void HorSpiralDlgC::convert()
{
    const std::uint16_t now = m_kindList->getSelection();
    // Choosing the same kind again must not convert, or a parameter would be taken for a length.
    if (now == m_valueKind)
        return;
    m_valueKind = now;
    if (m_mode == MODE_REVIEW)
    {
        // The stored spiral gives the value of the other kind.
        refreshValues();
        return;
    }
    // The list already shows the new kind while m_value still holds the old one: selection 0 means
    // a length is to become a parameter.
    const bool toParameter = now == 0;
    m_valueLabel.loadText(toParameter ? PARAMETER_LABEL : LENGTH_LABEL);
    m_kindText.loadText(toParameter ? PARAMETER_TEXT : LENGTH_TEXT);
    RoadPointC* working = getWorkingPoint();
    if (working == nullptr)
    {
        // Without a start point nothing can be solved, and the old number would be wrong under the
        // new label.
        m_value = INVALID_DOUBLE;
        return;
    }
    double startRadius = INVALID_DOUBLE;
    double endRadius = INVALID_DOUBLE;
    radiiAsEntered(startRadius, endRadius);
    // If the conversion fails the value becomes not given, so the label never stands beside a
    // number of the other kind.
    m_value = convertValue(*working, makeEndPoint(), startRadius, endRadius, m_value, toParameter, true);
}

void HorSpiralDlgC::copyTexts()
{
    m_kindText.loadText(m_kindList->getSelection() == 0 ? PARAMETER_TEXT : LENGTH_TEXT);
    m_directionText.loadText(m_directionList->getSelection() == 0 ? TURN_RIGHT_TEXT : TURN_LEFT_TEXT);
    m_sideText.loadText(m_sideList->getSelection() == 0 ? ENTERING_TEXT : LEAVING_TEXT);
}

void HorSpiralDlgC::refreshValues()
{
    SegmentDlgC::refreshValues();
    PathC* path = getPath();
    // Null without a path, without a read-back or when the current segment is no spiral; the
    // entries are then kept.
    auto* spiral = path != nullptr && readBack() ? dynamic_cast<SpiralC*>(path->currentSegment()) : nullptr;
    if (spiral != nullptr)
    {
        // A leaving spiral with start radius -150 shows 150, left and leaving.
        const bool leaving = spiral->getSpiralType() != 0;
        const double radius = leaving ? spiral->getStartRadius() : spiral->getEndRadius();
        const bool left = isSet(radius) && radius < 0.0;
        m_sideList->setSelectionAndInitial(leaving ? 1 : 0);
        m_radius = isSet(radius) ? std::fabs(radius) : INVALID_DOUBLE;
        m_directionList->setSelectionAndInitial(left ? 1 : 0);
        // The value follows the kind already selected, so the operator's choice outlasts a
        // refresh.
        const bool parameter = m_kindList->getSelection() == 0;
        m_value = roadNumberOrInvalid(parameter ? spiral->getParameter() : spiral->length(PATH_HORIZONTAL));
        // Keeps the memory in step with the value just read; otherwise the next convert would
        // start from the wrong kind.
        m_valueKind = m_kindList->getSelection();
        m_valueLabel.loadText(parameter ? PARAMETER_LABEL : LENGTH_LABEL);
        copyTexts();
    }
    // A taken point completes the coordinates, so the focus moves on to the kind list. The flags
    // are cleared only after this test.
    if (tookPoint())
        road3dedit::focusField(*this, static_cast<std::int16_t>(getId() + KIND_LIST));
    clearTakeFlags();
}

// The lists keep their selections, so m_valueKind still matches the kind list.
void HorSpiralDlgC::clearValues()
{
    m_value = INVALID_DOUBLE;
    m_radius = INVALID_DOUBLE;
    SegmentDlgC::clearValues();
}

bool HorSpiralDlgC::buildElement()
{
    if (!validateEndPoint())
        return false;
    // Tested before the sign is applied, so that the marker for an unset radius is not negated.
    if (!isSet(m_radius))
    {
        failBuild();
        return false;
    }
    const double radius = m_directionList->getSelection() == 1 ? -m_radius : m_radius;
    double startRadius = INVALID_DOUBLE;
    double endRadius = INVALID_DOUBLE;
    if (m_sideList->getSelection() == 0)
        endRadius = radius;
    else
        startRadius = radius;
    // The third argument tells whether m_value is a length. Radius 150, left and leaving gives
    // start radius -150 and an unset end radius.
    return putSpiral(startRadius, endRadius, m_kindList->getSelection() == 1, m_value);
}

void HorSpiralDlgC::leaveElement(CommandC*& command)
{
    SegmentDlgC::leaveElement(command);
}

void HorSpiralDlgC::onCommand(CommandC*& command)
{
    const std::int16_t from = offsetOf(command);
    if (from == RADIUS_FIELD || from == VALUE_FIELD)
    {
        // The result is not needed, since no preview depends on these fields.
        refuseNegative(from == RADIUS_FIELD ? m_radius : m_value, from);
        replaceWithNop(command);
        return;
    }
    // Handled in review mode too, where convert reads the other kind from the stored spiral.
    if (from == KIND_LIST)
    {
        convert();
        replaceWithNop(command);
        return;
    }
    if (m_mode != MODE_REVIEW && from == SOFTKEYS && takeEditingKey(command))
        return;
    SegmentDlgC::onCommand(command);
}
