/*
 * Turns the choice of a line or a softkey into the first measuring dialog of the chosen method.
 * Lines and softkeys share one user command, so filterCommand tells them apart by the command's
 * target and the pressed softkey, then prepares the calculation and answers with a command that
 * replaces this dialog.
 */
#include "app/programs/survey/MlnSelectDlgC.h"

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/programs/survey/MlnApplC.h"
#include "app/programs/survey/MlnCalcC.h"
#include "app/programs/survey/MlnMeasPolygonal1DlgC.h"
#include "app/programs/survey/MlnMeasRadial1DlgC.h"

MlnSelectDlgC::MlnSelectDlgC(MlnApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_command(CMD_KIND_USER, 0)
{
    m_lines[0] = new AutoNumTextAdgC(POLYGONAL_LINE, &m_command);
    m_lines[1] = new AutoNumTextAdgC(RADIAL_LINE, &m_command);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(POLYGONAL_SOFTKEY, &m_command);
    m_softkeys->addSoftkey(RADIAL_SOFTKEY, &m_command);
}

MlnSelectDlgC::~MlnSelectDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_lines[1];
    delete m_lines[0];
}

void MlnSelectDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
}

void MlnSelectDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // Target and pressed softkey are read before the command is deleted below.
    EventHandlerC* from = command->getTarget();
    const std::int16_t pressed = from == m_softkeys ? m_softkeys->getPressedSoftkey() : 0;
    const bool polygonal = from == m_lines[0] || pressed == POLYGONAL_SOFTKEY;
    const bool radial = from == m_lines[1] || pressed == RADIAL_SOFTKEY;
    // The user command ends here even when no choice was recognised; the caller then gets null.
    delete command;
    command = nullptr;
    if (m_application == nullptr || (!polygonal && !radial))
        return;
    MlnCalcC& calc = m_application->getCalc();
    // The reset comes before setMode so that it cannot undo the choice. Softkey 4605, for example,
    // sets radial mode and opens dialog 4670.
    calc.reset();
    calc.setMode(polygonal ? MlnCalcC::MODE_POLYGONAL : MlnCalcC::MODE_RADIAL);
    auto* replace = new DlgCmdC();
    replace->setOperation(polygonal ? static_cast<DialogAdgC*>(new MlnMeasPolygonal1DlgC(m_application))
                                    : static_cast<DialogAdgC*>(new MlnMeasRadial1DlgC(m_application)),
                          DLG_OP_REPLACE);
    command = replace;
}

bool MlnSelectDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && getKind() == KIND;
}
