#pragma once
#include <cstdint>

#include "app/framework/UserApplicationC.h"
#include "app/graphics/StatusIconGuardT.h"

class SettingsCacheC;

// One page of the common settings (0 work, 1 regional, 2 data, 3 screen and
// audio): its dialog, with the status-bar icons out of reach while it runs.
// The dialog ends it.
class MenuSettingsCommonApplC : public UserApplicationC
{
public:
    explicit MenuSettingsCommonApplC(std::int32_t page);
    ~MenuSettingsCommonApplC() override;
    MenuSettingsCommonApplC(const MenuSettingsCommonApplC&) = delete;
    MenuSettingsCommonApplC& operator=(const MenuSettingsCommonApplC&) = delete;

    bool start() override;
    bool stop() override;

    // The dialog of a page on this display.
    static std::int16_t dialogIdOf(std::int32_t page, bool colour);
    std::int32_t getPage() const { return m_page; }
    void setStartTab(std::int32_t tab) { m_startTab = tab; }

private:
    std::int32_t m_page;
    std::int32_t m_startTab;
    SettingsCacheC* m_cache;
    StatusIconsSaveT m_icons;
};
