#pragma once
#include <cstdint>

#include "app/data/manager/viewers/DamArcStakeViewerT.h"
#include "app/storage/FSRefArcStkArcC.h"

// A point staked out on the reference arc by arc length (item type 30) in
// the data manager (dialog 10725), read-only.
class DamRarSTKARCDlgC : public DamArcStakeViewerT<FSRefArcStkArcC, DamRarSTKARCDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10725;
    static constexpr TEXT_ID TITLE_TEXT = 7917;

    explicit DamRarSTKARCDlgC(DamApplC& application);

protected:
    double methodValue(const FSRefArcStkArcC& record) const override { return record.getArcLength(); }
};
