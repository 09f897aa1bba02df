/*
 * Selects box 18880 by passing its number to FWUXItemMbxC.
 */
#include "app/settings/FWUFailedMbxC.h"

FWUFailedMbxC::FWUFailedMbxC() : FWUXItemMbxC(BOX_ID)
{}

FWUFailedMbxC::~FWUFailedMbxC() = default;
