#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSGradeResultC.h"

// A grade result of the mining program (item type 57) in the data manager
// (dialog 10880), read-only.
class DamEvd3GradeResultDlgC : public DamViewerT<FSGradeResultC, DamEvd3GradeResultDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10880;
    static constexpr TEXT_ID TITLE_TEXT = 7930;

    explicit DamEvd3GradeResultDlgC(DamApplC& application);

protected:
    void fill(FSGradeResultC& record) override;
};
