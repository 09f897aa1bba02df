#pragma once
#include "app/framework/UserApplicationC.h"

// The tolerance PIN item of the tools menu: the PIN entry (1790, mode 0)
// while the PIN is on or locked, the tolerance PIN settings (1695) at once
// while it is off; an accepted PIN replaces the entry by the settings,
// escape ends the application, a lock leaves the entry showing it.
class MenuToolsMiningPinApplC : public UserApplicationC
{
public:
    MenuToolsMiningPinApplC();
    ~MenuToolsMiningPinApplC() override;
    MenuToolsMiningPinApplC(const MenuToolsMiningPinApplC&) = delete;
    MenuToolsMiningPinApplC& operator=(const MenuToolsMiningPinApplC&) = delete;

    bool start() override;
    bool stop() override;
    void filterCommand(CommandC*& command) override;
};
