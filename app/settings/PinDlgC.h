#pragma once
#include <cstdint>

#include "app/graphics/StatusIconGuardT.h"
#include "app/settings/CheckBaseDlgC.h"

// The start-up PIN entry (1750 at start-up and from the PIN quick function,
// 1755 from the tools menu). Escape closes it (mode 1) or reports 13 (mode
// 0) only when allowed, else it beeps; the user keys 23, 24, 27, 29 and 30
// beep. A serial line "SETPIN/<code>" enters the code while the PIN is on;
// while it is off any line accepts. A locked PIN answers every line with
// reply code 1 and the dialog stays: a line never opens a locked lock.
class PinDlgC : public CheckBaseDlgC
{
public:
    static constexpr std::int16_t STARTUP_DIALOG = 1750;
    static constexpr std::int16_t SETTINGS_DIALOG = 1755;
    static constexpr std::int16_t SOFTKEY_BAR = 1751;
    static constexpr std::int16_t KEY_OK = 1752;
    static constexpr std::int16_t CODE_FIELD = 1753;
    static constexpr std::int16_t LOCKED_LINE = 1754;
    static constexpr std::int32_t ACTION_ACCEPTED = 10;
    static constexpr const char* SETPIN_PREFIX = "SETPIN/";

    PinDlgC(std::int16_t dialogId, std::int32_t mode, bool hideStatusIcons);
    ~PinDlgC() override;

    void activate() override;
    void onSerialLine(const char* line, CommandC*& command) override;
    void onKey(const KeyEvtC& key, CommandC*& command) override;

    void setEscapeAllowed(bool on) { m_escapeAllowed = on; }
    bool isEscapeAllowed() const { return m_escapeAllowed; }

protected:
    std::uint8_t lockState() const override;
    bool checkCode(const char* text) override;
    void markOn() override;
    std::int32_t acceptedAction() const override { return ACTION_ACCEPTED; }
    void showEntriesLeft(std::int32_t left) override;

private:
    bool m_escapeAllowed;
    bool m_hideIcons;
    bool m_iconsHidden;
    StatusIconsSaveT m_icons;
};
