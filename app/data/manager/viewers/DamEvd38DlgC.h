#pragma once
#include <cstdint>

#include "app/data/manager/DamEvd3XDlgC.h"

// The station record (item type 2) in the data manager (dialog 7520), read-only.
class DamEvd38DlgC : public DamEvd3XDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7520;
    static constexpr TEXT_ID TITLE_TEXT = 7880;

    explicit DamEvd38DlgC(DamApplC& application);
    ~DamEvd38DlgC() override;

    void showRecord(const FSRecordRefT& ref) override;
    DialogWdgMementoC& getSavedState() override;

private:
    static DialogWdgMementoC s_savedState;
};
