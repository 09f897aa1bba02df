#pragma once
#include <cstdint>

#include "app/data/manager/DamEvd3XDlgC.h"

// The orientation result (item type 7) in the data manager (dialog 7370), read-only.
class DamEvd362DlgC : public DamEvd3XDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7370;
    static constexpr TEXT_ID TITLE_TEXT = 7890;

    explicit DamEvd362DlgC(DamApplC& application);
    ~DamEvd362DlgC() override;

    void showRecord(const FSRecordRefT& ref) override;
    DialogWdgMementoC& getSavedState() override;

private:
    static DialogWdgMementoC s_savedState;
};
