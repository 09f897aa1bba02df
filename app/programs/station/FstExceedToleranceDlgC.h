#pragma once
#include "app/programs/station/FstDeviationsBaseDlgC.h"

// Shown in place of the results when a standard deviation exceeds its
// tolerance (dialog 3520): the deviations of the computation it was built
// after. Leave (1), results (10); escape (4) does nothing.
class FstExceedToleranceDlgC : public FstDeviationsBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3520;

    explicit FstExceedToleranceDlgC(FreeStationDataT& data);
};
