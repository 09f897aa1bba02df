#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSTraCalcResultC.h"

// The calculated result of a traverse (item type 94) in the data manager
// (dialog 15000), read-only.
class DamTraResultsDlgC : public DamViewerT<FSTraCalcResultC, DamTraResultsDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 15000;
    static constexpr TEXT_ID TITLE_TEXT = 7972;

    explicit DamTraResultsDlgC(DamApplC& application);

protected:
    void fill(FSTraCalcResultC& record) override;
};
