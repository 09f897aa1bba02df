#include "devices/SPLMgr/PoolFileUtiC.h"

#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/SPLMgr/PoolCrc.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/PrivateFile.h"
#include "platform/InstrumentRoot.h"
#include "platform/Text.h"

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const char* const POOLFILEUTI_SOURCE = "devices/SPLMgr/PoolFileUtiC.cpp";

void poolTrace(const char* format, const char* text = "")
{
    plat::debugOutput(POOLFILEUTI_SOURCE, "POOL", format, text);
}

bool removeFile(const std::u16string& path)
{
    if (!plat::fileExists(path))
        return true;
    plat::setAttributes(path, plat::FA_NORMAL); // clear read-only first
    plat::Rc rc = plat::deleteFile(path);
    if (rc != plat::Rc::Ok)
        plat::debugOutput(POOLFILEUTI_SOURCE, "POOL", "DeleteFile failed with error %d: %s\n", int(rc), plat::rcName(rc));
    return rc == plat::Rc::Ok;
}

// User files hold settings (PINs among them): owner-only, whatever the
// permissions of the file they were copied from.
void makePrivate(const std::u16string& path)
{
    if (plat::fileExists(path))
        plat::makeOwnerOnlyFile(path);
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
        plat::debugOutput(POOLFILEUTI_SOURCE, "POOL", "CopyFile failed with error %d: %s\n", int(rc), plat::rcName(rc));
    else
        makePrivate(to);
    return rc == plat::Rc::Ok;
}

std::string narrow(const std::u16string& path)
{
    return plat::utf16ToUtf8(path);
}

uint32_t counterCheck(const uint8_t* image, size_t size, size_t tail)
{
    return poolCrc32(image, size - tail + 8);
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
    // A file the handle opened exists: made private without asking first.
    for (uint32_t index : {0u, 1u})
    {
        const std::u16string& path = userPath(int(index));
        if (handle(index).open(path, plat::FileAccessT::ReadWrite, plat::FileCreateT::OpenExisting) == plat::Rc::Ok)
            plat::makeOwnerOnlyFile(path);
        else
            makePrivate(path);
    }
    // One writable file still takes every save; only both lost loses settings.
    if (!m_handle1.isOpen() && !m_handle2.isOpen())
        warnNotSaved(m_userPath1);
}

bool PoolFileUtiC::reopen(uint32_t index)
{
    const std::u16string& path = userPath(int(index));
    plat::FileC& file = handle(index);
    if (file.open(path, plat::FileAccessT::ReadWrite, plat::FileCreateT::OpenAlways) != plat::Rc::Ok)
        return false;
    makePrivate(path);
    return true;
}

bool PoolFileUtiC::tryUser(int index, uint8_t* buffer, size_t size, size_t tail)
{
    const std::u16string& path = index == 0 ? m_userPath1 : m_userPath2;
    const std::vector<uint8_t>& read = m_counterImages[index == 0 ? 0 : 1];
    if (read.size() != size || size < tail || tail < 8)
        return File2Buffer(path, buffer, size, tail);
    std::memcpy(buffer, read.data(), size);
    return acceptImage(path, buffer, size, tail);
}

bool PoolFileUtiC::load(uint8_t* buffer, size_t size, size_t tail)
{
    closeHandles();
    m_resetFromDamage = false;
    m_defaultUnreadable = false;
    m_newerDamaged = false;
    for (std::vector<uint8_t>& image : m_counterImages)
        image.clear();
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
            plat::debugOutput(POOLFILEUTI_SOURCE, "POOL", "PoolFileUtiC::load: newer copy %s is damaged, loaded the older %s\n",
                              narrow(userPath(first)).c_str(), narrow(userPath(second)).c_str());
            ok = true;
            m_newerDamaged = true;
            m_lastFile = uint32_t(second);
        }
        else
        {
            plat::debugOutput(POOLFILEUTI_SOURCE, "POOL", "PoolFileUtiC::load: both user files are damaged, loading %s\n",
                              narrow(m_defaultPath).c_str());
            ok = resetFromDamage(buffer, size, tail);
            m_lastFile = uint32_t(first);
        }
    }
    else if (!exists1 && !exists2)
    {
        plat::debugOutput(POOLFILEUTI_SOURCE, "POOL", "PoolFileUtiC::load: no user files, loading %s\n",
                          narrow(m_defaultPath).c_str());
        ok = loadDefault(buffer, size, tail);
        m_lastFile = 0;
    }
    else
    {
        int only = exists1 ? 0 : 1;
        if (tryUser(only, buffer, size, tail))
        {
            plat::debugOutput(POOLFILEUTI_SOURCE, "POOL", "PoolFileUtiC::load: %s is missing, loaded %s\n",
                              narrow(userPath(1 - only)).c_str(), narrow(userPath(only)).c_str());
            ok = copyOver(userPath(only), userPath(1 - only)) || true;
        }
        else
        {
            plat::debugOutput(POOLFILEUTI_SOURCE, "POOL", "PoolFileUtiC::load: %s is missing and %s damaged, loading %s\n",
                              narrow(userPath(1 - only)).c_str(), narrow(userPath(only)).c_str(),
                              narrow(m_defaultPath).c_str());
            ok = resetFromDamage(buffer, size, tail);
        }
        m_lastFile = uint32_t(only);
    }

    for (std::vector<uint8_t>& image : m_counterImages)
        std::vector<uint8_t>().swap(image);
    if (ok)
        openHandles();
    else if (!m_defaultUnreadable)
        warnNotSaved(m_userPath1);
    return ok;
}

bool PoolFileUtiC::resetFromDamage(uint8_t* buffer, size_t size, size_t tail)
{
    // Nothing to put in their place: they stay as they are (the load fails).
    if (!File2Buffer(m_defaultPath, buffer, size, tail))
        return loadDefault(buffer, size, tail);
    // Kept for recovery, not deleted: the settings in them are lost to the
    // instrument, not necessarily to whoever looks at the file.
    std::string kept;
    for (const std::u16string& path : {m_userPath1, m_userPath2})
    {
        // Only files: a folder in the way is no settings file (and stays).
        if (!plat::fileExists(path) || plat::isDirectory(path))
            continue;
        const std::u16string aside = path + DAMAGED_SUFFIX;
        plat::setAttributes(path, plat::FA_NORMAL);
        if (plat::moveFile(path, aside, true) != plat::Rc::Ok)
            continue;
        std::string host;
        if (plat::mapPath(aside, host) != plat::Rc::Ok)
            host = narrow(aside);
        kept += (kept.empty() ? "" : " and ") + host;
    }
    const bool ok = loadDefault(buffer, size, tail);
    if (!m_defaultUnreadable)
    {
        m_resetFromDamage = true;
        if (kept.empty())
            plat::userWarning("the settings files were damaged: the settings start from their defaults; the damaged "
                              "files could not be set aside");
        else
            plat::userWarning("the settings files were damaged: the settings start from their defaults; the damaged "
                              "files are kept as %s",
                              kept.c_str());
    }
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
    if (rc != plat::Rc::Ok)
    {
        plat::debugOutput(POOLFILEUTI_SOURCE, "POOL", "In PoolFileUtiC::File2Buffer,::ReadFile, %s (%s)\n", narrow(path).c_str(),
                          plat::rcName(rc));
        std::memset(buffer, 0, size);
        return false;
    }
    if (got != size)
    {
        plat::debugOutput(POOLFILEUTI_SOURCE, "POOL", "In PoolFileUtiC::File2Buffer,::ReadFile, %s (short: %s of %s bytes)\n",
                          narrow(path).c_str(), std::to_string(got).c_str(), std::to_string(size).c_str());
        std::memset(buffer, 0, size);
        return false;
    }
    return acceptImage(path, buffer, size, tail);
}

// A user file's whole image in the buffer: its check word decides.
bool PoolFileUtiC::acceptImage(const std::u16string& path, uint8_t* buffer, size_t size, size_t tail)
{
    size_t dataSize = size - tail;
    if (poolCrc32(buffer, dataSize) != getLe32(buffer + dataSize))
    {
        plat::debugOutput(POOLFILEUTI_SOURCE, "POOL", "load user file: %s checksum error!\n", plat::utf16ToUtf8(path).c_str());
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
    if (!read)
    {
        poolTrace("PoolFileUtiC::loadDefault,fatal error: cannot load default file!\n");
        m_defaultUnreadable = true;
        std::string host;
        if (plat::mapPath(m_defaultPath, host) != plat::Rc::Ok)
            host = narrow(m_defaultPath);
        plat::userWarning("the default pool file %s is damaged or missing: the instrument cannot start", host.c_str());
        return false;
    }
    deleteUserFiles();
    bool ok1 = copyOver(m_defaultPath, m_userPath1);
    bool ok2 = copyOver(m_defaultPath, m_userPath2);
    // The default file is read-only; its copies must be writable.
    if (ok1)
        plat::setAttributes(m_userPath1, plat::FA_HIDDEN | plat::FA_NORMAL);
    if (ok2)
        plat::setAttributes(m_userPath2, plat::FA_HIDDEN | plat::FA_NORMAL);
    // The image is loaded either way: copies that cannot be made only mean
    // that changes are not kept, which opening the files says once.
    return true;
}

PoolFileUtiC::CounterT PoolFileUtiC::readCounter(const std::u16string& path, size_t size, size_t tail,
                                                 std::vector<uint8_t>* keep)
{
    CounterT counter;
    if (keep != nullptr)
        keep->clear();
    if (size < tail || tail < 8)
        return counter;
    std::vector<uint8_t> read(size);
    plat::FileC file;
    size_t got = 0;
    if (file.open(path, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok ||
        file.read(read.data(), size, got) != plat::Rc::Ok || got != size)
        return counter;
    // Whole, whatever its counter says: the load checks it as a read would.
    if (keep != nullptr)
        *keep = std::move(read);
    const std::vector<uint8_t>& image = keep != nullptr ? *keep : read;
    counter.value = getLe32(image.data() + size - tail + 4);
    if (tail >= COUNTER_CHECK_OFFSET + 4)
    {
        uint32_t check = getLe32(image.data() + size - tail + COUNTER_CHECK_OFFSET);
        if (check != 0 && check != counterCheck(image.data(), size, tail))
        {
            plat::debugOutput(POOLFILEUTI_SOURCE, "POOL", "PoolFileUtiC: save counter of %s fails its check\n",
                              narrow(path).c_str());
            counter.value = 0;
            return counter; // counts as unreadable
        }
        counter.checked = check != 0;
    }
    counter.readable = true;
    return counter;
}

int PoolFileUtiC::compareCounters(size_t size, size_t tail)
{
    CounterT c1 = readCounter(m_userPath1, size, tail, &m_counterImages[0]);
    CounterT c2 = readCounter(m_userPath2, size, tail, &m_counterImages[1]);
    if (c1.readable != c2.readable)
        return c2.readable ? -1 : 1;
    if (c1.readable && !(c1.checked && c2.checked))
    {
        // Saves alternate, so good counters are equal or one apart. A wider
        // gap means a counter without a check word is damaged: a checked one
        // is believed; otherwise the copy that claims to be newer is not.
        uint32_t gap = c1.value > c2.value ? c1.value - c2.value : c2.value - c1.value;
        if (gap > 1)
        {
            int pick = c1.checked != c2.checked ? (c2.checked ? -1 : 1) : (c2.value < c1.value ? -1 : 1);
            plat::debugOutput(POOLFILEUTI_SOURCE, "POOL", "PoolFileUtiC: save counters of %s and %s disagree, %s taken as newer\n",
                              narrow(m_userPath1).c_str(), narrow(m_userPath2).c_str(),
                              narrow(pick < 0 ? m_userPath2 : m_userPath1).c_str());
            return pick;
        }
    }
    return c2.value > c1.value ? -1 : 1;
}

bool PoolFileUtiC::Buffer2File(plat::FileC& file, uint8_t* buffer, size_t size, size_t tail)
{
    return writeImage(file, buffer, size, tail) == WriteT::Written;
}

PoolFileUtiC::WriteT PoolFileUtiC::writeImage(plat::FileC& file, uint8_t* buffer, size_t size, size_t tail)
{
    if (!file.isOpen())
    {
        poolTrace("In PoolFileUtiC::Buffer2File, INVALID_HANDLE_VALUE!\n");
        return WriteT::Untouched;
    }
    size_t dataSize = size - tail;
    putLe32(buffer + dataSize, poolCrc32(buffer, dataSize));
    // The counter advances only with a written copy, so the two files'
    // counters stay one apart and a wider gap shows a damaged counter.
    uint32_t counter = (m_saveCounter + 1) % COUNTER_MODULO;
    putLe32(buffer + dataSize + 4, counter);
    if (tail >= COUNTER_CHECK_OFFSET + 4)
        putLe32(buffer + dataSize + COUNTER_CHECK_OFFSET, counterCheck(buffer, size, tail));
    if (file.seek(0, plat::FileSeekT::Begin) != plat::Rc::Ok)
    {
        poolTrace("In PoolFileUtiC::Buffer2File,::SetFilePointer,\n");
        return WriteT::Untouched;
    }
    if (file.write(buffer, size) != plat::Rc::Ok)
    {
        poolTrace("In PoolFileUtiC::Buffer2File,::WriteFile,\n");
        return WriteT::Failed;
    }
    if (file.flush(true) != plat::Rc::Ok)
    {
        poolTrace("In PoolFileUtiC::Buffer2File,::FlushFileBuffers,\n");
        return WriteT::Failed;
    }
    m_saveCounter = counter;
    return WriteT::Written;
}

bool PoolFileUtiC::saveNext(uint8_t* buffer, size_t size, size_t tail)
{
    uint32_t target = 1 - m_lastFile;
    // A file that can be written again is used again.
    WriteT written = WriteT::Untouched;
    if (handle(target).isOpen() || reopen(target))
        written = writeImage(handle(target), buffer, size, tail);
    if (written == WriteT::Written)
    {
        m_lastFile = target;
        m_fallbackTraced = false;
        return true;
    }
    // A torn target is retried by the next save and the other, only good
    // copy is left alone. A target that could not be written at all still
    // holds its older copy, so the save goes to the other file instead, under
    // that file's own counter: it stays one ahead of the target.
    if (written == WriteT::Failed)
    {
        warnNotSaved(userPath(int(target)));
        return false;
    }
    if (!m_fallbackTraced)
    {
        plat::debugOutput(POOLFILEUTI_SOURCE, "POOL", "PoolFileUtiC::saveNext: %s cannot be written, saving to %s\n",
                          narrow(userPath(int(target))).c_str(), narrow(userPath(int(m_lastFile))).c_str());
        m_fallbackTraced = true;
    }
    if (!handle(m_lastFile).isOpen() && !reopen(m_lastFile))
    {
        warnNotSaved(userPath(int(m_lastFile)));
        return false;
    }
    uint32_t counter = m_saveCounter;
    m_saveCounter = (m_saveCounter + COUNTER_MODULO - 1) % COUNTER_MODULO;
    if (writeImage(handle(m_lastFile), buffer, size, tail) == WriteT::Written)
        return true;
    m_saveCounter = counter;
    warnNotSaved(userPath(int(m_lastFile)));
    return false;
}

bool PoolFileUtiC::stopBackup()
{
    return deleteUserFiles();
}

bool PoolFileUtiC::restartBackup(uint8_t* buffer, size_t size, size_t tail)
{
    deleteUserFiles();
    m_handle1.open(m_userPath1, plat::FileAccessT::ReadWrite, plat::FileCreateT::CreateAlways);
    makePrivate(m_userPath1);
    Buffer2File(m_handle1, buffer, size, tail);
    m_handle2.open(m_userPath2, plat::FileAccessT::ReadWrite, plat::FileCreateT::CreateAlways);
    makePrivate(m_userPath2);
    bool ok = Buffer2File(m_handle2, buffer, size, tail);
    m_lastFile = 1;
    return ok;
}

bool PoolFileUtiC::crcHolds(const uint8_t* image, size_t size, size_t tail)
{
    return size >= tail && tail >= 8 && poolCrc32(image, size - tail) == getLe32(image + size - tail);
}

bool PoolFileUtiC::counterCheckHolds(const uint8_t* image, size_t size, size_t tail)
{
    if (size < tail || tail < COUNTER_CHECK_OFFSET + 4)
        return false;
    uint32_t check = getLe32(image + size - tail + COUNTER_CHECK_OFFSET);
    return check != 0 && check == counterCheck(image, size, tail);
}

void PoolFileUtiC::seal(uint8_t* image, size_t size, size_t tail, bool withCounterCheck)
{
    putLe32(image + size - tail, poolCrc32(image, size - tail));
    if (withCounterCheck && tail >= COUNTER_CHECK_OFFSET + 4)
        putLe32(image + size - tail + COUNTER_CHECK_OFFSET, counterCheck(image, size, tail));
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
        plat::debugOutput(POOLFILEUTI_SOURCE, "POOL", "Fail:%s, %d KernelIoControl WRITE %d,(%d)!\n", POOLFILEUTI_SOURCE, __LINE__,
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
        plat::debugOutput(POOLFILEUTI_SOURCE, "POOL", "Fail:%s, %d DataFlashMgr::getInstance()->SetFactoryData ErrorCode = %d!\n",
                          POOLFILEUTI_SOURCE, __LINE__, 0);
        return false;
    }
    return true;
}
