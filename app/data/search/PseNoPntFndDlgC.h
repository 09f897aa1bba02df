#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class PtSrchC;
class SoftkeysAdgC;
class StringAdgC;

// Nothing found in the job (dialog 8385): shows the job searched; its
// softkey goes on to the job selection, ESC ends the search.
class PseNoPntFndDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8385;
    static constexpr std::int16_t JOB_FIELD = 8386;
    static constexpr std::int16_t SOFTKEYS = 8387;
    static constexpr std::int16_t SOFTKEY_NEW_SEARCH = 8388;

    explicit PseNoPntFndDlgC(PtSrchC& search);
    ~PseNoPntFndDlgC() override;
    PseNoPntFndDlgC(const PseNoPntFndDlgC&) = delete;
    PseNoPntFndDlgC& operator=(const PseNoPntFndDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

private:
    PtSrchC& m_search;
    FixStringT m_jobName;
    UserCmdC m_softkeyCommand;
    StringAdgC* m_jobField;
    SoftkeysAdgC* m_softkeys;
};
