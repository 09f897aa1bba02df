#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"

class DialogAdgC;
class RLIDataC;
struct RefLineDialogTableT;

// The reference line (program 303, kind 0) and the reference arc (program
// 314, kind 1), code 115: the navigator over the line and arc dialogs. The
// points, shifts, results and the current step live in RLIDataC; this
// program knows which dialog belongs to which step, what is taken over and
// checked as a step is left, where escape leads and which softkey leads
// where. Groups: 0 the line, 1 the arc once defined (steps 15 to 24), 2 to
// 6 the arc's definition methods.
class RefLineApplC : public UserApplicationC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 115;
    static constexpr std::int16_t SETUP_DIALOG = 2400;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    static constexpr TEXT_ID LINE_TITLE = 277;
    static constexpr TEXT_ID ARC_TITLE = 279;
    static constexpr std::int32_t GROUP_LINE = 0;
    static constexpr std::int32_t GROUP_ARC = 1;

    // Kind 0 the line, 1 the arc; without a table, the product's.
    explicit RefLineApplC(std::int32_t kind, const RefLineDialogTableT* dialogs = nullptr);
    ~RefLineApplC() override;
    RefLineApplC(const RefLineApplC&) = delete;
    RefLineApplC& operator=(const RefLineApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;

    // Leaves the current step (taking over and checking what its dialog
    // holds) and enters the step of the group asked for, or the one the
    // checks lead to; always 1. The caller then answers replaceCommand().
    int goToStep(std::int32_t group, std::int32_t step);
    // The dialog command that puts the current dialog in place of the
    // uppermost one, this program its executor; a no-operation without a
    // current dialog.
    CommandC* replaceCommand();

    // After the replace command ran: a current dialog that could not be
    // shown went with the command, and is forgotten.
    void afterReplace(const DialogAdgC* dialog);

    std::int32_t getKind() const { return m_kind; }
    DialogAdgC* getCurrentDialog() const { return m_current; }
    RLIDataC* data() const { return m_data; }
    const FixStringT& getTitle() const { return m_title; }

private:
    std::int32_t leaveStep(std::int32_t group, std::int32_t target);
    std::int32_t leavePointStep(std::int32_t group, std::int32_t step, std::int32_t target);
    enum TakeT
    {
        TAKE_NONE,   // no search result, no point recorded
        TAKE_FAILED, // one there, not taken
        TAKE_DONE,
    };
    TakeT takePoint();
    std::int32_t checkArc(std::int32_t group, std::int32_t step, std::int32_t next);
    std::int32_t leaveLineDefinition(std::int32_t target);
    std::int32_t leaveStakeDefinition(std::int32_t target);
    void enterStep(std::int32_t group, std::int32_t target, std::int32_t previous);
    DialogAdgC* createDialog(std::int32_t step, bool& built);
    void discardDistance(std::int32_t group, std::int32_t target);
    void leaveSetUp();
    void answerStep(std::int32_t group, std::int32_t step, CommandC*& command);
    bool onKey(std::int32_t key, CommandC*& command);
    void onEscape(CommandC*& command);
    void onUserCommand(CommandC*& command);
    bool onSoftkey(std::int16_t softkey, CommandC*& command);
    void onPointCommand(CommandC*& command);
    void endProgram(CommandC*& command);
    void clearLineResults();
    static bool isRefused(std::int32_t step);
    static bool confirmTerminate();

    DialogAdgC* m_current;
    RLIDataC* m_data;
    DialogAdgC* m_parked;
    UserCmdC m_setupCommand;
    FixStringT m_title;
    std::int32_t m_kind;
    const RefLineDialogTableT* m_dialogs;
};
