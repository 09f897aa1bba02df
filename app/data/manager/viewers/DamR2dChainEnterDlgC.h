#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSR2dChainEnterC.h"

// The start chainage entered in the road 2D program (item type 83) in the
// data manager (dialog 14600), read-only.
class DamR2dChainEnterDlgC : public DamViewerT<FSR2dChainEnterC, DamR2dChainEnterDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 14600;
    static constexpr TEXT_ID TITLE_TEXT = 7911;

    explicit DamR2dChainEnterDlgC(DamApplC& application);

protected:
    void fill(FSR2dChainEnterC& record) override;
};
