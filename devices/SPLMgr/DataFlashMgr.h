#pragma once
#include "platform/DataFlashDriverC.h"

#include <cstdint>

// Fixed areas of the data-flash partition: the factory block, the
// factory-data area and the layout-name area. No lock of its own: two
// writers of one area must not run at once (the pools serialise theirs).
class DataFlashMgr
{
public:
    static constexpr uint32_t FACTORY_BLOCK_OFFSET = 0x82000;
    static constexpr uint32_t FACTORY_BLOCK_SIZE = 512;
    static constexpr uint32_t FACTORY_BLOCK_ERASE = 4096;
    static constexpr uint32_t FACTORY_DATA_OFFSET = 0x100000;
    static constexpr uint32_t FACTORY_DATA_SIZE = 8192;
    static constexpr uint32_t LAYOUT_NAME_OFFSET = 0x180000;
    static constexpr uint32_t LAYOUT_NAME_SIZE = 512;
    static constexpr uint32_t LAYOUT_NAME_ERASE = 4096;

    static DataFlashMgr* getInstance();

    bool read(uint8_t* buffer512);
    bool writeBlock(const uint8_t* buffer512);
    bool write(const uint8_t* bytes, uint32_t length);
    bool getFactoryData(uint8_t* buffer, uint32_t length, uint32_t offset);
    bool erase(uint32_t offset, uint32_t length);
    bool SetFactoryData(const uint8_t* bytes, uint32_t length, uint32_t offset);
    bool writeLayoutName(const uint8_t* bytes, uint32_t length);

private:
    DataFlashMgr();
    bool readRaw(uint32_t offset, uint8_t* buffer, uint32_t length);
    bool writeRaw(uint32_t offset, const uint8_t* buffer, uint32_t length);

    plat::DataFlashDriverC m_device;
};
