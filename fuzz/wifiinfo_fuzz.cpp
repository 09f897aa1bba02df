// WIFIInfo.sys keeps the networks joined: any content is looked up and
// rewritten within bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzRoot.h"
#include "devices/SystemUtility/WifiInfoFileC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::root();
    fuzzroot::put("Internal Memory/System/WIFIInfo.sys", data, size);
    char password[WifiInfoFileC::PASSWORD_SIZE] = {};
    // An SSID taken from the input, so stored ones are found too.
    std::string ssid;
    for (std::size_t i = 3; i < size && i < 3 + 29 && data[i] != 0; ++i)
        ssid += static_cast<char>(data[i]);
    WifiInfoFileC::check(ssid.c_str(), password);
    WifiInfoFileC::check("Site office", password);
    WifiInfoFileC::save(ssid.empty() ? "x" : ssid.c_str(), "secret");
    WifiInfoFileC::save("Site office", "");
    WifiInfoFileC::check(ssid.c_str(), password);
    return 0;
}
