#pragma once
#include <cstdint>

#include "app/framework/EventTimerT.h"
#include "app/framework/QuillC.h"
#include "app/framework/TamselIC.h"
#include "app/graphics/PointT.h"

class ApplicationC;

// The instrument's main object: the one QuillC of this instrument. It runs
// the start-up (first-start defaults, instrument set-up, its two check
// timers, the main-menu application), the main loop and the shut-down of the
// library's singletons, and handles at the head of the chain what the
// applications leave unanswered: global keys, status-bar taps, serial lines,
// remote requests, pool changes, its timers and the device messages.
class TamselC : public QuillC, public TamselIC
{
public:
    static constexpr std::int32_t PERIODIC_CHECK_MS = 10000;
    static constexpr std::int32_t FIRST_STORAGE_CHECK_MS = 1000;
    static constexpr std::int32_t STORAGE_CHECK_MS = 600000;
    static constexpr std::int16_t BATTERY_BOX_DIALOG = 6170;

    // The global object (never null).
    static TamselC* getInstance();
    static TamselC* getGlobal() { return getInstance(); }

    // Constructs an idle object; the global one is constructed when the
    // library is loaded. Touches no device.
    TamselC();
    // Releases both timers; uninstalls itself where it is installed.
    ~TamselC() override;

    // Start-up, main loop, shut-down; 0.
    int run() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void returnToMainLevel() override { returnToMainMenu(); }
    void refreshDisplay() override { onIdle(); }
    // Delivers the device messages postponed during an upload, one a pass.
    void beforeNextEvent() override;

    // The handlers of handleEvent, each after the topmost application.
    void onKey(EventC* event, CommandC*& command);
    void onTouch(EventC* event, CommandC*& command);
    void onTimer(EventC* event, CommandC*& command);
    void onDeviceMessage(EventC* event, CommandC*& command);
    void onPoolData(EventC* event, CommandC*& command);
    void onSerialLine(EventC* event, CommandC*& command);
    void onRemote(EventC* event, CommandC*& command);
    void onStatusBar(EventC* event, CommandC*& command);

    // Ends every application above the main menu and brings the main menu
    // dialog back on top.
    void returnToMainMenu();
    // Brings the instrument to the quick survey; a command already there is
    // deleted and the answer replaces it.
    void returnToSurveyOrMainMenu(CommandC*& command);
    // Status bar and topmost dialog, drawn in every pass while refreshing.
    void onIdle();

    // Start-up steps (public so that they can be run alone).
    void applyFirstStartDefaults();
    void setupInstrument();
    void checkUnitSettings();
    void ensureCurrentJob();
    void limitDisplaySettings();
    void shutdown();
    // Traces a new low of free physical memory.
    void logMemoryLowWater(std::uint64_t availablePhysical);

    bool isDialogOpen(std::int16_t dialogId) const;
    // The bottom application when it is the main-menu application.
    ApplicationC* getMenuApplication() const;
    // The topmost dialog's id, 0 when there is none.
    std::int16_t getTopDialogId() const;
    // Whether the point lies in the status bar, bounds included.
    static bool isInStatusBar(const PointT& point);

    // TamselIC
    void onPeriodicCheck() override;
    void onStorageCheck() override;
    void resetMenuStates() override;
    void rewriteSwitchStatuses() override;
    bool getBatteryWarningShown() const override { return m_firstBatteryWarning; }
    void setBatteryWarningShown(bool shown) override { m_firstBatteryWarning = shown; }

    const EventTimerT& getPeriodicTimer() const { return m_periodicTimer; }
    const EventTimerT& getStorageTimer() const { return m_storageTimer; }
    bool getSecondBatteryWarningShown() const { return m_secondBatteryWarning; }
    std::int32_t getStorageThreshold() const { return m_storageThreshold; }
    std::int32_t getStorageLowerBound() const { return m_storageLower; }
    std::int32_t getStorageUpperBound() const { return m_storageUpper; }
    bool getStorageMessageShown() const { return m_storageMessageShown; }

    // Installs this object as the QuillIC and TamselIC of the library.
    void install();

private:
    void checkTiltDuringTracking();
    void checkBattery();
    void checkStorage();
    void onLanguageChanged();
    void onStorageLost();
    void onStorageBack();
    // An ApplCmdC starting the application, or null for none.
    static CommandC* startCommand(ApplicationC* application);

    EventTimerT m_periodicTimer;
    EventTimerT m_storageTimer;
    bool m_firstBatteryWarning;
    bool m_secondBatteryWarning;
    std::int32_t m_storageThreshold;
    std::int32_t m_storageLower;
    std::int32_t m_storageUpper;
    bool m_storageMessageShown;
    std::uint64_t m_lowestFreeMemory;
};
