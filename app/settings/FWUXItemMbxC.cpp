/*
 * Looks up the given box number in fwuMsgBoxTable() for TableMsgBoxC.
 */
#include "app/settings/FWUXItemMbxC.h"

#include "app/settings/FwuMsgBoxTable.h"

FWUXItemMbxC::FWUXItemMbxC(std::int16_t boxId) : TableMsgBoxC(fwuMsgBoxTable().get(boxId))
{}

FWUXItemMbxC::~FWUXItemMbxC() = default;
