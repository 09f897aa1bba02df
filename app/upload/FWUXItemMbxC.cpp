/*
 * Looks the box id up in the upload's table during construction.
 */
#include "app/upload/FWUXItemMbxC.h"

#include "app/upload/FwuMsgBoxTable.h"

FWUXItemMbxC::FWUXItemMbxC(std::int16_t boxId) : TableMsgBoxC(fwuMsgBoxTable().get(boxId))
{}

FWUXItemMbxC::~FWUXItemMbxC() = default;
