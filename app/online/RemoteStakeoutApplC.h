#pragma once
#include <cstdint>

#include "app/framework/ApplCmdC.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"
#include "app/services/StakeoutCalcC.h"

class DialogAdgC;

// Remote stake-out: a computer on the serial interface sends the design
// point, the station and the corrections as single words, the instrument
// shows how far the reflector is from the design point. One dialog at a
// time, chosen by the remote requests: the waiting screen, the stake-out by
// coordinates or by direction and distance. Started by the main object
// with the first request of remote mode; its end ends remote mode.
class RemoteStakeoutApplC : public UserApplicationC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 'n';
    static constexpr std::uint8_t FNC_CODING_SUB_ID = '0';
    static constexpr std::int16_t FNC_DIALOG = 4000;

    enum StateT : std::int32_t
    {
        STATE_NEW = 0,
        STATE_INITIALISED = 1,
        STATE_WAITING = 3,
        STATE_COORDINATES = 4,
        STATE_POLAR = 5,
        STATE_CLOSED = 6,
    };

    // requestCode: the code of the request that started the application
    // (0 without one); it chooses the first dialog.
    explicit RemoteStakeoutApplC(std::int32_t requestCode);
    ~RemoteStakeoutApplC() override;
    RemoteStakeoutApplC(const RemoteStakeoutApplC&) = delete;
    RemoteStakeoutApplC& operator=(const RemoteStakeoutApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    bool isTopDialogUsable() const override;

    StakeoutCalcC& getCalc() { return m_calc; }
    const ApplCmdC& getEndCommand() const { return m_endCommand; }
    std::int32_t getState() const { return m_state; }
    std::int32_t getRememberedState() const { return m_rememberedState; }
    DialogAdgC* getCurrentDialog() const { return m_current; }
    // The remembered state of a starting request code.
    static std::int32_t stateOfStartRequest(std::int32_t requestCode);

private:
    bool setState(std::int32_t state);
    DialogAdgC* createDialog(std::int32_t state);
    void dropCurrentDialog();
    void onKey(EventC* event, CommandC*& command);
    void onRemoteRequest(std::int32_t code, CommandC*& command);
    void openFunctionMenu(CommandC*& command);
    bool isFunctionMenuOnTop() const;

    ApplCmdC m_endCommand;
    UserCmdC m_handledCommand;
    bool m_started;
    std::int32_t m_state;
    std::int32_t m_rememberedState;
    DialogAdgC* m_current;
    StakeoutCalcC m_calc;
};
