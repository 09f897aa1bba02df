#pragma once
#include <cstdint>

#include "app/framework/EventTimerT.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/reference/construction/ConstructionDataT.h"

class DialogAdgC;

// The construction program (program 307, code 92): the navigator over the
// start menu, the base-line dialogs, layout, as-built check and line shift.
// The dialogs set the next step in the work state and answer a dialog
// command; this program opens the dialog of that step, knows where escape
// leads and what is put back when the program ends. Steps 1 (resume
// pending) and 11 (ended) show no dialog.
class ConstructionApplC : public UserApplicationC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = ConstructionDataT::PROGRAM_CODE;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    static constexpr std::int16_t PIN_DIALOG = 1750;
    static constexpr std::uint8_t FNC_SUB_ID = 48;
    static constexpr std::int32_t RESUME_PERIOD_MS = 1;

    ConstructionApplC();
    ~ConstructionApplC() override;
    ConstructionApplC(const ConstructionApplC&) = delete;
    ConstructionApplC& operator=(const ConstructionApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    bool isTopDialogUsable() const override;

    // Sets the step and, unless the current dialog already is the step's,
    // makes the step's dialog current; always 1.
    int enterStep(std::int32_t step);
    // Replaces the pending command by the one that puts the current dialog
    // in place of the uppermost one.
    void showStepDialog(CommandC*& command);

    ConstructionDataT& data() { return m_data; }
    DialogAdgC* getCurrentDialog() const { return m_current; }
    const EventTimerT& getResumeTimer() const { return m_resumeTimer; }

    // The newest records of the job against the instrument: the station
    // (height left out) and the orientation.
    static bool lastStationMatches(const char* jobName, const char* stationId);
    static bool lastOrientationMatches(const char* jobName, const char* stationId, const char* targetId);

private:
    static std::int16_t stepDialogId(std::int32_t step);
    DialogAdgC* createStepDialog(std::int32_t step);
    void onKey(std::int32_t key, CommandC*& command);
    void onEscape(CommandC*& command);
    void onUserKey(std::int32_t key, CommandC*& command);
    void openFunctionMenu(CommandC*& command);
    void onMeasurementEvent();
    void onResumeTimer(CommandC*& command);
    void onApplCommand(CommandC*& command);
    void onDialogCommand(CommandC*& command);
    void endProgram(CommandC*& command);
    // The station and orientation when they changed, in one transaction;
    // false when a write failed (its box shown, nothing written).
    bool recordSetupIfChanged();

    std::uint8_t m_started;
    DialogAdgC* m_current;
    UserCmdC m_userCommand;
    ConstructionDataT m_data;
    EventTimerT m_resumeTimer;
};
