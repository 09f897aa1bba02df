#pragma once
#include "platform/DataFlashDriverC.h"

#include <cstddef>
#include <cstdint>
#include <string>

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
    static constexpr uint32_t LAYOUT_NAME_OFFSET = 0x17F000; // its own block: the main-board descriptor sits at 0x180000
    static constexpr uint32_t LAYOUT_NAME_SIZE = 512;
    static constexpr uint32_t LAYOUT_NAME_ERASE = 4096;
    // Texts in the factory block: the serial number, the instrument type and
    // the factory text; and the information record of the factory-data area.
    static constexpr uint32_t SERIAL_TEXT_AT = 0;
    static constexpr uint32_t TYPE_TEXT_AT = 128;
    static constexpr uint32_t TYPE_TEXT_SIZE = 17;
    static constexpr uint32_t BLOCK_TEXT_AT = 256;
    static constexpr uint32_t INFO_RECORD_AT = 4096;
    static constexpr uint32_t INFO_RECORD_SIZE = 2048;

    static DataFlashMgr* getInstance();

    // The text a factory area holds at bytes: up to its terminating zero, at
    // most maxLength characters. Erased or damaged flash (a byte outside
    // printable ASCII before the end) gives the empty text, so such bytes
    // never reach a reply line or the screen.
    static std::string factoryText(const uint8_t* bytes, size_t maxLength);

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
