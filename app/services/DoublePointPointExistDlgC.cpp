/*
 * Builds the box from row 6580 of the shared error message table.
 */
#include "app/services/DoublePointPointExistDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

DoublePointPointExistDlgC::DoublePointPointExistDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6580))
{}

DoublePointPointExistDlgC::~DoublePointPointExistDlgC() = default;
