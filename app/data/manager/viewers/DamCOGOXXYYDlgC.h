#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSXXYYResultC.h"

// The two points a COGO task computed, with the task's stored name (item
// type 39) in the data manager (dialog 10531), read-only.
class DamCOGOXXYYDlgC : public DamViewerT<FSXXYYResultC, DamCOGOXXYYDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10531;
    static constexpr TEXT_ID TITLE_TEXT = 7984;

    explicit DamCOGOXXYYDlgC(DamApplC& application);

protected:
    void fill(FSXXYYResultC& record) override;
};
