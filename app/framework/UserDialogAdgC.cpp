#include "app/framework/UserDialogAdgC.h"

UserDialogAdgC::UserDialogAdgC(std::int16_t dialogId) : DialogAdgC(dialogId)
{
}

UserDialogAdgC::~UserDialogAdgC() = default;

void UserDialogAdgC::handleEvent(EventC* event, CommandC*& command)
{
    DialogAdgC::handleEvent(event, command);
}

void UserDialogAdgC::filterCommand(CommandC*& command)
{
    DialogAdgC::filterCommand(command);
}

bool UserDialogAdgC::isUsable() const
{
    return DialogAdgC::isUsable();
}

void UserDialogAdgC::deactivate()
{
    DialogAdgC::deactivate();
}
