#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSTraAdjParametersC.h"

// The adjustment settings of a traverse (item type 95) in the data manager
// (dialog 15030), read-only.
class DamTraAdjustmentParametersDlgC : public DamViewerT<FSTraAdjParametersC, DamTraAdjustmentParametersDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 15030;
    static constexpr TEXT_ID TITLE_TEXT = 7973;

    explicit DamTraAdjustmentParametersDlgC(DamApplC& application);

protected:
    void fill(FSTraAdjParametersC& record) override;
};
