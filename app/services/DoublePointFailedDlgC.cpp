/*
 * Builds the box from row 6590 of the shared error table.
 */
#include "app/services/DoublePointFailedDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

DoublePointFailedDlgC::DoublePointFailedDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6590))
{}

DoublePointFailedDlgC::~DoublePointFailedDlgC() = default;
