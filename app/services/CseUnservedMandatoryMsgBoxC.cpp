/*
 * Builds the box for a mandatory attribute left without a value from coding row 9170.
 */
#include "app/services/CseUnservedMandatoryMsgBoxC.h"

#include "app/services/CodingMsgBoxTable.h"

CseUnservedMandatoryMsgBoxC::CseUnservedMandatoryMsgBoxC() : TableMsgBoxC(codingMsgBoxTable().get(9170))
{
}

CseUnservedMandatoryMsgBoxC::~CseUnservedMandatoryMsgBoxC() = default;
