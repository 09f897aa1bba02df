#pragma once
#include <cstdint>

#include "app/data/manager/viewers/DamArcStakeViewerT.h"
#include "app/storage/FSRefArcStkChordC.h"

// A point staked out on the reference arc by chord length (item type 31) in
// the data manager (dialog 10740), read-only.
class DamRarSTKCHORDDlgC : public DamArcStakeViewerT<FSRefArcStkChordC, DamRarSTKCHORDDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10740;
    static constexpr TEXT_ID TITLE_TEXT = 7918;

    explicit DamRarSTKCHORDDlgC(DamApplC& application);

protected:
    double methodValue(const FSRefArcStkChordC& record) const override { return record.getChordLength(); }
};
