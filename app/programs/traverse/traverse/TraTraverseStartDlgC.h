#pragma once
#include "app/programs/traverse/traverse/TraMenuDlgC.h"

// How the first station is oriented (17070): 1 no backsight, the foresight
// at once (value 0); 2 a backsight on a known point (1); 3 an entered
// horizontal direction (2).
class TraTraverseStartDlgC : public TraMenuDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 17070;
    TraTraverseStartDlgC() : TraMenuDlgC(DIALOG_ID, 17071, 17074, 17075, 3) {}
    void onPosition(int position, CommandC*& command) override { command = answer(position - 1); }
};
