#pragma once
#include <cstdint>

#include "app/framework/UserApplicationC.h"

class DialogAdgC;

// The tolerance settings of the traverse programs: leads through the
// traverse tolerance sets, whose dialogs and store belong to the traverse.
// States: 0 start, 2 set view 19400, 4 view 19435, 5 view 19485, 6 the
// tolerance menu 19479, 9 end.
class TolUGApplC : public UserApplicationC
{
public:
    static constexpr int STATE_START = 0;
    static constexpr int STATE_VIEW = 2;
    static constexpr int STATE_EDIT = 4;
    static constexpr int STATE_EDIT_MORE = 5;
    static constexpr int STATE_MENU = 6;
    static constexpr int STATE_END = 9;

    explicit TolUGApplC(std::uint8_t programCode);
    ~TolUGApplC() override;
    TolUGApplC(const TolUGApplC&) = delete;
    TolUGApplC& operator=(const TolUGApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;

    void changeState(int next);
    // The code the tolerance sets are loaded for: 'W', 't' and 'u' as
    // given, every other code as 't'.
    static std::uint8_t toleranceCode(std::uint8_t programCode);

    int getState() const { return m_state; }
    DialogAdgC* getDialog() const { return m_dialog; }
    std::uint8_t getProgramCode() const { return m_programCode; }

private:
    void onAction(std::int32_t action, CommandC*& command);
    void onEscape(CommandC*& command);
    CommandC* endCommand();
    void showSetBox();

    int m_state;
    DialogAdgC* m_dialog;
    std::uint8_t m_programCode;
};
