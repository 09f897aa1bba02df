// The device property table is provisioned as a text file in the Windows
// folder: any content gives a table of in-range values or zeros.
#include <cstddef>
#include <cstdint>

#include "FuzzRoot.h"
#include "devices/SystemUtility/SystemUtilityC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::root();
    fuzzroot::put("Windows/DeviceProperties.txt", data, size);
    SystemUtilityC* util = SystemUtilityC::getInstance();
    util->init();
    for (int id = -1; id <= SystemUtilityC::PROPERTY_COUNT; ++id)
        util->hasProperty(id);
    SystemUtilityC::destroyInstance();
    return 0;
}
