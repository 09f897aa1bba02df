#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSStationC.h"

// The station record (item type 2) in the data manager (dialog 7520), read-only.
class DamEvd38DlgC : public DamViewerT<FSStationC, DamEvd38DlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7520;
    static constexpr TEXT_ID TITLE_TEXT = 7880;

    explicit DamEvd38DlgC(DamApplC& application);

protected:
    void fill(FSStationC& record) override;
};
