#pragma once
#include <cstdint>

#include "app/data/manager/DamEvd3XDlgC.h"

// A residual of a free station target (item type 5) in the data manager (dialog 7485), read-only.
class DamEvd371DlgC : public DamEvd3XDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7485;
    static constexpr TEXT_ID TITLE_TEXT = 7889;
    static constexpr std::int16_t FIFTH_LINE = 27117;
    static constexpr std::int16_t SIXTH_LINE = 27118;

    explicit DamEvd371DlgC(DamApplC& application);
    ~DamEvd371DlgC() override;

    void showRecord(const FSRecordRefT& ref) override;
    DialogWdgMementoC& getSavedState() override;

private:
    static DialogWdgMementoC s_savedState;
};
