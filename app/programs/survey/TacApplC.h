#pragma once
#include <cstdint>

#include "app/programs/SetupFirstApplC.h"

class DialogAdgC;

// The survey program (program 300, code 'k'): measures and records points
// in its survey dialog, the full one (2600) from the programs menu, after
// the program set-up, or the quick one (2700) from the main menu. Keeps the
// dialog parked while another application runs above it.
class TacApplC : public SetupFirstApplC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 107;
    static constexpr std::int16_t FULL_DIALOG = 2600;
    static constexpr std::int16_t QUICK_DIALOG = 2700;
    static constexpr TEXT_ID TITLE_TEXT = 289;

    TacApplC(std::int16_t dialogId, bool setupDue);
    ~TacApplC() override;

    // The survey records: the set-up's confirmation checks where they go.
    void filterCommand(CommandC*& command) override;
    // Without a due set-up (the quick survey) the survey dialog comes first.
    bool start() override;

    // A distance measured by the survey dialog is current; kept here so
    // that it survives the dialog being parked.
    bool m_measured;
    // The survey dialog empties the code on its first activation.
    bool m_clearCodeOnEntry;

    std::int16_t getDialogId() const { return m_dialogId; }
    bool isSetupDue() const { return m_setupDue; }

protected:
    DialogAdgC* createFirstDialog() override;
    // ESC without a due set-up ends the program; the user keys run their
    // quick functions and 27 opens the function-key menu.
    void onKeyLeft(const KeyEvtC& key, CommandC*& command) override;

private:
    DialogAdgC* createSurveyDialog();

    bool m_setupDue;
    std::int16_t m_dialogId;
};
