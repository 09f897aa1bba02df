#pragma once
#include <cstdint>

#include "app/settings/CheckBaseDlgC.h"

// The tolerance PIN entry (1790), asked before the tolerance settings, the
// EDM and communication settings. Escape always ends it (mode 1 closes,
// mode 0 reports 13), except while the PIN is locked.
class UgtTolerancePinDlgC : public CheckBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 1790;
    static constexpr std::int16_t SOFTKEY_BAR = 1791;
    static constexpr std::int16_t KEY_OK = 1792;
    static constexpr std::int16_t CODE_FIELD = 1793;
    static constexpr std::int16_t LOCKED_LINE = 1794;
    static constexpr std::int32_t ACTION_ACCEPTED = 11;

    explicit UgtTolerancePinDlgC(std::int32_t mode);
    ~UgtTolerancePinDlgC() override;

    void onKey(const KeyEvtC& key, CommandC*& command) override;

protected:
    std::uint8_t lockState() const override;
    bool checkCode(const char* text) override;
    void markOn() override;
    std::int32_t acceptedAction() const override { return ACTION_ACCEPTED; }
    void showEntriesLeft(std::int32_t left) override;
};
