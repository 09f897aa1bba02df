#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSTieDistanceResultC.h"

// The tie distance between two points (item type 21) in the data manager
// (dialog 7465), read-only, with the grade between them.
class DamEvd366DlgC : public DamViewerT<FSTieDistanceResultC, DamEvd366DlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7465;
    static constexpr TEXT_ID TITLE_TEXT = 7894;

    explicit DamEvd366DlgC(DamApplC& application);

protected:
    void fill(FSTieDistanceResultC& record) override;
};
