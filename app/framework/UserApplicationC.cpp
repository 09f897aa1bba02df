/*
 * Adds two things to ApplicationC: stopping ends distance tracking, and a program can set its
 * dialog aside on stop and take it back on start. The parked pointer belongs to the derived
 * program and passes ownership between the two calls.
 */
#include "app/framework/UserApplicationC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"

namespace
{
const unsigned short USERAPPLICATION_STATUS_DISTANCE_TRACKING = 167;
}

UserApplicationC::UserApplicationC() = default;

UserApplicationC::~UserApplicationC() = default;

void UserApplicationC::handleEvent(EventC* event, CommandC*& command)
{
    ApplicationC::handleEvent(event, command);
}

void UserApplicationC::filterCommand(CommandC*& command)
{
    ApplicationC::filterCommand(command);
}

bool UserApplicationC::stop()
{
    // Tracking never survives the program that started it.
    short tracking = 0;
    // A measuring command is sent only when the status was read successfully and shows tracking
    // on.
    if (devGetStatus(USERAPPLICATION_STATUS_DISTANCE_TRACKING, tracking) == 0 && tracking != 0)
        devMeasDist(static_cast<TMC_MEASURE_PRG>(0), true);
    return ApplicationC::stop();
}

bool UserApplicationC::startWithParked(DialogAdgC*& parked)
{
    if (parked != nullptr)
    {
        DialogAdgC* dialog = parked;
        // Cleared before the push, so the dialog has one owner: the stack on success, or this
        // function, which deletes it, on failure.
        parked = nullptr;
        if (!pushDialog(dialog))
            delete dialog;
    }
    if (getTopDialog() == nullptr)
        return false;
    if (ApplicationC::start())
        return true;
    delete popDialog();
    return false;
}

bool UserApplicationC::stopAndPark(DialogAdgC*& parked, std::int16_t menuId)
{
    // The qualified call bypasses virtual dispatch, so an override of stop() can call stopAndPark
    // without recursing.
    const bool stopped = UserApplicationC::stop();
    // With two menus of menuId above a dialog of another id, both menus are deleted and that
    // dialog is parked.
    while (getTopDialog() != nullptr && getTopDialog()->getId() == menuId)
        delete popDialog();
    if (getTopDialog() != nullptr)
    {
        // An earlier parked dialog is deleted only when a new one replaces it; an empty stack
        // leaves parked unchanged.
        delete parked;
        parked = popDialog();
    }
    return stopped;
}
