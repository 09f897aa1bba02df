#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FS3DOffsetC.h"

// The target offsets in force when a point was recorded (item type 22) in the
// data manager (dialog 7540), read-only.
class DamEvd39DlgC : public DamViewerT<FS3DOffsetC, DamEvd39DlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7540;
    static constexpr TEXT_ID TITLE_TEXT = 7902;

    explicit DamEvd39DlgC(DamApplC& application);

protected:
    void fill(FS3DOffsetC& record) override;
};
