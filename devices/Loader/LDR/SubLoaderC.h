#pragma once
#include "devices/Loader/LDR/BaseLoaderC.h"

// The base of every concrete loader: each calls this startLoader first,
// then completes its object there, so it answers isPhyObjLoaded with 1 and
// takes no body blocks.
class SubLoaderC : public BaseLoaderC
{
public:
    short startLoader(const uint8_t*& cursor, const uint8_t* end) override;
};
