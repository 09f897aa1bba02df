/*
 * Looks up row 5940 in the shared table and passes it to TableMsgBoxC.
 */
#include "app/menus/FncLaserPntOnDlgC.h"

#include "app/menus/FncMsgBoxTable.h"

FncLaserPntOnDlgC::FncLaserPntOnDlgC() : TableMsgBoxC(fncMsgBoxTable().get(5940))
{}

FncLaserPntOnDlgC::~FncLaserPntOnDlgC() = default;
