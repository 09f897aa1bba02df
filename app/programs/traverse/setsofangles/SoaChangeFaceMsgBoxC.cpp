/*
 * Keeps a box open until the instrument reports the requested face. Each measurement event
 * triggers an angle measurement and a face query; a match sets the answer and closes the box,
 * otherwise a do-nothing command keeps it waiting.
 */
#include "app/programs/traverse/setsofangles/SoaChangeFaceMsgBoxC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxTable.h"

namespace
{
constexpr unsigned short SOAFACE_STATUS_FACE = 122;
} // namespace

SoaChangeFaceMsgBoxC::SoaChangeFaceMsgBoxC(std::int16_t face)
    : TableMsgBoxC(soaMsgBoxTable().get(BOX_ID)), m_face(face)
{
}

SoaChangeFaceMsgBoxC::~SoaChangeFaceMsgBoxC() = default;

void SoaChangeFaceMsgBoxC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_MEASUREMENT)
    {
        TableMsgBoxC::handleEvent(event, command);
        return;
    }
    devMeasAngle();
    // -1 is neither face 0 nor face 1, so it cannot pass for a requested face by accident.
    short face = -1;
    if (command == nullptr && devGetStatus(SOAFACE_STATUS_FACE, face) == 0 && face == m_face)
    {
        setAnswer(1);
        closeWithCommand(command);
    }
    else if (command == nullptr)
    {
        command = new NopCmdC();
    }
    if (command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void SoaChangeFaceMsgBoxC::onKey(EventC* event, CommandC*& command)
{
    // Only the telescope closes it.
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // Escape is turned into a do-nothing command before the base class can treat it as a request
    // to close.
    if (command == nullptr && key != nullptr && key->getKeyCode() == KEY_ESC)
    {
        command = new NopCmdC();
        return;
    }
    TableMsgBoxC::onKey(event, command);
}
