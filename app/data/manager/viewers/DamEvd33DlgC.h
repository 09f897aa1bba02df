#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSCorrectionsC.h"

// The atmospheric and geometric corrections in force when a point was
// recorded (item type 9) in the data manager (dialog 7250), read-only.
class DamEvd33DlgC : public DamViewerT<FSCorrectionsC, DamEvd33DlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7250;
    static constexpr TEXT_ID TITLE_TEXT = 7887;

    explicit DamEvd33DlgC(DamApplC& application);

protected:
    void fill(FSCorrectionsC& record) override;
};
