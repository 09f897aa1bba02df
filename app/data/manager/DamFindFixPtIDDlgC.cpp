/*
 * Lets the user edit the point-id pattern of the fixed-point list and then replaces itself with a
 * new list dialog. The pattern field and the softkeys share one user command, so filterCommand
 * hands user commands to onUserCommand, which tells them apart by their target. The pattern
 * reaches the application only when the field commits; back and escape leave the stored filter as
 * it was.
 */
#include "app/data/manager/DamFindFixPtIDDlgC.h"

#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamEvd21DlgC.h"
#include "app/data/search/FixedPointValidity.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"

DamFindFixPtIDDlgC::DamFindFixPtIDDlgC(DamApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_jobName(), m_pattern(),
      m_command(CMD_KIND_USER, 0), m_jobField(new StringAdgC(JOB_FIELD, &m_jobName, nullptr)),
      m_patternField(new PointNoAdgC(PATTERN_FIELD, &m_pattern, &m_command)), m_softkeys(new SoftkeysAdgC(SOFTKEYS)),
      m_activated(false)
{
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_MAIN, &m_command);
}

DamFindFixPtIDDlgC::~DamFindFixPtIDDlgC()
{
    // The dialog is hidden while its fields still exist; they are deleted only after that.
    hide();
    delete m_softkeys;
    delete m_patternField;
    delete m_jobField;
}

void DamFindFixPtIDDlgC::activate()
{
    // The texts are loaded once, so a later activation does not overwrite a pattern the user is
    // editing.
    if (!m_activated)
    {
        m_activated = true;
        m_pattern.assignNarrow(m_application.getFixedPointIdFilter());
        if (fixedPointProperties().heightOnly)
            m_jobName.assignNarrow(m_application.getFixedPointJobName());
        else
            m_jobName.assign(m_application.getFixedPointJobText());
    }
    UserDialogAdgC::activate();
}

CommandC* DamFindFixPtIDDlgC::backToList()
{
    auto* replace = new DlgCmdC();
    replace->setOperation(new DamEvd21DlgC(m_application, FixStringT()), DLG_OP_REPLACE);
    replace->setExecutor(&m_application);
    return replace;
}

void DamFindFixPtIDDlgC::onKey(std::int32_t key, CommandC*& command)
{
    // Escape counts only when the base class made no command from it, so a pending command is
    // neither replaced nor leaked.
    if (key == KEY_ESC && command == nullptr)
        command = backToList();
}

void DamFindFixPtIDDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
    UserDialogAdgC::handleEvent(event, command);
    if (key != nullptr)
        onKey(code, command);
}

void DamFindFixPtIDDlgC::onUserCommand(CommandC*& command)
{
    CommandC* next = nullptr;
    if (command->getTarget() == m_patternField)
    {
        // The filter must be stored before backToList constructs the new list dialog.
        m_application.setFixedPointIdFilter(m_pattern);
        next = backToList();
    }
    else if (command->getTarget() == m_softkeys)
    {
        if (m_softkeys->getPressedSoftkey() == SOFTKEY_BACK)
        {
            next = backToList();
        }
        else if (m_softkeys->getPressedSoftkey() == SOFTKEY_MAIN)
        {
            auto* main = new ApplCmdC();
            main->setOperation(nullptr, APPL_OP_RETURN_TO_MAIN);
            next = main;
        }
    }
    // The old command is deleted only now because its target was needed above. Without a
    // follow-up, for example for another softkey, a NopCmdC takes its place, so command is not
    // left dangling.
    delete command;
    command = next != nullptr ? next : new NopCmdC();
}

void DamFindFixPtIDDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        onUserCommand(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

bool DamFindFixPtIDDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_jobField->isUsable() && m_patternField->isUsable() &&
           m_softkeys->isUsable();
}
