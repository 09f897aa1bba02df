/*
 * Selects box 18855 by passing its number to FWUXItemMbxC.
 */
#include "app/settings/FWUXFirmwareMbxC.h"

FWUXFirmwareMbxC::FWUXFirmwareMbxC() : FWUXItemMbxC(BOX_ID)
{}

FWUXFirmwareMbxC::~FWUXFirmwareMbxC() = default;
