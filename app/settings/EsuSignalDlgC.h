#pragma once
#include <cstdint>

#include "app/framework/EventTimerT.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class EsuDataC;
class ProgressBarAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The signal strength of the returned beam (1890): while it is active the
// distance meter runs its signal measurement in the record's EDM mode, and
// every 200 ms the bar shows value 528 and the beep follows its strength
// (every tick when strong, once a second when middling, never when weak),
// even with the beeps switched off.
class EsuSignalDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 1890;
    static constexpr std::int16_t TARGET_TEXT = 1891;
    static constexpr std::int16_t SIGNAL_BAR = 1892;
    static constexpr std::int16_t SOFTKEYS = 1893;
    static constexpr std::int16_t KEY_BACK = 1894;
    static constexpr std::int16_t KEY_EXIT = 1895;
    static constexpr std::int32_t TICK_MS = 200;
    static constexpr unsigned short SV_SIGNAL = 528;
    static constexpr unsigned short ST_BEEP = 30;

    EsuSignalDlgC(EsuDataC& data, std::int32_t startMode);
    ~EsuSignalDlgC() override;
    EsuSignalDlgC(const EsuSignalDlgC&) = delete;
    EsuSignalDlgC& operator=(const EsuSignalDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;
    void deactivate() override;
    bool isUsable() const override;

    // One tick of the timer: the bar, the beep, or the box of an unreadable
    // signal and back to the settings.
    void onTimer(CommandC*& command);
    // The bar's fraction of a raw signal value in an EDM mode.
    static float fractionOf(double raw, short edmMode);

    float getFraction() const { return m_fraction; }
    std::int32_t getBeepCounter() const { return m_beepCounter; }
    const FixStringT& getTargetText() const { return m_target; }
    const EventTimerT& getTimer() const { return m_timer; }

private:
    CommandC* toSettings();
    CommandC* endApplication();

    EsuDataC& m_data;
    std::int32_t m_startMode;
    float m_fraction;
    std::int32_t m_beepCounter;
    short m_savedMode;
    bool m_active;
    FixStringT m_target;
    EventTimerT m_timer;
    UserCmdC m_prototype;
    StringAdgC* m_targetField;
    ProgressBarAdgC* m_bar;
    SoftkeysAdgC* m_softkeys;
};
