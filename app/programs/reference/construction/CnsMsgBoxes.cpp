/*
 * Builds each of the program's message boxes from the table row found by its BOX_ID, so a box
 * without a row there has nothing to show. Two boxes do more: the short base line box drops the
 * last distance, and the face II box starts an angle measurement and watches the measurement
 * events until the telescope is turned.
 */
#include "app/programs/reference/construction/CnsMsgBoxes.h"

#include "app/framework/CommandC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/reference/construction/CnsMsgBoxTable.h"
#include "app/services/MeasuredValues.h"

namespace
{
constexpr unsigned short CNS_STATUS_FACE_TWO = 170;
} // namespace

CnsSureToTermDlgC::CnsSureToTermDlgC() : TableMsgBoxC(cnsMsgBoxTable().get(BOX_ID))
{
}

CnsNoStationCalcPossibleMsgBoxC::CnsNoStationCalcPossibleMsgBoxC(std::int32_t*)
    : TableMsgBoxC(cnsMsgBoxTable().get(BOX_ID))
{
}

CnsBaseLineTooShortDlgC::CnsBaseLineTooShortDlgC() : TableMsgBoxC(cnsMsgBoxTable().get(BOX_ID))
{
    // The distance that gave the short line is not to be recorded again.
    clearDistanceMeasurement();
}

CnsInvalidDataEnteredDlgC::CnsInvalidDataEnteredDlgC() : TableMsgBoxC(cnsMsgBoxTable().get(BOX_ID))
{
}

CnsNoSiteMeasuredDlgC::CnsNoSiteMeasuredDlgC() : TableMsgBoxC(cnsMsgBoxTable().get(BOX_ID))
{
}

CnsWrongFaceDlgC::CnsWrongFaceDlgC() : TableMsgBoxC(cnsMsgBoxTable().get(BOX_ID))
{
    devMeasAngle();
}

CnsWrongFaceDlgC::~CnsWrongFaceDlgC() = default;

void CnsWrongFaceDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_MEASUREMENT)
    {
        TableMsgBoxC::handleEvent(event, command);
        return;
    }
    // A command from the box's own handling goes out as it is, without a look at the face.
    TableMsgBoxC::handleEvent(event, command);
    if (command != nullptr)
        return;
    // A failed status read, or a value other than 0, leaves the box open.
    short faceTwo = -1;
    if (devGetStatus(CNS_STATUS_FACE_TWO, faceTwo) == 0 && faceTwo == 0)
    {
        setAnswer(1);
        closeWithCommand(command);
    }
    // filterCommand gets a command with a target, also while the box stays open.
    if (command == nullptr)
        command = new NopCmdC();
    if (command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}
