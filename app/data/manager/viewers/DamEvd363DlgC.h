#pragma once
#include <cstdint>

#include "app/data/manager/DamEvd3XDlgC.h"
#include "app/graphics/DialogWdgMementoC.h"

// The results of staking out a point with the stake-out, reference-arc and
// the two road programs (item types 15, 34, 82, 90) in the data manager
// (dialog 7390), read-only, with the id of the design point staked out.
class DamEvd363DlgC : public DamEvd3XDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7390;

    explicit DamEvd363DlgC(DamApplC& application);

    void showRecord(const FSRecordRefT& ref) override;
    DialogWdgMementoC& getSavedState() override { return s_savedState; }

private:
    // Loads the result as ResultT, its design point as DesignT; false when
    // the result does not load.
    template <class ResultT, class DesignT>
    bool showResult(const FSRecordRefT& ref, TEXT_ID title);

    static inline DialogWdgMementoC s_savedState;
};
