#pragma once
#include <cstdint>

#include "app/framework/UserApplicationC.h"
#include "app/programs/station/SetOrientationDataT.h"

class DialogAdgC;

// The set-orientation program: orients the circle on a known station by up
// to five backsights or by an entered Hz. One dialog per state; the closed
// dialog's result code chooses the next state. States: 0 reload, 1 method,
// 2 one backsight with entered Hz, 3 backsight entry, 4 manual Hz, 5
// measuring, 6 results, 7 residuals, 8 confirmation, 9 end. It records with
// the code of the program that asked for the set-up.
class SetOrientationApplC : public UserApplicationC
{
public:
    static constexpr int STATES = 10;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    static constexpr std::uint8_t USER_KEY_PROGRAM = 103;
    static constexpr std::uint8_t FNC_CODING_SUB_ID = 48;
    static constexpr std::int32_t FUNCTION_EDM_TARGET = 0;

    explicit SetOrientationApplC(std::uint8_t applicationCode);
    ~SetOrientationApplC() override;
    SetOrientationApplC(const SetOrientationApplC&) = delete;
    SetOrientationApplC& operator=(const SetOrientationApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;

    void gotoState(int next);
    void onDialogClosed(CommandC*& command);

    int getState() const { return m_state; }
    bool isRunning() const { return m_running != 0; }
    DialogAdgC* getCurrentDialog() const { return m_current; }
    SetOrientationDataT& getData() { return m_data; }

private:
    void onKey(std::int32_t code, CommandC*& command);
    int leaveEntryState(int next);
    bool checkTargetPosition(const SOR_CoordPointC& point);
    void dropDialog(int state);
    void enterState(int state);
    DialogAdgC* createDialog(int state);
    void stopDialogs();

    int m_state;
    std::uint8_t m_running;
    DialogAdgC* m_current;
    DialogAdgC* m_dialogs[STATES];
    SetOrientationDataT m_data;
};
