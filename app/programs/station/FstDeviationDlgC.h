#pragma once
#include "app/programs/station/FstDeviationsBaseDlgC.h"

// The standard deviations of the free station (dialog 3620). Results (4),
// residuals (1), store (10); escape goes back to the results.
class FstDeviationDlgC : public FstDeviationsBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3620;

    explicit FstDeviationDlgC(FreeStationDataT& data);
};
