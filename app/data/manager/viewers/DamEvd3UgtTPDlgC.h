#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSUgtTargetPointC.h"

// A target point of the mining traverse (item type 53) in the data manager
// (dialog 10800), read-only, with the station it was measured from.
class DamEvd3UgtTPDlgC : public DamViewerT<FSUgtTargetPointC, DamEvd3UgtTPDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10800;
    static constexpr TEXT_ID TITLE_TEXT = 7926;

    explicit DamEvd3UgtTPDlgC(DamApplC& application);

protected:
    void fill(FSUgtTargetPointC& record) override;
};
