#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/traverse/secondtraverse/TrvWorkDataT.h"

class DialogAdgC;

// The second traverse (program 502, records with application id 89): a
// traverse chained through the stored sets-of-angles results, adjusted and
// reported. Its dialogs replace one another, one at a time; the one in
// front is kept across a stop and opened again by the next start.
class TrvApplC : public UserApplicationC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 89;
    static constexpr TEXT_ID TITLE_TEXT = 509;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    // The function-key menu's arguments.
    static constexpr std::uint8_t FNC_RECORDING_CODE = 12;
    static constexpr std::uint8_t FNC_CALLER_CODE = 12;
    static constexpr std::uint8_t FNC_SUB_ID = 48;

    TrvApplC();
    ~TrvApplC() override;
    TrvApplC(const TrvApplC&) = delete;
    TrvApplC& operator=(const TrvApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    bool isTopDialogUsable() const override;

    TrvWorkDataT& getWorkData() { return m_work; }
    const FixStringT& getTitle() const { return m_title; }
    DialogAdgC* getKeptDialog() const { return m_kept; }

private:
    FixStringT m_title;
    UserCmdC m_userCommand;
    TrvWorkDataT m_work;
    DialogAdgC* m_kept;
};
