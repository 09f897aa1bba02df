#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSR2dSpiralEnterC.h"

// The spiral values entered in the road 2D program (item type 88) in the data
// manager (dialog 14700), read-only.
class DamR2dSpiralEnterDlgC : public DamViewerT<FSR2dSpiralEnterC, DamR2dSpiralEnterDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 14700;
    static constexpr TEXT_ID TITLE_TEXT = 7911;

    explicit DamR2dSpiralEnterDlgC(DamApplC& application);

protected:
    void fill(FSR2dSpiralEnterC& record) override;
};
