/*
 * Looks up row 5900 in the shared table and passes it to TableMsgBoxC.
 */
#include "app/menus/FncTrackToggleWarnDlgC.h"

#include "app/menus/FncMsgBoxTable.h"

FncTrackToggleWarnDlgC::FncTrackToggleWarnDlgC() : TableMsgBoxC(fncMsgBoxTable().get(5900))
{}

FncTrackToggleWarnDlgC::~FncTrackToggleWarnDlgC() = default;
