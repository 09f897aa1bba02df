/*
 * Shows a model row and an accuracy row and ends the application on the close softkey or on
 * Escape. The rows are given the addresses of the two text members, so activate only has to
 * rewrite those texts. A softkey press arrives as a user command carrying the bar's id and is
 * exchanged in filterCommand, while Escape is caught in handleEvent.
 */
#include "app/settings/MnuHwOptionsDlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"

// The position here is the number shown: 222 stands at index 10 and reads as 11, so reordering
// renames models. When several properties are present, the earliest entry wins.
const int MnuHwOptionsDlgC::MODEL_PROPERTIES[19] = {200, 201, 202, 204, 205, 206, 211, 212, 213, 214,
                                                     222, 216, 217, 218, 223, 224, 225, 220, 221};

MnuHwOptionsDlgC::MnuHwOptionsDlgC()
    : UserDialogAdgC(DIALOG_ID), m_model(), m_accuracy(), m_softkeyCommand(CMD_KIND_USER, SOFTKEYS)
{
    m_model.assignNarrow("---");
    m_accuracy.assignNarrow("---");
    m_modelRow = new StringAdgC(MODEL_ROW, &m_model, nullptr);
    m_accuracyRow = new StringAdgC(ACCURACY_ROW, &m_accuracy, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    m_softkeys->addSoftkey(KEY_CLOSE, &m_softkeyCommand);
}

MnuHwOptionsDlgC::~MnuHwOptionsDlgC()
{
    hide();
    delete m_softkeys;
    delete m_accuracyRow;
    delete m_modelRow;
}

bool MnuHwOptionsDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable();
}

void MnuHwOptionsDlgC::accuracyText(int seconds, FixStringT& out)
{
    // Zero is a real value and gives 0", only negatives give the dashes.
    if (seconds < 0)
        out.assignNarrow("---");
    else
        out.format("%d\"", seconds);
}

void MnuHwOptionsDlgC::activate()
{
    UserDialogAdgC::activate();
    modelText([](int id) { return devHasProperty(static_cast<CSV::SensorTypePropertyT>(id)); }, m_model);
    // The device services report no angle accuracy on this instrument.
    accuracyText(-1, m_accuracy);
}

CommandC* MnuHwOptionsDlgC::endCommand() const
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}

void MnuHwOptionsDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getValue() == SOFTKEYS)
    {
        const bool close = m_softkeys->getPressedSoftkey() == KEY_CLOSE;
        // The incoming command is deleted before its replacement is stored, so the caller still
        // holds exactly one.
        delete command;
        command = close ? endCommand() : new NopCmdC();
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

void MnuHwOptionsDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // Escape counts only while the base class has left no command, otherwise that command would be
    // overwritten and lost.
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
        command = endCommand();
}
