#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSR2dCurveEnterC.h"

// The curve values entered in the road 2D program (item type 87) in the data
// manager (dialog 14680), read-only.
class DamR2dCurveEnterDlgC : public DamViewerT<FSR2dCurveEnterC, DamR2dCurveEnterDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 14680;
    static constexpr TEXT_ID TITLE_TEXT = 7911;

    explicit DamR2dCurveEnterDlgC(DamApplC& application);

protected:
    void fill(FSR2dCurveEnterC& record) override;
};
