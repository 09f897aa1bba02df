/*
 * Searches the record list for a point id and turns the hit into the command that shows it.
 * filterCommand sends a committed entry to search and the back softkey to back; both delete the
 * command they get and leave the follow-up in its place. search sets the filter in the application
 * and has walk step through the list, at most twice: with the entered id, then with "*".
 */
#include "app/data/manager/DamFindMeasPtIDDlgC.h"

#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamEvd31DlgC.h"
#include "app/data/manager/DamNoDataMatchDlgC.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"

DamFindMeasPtIDDlgC::DamFindMeasPtIDDlgC(DamApplC& application, bool fromSelection)
    : UserDialogAdgC(DIALOG_ID), m_pointText(), m_commitCommand(CMD_KIND_USER, 0), m_softkeyCommand(CMD_KIND_USER, 0),
      m_pointLine(nullptr), m_softkeys(new SoftkeysAdgC(SOFTKEYS)), m_application(application),
      m_fromSelection(fromSelection)
{
    // The entry starts as "*", the same text search falls back to.
    m_pointText.assignNarrow("*");
    m_pointLine = new PointNoAdgC(POINT_LINE, &m_pointText, &m_commitCommand);
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_softkeyCommand);
}

DamFindMeasPtIDDlgC::~DamFindMeasPtIDDlgC()
{
    hide();
    delete m_softkeys;
    delete m_pointLine;
}

bool DamFindMeasPtIDDlgC::walk(CommandC*& command)
{
    if (!m_application.openRecordList(false))
        return false;
    BusyStateGuardC busy;
    FSReadTransactionC reads;
    // In single-step mode one call tries one record, so the loop is bounded by the record count: a
    // list of three records gets at most three tries, and the first hit ends it.
    m_application.setSingleStep(true);
    const int count = m_application.getRecordList().getCount();
    bool shown = false;
    for (int i = 0; i < count && !shown; ++i)
        shown = m_application.stepToMatchingRecord(command, !m_application.isForward());
    // The mode is kept in the application, so it is switched off again after a hit and after a
    // miss alike.
    m_application.setSingleStep(false);
    return shown;
}

void DamFindMeasPtIDDlgC::search(CommandC*& command)
{
    delete command;
    command = nullptr;
    m_application.setPointFilter(m_pointText);
    if (walk(command))
        return;
    // Anything a failed walk left in command is dropped before the second walk fills it again.
    delete command;
    command = nullptr;
    {
        // The inner scope destroys the box before the second walk starts.
        DamNoDataMatchDlgC box;
        box.run();
    }
    // Then the first record of any point id.
    m_pointText.assignNarrow("*");
    m_application.setPointFilter(m_pointText);
    if (walk(command))
        return;
    // Even "*" showed no record, as with an empty list. The caller gets a NopCmdC, and "*" stays
    // as the filter.
    delete command;
    command = new NopCmdC();
}

void DamFindMeasPtIDDlgC::back(CommandC*& command)
{
    delete command;
    command = nullptr;
    if (m_fromSelection)
    {
        auto* replace = new DlgCmdC();
        replace->setOperation(new DamEvd31DlgC(m_application), DLG_OP_REPLACE);
        replace->setExecutor(&m_application);
        command = replace;
        return;
    }
    if (!m_application.showCurrentRecord(command))
    {
        delete command;
        command = new NopCmdC();
    }
}

void DamFindMeasPtIDDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_pointLine)
    {
        search(command);
        return;
    }
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys &&
        m_softkeys->getPressedSoftkey() == SOFTKEY_BACK)
    {
        back(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

bool DamFindMeasPtIDDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_pointLine->isUsable() && m_softkeys->isUsable();
}
