#pragma once
#include "devices/Loader/LDR/SubLoaderC.h"

// The keyboard/display module: its loader (variant 1, slot 5), keyboard
// firmware for keyboards of type 2 (variant 2, slots 12 and 4) or of type 3
// (variant 13, no slot).
class KdmLoaderC : public SubLoaderC
{
public:
    explicit KdmLoaderC(int variant) : m_variant(variant) {}
    short startLoader(const uint8_t*& cursor, const uint8_t* end) override;
    // Sends the body to the keyboards the variant is for. 0 (also when no
    // keyboard is of the variant's type: then sent tells false), or 4.
    virtual short uploadVariant(int variant, const uint8_t* body, uint32_t length);

private:
    bool needsLoader();

    int m_variant;
    bool m_sent = false;
};
