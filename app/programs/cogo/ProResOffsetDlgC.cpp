/*
 * Presents the projection as along, offset and height difference, and switches back to the
 * coordinate view.
 */
#include "app/programs/cogo/ProResOffsetDlgC.h"

#include "app/programs/cogo/ProResCoordDlgC.h"

ProResOffsetDlgC::ProResOffsetDlgC() : ProResultDlgC(DIALOG_ID, false) {}

void ProResOffsetDlgC::onSoftkey(std::int16_t offset, CommandC*& command)
{
    if (offset == KEY_SWITCH)
        replaceBy(new ProResCoordDlgC(), command);
}
