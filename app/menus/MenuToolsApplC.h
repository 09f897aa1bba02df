#pragma once
#include "app/framework/UserApplicationC.h"

// The tools menu: one icon dialog (1170) from which the calibration, the
// start-up settings, the system information, the PIN settings, the firmware
// upload and the tolerance PIN start. It holds the shared token from start
// to stop, so the level dialog does not interrupt it.
class MenuToolsApplC : public UserApplicationC
{
public:
    static constexpr std::int16_t PIN_DIALOG = 1755;
    static constexpr std::int32_t PIN_ACCEPTED = 10;
    static constexpr std::int32_t PIN_GIVEN_UP = 13;

    MenuToolsApplC();
    ~MenuToolsApplC() override;

    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
};
