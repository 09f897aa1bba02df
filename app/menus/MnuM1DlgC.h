#pragma once
#include <cstdint>

#include "app/adgets/ButtonAdgC.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class MenuApplC;

// The main menu (dialog 800): six icon buttons in two rows of three that
// start the survey, the programs menu, the settings menu, the data manager
// on its management and its transfer page and the tools menu over the main
// menu. The focused button is kept in the main menu application, so the
// menu reopens on the button last used.
class MnuM1DlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 800;
    static constexpr std::int16_t SURVEY_BUTTON = 801;
    static constexpr std::int16_t PROGRAMS_BUTTON = 802;
    static constexpr std::int16_t SETTINGS_BUTTON = 803;
    static constexpr std::int16_t MANAGE_BUTTON = 804;
    static constexpr std::int16_t TRANSFER_BUTTON = 805;
    static constexpr std::int16_t TOOLS_BUTTON = 806;
    static constexpr int BUTTONS = 6;

    MnuM1DlgC();
    ~MnuM1DlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;
    void deactivate() override;
    void onKey(EventC* event, CommandC*& command);

    std::int16_t getFocusPosition() const { return m_position; }
    MenuApplC* getMenuApplication() const { return m_menu; }
    // The button of a focus position (0 to 5; positions 0 to 2 are the
    // upper row: programs, data management, settings).
    static std::int16_t buttonOfPosition(std::int16_t position);
    static std::int16_t positionOfButton(std::int16_t buttonId);
    // The position after an arrow key; the position itself for other keys.
    static std::int16_t movePosition(std::int16_t position, std::int32_t keyCode);
    // The entry check of the survey and programs items: storage usable and
    // PIN lock passed (a closed lock restarts the instrument).
    bool passesEntryCheck();

private:
    void onItem(std::int16_t buttonId, CommandC*& command);
    void focusPosition();

    UserCmdC m_command;
    ButtonAdgC m_buttons[BUTTONS];
    MenuApplC* m_menu;
    std::int16_t m_position;
};
