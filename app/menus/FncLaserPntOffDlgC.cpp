/*
 * Looks up row 5950 in the shared table and passes it to TableMsgBoxC.
 */
#include "app/menus/FncLaserPntOffDlgC.h"

#include "app/menus/FncMsgBoxTable.h"

FncLaserPntOffDlgC::FncLaserPntOffDlgC() : TableMsgBoxC(fncMsgBoxTable().get(5950))
{}

FncLaserPntOffDlgC::~FncLaserPntOffDlgC() = default;
