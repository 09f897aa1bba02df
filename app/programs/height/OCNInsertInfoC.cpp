/*
 * The height message table supplies this box's entry, found by BOX_ID.
 */
#include "app/programs/height/OCNInsertInfoC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

OCNInsertInfoC::OCNInsertInfoC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

OCNInsertInfoC::~OCNInsertInfoC() = default;
