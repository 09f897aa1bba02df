#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class PtSrchC;
class SoftkeysAdgC;

// No job stored at all (dialog 8390): its softkey, ENTER and ESC end the
// search (ENTER through the search's own key handling).
class PseDataBaseEmtpyDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8390;
    static constexpr std::int16_t SOFTKEYS = 8391;
    static constexpr std::int16_t SOFTKEY_END = 8392;

    explicit PseDataBaseEmtpyDlgC(PtSrchC& search);
    ~PseDataBaseEmtpyDlgC() override;
    PseDataBaseEmtpyDlgC(const PseDataBaseEmtpyDlgC&) = delete;
    PseDataBaseEmtpyDlgC& operator=(const PseDataBaseEmtpyDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

private:
    UserCmdC m_softkeyCommand;
    SoftkeysAdgC* m_softkeys;
};
