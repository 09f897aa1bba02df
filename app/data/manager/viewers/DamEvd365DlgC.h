#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSRemoteHeightResultC.h"

// The remote height of a point above a base point (item type 17) in the data
// manager (dialog 7440), read-only, with the measurement of the remote point.
class DamEvd365DlgC : public DamViewerT<FSRemoteHeightResultC, DamEvd365DlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7440;
    static constexpr TEXT_ID TITLE_TEXT = 7893;

    explicit DamEvd365DlgC(DamApplC& application);

protected:
    void fill(FSRemoteHeightResultC& record) override;
};
