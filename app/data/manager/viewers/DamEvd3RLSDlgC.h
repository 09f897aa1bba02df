#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSRefLineShiftC.h"

// A change of the reference line: its rotation and three shifts (item type
// 24) in the data manager (dialog 7555), read-only.
class DamEvd3RLSDlgC : public DamViewerT<FSRefLineShiftC, DamEvd3RLSDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7555;
    static constexpr TEXT_ID TITLE_TEXT = 7907;

    explicit DamEvd3RLSDlgC(DamApplC& application);

protected:
    void fill(FSRefLineShiftC& record) override;
};
