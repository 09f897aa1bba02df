#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSR2dMerEnterC.h"

// A measured chainage and offset of the road 2D program (item type 84) in the
// data manager (dialog 14620), read-only.
class DamR2dMerEnterDlgC : public DamViewerT<FSR2dMerEnterC, DamR2dMerEnterDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 14620;
    static constexpr TEXT_ID TITLE_TEXT = 7912;

    explicit DamR2dMerEnterDlgC(DamApplC& application);

protected:
    void fill(FSR2dMerEnterC& record) override;
};
