#pragma once
#include <cstdint>

#include "app/framework/ApplCmdC.h"
#include "app/framework/UserApplicationC.h"
#include "app/programs/height/HipCalcT.h"

class DialogAdgC;

// The hidden point (program code 98 'b'): the tip of a rod from its two
// reflectors measured one after the other. Started over a running program
// by the function-key menu or a user key (start flag 1) or by the offsets
// program (start flag 0); one dialog at a time, built for its state, each
// answering with a UserDlgCmdC whose value says what happened. The
// first-reflector dialog waits off the stack while the rod settings are
// open.
class HiddenPointApplC : public UserApplicationC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 98;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    static constexpr std::int32_t START_FUNCTION_MENU = 1;
    static constexpr std::int32_t START_OFFSETS = 0;
    // Dialog values.
    static constexpr std::int32_t VALUE_SETTINGS = 1;
    static constexpr std::int32_t VALUE_BACK = 4;
    static constexpr std::int32_t VALUE_GO_ON = 10;
    static constexpr std::int32_t VALUE_END = 13;

    enum StateT : std::int32_t
    {
        STATE_NONE = 0,
        STATE_FIRST = 1,
        STATE_SECOND = 2,
        STATE_OUT_OF_TOLERANCE = 3,
        STATE_RESULT = 4,
        STATE_ROD = 5,
        STATE_ENDED = 6,
    };

    explicit HiddenPointApplC(std::int32_t startFlag);
    ~HiddenPointApplC() override;
    HiddenPointApplC(const HiddenPointApplC&) = delete;
    HiddenPointApplC& operator=(const HiddenPointApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    virtual bool topDialogCanShow() const;

    void switchDialog(std::int32_t state);
    // The pending command becomes the end, a no-operation or (rod settings
    // left) stays none; with confirm box 6380 asks in states 2 to 5.
    void exitProgram(CommandC*& command, bool confirm);
    void resetMeasurements();

    HipCalcT& getCalc() { return m_calc; }
    std::int32_t getStartFlag() const { return m_startFlag; }
    std::int32_t getState() const { return m_state; }
    const DialogAdgC* getCurrentDialog() const { return m_current; }
    const DialogAdgC* getKeptDialog() const { return m_kept; }

private:
    void onDialogCommand(CommandC*& command);

    HipCalcT m_calc;
    std::int32_t m_startFlag;
    ApplCmdC m_endCommand;
    std::int32_t m_state;
    DialogAdgC* m_current;
    DialogAdgC* m_kept;
    std::int32_t m_returnState;
};
