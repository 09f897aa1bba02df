#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AutoNumTextAdgC;
class MlnApplC;
class SoftkeysAdgC;

// The tie distance's choice of method (dialog 4600): polygonal (each tie
// starts at the end of the last) or radial (every tie from the same point),
// by numbered line or softkey.
class MlnSelectDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4600;
    static constexpr std::int16_t POLYGONAL_LINE = 4601;
    static constexpr std::int16_t RADIAL_LINE = 4602;
    static constexpr std::int16_t SOFTKEY_BAR = 4603;
    static constexpr std::int16_t POLYGONAL_SOFTKEY = 4604;
    static constexpr std::int16_t RADIAL_SOFTKEY = 4605;

    explicit MlnSelectDlgC(MlnApplC* application);
    ~MlnSelectDlgC() override;
    MlnSelectDlgC(const MlnSelectDlgC&) = delete;
    MlnSelectDlgC& operator=(const MlnSelectDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

private:
    MlnApplC* m_application;
    UserCmdC m_command;
    AutoNumTextAdgC* m_lines[2];
    SoftkeysAdgC* m_softkeys;
};
