#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSOrientationResidualC.h"

// A residual of an orientation target (item type 8) in the data manager (dialog 7500), read-only.
class DamEvd372DlgC : public DamViewerT<FSOrientationResidualC, DamEvd372DlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7500;
    static constexpr TEXT_ID TITLE_TEXT = 7891;

    explicit DamEvd372DlgC(DamApplC& application);

protected:
    void fill(FSOrientationResidualC& record) override;
};
