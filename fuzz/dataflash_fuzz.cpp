// The data flash holds the factory data (serial number, instrument type,
// the factory values' copy): an image of any content is read within bounds.
// Input: the 512-byte factory block, then the 8192-byte factory-data area.
#include <cstddef>
#include <algorithm>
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
    const std::size_t head = size < DataFlashMgr::FACTORY_BLOCK_SIZE ? size : DataFlashMgr::FACTORY_BLOCK_SIZE;
    const std::size_t area =
        size - head < DataFlashMgr::FACTORY_DATA_SIZE ? size - head : DataFlashMgr::FACTORY_DATA_SIZE;
    // A short input gives a short image, as a flash never written to the end.
    fuzzroot::putPieces("Windows/dataflash.bin", {{DataFlashMgr::FACTORY_BLOCK_OFFSET, data, head},
                                                  {DataFlashMgr::FACTORY_DATA_OFFSET, data + head, area}});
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
