/*
 * Builds a message box from the traverse table's entry for its id and answers ESC itself, ahead of
 * the base key handling.
 */
#include "app/programs/traverse/traverse/TraNoEscapeMsgBoxC.h"

#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/traverse/traverse/TraverseMsgBoxTable.h"

TraNoEscapeMsgBoxC::TraNoEscapeMsgBoxC(std::int16_t boxId) : TableMsgBoxC(traverseMsgBoxTable().get(boxId)) {}

TraNoEscapeMsgBoxC::~TraNoEscapeMsgBoxC() = default;

void TraNoEscapeMsgBoxC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // An ESC that finds a command already set still goes to the base.
    if (command == nullptr && key != nullptr && key->getKeyCode() == KEY_ESC)
    {
        command = new NopCmdC();
        return;
    }
    TableMsgBoxC::onKey(event, command);
}
