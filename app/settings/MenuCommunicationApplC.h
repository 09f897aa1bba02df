#pragma once
#include "app/framework/UserApplicationC.h"
#include "app/graphics/StatusIconGuardT.h"

class SettingsCacheC;

// The communication settings application: the tolerance PIN (1790) first
// while it is on or locked, then the settings (1300) with the WiFi and PIN
// dialogs over them. The trigger and system keys are refused with the
// alarm while it runs, and the status icons stay out of reach.
class MenuCommunicationApplC : public UserApplicationC
{
public:
    MenuCommunicationApplC();
    ~MenuCommunicationApplC() override;
    MenuCommunicationApplC(const MenuCommunicationApplC&) = delete;
    MenuCommunicationApplC& operator=(const MenuCommunicationApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;

private:
    SettingsCacheC* m_cache;
    StatusIconsSaveT m_icons;
};
