#pragma once
#include "app/programs/traverse/traverse/TraMenuDlgC.h"

// After a station (17080): side shots (value 3), the next station (new
// observations with backsight, value 2), a check point (value 1). The
// fourth line does nothing. ESC asks whether the last station is measured
// again (value 0 after deleting it), kept, or the program ends. A delete
// refused shows the memory box and the menu stays, the sets as they were.
class TraMainDlgC : public TraMenuDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 17080;
    static constexpr std::int16_t REDO_BOX = 17180;
    TraMainDlgC() : TraMenuDlgC(DIALOG_ID, 17081, 17085, 17086, 4) {}
    void onPosition(int position, CommandC*& command) override;
    bool onEscape(CommandC*& command) override;
    void askRedoLastStation(CommandC*& command);
};
