#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSUgtOffsetC.h"

// An offset of the mining program (item type 58) in the data manager (dialog
// 10920), read-only.
class DamEvd3UgtOffsetDlgC : public DamViewerT<FSUgtOffsetC, DamEvd3UgtOffsetDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10920;
    static constexpr TEXT_ID TITLE_TEXT = 7931;

    explicit DamEvd3UgtOffsetDlgC(DamApplC& application);

protected:
    void fill(FSUgtOffsetC& record) override;
};
