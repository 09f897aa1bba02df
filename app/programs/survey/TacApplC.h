#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"

class DialogAdgC;

// The survey program (program 300, code 'k'): measures and records points
// in its survey dialog, the full one (2600) from the programs menu, after
// the program set-up, or the quick one (2700) from the main menu. Keeps the
// dialog parked while another application runs above it.
class TacApplC : public UserApplicationC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 107;
    static constexpr std::int16_t FULL_DIALOG = 2600;
    static constexpr std::int16_t QUICK_DIALOG = 2700;
    static constexpr std::int16_t SETUP_DIALOG = 2400;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    static constexpr TEXT_ID TITLE_TEXT = 289;

    TacApplC(std::int16_t dialogId, bool setupDue);
    ~TacApplC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    virtual bool hasTopDialog() const;

    // A distance measured by the survey dialog is current; kept here so
    // that it survives the dialog being parked.
    bool m_measured;
    // The survey dialog empties the code on its first activation.
    bool m_clearCodeOnEntry;

    std::int16_t getDialogId() const { return m_dialogId; }
    bool isSetupDue() const { return m_setupDue; }
    const FixStringT& getTitle() const { return m_title; }

private:
    void onKey(EventC* event, CommandC*& command);
    void onSetupConfirmed(CommandC*& command);
    DialogAdgC* createSurveyDialog();
    // The program set-up panel (layout 2400).
    DialogAdgC* createSetupDialog();

    DialogAdgC* m_resumeDialog;
    FixStringT m_title;
    UserCmdC m_setupCommand;
    bool m_setupDue;
    std::int16_t m_dialogId;
};
