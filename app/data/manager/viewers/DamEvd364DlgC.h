#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSAreaResultC.h"

// The area and volume of a polygon (item type 16) in the data manager
// (dialog 7410), read-only: the areas and volumes as texts in the units of
// the settings.
class DamEvd364DlgC : public DamViewerT<FSAreaResultC, DamEvd364DlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7410;
    static constexpr TEXT_ID TITLE_TEXT = 7892;

    explicit DamEvd364DlgC(DamApplC& application);

protected:
    void fill(FSAreaResultC& record) override;
};
