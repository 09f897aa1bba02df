/*
 * Looks up row 5905 in the shared table and passes it to TableMsgBoxC.
 */
#include "app/menus/FncTrackToggleOnDlgC.h"

#include "app/menus/FncMsgBoxTable.h"

FncTrackToggleOnDlgC::FncTrackToggleOnDlgC() : TableMsgBoxC(fncMsgBoxTable().get(5905))
{}

FncTrackToggleOnDlgC::~FncTrackToggleOnDlgC() = default;
