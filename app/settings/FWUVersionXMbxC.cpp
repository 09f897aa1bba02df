/*
 * Selects box 18870 by passing its number to FWUXItemMbxC.
 */
#include "app/settings/FWUVersionXMbxC.h"

FWUVersionXMbxC::FWUVersionXMbxC() : FWUXItemMbxC(BOX_ID)
{}

FWUVersionXMbxC::~FWUVersionXMbxC() = default;
