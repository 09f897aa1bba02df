#pragma once
#include <cstdint>

#include "app/data/manager/DamEvd3XDlgC.h"

// The result of a height transfer (item type 69) in the data manager (dialog 7840), read-only.
class DamEvd361HgtDlgC : public DamEvd3XDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7840;
    static constexpr TEXT_ID TITLE_TEXT = 7904;

    explicit DamEvd361HgtDlgC(DamApplC& application);
    ~DamEvd361HgtDlgC() override;

    void showRecord(const FSRecordRefT& ref) override;
    DialogWdgMementoC& getSavedState() override;

private:
    static DialogWdgMementoC s_savedState;
};
