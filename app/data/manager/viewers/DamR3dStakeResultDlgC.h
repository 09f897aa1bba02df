#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSR3dStakeCheckResultC.h"

// A stake or check result of the road 3D program (item type 73) in the data
// manager (dialog 10460), read-only.
class DamR3dStakeResultDlgC : public DamViewerT<FSR3dStakeCheckResultC, DamR3dStakeResultDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10460;
    static constexpr TEXT_ID TITLE_TEXT = 7912;

    explicit DamR3dStakeResultDlgC(DamApplC& application);

    // Side 0, 1, 2 of the road (texts 12800 to 12802); any other code an empty line.
    static void sideText(int side, FixStringT& text);

protected:
    void fill(FSR3dStakeCheckResultC& record) override;
};
