#pragma once
#include "app/programs/traverse/traverse/TraMenuDlgC.h"

// ESC in the middle of a station (17090): undo the last measurement (value
// 0), restart the sets (value 1), quit after a question (the station's
// measurements deleted, the program ends), or continue (value 3). ESC here
// does nothing: a line must be chosen. A delete refused shows the memory
// box and the menu stays, the sets as they were.
class TraDecisionDlgC : public TraMenuDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 17090;
    static constexpr std::int16_t QUIT_BOX = 17170;
    TraDecisionDlgC() : TraMenuDlgC(DIALOG_ID, 17091, 17095, 17096, 4) {}
    void onPosition(int position, CommandC*& command) override;
    bool onEscape(CommandC*& command) override;
    void undoLast(CommandC*& command);
    void restartSets(CommandC*& command);
    void askQuit(CommandC*& command);
};
