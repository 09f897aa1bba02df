#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/survey/AreaCalcC.h"

class DialogAdgC;

// The area and volume program (program 305, code 'h'): after the program
// set-up, collects boundary points (4900), shows the results after
// recording (4940), the volume (4960) with its two height points (4970,
// 4971) and the reference plane's three points (4972). One dialog at a time,
// built for its state; the dialogs answer with a UserDlgCmdC whose value
// says what happened.
class AreaC : public UserApplicationC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 104;
    static constexpr std::int16_t SETUP_DIALOG = 2400;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    static constexpr TEXT_ID TITLE_TEXT = 253;
    // Dialog values.
    static constexpr std::int32_t VALUE_NEXT = 1;
    static constexpr std::int32_t VALUE_BACK = 4;
    static constexpr std::int32_t VALUE_VOLUME = 4;
    static constexpr std::int32_t VALUE_PLANE = 10;
    static constexpr std::int32_t VALUE_LEAVE = 10;
    static constexpr std::int32_t VALUE_END = 16;

    enum StateT : std::int32_t
    {
        STATE_NONE = 0,
        STATE_SETUP = 1,
        STATE_POINTS = 2,
        STATE_RESULTS = 3,
        STATE_VOLUME = 4,
        STATE_FIRST_HEIGHT = 5,
        STATE_SECOND_HEIGHT = 6,
        STATE_PLANE = 7,
    };

    AreaC();
    ~AreaC() override;
    AreaC(const AreaC&) = delete;
    AreaC& operator=(const AreaC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;

    void showState(std::int32_t state);
    std::int32_t getState() const { return m_state; }
    DialogAdgC* getDialog() const { return m_dialog; }
    AreaCalcC& getCalc() { return m_calc; }

private:
    void onSetupConfirmed(CommandC*& command);
    void onDialogCommand(CommandC*& command);
    void onEscape(CommandC*& command);

    std::int32_t m_state;
    DialogAdgC* m_dialog;
    AreaCalcC m_calc;
    FixStringT m_title;
    UserCmdC m_setupCommand;
};
