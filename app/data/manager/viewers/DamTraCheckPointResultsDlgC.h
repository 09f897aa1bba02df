#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSTraCheckPointResultC.h"

// The result of a traverse's check point (item type 96) in the data manager
// (dialog 14980), read-only.
class DamTraCheckPointResultsDlgC : public DamViewerT<FSTraCheckPointResultC, DamTraCheckPointResultsDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 14980;
    static constexpr TEXT_ID TITLE_TEXT = 7971;

    explicit DamTraCheckPointResultsDlgC(DamApplC& application);

protected:
    void fill(FSTraCheckPointResultC& record) override;
};
