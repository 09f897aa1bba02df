// The data flash holds the factory data (serial number, instrument type,
// the factory values' copy): an image of any content is read within bounds.
// Input: the 512-byte factory block, then the 8192-byte factory-data area.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <filesystem>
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
    // A short input gives a short image, as a flash never written to the
    // end: a block cut short reads erased, and so does the factory-data area
    // past the input. The image always reaches the area, so that rebuilding
    // the factory values' copy does not first fill a megabyte of gap.
    std::vector<std::uint8_t> block(DataFlashMgr::FACTORY_BLOCK_SIZE, 0xFF);
    std::copy(data, data + head, block.begin());
    fuzzroot::putPieces("Windows/dataflash.bin", {{DataFlashMgr::FACTORY_BLOCK_OFFSET, block.data(), block.size()},
                                                  {DataFlashMgr::FACTORY_DATA_OFFSET, data + head, area}});
    if (area == 0)
        std::filesystem::resize_file(fuzzroot::root() + "/Windows/dataflash.bin", DataFlashMgr::FACTORY_DATA_OFFSET);
    DataFlashMgr* flash = DataFlashMgr::getInstance();
    std::vector<std::uint8_t> buffer(4096);
    flash->read(buffer.data());
    flash->getFactoryData(buffer.data(), 2048, 0);
    flash->getFactoryData(buffer.data(), 2048, 2048);

    SPLSerialNumberEntryC serial(12);
    double value = 0;
    serial.getValue(value, VALUE_CURRENT);
    SPLInstrumentTypeEntryC type(13);
    char text[32] = {};
    type.getAscii(text);

    PoolFileUtiC factory(u"\\Internal Memory\\System\\FACTORY1.conf", u"\\Internal Memory\\System\\FACTORY2.conf",
                         u"\\Windows\\FACTORYDEF.conf");
    std::vector<std::uint8_t> values(256);
    factory.loadFactoryData(values.data(), values.size(), 32);
    factory.closeHandles();
    fuzzroot::drop("Internal Memory/System/FACTORY1.conf");
    fuzzroot::drop("Internal Memory/System/FACTORY2.conf");
    return 0;
}
