#pragma once
#include <cstdint>

#include "app/framework/ApplCmdC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/station/FreeStationDataT.h"

class DialogAdgC;
class FncDlgC;
class MeasCtrlC;
struct FSRecordRefT;

// The free station (program 302, code 105 'i'): sets the instrument up by
// resection on up to five targets of known coordinates. One dialog at a
// time, by state; everything that must outlive a dialog lives in the data
// record.
class FreeStationApplC : public UserApplicationC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 105;
    static constexpr TEXT_ID TITLE_TEXT = 517;
    static constexpr std::int16_t SETUP_PANEL = 3720;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    static constexpr std::uint8_t FNC_CODING_SUB_ID = 48;
    static constexpr std::int32_t STORE_PERIOD_MS = 800;

    enum StateT : std::int32_t
    {
        STATE_NEW = 0,
        STATE_STARTED = 1,
        STATE_BACK = 2,
        STATE_INIT = 3,
        STATE_SETUP = 4,
        STATE_TARGET = 5,
        STATE_MEASURE = 6,
        STATE_RESULTS = 7,
        STATE_DEVIATION = 8,
        STATE_RESIDUALS = 9,
        STATE_STORE = 10,
        STATE_TOLERANCE = 11,
        STATE_CLOSED = 12,
    };

    FreeStationApplC();
    ~FreeStationApplC() override;
    FreeStationApplC(const FreeStationApplC&) = delete;
    FreeStationApplC& operator=(const FreeStationApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    bool isTopDialogUsable() const override;

    // False when the dialog of the new state could not be made or pushed.
    bool switchState(std::int32_t state);
    // True when nothing would be lost, or the operator confirmed FstExitMsgBoxC.
    bool confirmExit();
    // Answer 1 when the station was computed (state 7 or 11).
    int computeStation(CommandC*& command);
    void acceptTargetPoint(CommandC*& command);
    void clearEnteredTarget();
    // The job's fixed points (F) and usable measurement items (M) with the
    // entered id, and the first counted of each kind (invalid: none).
    void countJobMatches(std::int32_t& fixedPoints, std::int32_t& jobItems, FSRecordRefT& fixedRef,
                         FSRecordRefT& itemRef);

    std::int32_t getState() const { return m_state; }
    std::int32_t getSavedState() const { return m_savedState; }
    DialogAdgC* getCurrentDialog() const { return m_current; }
    FreeStationDataT& getData() { return m_data; }
    const FixStringT& getTitle() const { return m_title; }

private:
    void resume();
    void takeSearchResult();
    void onKey(EventC* event, CommandC*& command);
    void onEscape(CommandC*& command);
    void onUserKey(std::int32_t keyCode, CommandC*& command);
    void openFunctionMenu(CommandC*& command);
    void onApplCommand(CommandC*& command);
    void onDialogCommand(CommandC*& command);
    void onUserCommand(CommandC*& command);
    void onInitCommand();
    void dispatchDialogCommand(CommandC*& command);
    void replaceWithNop(CommandC*& command);
    void replaceWithEnd(CommandC*& command);
    DialogAdgC* createDialog(std::int32_t state);
    bool pushCurrentDialog();
    void closeAllDialogs();
    void readControllerStates();
    DialogAdgC*& dialogOf(std::int32_t state) { return m_dialogs[state]; }

    FixStringT m_title;
    UserDlgCmdC m_nopCommand;
    UserCmdC m_continueCommand;
    ApplCmdC m_endCommand;
    std::uint8_t m_running;
    std::int32_t m_state;
    std::int32_t m_savedState;
    DialogAdgC* m_current;
    DialogAdgC* m_dialogs[STATE_CLOSED];
    FncDlgC* m_fncDialog;
    MeasCtrlC& m_ctrl;
    // The set-up dialog empties the data record only on the first entry of
    // a new run, never when the operator comes back to it.
    bool m_freshRun;
    FreeStationDataT m_data;
};
