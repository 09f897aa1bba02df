#pragma once
#include <cstdint>

#include "app/framework/DialogAdgC.h"

// Base of the program dialogs (every class ending in DlgC). A program dialog
// answers its own keys and softkeys with a UserCmdC carrying the action code
// and acts on it when the command passes its filterCommand.
class UserDialogAdgC : public DialogAdgC
{
public:
    explicit UserDialogAdgC(std::int16_t dialogId);
    ~UserDialogAdgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void deactivate() override;
};
