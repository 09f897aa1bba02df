#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSTraToleranceC.h"

// The tolerances of a traverse (item type 93) in the data manager (dialog
// 14941), read-only; the values only when the tolerances are switched on.
class DamTraToleranceDlgC : public DamViewerT<FSTraToleranceC, DamTraToleranceDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 14941;
    static constexpr TEXT_ID TITLE_TEXT = 7965;

    explicit DamTraToleranceDlgC(DamApplC& application);

protected:
    void fill(FSTraToleranceC& record) override;
    void fillFailed() override;
};
