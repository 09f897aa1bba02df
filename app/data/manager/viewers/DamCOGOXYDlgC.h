#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSXYResultC.h"

// A point a COGO task computed, with the task's stored name (item type 38)
// in the data manager (dialog 10517), read-only.
class DamCOGOXYDlgC : public DamViewerT<FSXYResultC, DamCOGOXYDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10517;
    static constexpr TEXT_ID TITLE_TEXT = 7984;

    explicit DamCOGOXYDlgC(DamApplC& application);

protected:
    void fill(FSXYResultC& record) override;
};
