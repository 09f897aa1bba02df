#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"

class DialogAdgC;
struct RefPlaneStateT;

// The reference plane (program 319, code 91): the program set-up (step 2),
// the three plane points (3), the points measured against the plane (4),
// their offsets (5), the stake-out of the foot point (6). The plane, its
// points and the step live in RefPlaneStateT. Keeps its dialog parked while
// another application (point search, EDM settings, function menu) runs above
// it, and takes a point the search found when it starts again.
class RefPlaneApplC : public UserApplicationC
{
public:
    static constexpr std::int16_t SETUP_DIALOG = 2400;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    static constexpr TEXT_ID TITLE_TEXT = 281;
    static constexpr std::uint8_t FNC_SUB_ID = 48;

    RefPlaneApplC();
    ~RefPlaneApplC() override;
    RefPlaneApplC(const RefPlaneApplC&) = delete;
    RefPlaneApplC& operator=(const RefPlaneApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;

    RefPlaneStateT& state() { return *m_state; }
    bool isResultStored() const { return m_resultStored != 0; }
    // Leaves the current step for the target and enters it; the dialog the
    // entry made, owned by the caller, or null when the current one stays.
    DialogAdgC* goToStep(std::int32_t target);

private:
    DialogAdgC* currentDialog() const;
    std::int32_t leaveStep(std::int32_t target);
    DialogAdgC* enterStep(std::int32_t target, std::int32_t previous);
    // The step changed: its new dialog in place of the current one, or the
    // current one shown again.
    void showStep(DialogAdgC* created, CommandC*& command);
    void reactivate();
    void onUserCommand(CommandC*& command);
    void onDialogCommand(CommandC*& command);
    bool onKey(std::int32_t key, CommandC*& command);
    void onEscape(CommandC*& command);
    void endProgram(CommandC*& command);
    static bool confirmExit();

    RefPlaneStateT* m_state;
    DialogAdgC* m_parked;
    UserCmdC m_setupCommand;
    FixStringT m_title;
    std::uint8_t m_resultStored;
};
