#pragma once
#include <cstdint>

#include "app/framework/CoordPointC.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/cogo/COGOApplC.h"

class KeyEvtC;
class LeafAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
struct CogoSetTableT;

// The input dialog of one COGO task (11035 inverse ... 11390 plane offset),
// built from the task's table: its point-id and value fields bound to the
// application's task state, the softkeys that take a point (measure, find
// by id, list, enter coordinates) for the focused point field, and
// Calculate, which checks the inputs, runs the task and replaces the dialog
// by its result. ESC goes back to the menu.
class CogoSetDlgC : public UserDialogAdgC
{
public:
    static constexpr int MAX_FIELDS = 6;

    CogoSetDlgC(COGOApplC* application, COGO_TASK task);
    ~CogoSetDlgC() override;
    CogoSetDlgC(const CogoSetDlgC&) = delete;
    CogoSetDlgC& operator=(const CogoSetDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    COGO_TASK getTask() const { return m_task; }
    // The dialog id of a task's input dialog.
    static std::int16_t dialogIdOf(COGO_TASK task);
    // The four-point task's points as taken while this dialog was open.
    const CoordPointC& getCapturedPoint(int number) const { return m_captured[number - 1]; }
    // Four-point Calculate: the captured lines shifted sideways by the
    // application's line distances into its points 1 to 4.
    void applyLineOffsets();
    // A moved d to the right of the direction from a to b (plan only, a's
    // source kept).
    static CoordPointC shiftPoint(const CoordPointC& a, const CoordPointC& b, double d);

private:
    void onKey(const KeyEvtC& key, CommandC*& command);
    void onCommand(CommandC*& command);
    void onSoftkey(std::int16_t pressed, CommandC*& command);
    void measure(CommandC*& command);
    void calculate(CommandC*& command);
    // The task's checks before its computation; false after their box.
    bool checkInputs();
    // The field row of the focused point field; null when none is.
    int focusedPointRow() const;

    COGOApplC* m_application;
    COGO_TASK m_task;
    const CogoSetTableT* m_table;
    UserCmdC m_command;
    LeafAdgC* m_fields[MAX_FIELDS];
    SelectionListAdgC* m_list;
    SoftkeysAdgC* m_softkeys;
    CoordPointC m_captured[4];
    // The focus test of the last command: on a point field, with an id.
    bool m_onPoint;
    bool m_pointHasId;
};
