/*
 * Builds the box from row 6950 of the error table, with no field filled in.
 */
#include "app/services/EdmErrorInvalidDistanceDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmErrorInvalidDistanceDlgC::EdmErrorInvalidDistanceDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6950))
{}

EdmErrorInvalidDistanceDlgC::~EdmErrorInvalidDistanceDlgC() = default;
