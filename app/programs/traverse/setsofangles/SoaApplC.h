#pragma once
#include <cstdint>

#include "app/framework/ApplCmdC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDlgCmdC.h"

class DialogAdgC;
class SoaWorkDataC;

// The sets-of-angles program (program 503, code 12): the set-up panel, then
// the sub-menu, from which the limits, the station with its targets, the
// measuring and the export open, one dialog at a time, by dialog kind. The
// work data outlives the program; its end resets the measurement only.
class SoaApplC : public UserApplicationC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 12;
    static constexpr TEXT_ID TITLE_TEXT = 502;
    static constexpr std::int16_t SETUP_DIALOG = 31600;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    static constexpr std::uint8_t FNC_SUB_ID = 48;
    // Dialog values of the program's dialogs.
    static constexpr std::int32_t VALUE_FORWARD = 4;
    static constexpr std::int32_t VALUE_CHOICE = 10;
    static constexpr std::int32_t VALUE_BACK = 13;

    enum SoaDialogKindT : std::int32_t
    {
        KIND_NONE = 0,
        KIND_SETUP = 1,
        KIND_SUB_MENU = 2,
        KIND_LIMITS = 3,
        KIND_STATION = 4,
        KIND_MEASURE = 5,
        KIND_TARGETS = 6,
        KIND_EXPORT = 7,
        KIND_PARKED = 8,
        KIND_CLOSED = 9,
    };

    SoaApplC();
    ~SoaApplC() override;
    SoaApplC(const SoaApplC&) = delete;
    SoaApplC& operator=(const SoaApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    bool isTopDialogUsable() const override;
    virtual bool hasTopDialog() const;

    // True when the new dialog became the uppermost (kind 8: the dialog
    // taken off was the current one).
    bool switchDialog(std::int32_t kind);
    std::int32_t getKind() const { return m_kind; }
    std::int32_t getRememberedKind() const { return m_rememberedKind; }
    bool isRunning() const { return m_running != 0; }
    DialogAdgC* getCurrentDialog() const { return m_current; }
    SoaWorkDataC* getWorkData() const { return m_workData; }
    const FixStringT& getTitle() const { return m_title; }

    // What the confirmed set-up gives, from the panel's flags (InitDlgC).
    void answerSetup(std::uint32_t flags, CommandC*& command);

protected:
    void goBack(CommandC*& command);
    void onSetupDone(CommandC*& command);
    void onApplicationCommand(CommandC*& command);
    void onDialogOperation(CommandC*& command);
    void onDialogCommand(CommandC*& command);
    void onKey(std::int32_t keyCode, CommandC*& command);
    void runUserKey(std::int32_t keyCode, CommandC*& command);
    void openFunctionMenu(CommandC*& command);
    void askExit(CommandC*& command);

private:
    DialogAdgC* createDialog(std::int32_t kind);
    bool topIsFunctionMenu() const;
    void harmless(CommandC*& command);
    void onSubMenuChoice(CommandC*& command);

    DialogAdgC* m_dialogs[KIND_EXPORT + 1];
    DialogAdgC* m_current;
    std::int32_t m_kind;
    std::int32_t m_rememberedKind;
    std::uint8_t m_running;
    FixStringT m_title;
    UserDlgCmdC m_harmless;
    ApplCmdC m_leave;
    UserCmdC m_setupCommand;
    DialogAdgC* m_functionMenu;
    SoaWorkDataC* m_workData;
};
