#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSUgtResultC.h"

// A result of the mining traverse (item type 55) in the data manager (dialog
// 10860), read-only.
class DamEvd3UgtResultDlgC : public DamViewerT<FSUgtResultC, DamEvd3UgtResultDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10860;
    static constexpr TEXT_ID TITLE_TEXT = 7929;

    explicit DamEvd3UgtResultDlgC(DamApplC& application);

protected:
    void fill(FSUgtResultC& record) override;
};
