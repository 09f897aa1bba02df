#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSHeightTransferResidualC.h"

// A residual of a height transfer target (item type 70) in the data manager (dialog 7860), read-only.
class DamEvd371HgtDlgC : public DamViewerT<FSHeightTransferResidualC, DamEvd371HgtDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7860;
    static constexpr TEXT_ID TITLE_TEXT = 7905;

    explicit DamEvd371HgtDlgC(DamApplC& application);

protected:
    void fill(FSHeightTransferResidualC& record) override;
};
