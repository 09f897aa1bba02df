/*
 * Builds the temperature box from row 6180 of the error table.
 */
#include "app/services/ComTemperatureDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

ComTemperatureDlgC::ComTemperatureDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6180))
{}

ComTemperatureDlgC::~ComTemperatureDlgC() = default;
