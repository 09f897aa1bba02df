/*
 * Sets up the shared deviations page with live values and three softkeys.
 */
#include "app/programs/station/FstDeviationDlgC.h"

namespace
{
// Pairs of softkey id and leaving value; the constructor passes their count as 3, so both must
// change together.
const FstResultsBaseDlgC::SoftkeyValueT FSTDEVIATION_SOFTKEYS[] = {{3629, 4}, {3630, 1}, {3631, 10}};
} // namespace

FstDeviationDlgC::FstDeviationDlgC(FreeStationDataT& data)
    : FstDeviationsBaseDlgC(DIALOG_ID, data, false, FSTDEVIATION_SOFTKEYS, 3)
{}
