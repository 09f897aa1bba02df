/*
 * The dialog edits its own copies of the shifts and the rotation, to which the fields are bound by
 * address. The constructor loads these copies from the data object; activation takes the ids and
 * the length from the base points and settles the height mode. The height list and the softkeys
 * share one user command, and filterCommand() tells them apart by the command's target.
 * applyHeightRule() keeps the height mode, the list's selection and the height field in step, so
 * each change of the mode here has to end in it.
 */
#include "app/programs/reference/RLiRefDefDlgC.h"

#include <cmath>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefDlgSupport.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "platform/CoreTypes.h"

namespace
{
// NaN fails both comparisons and so counts as no value, like INVALID_DOUBLE and its negative.
bool rlidefHas(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}
} // namespace

RLiRefDefDlgC::RLiRefDefDlgC(RLIDataC& data)
    : UserDialogAdgC(DIALOG_ID), m_data(data), m_command(CMD_KIND_USER, 0), m_offsetShift(0.0), m_alongShift(0.0),
      m_heightShift(INVALID_DOUBLE), m_savedHeightShift(0.0), m_rotation(0.0), m_lineLength(INVALID_DOUBLE)
{
    m_idFields[0] = new PointNoAdgC(5601, &m_ids[0], nullptr);
    m_idFields[1] = new PointNoAdgC(5602, &m_ids[1], nullptr);
    // Edits change the dialog's values only; the program reads them as it
    // moves on.
    m_offsetField = new DistanceAdgC(5603, &m_offsetShift, nullptr, 0, 0.0);
    m_alongField = new DistanceAdgC(5604, &m_alongShift, nullptr, 0, 0.0);
    m_heightField = new DistanceAdgC(HEIGHT_SHIFT_FIELD, &m_heightShift, nullptr, 0, 0.0);
    m_rotationField = new AngleAdgC(5606, &m_rotation, nullptr, 0);
    m_lengthField = new DistanceAdgC(5607, &m_lineLength, nullptr, 0, INVALID_DOUBLE);
    m_heightList = new SelectionListAdgC(HEIGHT_LIST);
    for (TEXT_ID item = FIRST_HEIGHT_ITEM; item < FIRST_HEIGHT_ITEM + 4; ++item)
        m_heightList->addItemTextId(item, &m_command);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (std::int16_t key = 5621; key <= 5626; ++key)
        m_softkeys->addSoftkey(key, &m_command);

    // With no height at either base point the field is switched off and the stored shift dropped.
    // This has to come before the shift is read below, so that the field starts without a value.
    if (!rlidefHas(m_data.points[0].height) && !rlidefHas(m_data.points[1].height))
    {
        m_heightField->setStateFlag(true);
        m_data.heightShift = INVALID_DOUBLE;
    }
    m_rotation = m_data.rotation;
    m_alongShift = m_data.alongShift;
    m_offsetShift = m_data.offsetShift;
    // m_savedHeightShift holds the last real shift while the field is off. It stays 0.0 when the
    // data object has none.
    if (!rlidefHas(m_data.heightShift))
        m_heightShift = m_heightField->getStateFlag() ? INVALID_DOUBLE : 0.0;
    else
        m_heightShift = m_savedHeightShift = m_data.heightShift;
}

RLiRefDefDlgC::~RLiRefDefDlgC()
{
    hide();
    delete m_softkeys;
    delete m_heightList;
    delete m_lengthField;
    delete m_rotationField;
    delete m_heightField;
    delete m_alongField;
    delete m_offsetField;
    delete m_idFields[1];
    delete m_idFields[0];
}

bool RLiRefDefDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_idFields[0]->isUsable() && m_idFields[1]->isUsable() &&
           m_offsetField->isUsable() && m_alongField->isUsable() && m_heightField->isUsable() &&
           m_rotationField->isUsable() && m_lengthField->isUsable() && m_heightList->isUsable() &&
           m_softkeys->isUsable();
}

bool RLiRefDefDlgC::isHeightShiftOff() const
{
    return m_heightField->getStateFlag();
}

// The data object and m_savedHeightShift are left alone; the next applyHeightRule() saves the
// height if it is a value.
void RLiRefDefDlgC::setShifts(double rotation, double along, double offset, double height)
{
    m_rotation = rotation;
    m_alongShift = along;
    m_offsetShift = offset;
    m_heightShift = height;
}

void RLiRefDefDlgC::activate()
{
    m_ids[0].assignNarrow(m_data.points[0].id);
    m_ids[1].assignNarrow(m_data.points[1].id);
    const RLICoordPointC& a = m_data.points[0];
    const RLICoordPointC& b = m_data.points[1];
    // The length is measured in plan only: from (100, 200) to (103, 204) it is hypot(3, 4) = 5,
    // whatever the heights. If either point lacks a valid plan position, INVALID_DOUBLE goes to
    // the data object too.
    if (a.isPlanValid() && b.isPlanValid())
        m_lineLength = std::hypot(b.easting - a.easting, b.northing - a.northing);
    else
        m_lineLength = INVALID_DOUBLE;
    m_data.setLineLength(m_lineLength);
    applyHeightRule();
    UserDialogAdgC::activate();
}

// Limits the mode to heights that exist. With only point 2's height, a choice of point 1 or 2
// becomes point 2 and any other becomes none; with only point 1's, a choice of point 2 or none
// becomes none and any other point 1. With both heights the stored mode counts, not the list, and
// one out of range becomes point 1.
void RLiRefDefDlgC::applyHeightRule()
{
    const bool h1 = rlidefHas(m_data.points[0].height);
    const bool h2 = rlidefHas(m_data.points[1].height);
    const std::int32_t chosen = static_cast<std::int32_t>(m_heightList->getSelectedTextId()) - FIRST_HEIGHT_ITEM;
    std::int32_t mode = getHeightMode();
    if (!h1 && !h2)
        mode = REF_HEIGHT_NONE;
    else if (!h1)
        // A choice whose height exists (that of base point 2, or none) is
        // kept; the others fall back.
        mode = chosen == REF_HEIGHT_BASE_1 || chosen == REF_HEIGHT_BASE_2 ? REF_HEIGHT_BASE_2 : REF_HEIGHT_NONE;
    else if (!h2)
        mode = chosen == REF_HEIGHT_BASE_2 || chosen == REF_HEIGHT_NONE ? REF_HEIGHT_NONE : REF_HEIGHT_BASE_1;
    else if (mode < REF_HEIGHT_BASE_1 || mode > REF_HEIGHT_NONE)
        mode = REF_HEIGHT_BASE_1;
    setHeightMode(mode);
    m_heightList->setSelectionAndInitial(static_cast<std::uint16_t>(mode));
    // Saving comes before the field can be switched off: a shift of 0.250 vanishes under mode none
    // and returns with a base height. The test keeps a second run under mode none from saving
    // INVALID_DOUBLE over it.
    if (rlidefHas(m_heightShift))
        m_savedHeightShift = m_heightShift;
    if (mode == REF_HEIGHT_NONE)
    {
        m_heightField->setStateFlag(true);
        m_heightShift = INVALID_DOUBLE;
    }
    else
    {
        m_heightField->setStateFlag(false);
        m_heightShift = m_savedHeightShift;
    }
}

// The index serves as list position and as mode. Both are set first, because applyHeightRule()
// reads one or the other depending on which heights exist.
void RLiRefDefDlgC::chooseHeightItem(std::uint16_t index)
{
    m_heightList->setSelectionAndInitial(index);
    setHeightMode(index);
    applyHeightRule();
}

void RLiRefDefDlgC::handleEvent(EventC* event, CommandC*& command)
{
    refDialogHandleEvent(*this, event, command, false);
}

void RLiRefDefDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    EventHandlerC* from = command->getTarget();
    if (from == m_heightList)
    {
        const std::int32_t chosen = static_cast<std::int32_t>(m_heightList->getSelectedTextId()) - FIRST_HEIGHT_ITEM;
        // The mode is written before the rule runs, since with both heights known the rule reads
        // it back through getHeightMode().
        setHeightMode(chosen);
        applyHeightRule();
        delete command;
        command = new NopCmdC();
        return;
    }
    if (from == m_softkeys && m_softkeys->getPressedSoftkey() == RESET_SOFTKEY)
    {
        // Reset clears the data object and the dialog's copies together. The saved height shift is
        // zeroed as well, or leaving mode none later would bring the old one back.
        m_data.rotation = m_data.alongShift = m_data.offsetShift = m_data.heightShift = 0.0;
        m_rotation = m_alongShift = m_offsetShift = 0.0;
        m_heightShift = m_heightField->getStateFlag() ? INVALID_DOUBLE : 0.0;
        m_savedHeightShift = 0.0;
        delete command;
        command = new NopCmdC();
    }
    // The bar's other softkeys go on to the program.
}
