#pragma once
#include <cstdint>

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"

class TrvApplC;

// The second traverse's menu (31000): define and adjust a traverse (line
// 31001, softkey 31004) or export the adjustment report (31002, 31005).
// The user keys and the function-key menu are refused here.
class TrvMenuDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31000;
    static constexpr std::int16_t LINE_TRAVERSE = 31001;
    static constexpr std::int16_t LINE_EXPORT = 31002;
    static constexpr std::int16_t SOFTKEY_BAR = 31003;
    static constexpr std::int16_t KEY_TRAVERSE = 31004;
    static constexpr std::int16_t KEY_EXPORT = 31005;

    explicit TrvMenuDlgC(TrvApplC* application);
    ~TrvMenuDlgC() override;
    TrvMenuDlgC(const TrvMenuDlgC&) = delete;
    TrvMenuDlgC& operator=(const TrvMenuDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

private:
    TrvApplC* m_application;
    UserDlgCmdC m_command;
    AutoNumTextAdgC m_traverseLine;
    AutoNumTextAdgC m_exportLine;
    SoftkeysAdgC m_softkeys;
};
