/*
 * Edits the three shift values kept in the shared work state and, on apply, moves the base line by
 * them. The fields and softkeys share one user command, so filterCommand tells a key press from an
 * edit by the command's target. The zero and sign keys change the values and stay in the dialog;
 * apply leaves for the step kept in previousStep.
 */
#include "app/programs/reference/construction/CnsShiftLineDlgC.h"

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/reference/construction/CnsDialogSupport.h"
#include "app/programs/reference/construction/ConstructionDataT.h"
#include "platform/CoreTypes.h"

namespace
{
// A value that is not valid comes back unchanged, so a missing entry stays missing; 1.5 becomes
// -1.5.
double cnsShiftNegated(double value)
{
    return isValidDouble(value) ? -value : value;
}
} // namespace

CnsShiftLineDlgC::CnsShiftLineDlgC(ConstructionDataT* data)
    : UserDialogAdgC(DIALOG_ID), m_data(data), m_command(CMD_KIND_USER, 0)
{
    m_offsetField = new DistanceAdgC(SHIFT_OFFSET, &m_data->shiftOffset, &m_command, 0, INVALID_DOUBLE);
    m_alongField = new DistanceAdgC(SHIFT_ALONG, &m_data->shiftAlong, &m_command, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(SHIFT_HEIGHT, &m_data->shiftHeight, &m_command, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // Counts through the ids, so the three keys must stay consecutive (9665 to 9667).
    for (std::int16_t key = KEY_ZERO; key <= KEY_APPLY; ++key)
        m_softkeys->addSoftkey(key, &m_command);
}

CnsShiftLineDlgC::~CnsShiftLineDlgC()
{
    hide();
    delete m_softkeys;
    delete m_heightField;
    delete m_alongField;
    delete m_offsetField;
}

bool CnsShiftLineDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_offsetField->isUsable() && m_alongField->isUsable() &&
           m_heightField->isUsable() && m_softkeys->isUsable() && getKind() == 3;
}

void CnsShiftLineDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The target has to be read before the command is deleted; afterwards it serves for the
    // comparison with the softkey bar.
    const EventHandlerC* from = command->getTarget();
    delete command;
    command = new NopCmdC();
    if (from != m_softkeys)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_ZERO:
        m_data->shiftOffset = m_data->shiftAlong = m_data->shiftHeight = 0.0;
        break;
    case KEY_NEGATE:
        m_data->shiftOffset = cnsShiftNegated(m_data->shiftOffset);
        m_data->shiftAlong = cnsShiftNegated(m_data->shiftAlong);
        m_data->shiftHeight = cnsShiftNegated(m_data->shiftHeight);
        break;
    case KEY_APPLY:
        // The line is shifted before the step changes, so the next dialog finds the shifted line.
        shiftBaseLine(*m_data);
        cnsToStep(*m_data, this, command, m_data->previousStep);
        return;
    default:
        break;
    }
}
