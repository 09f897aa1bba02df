#pragma once
#include <cstdint>

#include "app/adgets/ButtonAdgC.h"
#include "app/framework/UserCmdC.h"
#include "app/menus/IconMenuDlgC.h"

class DamApplC;

// The data manager's menu (dialog 7880): jobs, fixed points, measurements,
// codes, formats and delete data on the first page, the file manager on the
// second. The page and button last used come back the next time the menu
// opens, also in a later run of the data manager.
class DamDMDlgC : public IconMenuDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7880;
    static constexpr std::int16_t JOBS_BUTTON = 7881;
    static constexpr std::int16_t FIXED_POINTS_BUTTON = 7882;
    static constexpr std::int16_t MEASUREMENTS_BUTTON = 7883;
    static constexpr std::int16_t CODES_BUTTON = 7884;
    static constexpr std::int16_t FORMATS_BUTTON = 7885;
    static constexpr std::int16_t DELETE_BUTTON = 7886;
    static constexpr std::int16_t FILE_MANAGER_BUTTON = 7887;
    static constexpr int BUTTONS = 7;
    static constexpr TEXT_ID FILE_MANAGER_NAME = 27308;

    explicit DamDMDlgC(DamApplC& application);
    ~DamDMDlgC() override;

    void activate() override;
    void filterCommand(CommandC*& command) override;

    // The focus id after an arrow key on the first page; other keys keep it.
    static std::int16_t moveFocus(std::int16_t focus, std::int32_t keyCode);
    static void resetSavedState();
    void onButton(std::int16_t id, CommandC*& command);

protected:
    bool onMoveKey(std::int32_t keyCode) override;

private:
    bool onSecondPage() const;
    void openFileManager(CommandC*& command);

    UserCmdC m_command;
    ButtonAdgC m_buttons[BUTTONS];
    DamApplC& m_application;
    bool m_fileManager;
    bool m_restore;
};
