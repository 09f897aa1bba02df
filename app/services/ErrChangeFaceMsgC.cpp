#include "app/services/ErrChangeFaceMsgC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/ErrorMsgBoxTable.h"
#include "app/services/MeasuredValues.h"

ErrChangeFaceMsgC::ErrChangeFaceMsgC(bool inFaceTwo)
    : TableMsgBoxC(errorMsgBoxTable().get(6540)), m_inFaceTwo(inFaceTwo)
{
}

ErrChangeFaceMsgC::~ErrChangeFaceMsgC() = default;

void ErrChangeFaceMsgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_MEASUREMENT)
    {
        TableMsgBoxC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    onMeasurement(command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void ErrChangeFaceMsgC::onMeasurement(CommandC*& command)
{
    if (command != nullptr)
        return;
    // The vertical angle is read as every measuring dialog reads it, so an
    // EDM failure still gets its one report.
    double display = 0.0;
    double vertical = 0.0;
    getSysValueOrInvalid(22, VALUE_CURRENT, display, vertical);
    short face = 0;
    const bool unreadable = devGetStatus(122, face) != 0;
    if (unreadable || (m_inFaceTwo && face == 0) || (!m_inFaceTwo && face == 1))
        closeWithCommand(command);
}

void ErrChangeFaceMsgC::onKey(EventC*, CommandC*& command)
{
    // ESC and every other key are swallowed: only turning the telescope
    // ends the box.
    if (command == nullptr)
        command = new NopCmdC();
}
