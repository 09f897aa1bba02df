/*
 * Presents the projection as foot point coordinates and line height, and leads on to the offset
 * view or to staking out that point.
 */
#include "app/programs/cogo/ProResCoordDlgC.h"

#include "app/programs/cogo/ProResOffsetDlgC.h"
#include "app/programs/cogo/ProStoMeaDlgC.h"

ProResCoordDlgC::ProResCoordDlgC() : ProResultDlgC(DIALOG_ID, true) {}

void ProResCoordDlgC::onSoftkey(std::int16_t offset, CommandC*& command)
{
    if (offset == KEY_SWITCH)
        replaceBy(new ProResOffsetDlgC(), command);
    else if (offset == KEY_STAKEOUT)
        replaceBy(new ProStoMeaDlgC(), command);
}
