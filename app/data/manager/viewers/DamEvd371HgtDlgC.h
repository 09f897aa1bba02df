#pragma once
#include <cstdint>

#include "app/data/manager/DamEvd3XDlgC.h"

// A residual of a height transfer target (item type 70) in the data manager (dialog 7860), read-only.
class DamEvd371HgtDlgC : public DamEvd3XDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7860;
    static constexpr TEXT_ID TITLE_TEXT = 7905;

    explicit DamEvd371HgtDlgC(DamApplC& application);
    ~DamEvd371HgtDlgC() override;

    void showRecord(const FSRecordRefT& ref) override;
    DialogWdgMementoC& getSavedState() override;

private:
    static DialogWdgMementoC s_savedState;
};
