#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSTraConfigC.h"

// The configuration of a traverse (item type 91) in the data manager (dialog
// 14960), read-only.
class DamTraConfigDlgC : public DamViewerT<FSTraConfigC, DamTraConfigDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 14960;
    static constexpr TEXT_ID TITLE_TEXT = 7966;

    explicit DamTraConfigDlgC(DamApplC& application);

protected:
    void fill(FSTraConfigC& record) override;
    void fillFailed() override;
};
