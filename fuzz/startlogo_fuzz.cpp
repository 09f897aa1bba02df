// Start-logo objects come inside packages from outside: any bytes as a logo
// body go through every check, and nothing is read past the body.
// Input: the body.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "devices/Loader/LDR/StartlogoLoaderC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input, so a read past it is caught.
    const std::vector<std::uint8_t> body(data, data + size);
    LDR::SUB::StartlogoLoaderC::checkBitmap(body.data(), body.size());
    return 0;
}
