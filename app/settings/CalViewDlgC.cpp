/*
 * Shows ten stored system values side by side, without changing them. Fields, values and system
 * ids share one index, and each field points at its entry in m_values.
 */
#include "app/settings/CalViewDlgC.h"

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "platform/CoreTypes.h"

// The order must follow the field ids: index 5 puts value 1246 into field 8026, five fields after
// 934, whose companion it is.
const unsigned short CalViewDlgC::VALUE_IDS[FIELDS] = {934, 946, 935, 963, 964, 1246, 1248, 1247, 1250, 1249};

CalViewDlgC::CalViewDlgC(CalApplC* application)
    : CalBaseDlgC(DIALOG_ID, application, 0), m_command(CMD_KIND_USER, DIALOG_ID), m_values(), m_fields()
{
    for (int i = 0; i < FIELDS; ++i)
    {
        m_values[i] = INVALID_DOUBLE;
        m_fields[i] = new AngleDifferenceAdgC(static_cast<std::int16_t>(FIRST_FIELD + i), &m_values[i], nullptr, 0);
    }
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_BACK, &m_command);
}

CalViewDlgC::~CalViewDlgC()
{
    hide();
    delete m_softkeys;
    for (AngleDifferenceAdgC* field : m_fields)
        delete field;
}

void CalViewDlgC::activate()
{
    for (int i = 0; i < FIELDS; ++i)
    {
        double display = 0.0;
        double stored = INVALID_DOUBLE;
        // Read before the base class activates the dialog; a failed read replaces the value of an
        // earlier activation.
        m_values[i] = devGetSysValue(VALUE_IDS[i], VALUE_CURRENT, display, stored) == 0 ? stored : INVALID_DOUBLE;
    }
    CalBaseDlgC::activate();
}

void CalViewDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        CalBaseDlgC::filterCommand(command);
        return;
    }
    const bool back = command->getTarget() == m_softkeys && m_softkeys->getPressedSoftkey() == KEY_BACK;
    // The pressed key was taken above, while the command and its target could still be read.
    delete command;
    command = back ? replaceWith(nullptr) : new NopCmdC();
}
