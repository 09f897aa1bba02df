#pragma once
#include <cstdint>

#include "app/menus/InitDlgC.h"

// The traverse's begin panel (17000): the program set-up panel with the
// traverse's title and code. Its tolerance entry opens the traverse
// tolerances over the panel; its start checks the compensator and makes
// sure of the job only (the traverse sets its stations itself), then
// answers the traverse's start command.
class TraBeginPanelDlgC : public InitDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 17000;
    static constexpr std::uint8_t PROGRAM_CODE = 89;

    // The title and the command belong to the traverse application.
    TraBeginPanelDlgC(const FixStringT* title, CommandC* startCommand);
    ~TraBeginPanelDlgC() override;

    void openTolerances(CommandC*& command) override;
    void startProgram(CommandC*& command) override;
};
