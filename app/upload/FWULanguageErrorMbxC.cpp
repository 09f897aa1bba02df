/*
 * Passes its box id to the base, which looks up the row.
 */
#include "app/upload/FWULanguageErrorMbxC.h"

FWULanguageErrorMbxC::FWULanguageErrorMbxC() : FWUXItemMbxC(BOX_ID)
{}

FWULanguageErrorMbxC::~FWULanguageErrorMbxC() = default;
