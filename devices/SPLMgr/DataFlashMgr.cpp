/*
 * Reads, erases and rewrites areas of the data flash through one device handle shared by the whole
 * process. Requests end in readRaw, writeRaw or erase, which turn them into driver control calls.
 * The area writers erase first and write second; where old content must survive, it is read into
 * memory before the erase and merged there. The public erase takes an absolute offset, while the
 * factory-data methods count theirs from the start of that area.
 */
#include "devices/SPLMgr/DataFlashMgr.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace
{
std::once_flag g_once;
DataFlashMgr* g_DataFlashMgrInstance = nullptr;
} // namespace

DataFlashMgr::DataFlashMgr()
{
    // An unopened device stays closed and every request then fails.
    m_device.open(plat::DataFlashDriverC::DEVICE_NAME);
}

DataFlashMgr* DataFlashMgr::getInstance()
{
    // Never freed: the handle stays open for the life of the process.
    std::call_once(g_once, [] { g_DataFlashMgrInstance = new DataFlashMgr(); });
    return g_DataFlashMgrInstance;
}

std::string DataFlashMgr::factoryText(const uint8_t* bytes, size_t maxLength)
{
    if (bytes == nullptr)
        return {};
    size_t length = 0;
    while (length < maxLength && bytes[length] != 0)
    {
        if (bytes[length] < 0x20 || bytes[length] > 0x7E)
            return {};
        ++length;
    }
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

bool DataFlashMgr::readRaw(uint32_t offset, uint8_t* buffer, uint32_t length)
{
    // A read passes the request as the control call's output argument, a write or an erase as its
    // input. A short transfer counts as a failure.
    plat::DataFlashRequestT req{offset, length, buffer};
    uint32_t got = 0;
    return m_device.deviceIoControl(plat::DataFlashDriverC::IOCTL_READ, nullptr, 0, &req, sizeof req, &got) &&
           got == length;
}

bool DataFlashMgr::writeRaw(uint32_t offset, const uint8_t* buffer, uint32_t length)
{
    plat::DataFlashRequestT req{offset, length, const_cast<uint8_t*>(buffer)};
    uint32_t put = 0;
    return m_device.deviceIoControl(plat::DataFlashDriverC::IOCTL_WRITE, &req, sizeof req, nullptr, 0, &put) &&
           put == length;
}

bool DataFlashMgr::erase(uint32_t offset, uint32_t length)
{
    plat::DataFlashRequestT req{offset, length, nullptr};
    uint32_t done = 0;
    return m_device.deviceIoControl(plat::DataFlashDriverC::IOCTL_ERASE, &req, sizeof req, nullptr, 0, &done);
}

bool DataFlashMgr::read(uint8_t* buffer512)
{
    if (buffer512 == nullptr)
        return false;
    std::memset(buffer512, 0, FACTORY_BLOCK_SIZE);
    return readRaw(FACTORY_BLOCK_OFFSET, buffer512, FACTORY_BLOCK_SIZE);
}

bool DataFlashMgr::writeBlock(const uint8_t* buffer512)
{
    // The erase covers 4096 bytes but only 512 are written back, so nothing else in that range
    // keeps its content.
    if (buffer512 == nullptr || !erase(FACTORY_BLOCK_OFFSET, FACTORY_BLOCK_ERASE))
        return false;
    return writeRaw(FACTORY_BLOCK_OFFSET, buffer512, FACTORY_BLOCK_SIZE);
}

bool DataFlashMgr::write(const uint8_t* bytes, uint32_t length)
{
    uint8_t block[FACTORY_BLOCK_SIZE];
    read(block); // a failed read leaves zeros, as the block is rewritten whole
    // At most the first 128 bytes are replaced; the block from TYPE_TEXT_AT on is carried over as
    // read.
    if (bytes != nullptr)
        std::memcpy(block, bytes, std::min<uint32_t>(length, 128));
    return writeBlock(block);
}

bool DataFlashMgr::getFactoryData(uint8_t* buffer, uint32_t length, uint32_t offset)
{
    if (buffer == nullptr || length == 0)
        return false;
    // Summed in 64 bits: offset 0xFFFFFFFF with length 2 would wrap to 1 in 32 bits and pass.
    if (uint64_t(offset) + length > FACTORY_DATA_SIZE)
        return false;
    std::memset(buffer, 0, std::min<uint32_t>(length, 4));
    return readRaw(FACTORY_DATA_OFFSET + offset, buffer, length);
}

bool DataFlashMgr::SetFactoryData(const uint8_t* bytes, uint32_t length, uint32_t offset)
{
    if (bytes == nullptr || length == 0 || uint64_t(offset) + length > FACTORY_DATA_SIZE)
        return false;
    // The erase takes the whole area, so all 8192 bytes are read first, and a failed read returns
    // before anything is erased.
    std::vector<uint8_t> area(FACTORY_DATA_SIZE);
    if (!readRaw(FACTORY_DATA_OFFSET, area.data(), FACTORY_DATA_SIZE))
        return false;
    std::memcpy(area.data() + offset, bytes, length);
    if (!erase(FACTORY_DATA_OFFSET, FACTORY_DATA_SIZE))
        return false;
    return writeRaw(FACTORY_DATA_OFFSET, area.data(), FACTORY_DATA_SIZE);
}

bool DataFlashMgr::writeLayoutName(const uint8_t* bytes, uint32_t length)
{
    if (!erase(LAYOUT_NAME_OFFSET, LAYOUT_NAME_ERASE))
        return false;
    // A 600-byte name is stored as its first 512 bytes and reported as false; length 0 only erases
    // and reports true.
    uint32_t n = std::min(length, LAYOUT_NAME_SIZE);
    if (bytes == nullptr || n == 0)
        return n == length;
    return writeRaw(LAYOUT_NAME_OFFSET, bytes, n) && n == length;
}
