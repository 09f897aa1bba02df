#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DamApplC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The fixed-point list's find dialog (7180): a new point-id pattern for the
// list. Committing it keeps it in the data manager and opens a new list;
// back and escape open the list with the pattern it had.
class DamFindFixPtIDDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7180;
    static constexpr std::int16_t JOB_FIELD = 7181;
    static constexpr std::int16_t PATTERN_FIELD = 7182;
    static constexpr std::int16_t SOFTKEYS = 7183;
    static constexpr std::int16_t SOFTKEY_BACK = 7184;
    static constexpr std::int16_t SOFTKEY_MAIN = 7185;

    explicit DamFindFixPtIDDlgC(DamApplC& application);
    ~DamFindFixPtIDDlgC() override;
    DamFindFixPtIDDlgC(const DamFindFixPtIDDlgC&) = delete;
    DamFindFixPtIDDlgC& operator=(const DamFindFixPtIDDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    const FixStringT& getJobName() const { return m_jobName; }
    FixStringT& pattern() { return m_pattern; }

private:
    void onKey(std::int32_t key, CommandC*& command);
    void onUserCommand(CommandC*& command);
    CommandC* backToList();

    DamApplC& m_application;
    FixStringT m_jobName;
    FixStringT m_pattern;
    UserCmdC m_command;
    StringAdgC* m_jobField;
    PointNoAdgC* m_patternField;
    SoftkeysAdgC* m_softkeys;
    bool m_activated;
};
