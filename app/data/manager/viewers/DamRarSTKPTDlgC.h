#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSRefArcStkPtC.h"

// A point staked out against the reference arc (item type 29) in the data
// manager (dialog 10711), read-only.
class DamRarSTKPTDlgC : public DamViewerT<FSRefArcStkPtC, DamRarSTKPTDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10711;
    static constexpr TEXT_ID TITLE_TEXT = 7916;

    explicit DamRarSTKPTDlgC(DamApplC& application);

protected:
    void fill(FSRefArcStkPtC& record) override;
};
