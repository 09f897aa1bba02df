#include "devices/SPLMgr/PoolFileUtiC.h"

#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/SPLMgr/PoolCrc.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/InstrumentRoot.h"
#include "platform/Text.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace
{
const char* const SOURCE = "devices/SPLMgr/PoolFileUtiC.cpp";

void trace(const char* format, const char* text = "")
{
    plat::debugOutput(SOURCE, "POOL", format, text);
}

bool removeFile(const std::u16string& path)
{
    if (!plat::fileExists(path))
        return true;
    plat::setAttributes(path, plat::FA_NORMAL); // clear read-only first
    plat::Rc rc = plat::deleteFile(path);
    if (rc != plat::Rc::Ok)
        plat::debugOutput(SOURCE, "POOL", "DeleteFile failed with error %d: %s\n", int(rc), plat::rcName(rc));
    return rc == plat::Rc::Ok;
}

// The person running the instrument hears once that settings are not kept;
// the traces say more each time.
std::atomic<bool> s_warnedNotSaved{false};

void warnNotSaved(const std::u16string& path)
{
    if (s_warnedNotSaved.exchange(true))
        return;
    std::string host;
    if (plat::mapPath(path, host) != plat::Rc::Ok)
        host = plat::utf16ToUtf8(path);
    plat::userWarning("the pool file %s cannot be written: settings changes will not be kept", host.c_str());
}

bool copyOver(const std::u16string& from, const std::u16string& to)
{
    plat::Rc rc = plat::copyFile(from, to, false);
    if (rc != plat::Rc::Ok)
        plat::debugOutput(SOURCE, "POOL", "CopyFile failed with error %d: %s\n", int(rc), plat::rcName(rc));
    return rc == plat::Rc::Ok;
}
} // namespace

PoolFileUtiC::PoolFileUtiC(std::u16string userPath1, std::u16string userPath2, std::u16string defaultPath)
    : m_userPath1(std::move(userPath1)), m_userPath2(std::move(userPath2)), m_defaultPath(std::move(defaultPath))
{
}

void PoolFileUtiC::closeHandles()
{
    m_handle1.close();
    m_handle2.close();
}

void PoolFileUtiC::openHandles()
{
    closeHandles();
    m_handle1.open(m_userPath1, plat::FileAccessT::ReadWrite, plat::FileCreateT::OpenExisting);
    m_handle2.open(m_userPath2, plat::FileAccessT::ReadWrite, plat::FileCreateT::OpenExisting);
    if (!m_handle1.isOpen() || !m_handle2.isOpen())
        warnNotSaved(m_handle1.isOpen() ? m_userPath2 : m_userPath1);
}

bool PoolFileUtiC::tryUser(int index, uint8_t* buffer, size_t size, size_t tail)
{
    return File2Buffer(index == 0 ? m_userPath1 : m_userPath2, buffer, size, tail);
}

bool PoolFileUtiC::load(uint8_t* buffer, size_t size, size_t tail)
{
    closeHandles();
    bool exists1 = plat::fileExists(m_userPath1);
    bool exists2 = plat::fileExists(m_userPath2);
    bool ok = false;

    if (exists1 && exists2)
    {
        int first = compareCounters(size, tail) < 0 ? 1 : 0;
        int second = 1 - first;
        // The next save goes to the file not loaded: when the newer file is
        // damaged and the older one is loaded, the damaged one is
        // overwritten, never the only good copy.
        if (tryUser(first, buffer, size, tail))
        {
            ok = true;
            m_lastFile = uint32_t(first);
        }
        else if (tryUser(second, buffer, size, tail))
        {
            ok = true;
            m_lastFile = uint32_t(second);
        }
        else
        {
            ok = loadDefault(buffer, size, tail);
            m_lastFile = uint32_t(first);
        }
    }
    else if (!exists1 && !exists2)
    {
        ok = loadDefault(buffer, size, tail);
        m_lastFile = 0;
    }
    else
    {
        int only = exists1 ? 0 : 1;
        if (tryUser(only, buffer, size, tail))
            ok = copyOver(userPath(only), userPath(1 - only)) || true;
        else
            ok = loadDefault(buffer, size, tail);
        m_lastFile = uint32_t(only);
    }

    if (ok)
        openHandles();
    else
        warnNotSaved(m_userPath1);
    return ok;
}

bool PoolFileUtiC::File2Buffer(const std::u16string& path, uint8_t* buffer, size_t size, size_t tail)
{
    std::memset(buffer, 0, size);
    if (size < tail || tail < 8)
        return false;
    plat::FileC file;
    plat::Rc rc = file.open(path, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting);
    size_t got = 0;
    if (rc == plat::Rc::Ok)
        rc = file.read(buffer, size, got);
    if (rc != plat::Rc::Ok || got != size)
    {
        plat::debugOutput(SOURCE, "POOL", "In PoolFileUtiC::File2Buffer,::ReadFile, %s (%s)\n",
                          plat::utf16ToUtf8(path).c_str(), plat::rcName(rc));
        std::memset(buffer, 0, size);
        return false;
    }
    size_t dataSize = size - tail;
    if (poolCrc32(buffer, dataSize) != getLe32(buffer + dataSize))
    {
        plat::debugOutput(SOURCE, "POOL", "load user file: %s checksum error!\n", plat::utf16ToUtf8(path).c_str());
        return false;
    }
    m_saveCounter = getLe32(buffer + dataSize + 4);
    return true;
}

bool PoolFileUtiC::deleteUserFiles()
{
    closeHandles();
    return removeFile(m_userPath1) && removeFile(m_userPath2);
}

bool PoolFileUtiC::loadDefault(uint8_t* buffer, size_t size, size_t tail)
{
    bool read = File2Buffer(m_defaultPath, buffer, size, tail);
    deleteUserFiles();
    if (!read)
    {
        trace("PoolFileUtiC::loadDefault,fatal error: cannot load default file!\n");
        return false;
    }
    bool ok1 = copyOver(m_defaultPath, m_userPath1);
    bool ok2 = copyOver(m_defaultPath, m_userPath2);
    // The default file is read-only; its copies must be writable.
    if (ok1)
        plat::setAttributes(m_userPath1, plat::FA_HIDDEN | plat::FA_NORMAL);
    if (ok2)
        plat::setAttributes(m_userPath2, plat::FA_HIDDEN | plat::FA_NORMAL);
    return ok1 && ok2;
}

int PoolFileUtiC::compareCounters(size_t size, size_t tail)
{
    auto counterOf = [&](const std::u16string& path) -> uint32_t {
        plat::FileC file;
        uint8_t bytes[4] = {};
        size_t got = 0;
        if (file.open(path, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok ||
            file.seek(int64_t(size - tail + 4), plat::FileSeekT::Begin) != plat::Rc::Ok ||
            file.read(bytes, 4, got) != plat::Rc::Ok || got != 4)
            return 0;
        return getLe32(bytes);
    };
    return counterOf(m_userPath2) > counterOf(m_userPath1) ? -1 : 1;
}

bool PoolFileUtiC::Buffer2File(plat::FileC& file, uint8_t* buffer, size_t size, size_t tail)
{
    if (!file.isOpen())
    {
        trace("In PoolFileUtiC::Buffer2File, INVALID_HANDLE_VALUE!\n");
        return false;
    }
    size_t dataSize = size - tail;
    putLe32(buffer + dataSize, poolCrc32(buffer, dataSize));
    m_saveCounter = (m_saveCounter + 1) % COUNTER_MODULO;
    putLe32(buffer + dataSize + 4, m_saveCounter);
    if (file.seek(0, plat::FileSeekT::Begin) != plat::Rc::Ok)
    {
        trace("In PoolFileUtiC::Buffer2File,::SetFilePointer,\n");
        return false;
    }
    if (file.write(buffer, size) != plat::Rc::Ok)
    {
        trace("In PoolFileUtiC::Buffer2File,::WriteFile,\n");
        return false;
    }
    if (file.flush(true) != plat::Rc::Ok)
    {
        trace("In PoolFileUtiC::Buffer2File,::FlushFileBuffers,\n");
        return false;
    }
    return true;
}

bool PoolFileUtiC::saveNext(uint8_t* buffer, size_t size, size_t tail)
{
    uint32_t target = 1 - m_lastFile;
    // The target counts as the last written only once it was written whole:
    // after a failed save the next one retries the same file, so the other,
    // good copy is never overwritten while this one is damaged.
    if (!Buffer2File(target == 0 ? m_handle1 : m_handle2, buffer, size, tail))
    {
        warnNotSaved(userPath(int(target)));
        return false;
    }
    m_lastFile = target;
    return true;
}

bool PoolFileUtiC::stopBackup()
{
    return deleteUserFiles();
}

bool PoolFileUtiC::restartBackup(uint8_t* buffer, size_t size, size_t tail)
{
    deleteUserFiles();
    m_handle1.open(m_userPath1, plat::FileAccessT::ReadWrite, plat::FileCreateT::CreateAlways);
    Buffer2File(m_handle1, buffer, size, tail);
    m_handle2.open(m_userPath2, plat::FileAccessT::ReadWrite, plat::FileCreateT::CreateAlways);
    bool ok = Buffer2File(m_handle2, buffer, size, tail);
    m_lastFile = 1;
    return ok;
}

bool PoolFileUtiC::saveFactoryData(const uint8_t* buffer, size_t size)
{
    if (size > FACTORY_COPY_SIZE - 4)
        return false;
    std::vector<uint8_t> block(FACTORY_COPY_SIZE, 0);
    std::memcpy(block.data(), buffer, size);
    putLe32(block.data() + FACTORY_COPY_SIZE - 4, poolCrc32(buffer, size));
    if (!DataFlashMgr::getInstance()->SetFactoryData(block.data(), FACTORY_COPY_SIZE, FACTORY_COPY_OFFSET))
    {
        plat::debugOutput(SOURCE, "POOL", "Fail:%s, %d KernelIoControl WRITE %d,(%d)!\n", SOURCE, __LINE__,
                          int(FACTORY_COPY_OFFSET), int(FACTORY_COPY_SIZE));
        return false;
    }
    return true;
}

bool PoolFileUtiC::loadFactoryData(uint8_t* buffer, size_t size, size_t tail)
{
    if (size > FACTORY_COPY_SIZE - 4)
        return false;
    std::vector<uint8_t> block(FACTORY_COPY_SIZE, 0);
    bool read = DataFlashMgr::getInstance()->getFactoryData(block.data(), FACTORY_COPY_SIZE, FACTORY_COPY_OFFSET);
    if (read && getLe32(block.data() + FACTORY_COPY_SIZE - 4) == poolCrc32(block.data(), size))
    {
        std::memcpy(buffer, block.data(), size);
        return true;
    }
    // A copy that cannot be read is treated like a damaged one: rebuilt from
    // the factory files, so the values never silently start as zeros.
    load(buffer, size, tail);
    if (!saveFactoryData(buffer, size))
    {
        plat::debugOutput(SOURCE, "POOL", "Fail:%s, %d DataFlashMgr::getInstance()->SetFactoryData ErrorCode = %d!\n",
                          SOURCE, __LINE__, 0);
        return false;
    }
    return true;
}
