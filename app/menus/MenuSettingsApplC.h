#pragma once
#include "app/framework/UserApplicationC.h"

class SettingsCacheC;

// The settings menu: one icon dialog (1150) from which the setting pages,
// the EDM and the communication settings start.
class MenuSettingsApplC : public UserApplicationC
{
public:
    MenuSettingsApplC();
    ~MenuSettingsApplC() override;

    bool start() override;
    bool stop() override;

private:
    SettingsCacheC* m_cache;
};
