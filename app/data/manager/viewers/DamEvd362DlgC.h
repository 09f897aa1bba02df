#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSOrientationResultC.h"

// The orientation result (item type 7) in the data manager (dialog 7370), read-only.
class DamEvd362DlgC : public DamViewerT<FSOrientationResultC, DamEvd362DlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7370;
    static constexpr TEXT_ID TITLE_TEXT = 7890;

    explicit DamEvd362DlgC(DamApplC& application);

protected:
    void fill(FSOrientationResultC& record) override;
};
