#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/programs/traverse/traverse/CommonBaseDlgC.h"

class AutoNumTextAdgC;
class SoftkeysAdgC;

// The traverse's small menus (start option, main, decision, closing):
// numbered lines and a softkey bar whose softkey in the same position does
// the same; the choice goes to onPosition by its position from 1.
class TraMenuDlgC : public CommonBaseDlgC
{
public:
    static constexpr int MAX_LINES = 4;

    // Lines firstLine.., softkey bar, softkeys firstSoftkey.. (count each).
    TraMenuDlgC(std::int16_t dialogId, std::int16_t firstLine, std::int16_t softkeyBar, std::int16_t firstSoftkey,
                int count);
    ~TraMenuDlgC() override;
    TraMenuDlgC(const TraMenuDlgC&) = delete;
    TraMenuDlgC& operator=(const TraMenuDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void deactivate() override {}

    // Position 1 to count; the pending command is the caller's to replace.
    virtual void onPosition(int position, CommandC*& command) = 0;
    // ESC with no command yet: false lets it go to the traverse's step back.
    virtual bool onEscape(CommandC*& command);

protected:
    // The dialog value for the traverse, aimed at this dialog.
    CommandC* answer(std::int32_t value);

private:
    UserCmdC m_command;
    std::int16_t m_firstLine;
    std::int16_t m_softkeyBar;
    std::int16_t m_firstSoftkey;
    int m_count;
    AutoNumTextAdgC* m_lines[MAX_LINES];
    SoftkeysAdgC* m_softkeys;
};
