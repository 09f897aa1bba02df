/*
 * Takes the values of one spiral and tests them against its two end points before they are stored.
 * The fields are bound to the application's Road2DDataT, so the handlers work on that shared
 * record and not on the fields. Changes arrive in onCommand, which sorts them by sender: a new
 * mode empties the three numbers, and an edited number is checked before the length or the
 * parameter A is derived from the other. Accept either refuses with a box and keeps the dialog, or
 * stores the entry and moves on to the chainage dialog.
 */
#include "app/programs/roads/road2d/SpiralEnterDlgC.h"

#include <cmath>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/programs/roads/alignment/RoadPointC.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/programs/roads/road2d/ChainageEnterDlgC.h"
#include "app/programs/roads/road2d/CheckObjectDlgC.h"
#include "app/programs/roads/road2d/ConfirmObjectDlgC.h"
#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/programs/roads/road2d/RoadMer1DlgC.h"
#include "app/services/CheckInputDlgC.h"

namespace
{
constexpr TEXT_ID SPIRALENTER_LEFT = 12807;
constexpr TEXT_ID SPIRALENTER_RIGHT = 12808;
constexpr TEXT_ID SPIRALENTER_STRAIGHT_FIRST = 12805;
constexpr TEXT_ID SPIRALENTER_RADIUS_FIRST = 12806;
constexpr double SPIRALENTER_MIN_LENGTH = 0.01;

bool spiralEnterValid(double v)
{
    // NaN compares false here and so counts as missing too.
    return v < INVALID_DOUBLE;
}

// A value computed from the entries: none while an entry is missing or the
// result is no number (a radius of 0).
double spiralEnterComputed(double a, double b, double value)
{
    // The entries are tested as well as the result: with the length 50 and no radius, the root of
    // INVALID_DOUBLE * 50 could fall below INVALID_DOUBLE and pass for a real A.
    if (!spiralEnterValid(a) || !spiralEnterValid(b) || !std::isfinite(value) || !spiralEnterValid(value))
        return INVALID_DOUBLE;
    return value;
}
} // namespace

SpiralEnterDlgC::SpiralEnterDlgC(RoadApplC* application) : Road2DEntryDlgC(DIALOG_ID, application)
{
    // The record is emptied before the fields are bound to it, so numbers of an earlier element do
    // not show up here. The two zeros stand for left and straight first, the items selected below;
    // lists and record must start out alike, because onCommand writes the record just on a change.
    Road2DDataT& d = application->getData();
    d.radius = INVALID_DOUBLE;
    d.elementLength = INVALID_DOUBLE;
    d.spiralParameter = INVALID_DOUBLE;
    d.curveDirection = 0;
    d.spiralStartsAtCurve = 0;
    m_radius = new CoordinateAdgC(RADIUS, &d.radius, &m_command, 0, INVALID_DOUBLE);
    m_length = new CoordinateAdgC(LENGTH, &d.elementLength, &m_command, 0, INVALID_DOUBLE);
    m_parameter = new CoordinateAdgC(PARAMETER, &d.spiralParameter, &m_command, 0, INVALID_DOUBLE);
    m_direction = new SelectionListAdgC(DIRECTION);
    m_direction->addItemTextId(SPIRALENTER_LEFT, &m_command);
    m_direction->addItemTextId(SPIRALENTER_RIGHT, &m_command);
    m_direction->setSelectionAndInitial(0);
    m_start = new SelectionListAdgC(START);
    m_start->addItemTextId(SPIRALENTER_STRAIGHT_FIRST, &m_command);
    m_start->addItemTextId(SPIRALENTER_RADIUS_FIRST, &m_command);
    m_start->setSelectionAndInitial(0);
    m_mode = new SelectionListAdgC(MODE);
    m_mode->addItemTextId(MODE_PARAMETER, &m_command);
    m_mode->addItemTextId(MODE_LENGTH, &m_command);
    m_mode->setSelectionAndInitial(0);
    // The list starts in parameter mode, where the length is the computed value. applyMode runs on
    // a mode command, so the first lock is set here.
    setReadOnly(m_length, true);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(BACK_SOFTKEY, &m_command);
    m_softkeys->addSoftkey(ACCEPT_SOFTKEY, &m_command);
}

SpiralEnterDlgC::~SpiralEnterDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_mode;
    delete m_start;
    delete m_direction;
    delete m_parameter;
    delete m_length;
    delete m_radius;
}

bool SpiralEnterDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_radius->isUsable() && m_length->isUsable() && m_parameter->isUsable() &&
           m_direction->isUsable() && m_start->isUsable() && m_mode->isUsable() && m_softkeys->isUsable() &&
           getKind() == KIND;
}

bool SpiralEnterDlgC::isParameterMode() const
{
    // Whatever is selected other than MODE_LENGTH counts as parameter mode.
    return m_mode->getSelectedTextId() != MODE_LENGTH;
}

DialogAdgC* SpiralEnterDlgC::createPrevious()
{
    return new RoadMer1DlgC(m_application);
}

void SpiralEnterDlgC::setReadOnly(CoordinateAdgC* field, bool readOnly)
{
    field->setStateFlag(readOnly);
    field->setSecondFlag(readOnly);
}

void SpiralEnterDlgC::applyMode()
{
    const bool parameterMode = isParameterMode();
    // The two locks are opposites: the value being computed is locked and the other one is open.
    setReadOnly(m_length, parameterMode);
    setReadOnly(m_parameter, !parameterMode);
    Road2DDataT& d = *data();
    // The radius goes as well, so the new mode starts from no entries and nothing computed in the
    // old mode is taken for typed input.
    d.radius = d.elementLength = d.spiralParameter = INVALID_DOUBLE;
}

void SpiralEnterDlgC::valueEdited()
{
    Road2DDataT& d = *data();
    if (d.elementLength < 0.0 || d.spiralParameter < 0.0 || d.radius < 0.0)
    {
        {
            CheckInputDlgC box;
            box.run();
        }
        // Just the negative values are emptied: with radius -200 and A 100, the 100 stays.
        for (double* value : {&d.elementLength, &d.spiralParameter, &d.radius})
            if (*value < 0.0)
                *value = INVALID_DOUBLE;
        return;
    }
    // Both branches use A * A = R * L. With A 100 and radius 200 the length is 100 / 200 * 100 =
    // 50; in length mode, radius 200 and length 50 give back the root of 10000, which is 100.
    if (isParameterMode())
        d.elementLength =
            spiralEnterComputed(d.spiralParameter, d.radius, d.spiralParameter / d.radius * d.spiralParameter);
    else
        d.spiralParameter = spiralEnterComputed(d.radius, d.elementLength, std::sqrt(d.radius * d.elementLength));
}

void SpiralEnterDlgC::onCommand(EventHandlerC* from, CommandC*& command)
{
    Road2DDataT& d = *data();
    if (from == m_mode)
        applyMode();
    else if (from == m_direction)
        d.curveDirection = m_direction->getSelectedTextId() == SPIRALENTER_RIGHT ? 1 : 0;
    else if (from == m_start)
        d.spiralStartsAtCurve = m_start->getSelectedTextId() == SPIRALENTER_RADIUS_FIRST ? 1 : 0;
    else if (from == m_radius || from == m_length || from == m_parameter)
        valueEdited();
    else if (from == m_softkeys)
    {
        if (m_softkeys->getPressedSoftkey() == BACK_SOFTKEY)
            replaceBy(new RoadMer1DlgC(m_application), command);
        else if (m_softkeys->getPressedSoftkey() == ACCEPT_SOFTKEY)
            accept(command);
    }
}

void SpiralEnterDlgC::accept(CommandC*& command)
{
    Road2DDataT& d = *data();
    const double length = d.elementLength;
    const Road2DPointT& a = d.startPoint;
    const Road2DPointT& b = d.endPoint;
    // No curve between two points is shorter than the straight line joining them. With the end 30
    // east and 40 north of the start the chord is 50, so a length of 45 is refused.
    const double chord = std::hypot(b.east - a.east, b.north - a.north);
    if (spiralEnterValid(length) && length < chord)
    {
        // Shorter than its chord: the value the mode computed from goes.
        {
            CheckObjectDlgC box;
            box.run();
        }
        // The length field is locked in parameter mode, so there the radius is the entry to
        // correct.
        if (isParameterMode())
        {
            d.radius = INVALID_DOUBLE;
            focusById(RADIUS);
        }
        else
        {
            d.elementLength = INVALID_DOUBLE;
            focusById(LENGTH);
        }
        return;
    }
    // The sign carries the direction: radius 200 stays 200 for a right-hand curve and becomes -200
    // for a left-hand one. With no radius entered r is meaningless, and the test of d.radius below
    // keeps it from being used.
    const double r = d.curveDirection == 1 ? d.radius : -std::fabs(d.radius);
    // The straight end has no radius and is passed as INVALID_DOUBLE; the start flag decides which
    // end gets r.
    const double startRadius = d.spiralStartsAtCurve != 0 ? r : INVALID_DOUBLE;
    const double endRadius = d.spiralStartsAtCurve != 0 ? INVALID_DOUBLE : r;
    bool valid = false;
    if (spiralEnterValid(d.radius))
    {
        SpiralC spiral;
        // Both tests must hold: the call has to return 1 and the spiral has to report itself
        // valid.
        valid = spiral.setFromPoints(RoadPointC(a.east, a.north), RoadPointC(b.east, b.north), startRadius, endRadius,
                                     length) == 1 &&
                spiral.isValid();
    }
    const bool differ = a.east != b.east || a.north != b.north;
    // A missing length gets past the chord test above and is caught here. Coinciding end points
    // are refused too; their chord is 0, which the chord test cannot catch.
    if (!valid || !spiralEnterValid(length) || length < SPIRALENTER_MIN_LENGTH || !differ)
    {
        CheckObjectDlgC box;
        box.run();
        return;
    }
    // An entry the job refused (its box shown) keeps this dialog, with no
    // word that the element was taken.
    if (!d.storeSpiralEntry())
        return;
    {
        ConfirmObjectDlgC box;
        box.run();
    }
    replaceBy(new ChainageEnterDlgC(m_application), command);
}
