#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSUgtResidualC.h"

// A residual of the mining traverse (item type 54) in the data manager
// (dialog 10840), read-only.
class DamEvd3UgtResiDlgC : public DamViewerT<FSUgtResidualC, DamEvd3UgtResiDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10840;
    static constexpr TEXT_ID TITLE_TEXT = 7928;

    explicit DamEvd3UgtResiDlgC(DamApplC& application);

protected:
    void fill(FSUgtResidualC& record) override;
    void fillFailed() override;
};
