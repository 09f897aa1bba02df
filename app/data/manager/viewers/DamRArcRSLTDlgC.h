#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSRefArcResultC.h"

// The defining points of the reference arc (item type 28) in the data
// manager (dialog 10695), read-only.
class DamRArcRSLTDlgC : public DamViewerT<FSRefArcResultC, DamRArcRSLTDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10695;
    static constexpr TEXT_ID TITLE_TEXT = 7915;

    explicit DamRArcRSLTDlgC(DamApplC& application);

protected:
    void fill(FSRefArcResultC& record) override;
};
