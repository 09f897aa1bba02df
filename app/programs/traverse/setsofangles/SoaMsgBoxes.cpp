/*
 * Finds each box's table row by its id and hands it to the table-driven base class.
 */
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"

#include "app/programs/traverse/setsofangles/SoaMsgBoxTable.h"

SoaTableMsgBoxC::SoaTableMsgBoxC(std::int16_t boxId) : TableMsgBoxC(soaMsgBoxTable().get(boxId)) {}

SoaTableMsgBoxC::~SoaTableMsgBoxC() = default;
