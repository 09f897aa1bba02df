#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSR2dStakeResultC.h"

// A road stake-out result of the road 2D program (item type 86) in the data
// manager (dialog 14660), read-only.
class DamR2dStakeResultDlgC : public DamViewerT<FSR2dStakeResultC, DamR2dStakeResultDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 14660;
    static constexpr TEXT_ID TITLE_TEXT = 7912;

    explicit DamR2dStakeResultDlgC(DamApplC& application);

protected:
    void fill(FSR2dStakeResultC& record) override;
};
