#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSStationResidualC.h"

// A residual of a free station target (item type 5) in the data manager (dialog 7485), read-only.
class DamEvd371DlgC : public DamViewerT<FSStationResidualC, DamEvd371DlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7485;
    static constexpr TEXT_ID TITLE_TEXT = 7889;
    static constexpr std::int16_t FIFTH_LINE = 27117;
    static constexpr std::int16_t SIXTH_LINE = 27118;

    explicit DamEvd371DlgC(DamApplC& application);

protected:
    void fill(FSStationResidualC& record) override;
};
