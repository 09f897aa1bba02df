#pragma once
#include "devices/Loader/LDR/LoaderIC.h"
#include "devices/Loader/LDR/LoaderManagerIC.h"

// The base of the loaders: keeps the physical header it was started with.
class BaseLoaderC : public LoaderIC
{
public:
    // Parses the physical header at the cursor and advances it; 0, or 2 for
    // a header that does not fit its bytes.
    short startLoader(const uint8_t*& cursor, const uint8_t* end) override;
    short isPhyObjLoaded() override { return 0; }

    const LDR::CommonPhyHdrT& header() const { return m_CommonPhyHdr; }

protected:
    LDR::CommonPhyHdrT m_CommonPhyHdr;
};
