#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSProjectionResultC.h"

// A result of the point projection: the foot point on the base line and the
// point's place against it (item type 114) in the data manager (dialog
// 22170), read-only.
class DamProResultDlgC : public DamViewerT<FSProjectionResultC, DamProResultDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 22170;
    static constexpr TEXT_ID TITLE_TEXT = 7885;

    explicit DamProResultDlgC(DamApplC& application);

protected:
    void fill(FSProjectionResultC& record) override;
};
