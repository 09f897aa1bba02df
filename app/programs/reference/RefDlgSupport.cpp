#include "app/programs/reference/RefDlgSupport.h"

#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/services/MeasuredValues.h"
#include "platform/CoreTypes.h"

void refReplaceWithNop(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}

void refDialogHandleEvent(UserDialogAdgC& dialog, EventC* event, CommandC*& command, bool userKeysBeep)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        dialog.UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = dialog.getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr && userKeysBeep)
    {
        const std::int32_t code = key->getKeyCode();
        if (code == KEY_USER1 || code == KEY_USER2 || code == KEY_SYSTEM)
        {
            devBeepAlarm();
            command = new NopCmdC();
        }
    }
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(&dialog);
    dialog.filterCommand(command);
}

double refCurrentValue(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    if (getSysValueOrInvalid(id, VALUE_CURRENT, display, value) == 0)
        return INVALID_DOUBLE;
    return value;
}

void refReadStation(double (&station)[3])
{
    station[0] = devGetSysValueOr(84, INVALID_DOUBLE);
    station[1] = devGetSysValueOr(85, INVALID_DOUBLE);
    station[2] = devGetSysValueOr(86, INVALID_DOUBLE);
}

void refSetRefLineOf(const RLIDataC& data)
{
    setRefLine(data.points[0], data.points[1], data.station, data.rotation, data.alongShift, data.offsetShift,
               data.heightShift);
}

void refSetLineTargetOf(const RLIDataC& data, double along, double offset, double heightDiff)
{
    setLineOffset(offset);
    setLineAlong(along);
    setLineHeightDiff(heightDiff);
    setLineStakeTarget(data.points[0], data.points[1]);
}
