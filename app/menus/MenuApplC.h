#pragma once
#include <cstdint>

#include "app/framework/EventTimerT.h"
#include "app/framework/UserApplicationC.h"

class SettingsCacheC;
struct StartupProgressT;

// The application at the bottom of the stack for as long as the instrument
// runs. Its start is the start-up sequence of the user interface (PIN,
// firmware, clock, abnormal shutdown, demo, language, memory, service,
// calibration, open traverse, level, key-sequence hand-over), each step
// once per power-on, ending in the main menu dialog; it runs again whenever
// the application is started again or a dialog the sequence opened closes.
class MenuApplC : public UserApplicationC
{
public:
    static constexpr std::int16_t LANGUAGE_DIALOG = 680;
    static constexpr std::int16_t PIN_DIALOG = 1750;
    static constexpr std::int16_t SHUTDOWN_BOX = 6520;
    static constexpr std::int32_t PIN_ACCEPTED = 10;
    static constexpr std::int32_t TRAVERSE_DELAY_MS = 100;
    static constexpr std::int32_t OPEN_TRAVERSE_UNSET = 5;

    MenuApplC();
    ~MenuApplC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    // The start operation: one pass of the start-up sequence.
    bool start() override { return run(); }
    bool run();
    bool stop() override;

    void onKey(EventC* event, CommandC*& command);
    void onTimer(EventC* event, CommandC*& command);
    void onDialogCommand(CommandC*& command);

    std::int16_t getMenuPosition() const { return m_menuPosition; }
    void setMenuPosition(std::int16_t position) { m_menuPosition = position; }
    std::int16_t getSpareValue() const { return m_spare; }
    void setSpareValue(std::int16_t value) { m_spare = value; }
    bool isTraverseStartPending() const { return m_traverseStartPending != 0; }
    const EventTimerT& getStartTimer() const { return m_startTimer; }
    std::int32_t getOpenTraverseAnswer() const { return m_openTraverseAnswer; }

    // True when every firmware component fits (the device services leave
    // the nine flags as they are); otherwise its box is shown.
    static bool checkFirmwareVersions();
    // The service reminder: true when its box is due now (see the counter
    // in system value 1237 and the next date in text 1001).
    static bool isServiceDue();
    // The calibration whose date, moved on by the period of status 189, lies
    // furthest back of those that are due: text 1002, 1003, 1004 or 1022;
    // 0 when none is due.
    static unsigned short findDueCalibration();
    // Shows the box of the due calibration, if any.
    static void checkCalibrationDue();
    // The process-wide flag that the RAM disk is still to be reduced.
    static bool isRamDiskReductionPending();

private:
    StartupProgressT& progress();
    // Pushes the dialog and starts; false when it cannot be shown.
    bool openDialog(DialogAdgC* dialog);
    void popAndDeleteTopDialog();

    std::uint8_t m_traverseStartPending;
    std::int16_t m_menuPosition;
    std::int16_t m_spare;
    EventTimerT m_startTimer;
    std::int32_t m_openTraverseAnswer;
    SettingsCacheC* m_cache;
    std::uint8_t m_keySeqStartDone;
};
