/*
 * Asks for a job name and opens the job list on it. Activation picks the title from the status
 * that holds the export kind and resets the name field. A softkey press arrives in filterCommand
 * as a user command and leaves as a replace command carrying a new job list, or as a close
 * command; ESC closes too, by way of handleEvent. Both softkeys share one command object, so the
 * softkey bar is asked which one was pressed.
 */
#include "app/data/search/DamNameSeDlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/data/search/DamJobSelDlgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"

namespace
{
const TEXT_ID NAMESE_TITLE_JOBS = 7955;
const TEXT_ID NAMESE_TITLE_FORMATS = 7956;
const std::int16_t NAMESE_KIND_FORMATS = 5;

CommandC* nameSeDialogCommand(DialogAdgC* dialog, std::int32_t operation)
{
    auto* command = new DlgCmdC();
    command->setOperation(dialog, operation);
    return command;
}
} // namespace

DamNameSeDlgC::DamNameSeDlgC()
    : UserDialogAdgC(DIALOG_ID), m_softkeyCommand(CMD_KIND_USER, 0), m_softkeys(new SoftkeysAdgC(SOFTKEYS)),
      m_titleAdget(new TitleStringAdgC(TITLE, &m_title)), m_nameField(new StringAdgC(NAME_FIELD, &m_name, nullptr))
{
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_softkeyCommand);
    m_softkeys->addSoftkey(SOFTKEY_FIND, &m_softkeyCommand);
}

DamNameSeDlgC::~DamNameSeDlgC()
{
    // The dialog is hidden while its adgets still exist; they are deleted only afterwards.
    hide();
    delete m_nameField;
    delete m_titleAdget;
    delete m_softkeys;
}

void DamNameSeDlgC::activate()
{
    short kind = 0;
    if (devGetStatus(DamJobSelDlgC::STATUS_KIND, kind) != 0)
        kind = 0;
    // Kinds 0 to 3 load one title and 5 the other. Kind 4, for example, loads nothing, so the
    // title keeps its previous text. A failed status read counts as kind 0.
    if (kind >= 0 && kind <= 3)
        m_title.loadText(NAMESE_TITLE_JOBS);
    else if (kind == NAMESE_KIND_FORMATS)
        m_title.loadText(NAMESE_TITLE_FORMATS);
    // The job list takes "*" as no preselection, so a search on the untouched field opens it
    // without one. Text typed before a renewed activation is lost here.
    m_name.assignNarrow("*");
    UserDialogAdgC::activate();
}

void DamNameSeDlgC::deactivate()
{
    UserDialogAdgC::deactivate();
}

CommandC* DamNameSeDlgC::find()
{
    return nameSeDialogCommand(new DamJobSelDlgC(m_name.data()), DLG_OP_REPLACE);
}

void DamNameSeDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // ESC counts only when the base class has not already produced a command, which would
    // otherwise be overwritten.
    if (command == nullptr && key != nullptr && key->getKeyCode() == KEY_ESC)
        command = nameSeDialogCommand(nullptr, DLG_OP_CLOSE);
}

void DamNameSeDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
    {
        const std::int16_t softkey = m_softkeys->getPressedSoftkey();
        if (softkey == SOFTKEY_BACK || softkey == SOFTKEY_FIND)
        {
            // The incoming command is replaced, so it is deleted here before the pointer is
            // overwritten.
            delete command;
            command = softkey == SOFTKEY_FIND ? find() : nameSeDialogCommand(nullptr, DLG_OP_CLOSE);
            return;
        }
    }
    UserDialogAdgC::filterCommand(command);
}

bool DamNameSeDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && m_titleAdget->isUsable() &&
           m_nameField->isUsable();
}
