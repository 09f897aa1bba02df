#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSR3dSlopeResultC.h"

// A slope stake-out result of the road 3D program (item type 74) in the data
// manager (dialog 10419), read-only.
class DamR3dSlopeResultDlgC : public DamViewerT<FSR3dSlopeResultC, DamR3dSlopeResultDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10419;
    static constexpr TEXT_ID TITLE_TEXT = 7912;

    explicit DamR3dSlopeResultDlgC(DamApplC& application);

protected:
    void fill(FSR3dSlopeResultC& record) override;
};
