#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class ButtonAdgC;
class COGOApplC;
class KeyEvtC;

// The COGO task menu (11000): ten icon buttons, one per task. A button
// replaces the menu by its task's input dialog after the task's values the
// menu owns are reset; the page and focus of the last menu are kept for
// the next one, so ESC from a task comes back to its button.
class COGODlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11000;
    static constexpr std::int16_t FIRST_BUTTON = 11001;
    static constexpr int TASK_COUNT = 10;
    static constexpr std::int16_t FIRST_BITMAP = 73;

    explicit COGODlgC(COGOApplC* application);
    ~COGODlgC() override;
    COGODlgC(const COGODlgC&) = delete;
    COGODlgC& operator=(const COGODlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    // The ten pictures into the bitmap store (the "_bw" files on a
    // monochrome display); nothing when they are there already.
    static void loadIcons();
    // The shared focus memento emptied (a new program run's first menu).
    static void forgetFocus();
    const ButtonAdgC& getButton(int index) const { return *m_buttons[index]; }

private:
    void onKey(const KeyEvtC& key, CommandC*& command);
    void onCommand(CommandC*& command);

    ButtonAdgC* m_buttons[TASK_COUNT];
    std::uint8_t m_firstActivation;
    COGOApplC* m_application;
};
