#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSHeightTransferResultC.h"

// The result of a height transfer (item type 69) in the data manager (dialog 7840), read-only.
class DamEvd361HgtDlgC : public DamViewerT<FSHeightTransferResultC, DamEvd361HgtDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7840;
    static constexpr TEXT_ID TITLE_TEXT = 7904;

    explicit DamEvd361HgtDlgC(DamApplC& application);

protected:
    void fill(FSHeightTransferResultC& record) override;
};
