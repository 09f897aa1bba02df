#include "app/menus/MnuRemUSBMbxC.h"

#include "app/framework/MirtEvtC.h"
#include "app/menus/MenuMsgBoxTable.h"

MnuRemUSBMbxC::MnuRemUSBMbxC() : TableMsgBoxC(menuMsgBoxTable().get(1585))
{
}

MnuRemUSBMbxC::~MnuRemUSBMbxC() = default;

void MnuRemUSBMbxC::onDeviceMessage(EventC* event, CommandC*& command)
{
    // The removal this box waits for, not the removal of a stick in use.
    const MirtEvtC* message = MirtEvtC::fromEvent(event);
    if (command == nullptr && message != nullptr && message->getCode() == 19)
    {
        closeWithCommand(command);
        return;
    }
    TableMsgBoxC::onDeviceMessage(event, command);
}
