/*
 * Selects box 18850 by passing its number to FWUXItemMbxC.
 */
#include "app/settings/FWUXLanguageMbxC.h"

FWUXLanguageMbxC::FWUXLanguageMbxC() : FWUXItemMbxC(BOX_ID)
{}

FWUXLanguageMbxC::~FWUXLanguageMbxC() = default;
