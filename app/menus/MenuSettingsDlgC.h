#pragma once
#include <cstdint>

#include "app/adgets/ButtonAdgC.h"
#include "app/framework/UserCmdC.h"
#include "app/menus/IconMenuDlgC.h"

class MenuApplC;
class MenuSettingsApplC;

// The settings menu (dialog 1150): six icons in a row of pages (work,
// regional, data, screen and audio, EDM, communication); left and right
// step round them. Its page and focus are kept across the settings menus.
class MenuSettingsDlgC : public IconMenuDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 1150;
    static constexpr std::int16_t FIRST_ITEM = 1151;
    static constexpr std::int16_t LAST_ITEM = 1156;
    static constexpr int ITEMS = 6;

    MenuSettingsDlgC();
    ~MenuSettingsDlgC() override;

    void filterCommand(CommandC*& command) override;
    void activate() override;

    std::int16_t getLastFocusedItem() const { return m_lastFocused; }
    // The item after left (21) or right (22); the item itself otherwise.
    static std::int16_t moveItem(std::int16_t item, std::int32_t keyCode);
    static void resetSavedState();

protected:
    bool onMoveKey(std::int32_t keyCode) override;

private:
    void onItem(std::int16_t item, CommandC*& command);

    UserCmdC m_command;
    ButtonAdgC m_buttons[ITEMS];
    std::int16_t m_lastFocused;
    MenuApplC* m_menu;
    MenuSettingsApplC* m_application;
    bool m_firstActivation;
};
