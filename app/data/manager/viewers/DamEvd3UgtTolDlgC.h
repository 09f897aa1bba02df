#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSTolTraverseC.h"

// A tolerance set of the mining traverse (item type 52) in the data manager
// (dialog 10820), read-only.
class DamEvd3UgtTolDlgC : public DamViewerT<FSTolTraverseC, DamEvd3UgtTolDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10820;
    static constexpr TEXT_ID TITLE_TEXT = 7927;

    explicit DamEvd3UgtTolDlgC(DamApplC& application);

protected:
    void fill(FSTolTraverseC& record) override;
};
