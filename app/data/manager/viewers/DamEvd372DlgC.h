#pragma once
#include <cstdint>

#include "app/data/manager/DamEvd3XDlgC.h"

// A residual of an orientation target (item type 8) in the data manager (dialog 7500), read-only.
class DamEvd372DlgC : public DamEvd3XDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7500;
    static constexpr TEXT_ID TITLE_TEXT = 7891;

    explicit DamEvd372DlgC(DamApplC& application);
    ~DamEvd372DlgC() override;

    void showRecord(const FSRecordRefT& ref) override;
    DialogWdgMementoC& getSavedState() override;

private:
    static DialogWdgMementoC s_savedState;
};
