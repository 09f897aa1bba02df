#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DamApplC;
class PointNoAdgC;
class SoftkeysAdgC;

// The point-id search of the data manager (dialog 7210): a committed id
// shows the first record of the list with that id; without one, after the
// no-data box, the first record of any id. Back returns to the selection
// (opened from it) or to the viewer of the record the list stands on.
class DamFindMeasPtIDDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7210;
    static constexpr std::int16_t POINT_LINE = 7211;
    static constexpr std::int16_t SOFTKEYS = 7212;
    static constexpr std::int16_t SOFTKEY_BACK = 7213;

    DamFindMeasPtIDDlgC(DamApplC& application, bool fromSelection);
    ~DamFindMeasPtIDDlgC() override;
    DamFindMeasPtIDDlgC(const DamFindMeasPtIDDlgC&) = delete;
    DamFindMeasPtIDDlgC& operator=(const DamFindMeasPtIDDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    FixStringT& getPointText() { return m_pointText; }
    // The search for the point text, as a committed entry starts it.
    void search(CommandC*& command);
    void back(CommandC*& command);

private:
    // Walks the list one record per try; true with the viewer's command.
    bool walk(CommandC*& command);

    FixStringT m_pointText;
    UserCmdC m_commitCommand;
    UserCmdC m_softkeyCommand;
    PointNoAdgC* m_pointLine;
    SoftkeysAdgC* m_softkeys;
    DamApplC& m_application;
    bool m_fromSelection;
};
