#pragma once
#include <cstdint>

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"

class SoaApplC;
class SoaWorkDataC;

// The hub of the sets-of-angles program (31679): limits, station and
// targets, measuring, export, each as a numbered line and a softkey.
// Measuring needs the limits, the station and the targets set, asked in
// that order; the export is announced by its box first.
class SoaSubMenuDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31679;
    static constexpr std::int16_t FIRST_LINE = 31680;
    static constexpr std::int16_t SOFTKEY_BAR = 31684;
    static constexpr std::int16_t FIRST_SOFTKEY = 31685;
    static constexpr std::int32_t ITEM_LIMITS = 0;
    static constexpr std::int32_t ITEM_STATION = 1;
    static constexpr std::int32_t ITEM_MEASURE = 2;
    static constexpr std::int32_t ITEM_EXPORT = 3;
    // The names of the measuring and export entries.
    static constexpr TEXT_ID TEXT_MEASURE_NAME = 32603;
    static constexpr TEXT_ID TEXT_EXPORT_NAME = 32604;

    explicit SoaSubMenuDlgC(SoaApplC* application);
    ~SoaSubMenuDlgC() override;
    SoaSubMenuDlgC(const SoaSubMenuDlgC&) = delete;
    SoaSubMenuDlgC& operator=(const SoaSubMenuDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    std::int32_t getChosenItem() const { return m_item; }

private:
    void onItem(CommandC*& command);

    SoaWorkDataC* m_workData;
    std::int32_t m_item;
    UserDlgCmdC m_command;
    AutoNumTextAdgC m_lines[4];
    SoftkeysAdgC m_softkeys;
};
