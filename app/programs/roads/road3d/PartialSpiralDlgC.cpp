/*
 * Edits a part of a clothoid between two radii, sized by its parameter or its length. The radii
 * are kept positive and the direction list stands for their sign: refreshValues takes the sign off
 * the current spiral, buildElement puts it back on. Changing the kind list leads through onCommand
 * to convert, which turns the value into the other kind and changes its label. For that,
 * m_valueKind has to name the kind m_value is held in.
 */
#include "app/programs/roads/road3d/PartialSpiralDlgC.h"

#include <cmath>
#include <memory>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/programs/roads/alignment/PathC.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/programs/roads/road3d/HorSpiralDlgC.h"
#include "app/programs/roads/road3d/Road3DEditorSupport.h"

using road3dedit::isSet;

namespace
{
// An unset radius is passed through as INVALID_DOUBLE, so that later isSet tests still recognise
// it.
double partialAbs(double value)
{
    return isSet(value) ? std::fabs(value) : INVALID_DOUBLE;
}

// 300 becomes -300, while an unset radius must not turn into a negated marker that looks like a
// number.
double partialNegated(double value)
{
    return isSet(value) ? -value : INVALID_DOUBLE;
}
} // namespace

PartialSpiralDlgC::PartialSpiralDlgC(std::int16_t dialogId, std::int32_t mode)
    : SegmentDlgC(dialogId, mode), m_value(INVALID_DOUBLE), m_startRadius(INVALID_DOUBLE),
      m_endRadius(INVALID_DOUBLE), m_valueKind(0)
{
    const std::int16_t d = dialogId;
    m_valueLabel.loadText(HorSpiralDlgC::PARAMETER_LABEL);
    m_directionText.loadText(HorSpiralDlgC::TURN_RIGHT_TEXT);
    m_kindList = new SelectionListAdgC(static_cast<std::int16_t>(d + KIND_LIST));
    m_kindList->addItemTextId(HorSpiralDlgC::PARAMETER_TEXT, &m_command);
    m_kindList->addItemTextId(HorSpiralDlgC::LENGTH_TEXT, &m_command);
    // Agrees with the m_valueKind of 0 and the parameter label set above; all three have to start
    // out the same.
    m_kindList->setSelectionAndInitial(0);
    m_startRadiusField = new CoordinateAdgC(static_cast<std::int16_t>(d + START_RADIUS_FIELD), &m_startRadius,
                                            &m_command, 0, INVALID_DOUBLE);
    m_endRadiusField = new CoordinateAdgC(static_cast<std::int16_t>(d + END_RADIUS_FIELD), &m_endRadius,
                                          &m_command, 0, INVALID_DOUBLE);
    m_valueLabelField = new StringAdgC(static_cast<std::int16_t>(d + VALUE_LABEL), &m_valueLabel, nullptr);
    m_valueLabelField->setAlignment(StringAdgC::ALIGN_LEFT);
    m_valueField =
        new CoordinateAdgC(static_cast<std::int16_t>(d + VALUE_FIELD), &m_value, &m_command, 0, INVALID_DOUBLE);
    m_directionList = new SelectionListAdgC(static_cast<std::int16_t>(d + DIRECTION_LIST));
    // The order counts: index 1 is read as left in buildElement and set for left in refreshValues.
    // The items carry no command, as the direction is only looked at when the element is built.
    m_directionList->addItemTextId(HorSpiralDlgC::TURN_RIGHT_TEXT, nullptr);
    m_directionList->addItemTextId(HorSpiralDlgC::TURN_LEFT_TEXT, nullptr);
    m_directionList->setSelectionAndInitial(0);
    m_directionTextField = new StringAdgC(static_cast<std::int16_t>(d + DIRECTION_TEXT), &m_directionText, nullptr);
}

PartialSpiralDlgC::~PartialSpiralDlgC()
{
    hide();
    delete m_directionTextField;
    delete m_directionList;
    delete m_valueField;
    delete m_valueLabelField;
    delete m_endRadiusField;
    delete m_startRadiusField;
    delete m_kindList;
}

bool PartialSpiralDlgC::isUsable() const
{
    return SegmentDlgC::isUsable() && m_startRadiusField->isUsable() && m_valueField->isUsable();
}

const LeafAdgC* PartialSpiralDlgC::fieldAt(std::int16_t offset) const
{
    switch (offset)
    {
    case KIND_LIST:
        return m_kindList;
    case START_RADIUS_FIELD:
        return m_startRadiusField;
    case END_RADIUS_FIELD:
        return m_endRadiusField;
    case VALUE_FIELD:
        return m_valueField;
    case DIRECTION_LIST:
        return m_directionList;
    default:
        return SegmentDlgC::fieldAt(offset);
    }
}

// Spirals from or to a straight are left out; they are told apart by the same test HorSpiralDlgC
// offers.
bool PartialSpiralDlgC::showsElement(const SegmentC& element) const
{
    return element.getKind() == SEGMENT_SPIRAL && !HorSpiralDlgC::isFullSpiral(element);
}

void PartialSpiralDlgC::convert()
{
    const std::uint16_t now = m_kindList->getSelection();
    // Without this a repeated selection would convert a value that is already of the chosen kind.
    if (now == m_valueKind)
        return;
    m_valueKind = now;
    // In review nothing is computed: refreshValues takes the parameter or the length from the
    // element itself.
    if (m_mode == MODE_REVIEW)
    {
        refreshValues();
        return;
    }
    const bool toParameter = now == 0;
    m_valueLabel.loadText(toParameter ? HorSpiralDlgC::PARAMETER_LABEL : HorSpiralDlgC::LENGTH_LABEL);
    RoadPointC* working = getWorkingPoint();
    // For a clothoid part L = A² · (1/R2 - 1/R1): radii 300 and 150 with A = 150 give L = 22500 /
    // 300 = 75. If the conversion is refused or there is no working point, the value becomes unset
    // and has to be typed again.
    m_value = working != nullptr ? HorSpiralDlgC::convertValue(*working, makeEndPoint(), m_startRadius, m_endRadius,
                                                               m_value, toParameter, false)
                                 : INVALID_DOUBLE;
}

void PartialSpiralDlgC::refreshValues()
{
    SegmentDlgC::refreshValues();
    PathC* path = getPath();
    auto* spiral = path != nullptr && readBack() ? dynamic_cast<SpiralC*>(path->currentSegment()) : nullptr;
    if (spiral != nullptr)
    {
        const double startRadius = spiral->getStartRadius();
        // The start radius alone decides: -300 shows as 300 with left selected.
        const bool left = isSet(startRadius) && startRadius < 0.0;
        m_startRadius = partialAbs(startRadius);
        m_endRadius = partialAbs(spiral->getEndRadius());
        m_directionList->setSelectionAndInitial(left ? 1 : 0);
        m_directionText.loadText(left ? HorSpiralDlgC::TURN_LEFT_TEXT : HorSpiralDlgC::TURN_RIGHT_TEXT);
        const bool parameter = m_kindList->getSelection() == 0;
        m_value = roadNumberOrInvalid(parameter ? spiral->getParameter() : spiral->length(PATH_HORIZONTAL));
        m_valueLabel.loadText(parameter ? HorSpiralDlgC::PARAMETER_LABEL : HorSpiralDlgC::LENGTH_LABEL);
        // Kept in step with the value just loaded, so that convert reacts only to a later change
        // of the list.
        m_valueKind = m_kindList->getSelection();
    }
    // With the end point taken, entry goes on at the first field of this dialog's own.
    if (tookPoint())
        road3dedit::focusField(*this, static_cast<std::int16_t>(getId() + KIND_LIST));
    clearTakeFlags();
}

// The selected kind and direction stay, so the label still fits the next value.
void PartialSpiralDlgC::clearValues()
{
    m_value = INVALID_DOUBLE;
    m_startRadius = INVALID_DOUBLE;
    m_endRadius = INVALID_DOUBLE;
    SegmentDlgC::clearValues();
}

bool PartialSpiralDlgC::buildElement()
{
    if (!validateEndPoint())
        return false;
    // Working copies: the fields keep what was typed.
    const bool left = m_directionList->getSelection() == 1;
    // Both radii get the same sign, since the part keeps its turning direction: left with 300 and
    // 150 builds from -300 and -150.
    const double startRadius = left ? partialNegated(m_startRadius) : m_startRadius;
    const double endRadius = left ? partialNegated(m_endRadius) : m_endRadius;
    // The third argument tells that m_value is a length and not the parameter.
    return putSpiral(startRadius, endRadius, m_kindList->getSelection() == 1, m_value);
}

void PartialSpiralDlgC::leaveElement(CommandC*& command)
{
    SegmentDlgC::leaveElement(command);
}

void PartialSpiralDlgC::onCommand(CommandC*& command)
{
    const std::int16_t from = offsetOf(command);
    if (from == START_RADIUS_FIELD || from == END_RADIUS_FIELD || from == VALUE_FIELD)
    {
        // Refers to the member behind the committed field, so one check serves all three. A minus
        // is refused because the direction list supplies the sign.
        double& value = from == START_RADIUS_FIELD ? m_startRadius : from == END_RADIUS_FIELD ? m_endRadius : m_value;
        refuseNegative(value, from);
        // The command is used up here whether or not the value was refused, and does not reach the
        // base class.
        replaceWithNop(command);
        return;
    }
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
