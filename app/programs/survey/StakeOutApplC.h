#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"
#include "app/services/StakeoutCalcC.h"

class DialogAdgC;

// The stake-out program (program 301, code 'j'): set-up, then the compute
// dialog that guides the reflector to the target, with the typed targets,
// the target's view and the settings around it. One dialog per state; the
// dialogs answer with StoCmdC commands whose kind and result pick the next
// state. The calculation lives here so that it outlasts the dialogs.
class StakeOutApplC : public UserApplicationC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 106;
    static constexpr std::int16_t SETUP_DIALOG = 2400;
    static constexpr std::int16_t SETUP_START_SOFTKEY = 2413;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    static constexpr std::int16_t PIN_DIALOG = 1750;
    static constexpr TEXT_ID TITLE_TEXT = 287;

    enum StateT : std::int32_t
    {
        STATE_SETUP = 1,
        STATE_SETTINGS = 2,
        STATE_COMPUTE = 3,
        STATE_COORD_VIEW = 4,
        STATE_MANUAL_COORDS = 5,
        STATE_BEARING_DISTANCE = 6,
        STATE_CLOSED = 7,
    };

    StakeOutApplC();
    ~StakeOutApplC() override;
    StakeOutApplC(const StakeOutApplC&) = delete;
    StakeOutApplC& operator=(const StakeOutApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    bool isTopDialogUsable() const override;

    StakeoutCalcC& getCalc() { return m_calc; }
    std::int32_t getState() const { return m_state; }
    DialogAdgC* getStateDialog() const { return m_stateDialog; }
    // The state of a stake-out command's kind and result; 0 for none.
    static std::int32_t nextStateOf(std::uint16_t kind, std::int32_t result);

private:
    void setState(std::int32_t state);
    DialogAdgC* createStateDialog(std::int32_t state);
    void answerReplace(CommandC*& command);
    void onKey(EventC* event, CommandC*& command);
    void onSetupConfirmed(CommandC*& command);
    void onStakeoutCommand(CommandC*& command);
    void fixDialogCommand(CommandC*& command);
    bool isPinDialogOnTop() const;

    bool m_started;
    DialogAdgC* m_stateDialog;
    UserCmdC m_setupCommand;
    StakeoutCalcC m_calc;
    std::int32_t m_state;
    FixStringT m_title;
};
