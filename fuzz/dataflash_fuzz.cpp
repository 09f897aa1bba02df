// The data flash holds the factory data (serial number, instrument type,
// the factory values' copy): an image of any content is read within bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzRoot.h"
#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/SPLMgr/PoolFileUtiC.h"
#include "devices/SPLMgr/SPLInstrumentTypeEntryC.h"
#include "devices/SPLMgr/SPLSerialNumberEntryC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::root();
    fuzzroot::put("Windows/dataflash.bin", data, size);
    DataFlashMgr* flash = DataFlashMgr::getInstance();
    std::vector<std::uint8_t> block(4096);
    flash->read(block.data());
    flash->getFactoryData(block.data(), 2048, 0);
    flash->getFactoryData(block.data(), 2048, 2048);

    SPLSerialNumberEntryC serial(12);
    double value = 0;
    serial.getValue(value, VALUE_CURRENT);
    SPLInstrumentTypeEntryC type(13);
    char text[32] = {};
    type.getAscii(text);

    PoolFileUtiC factory(u"\\Internal Memory\\System\\FACTORY1.conf", u"\\Internal Memory\\System\\FACTORY2.conf",
                         u"\\Windows\\FACTORYDEF.conf");
    std::vector<std::uint8_t> buffer(256);
    factory.loadFactoryData(buffer.data(), buffer.size(), 32);
    factory.closeHandles();
    fuzzroot::drop("Internal Memory/System/FACTORY1.conf");
    fuzzroot::drop("Internal Memory/System/FACTORY2.conf");
    return 0;
}
