#pragma once
#include <cstdint>

#include "app/data/manager/DamEvd3XDlgC.h"

// The station result of a free station (item type 4) in the data manager (dialog 7350), read-only.
class DamEvd361DlgC : public DamEvd3XDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7350;
    static constexpr TEXT_ID TITLE_TEXT = 7888;

    explicit DamEvd361DlgC(DamApplC& application);
    ~DamEvd361DlgC() override;

    void showRecord(const FSRecordRefT& ref) override;
    DialogWdgMementoC& getSavedState() override;

private:
    static DialogWdgMementoC s_savedState;
};
