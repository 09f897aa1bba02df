#include "devices/Loader/LDR/SubLoaderC.h"

short SubLoaderC::startLoader(const uint8_t*& cursor, const uint8_t* end)
{
    return BaseLoaderC::startLoader(cursor, end);
}
