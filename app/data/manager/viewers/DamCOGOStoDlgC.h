#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSCOGOStoResultC.h"

// A stake-out result of the COGO or the reference-plane program (item type
// 41) in the data manager (dialog 10563), read-only.
class DamCOGOStoDlgC : public DamViewerT<FSCOGOStoResultC, DamCOGOStoDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10563;
    static constexpr TEXT_ID TITLE_TEXT = 7985;

    explicit DamCOGOStoDlgC(DamApplC& application);

protected:
    void fill(FSCOGOStoResultC& record) override;
};
