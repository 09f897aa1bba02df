/*
 * Differs from the language error box only in the id it passes.
 */
#include "app/upload/FWUVersionErrorMbxC.h"

FWUVersionErrorMbxC::FWUVersionErrorMbxC() : FWUXItemMbxC(BOX_ID)
{}

FWUVersionErrorMbxC::~FWUVersionErrorMbxC() = default;
