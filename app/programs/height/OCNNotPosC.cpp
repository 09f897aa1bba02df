/*
 * Passes the table entry for BOX_ID to the message box base.
 */
#include "app/programs/height/OCNNotPosC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

OCNNotPosC::OCNNotPosC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

OCNNotPosC::~OCNNotPosC() = default;
