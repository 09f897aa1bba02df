/*
 * Sets up the shared deviations page with a copy of the values and two softkeys.
 */
#include "app/programs/station/FstExceedToleranceDlgC.h"

namespace
{
// Pairs of softkey id and leaving value; their count is passed as 2 below.
const FstResultsBaseDlgC::SoftkeyValueT FSTEXCEED_SOFTKEYS[] = {{3529, 1}, {3530, 10}};
} // namespace

FstExceedToleranceDlgC::FstExceedToleranceDlgC(FreeStationDataT& data)
    : FstDeviationsBaseDlgC(DIALOG_ID, data, true, FSTEXCEED_SOFTKEYS, 2)
{}
