#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSStationResultC.h"

// The station result of a free station (item type 4) in the data manager (dialog 7350), read-only.
class DamEvd361DlgC : public DamViewerT<FSStationResultC, DamEvd361DlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7350;
    static constexpr TEXT_ID TITLE_TEXT = 7888;

    explicit DamEvd361DlgC(DamApplC& application);

protected:
    void fill(FSStationResultC& record) override;
};
