#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSRefArcRadiusC.h"

// The radius of the reference arc (item type 27) in the data manager (dialog
// 7730), read-only.
class DamRarcRadiusDlgC : public DamViewerT<FSRefArcRadiusC, DamRarcRadiusDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7730;
    static constexpr TEXT_ID TITLE_TEXT = 7914;

    explicit DamRarcRadiusDlgC(DamApplC& application);

protected:
    void fill(FSRefArcRadiusC& record) override;
};
