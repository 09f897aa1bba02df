/*
 * Looks up row 5910 in the shared table and passes it to TableMsgBoxC.
 */
#include "app/menus/FncTrackToggleOffDlgC.h"

#include "app/menus/FncMsgBoxTable.h"

FncTrackToggleOffDlgC::FncTrackToggleOffDlgC() : TableMsgBoxC(fncMsgBoxTable().get(5910))
{}

FncTrackToggleOffDlgC::~FncTrackToggleOffDlgC() = default;
