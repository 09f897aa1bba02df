#pragma once
#include "app/programs/traverse/traverse/TraMenuDlgC.h"

// How the traverse closes at this station (17190): on a known end station
// and end reference (value 0), on the end reference only (1), on the end
// station only (2), or open (3). ESC goes back a step.
class TraCloseDlgC : public TraMenuDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 17190;
    TraCloseDlgC() : TraMenuDlgC(DIALOG_ID, 17191, 17195, 17196, 4) {}
    void onPosition(int position, CommandC*& command) override { command = answer(position - 1); }
};
