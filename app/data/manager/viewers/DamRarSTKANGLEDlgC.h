#pragma once
#include <cstdint>

#include "app/data/manager/viewers/DamArcStakeViewerT.h"
#include "app/storage/FSRefArcStkAngleC.h"

// A point staked out on the reference arc by angle (item type 32) in the
// data manager (dialog 10755), read-only.
class DamRarSTKANGLEDlgC : public DamArcStakeViewerT<FSRefArcStkAngleC, DamRarSTKANGLEDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10755;
    static constexpr TEXT_ID TITLE_TEXT = 7919;

    explicit DamRarSTKANGLEDlgC(DamApplC& application);

protected:
    double methodValue(const FSRefArcStkAngleC& record) const override { return record.getAngle(); }
};
