/*
 * Parses the physical header and keeps it for header() and derived loaders.
 */
#include "devices/Loader/LDR/BaseLoaderC.h"

#include "devices/Loader/LDR/LdrHeaderCodec.h"

short BaseLoaderC::startLoader(const uint8_t*& cursor, const uint8_t* end)
{
    return LDR::parseCommonPhyHdr(cursor, end, m_CommonPhyHdr);
}
