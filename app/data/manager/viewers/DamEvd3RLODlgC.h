#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSRefLineOffsetC.h"

// A point measured against the reference line (item type 25) in the data
// manager (dialog 7569), read-only.
class DamEvd3RLODlgC : public DamViewerT<FSRefLineOffsetC, DamEvd3RLODlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7569;
    static constexpr TEXT_ID TITLE_TEXT = 7908;

    explicit DamEvd3RLODlgC(DamApplC& application);

protected:
    void fill(FSRefLineOffsetC& record) override;
};
