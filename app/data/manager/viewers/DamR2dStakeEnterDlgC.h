#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSR2dStakeEnterC.h"

// The stake-out values entered in the road 2D program (item type 85) in the
// data manager (dialog 14640), read-only.
class DamR2dStakeEnterDlgC : public DamViewerT<FSR2dStakeEnterC, DamR2dStakeEnterDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 14640;
    static constexpr TEXT_ID TITLE_TEXT = 7911;

    explicit DamR2dStakeEnterDlgC(DamApplC& application);

protected:
    void fill(FSR2dStakeEnterC& record) override;
};
