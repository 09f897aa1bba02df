#pragma once
#include <cstdint>

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/UserMsgBoxC.h"
#include "app/framework/EventTimerT.h"
#include "app/framework/FixStringT.h"
#include "app/framework/ScreenSaverDisableLockC.h"
#include "app/framework/UserCmdC.h"
#include "app/graphics/StatusIconGuardT.h"
#include "app/services/TiltStateT.h"

// The level and laser plummet dialog (2300): the laser plummet on while it
// runs, the electronic level and the two tilts live every 200 ms, the
// compensator and tilt-correction switches, the plummet's intensity in steps
// of 25 percent (left and right). Softkey 2306 answers 1 and applies the
// switches the operator changed; 2305 and ESC answer 0 and change nothing.
class LvlLplumDlgC : public UserMsgBoxC
{
public:
    static constexpr std::int16_t DIALOG_ID = 2300;
    static constexpr std::int16_t CORRECTION_FIELD = 2301;
    static constexpr std::int16_t COMPENSATOR_FIELD = 2302;
    static constexpr std::int16_t INTENSITY_FIELD = 2303;
    static constexpr std::int16_t SOFTKEY_BAR = 2304;
    static constexpr std::int16_t CANCEL_SOFTKEY = 2305;
    static constexpr std::int16_t APPLY_SOFTKEY = 2306;
    static constexpr std::int16_t TILT1_FIELD = 2307;
    static constexpr std::int16_t TILT2_FIELD = 2308;
    static constexpr std::int32_t REFRESH_MS = 200;

    LvlLplumDlgC();
    ~LvlLplumDlgC() override;
    LvlLplumDlgC(const LvlLplumDlgC&) = delete;
    LvlLplumDlgC& operator=(const LvlLplumDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;
    void deactivate() override;
    void onTimer(EventC* event, CommandC*& command) override;
    void onKey(EventC* event, CommandC*& command) override;
    void onSoftkeyCommand(CommandC*& command) override;

    // Writes the switches the operator changed (an unchanged correction of
    // 2 stays 2; switched on writes 1).
    void applySwitches();
    // The intensity after a step down (key 21) or up (key 22).
    static std::int16_t stepIntensity(std::int16_t intensity, bool up);

    std::int16_t getIntensity() const { return m_intensity; }
    double getTilt1() const { return m_tilt1; }
    double getTilt2() const { return m_tilt2; }
    const EventTimerT& getRefreshTimer() const { return m_refresh; }
    SelectionListAdgC& getCorrectionField() { return m_correctionField; }
    SelectionListAdgC& getCompensatorField() { return m_compensatorField; }
    const TiltStateT& getTiltState() const { return m_tiltState; }

private:
    void onSwitchChanged(std::int16_t field);
    void setIntensity(std::int16_t intensity);
    std::uint16_t correctionItem() const;
    std::uint16_t compensatorItem() const;

    UserCmdC m_correctionCommand;
    UserCmdC m_compensatorCommand;
    UserCmdC m_intensityCommand;
    SelectionListAdgC m_correctionField;
    SelectionListAdgC m_compensatorField;
    SelectionListAdgC m_intensityField;
    double m_tilt1;
    double m_tilt2;
    AngleDifferenceAdgC m_tilt1Field;
    AngleDifferenceAdgC m_tilt2Field;
    EventTimerT m_refresh;
    StatusIconsSaveT m_icons;
    FixStringT m_intensityText;
    std::int16_t m_intensity;
    TiltStateT m_tiltState;
    ScreenSaverDisableLockC m_screenSaverLock;
};
