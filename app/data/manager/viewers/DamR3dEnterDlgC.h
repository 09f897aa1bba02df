#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSR3dEnterC.h"

// The set-up of a road 3D stake-out (item type 72) in the data manager (dialog
// 10440), read-only.
class DamR3dEnterDlgC : public DamViewerT<FSR3dEnterC, DamR3dEnterDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10440;
    static constexpr TEXT_ID TITLE_TEXT = 7911;

    explicit DamR3dEnterDlgC(DamApplC& application);

protected:
    void fill(FSR3dEnterC& record) override;
    void fillFailed() override;
};
