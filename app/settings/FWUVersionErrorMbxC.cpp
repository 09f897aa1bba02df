/*
 * Selects its box by passing BOX_ID to FWUXItemMbxC.
 */
#include "app/settings/FWUVersionErrorMbxC.h"

FWUVersionErrorMbxC::FWUVersionErrorMbxC() : FWUXItemMbxC(BOX_ID)
{}

FWUVersionErrorMbxC::~FWUVersionErrorMbxC() = default;
