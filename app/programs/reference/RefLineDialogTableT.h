#pragma once

class DialogAdgC;
class RefLineApplC;
class RLIDataC;

// The dialog of each step of the reference line and arc program (3 to 29;
// the set-up, step 2, is the program's own), one creator a step, each
// answering a new dialog owned by the caller. A creator may look at the
// data object (step 15 shows another dialog for arc method 5). An empty
// place is a dialog not built in: the program shows the "not available"
// box and stays where it was.
using RefLineDialogCreatorT = DialogAdgC* (*)(RefLineApplC& program, RLIDataC& data);

struct RefLineDialogTableT
{
    static constexpr int STEP_COUNT = 32;
    RefLineDialogCreatorT creators[STEP_COUNT] = {};
};

// The table the programs menu's program runs on.
const RefLineDialogTableT& refLineDialogTable();
