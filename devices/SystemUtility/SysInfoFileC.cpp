#include "devices/SystemUtility/SysInfoFileC.h"

#include "devices/SPLMgr/PoolCrc.h"
#include "platform/FileC.h"
#include "platform/FileSystem.h"
#include "platform/LocalTime.h"

#include <cstdio>
#include <cstring>

namespace
{
const uint32_t OFFSET_ALIVE = 4;
const uint32_t OFFSET_ABNORMAL = 22;
const uint32_t OFFSET_COUNT = 40;
const uint32_t TIME_SIZE = 16;

void putTime(uint8_t* at, const plat::SystemTimeT& t)
{
    const uint16_t fields[8] = {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
    for (int i = 0; i < 8; ++i)
        putLe16(at + 2 * i, fields[i]);
}

// Opens the file for reading and writing, creating it (and its folder, which
// nothing else creates) when absent, and reads what it holds into image.
bool openImage(plat::FileC& file, uint8_t (&image)[SysInfoFileC::SIZE], uint64_t& size)
{
    std::memset(image, 0, sizeof image);
    if (!plat::isDirectory(SysInfoFileC::FOLDER))
        plat::createDirectoryTree(SysInfoFileC::FOLDER);
    if (file.open(SysInfoFileC::PATH, plat::FileAccessT::ReadWrite, plat::FileCreateT::OpenAlways) != plat::Rc::Ok)
        return false;
    if (file.size(size) != plat::Rc::Ok)
        return false;
    size_t got = 0;
    return file.read(image, sizeof image, got) == plat::Rc::Ok;
}

bool writeImage(plat::FileC& file, const uint8_t (&image)[SysInfoFileC::SIZE])
{
    bool ok = file.seek(0, plat::FileSeekT::Begin) == plat::Rc::Ok && file.write(image, sizeof image) == plat::Rc::Ok &&
              file.flush(true) == plat::Rc::Ok;
    return file.close() == plat::Rc::Ok && ok;
}
} // namespace

bool SysInfoFileC::writePowerInfo(bool orderly)
{
    plat::FileC file;
    uint8_t image[SIZE];
    uint64_t size = 0;
    if (!openImage(file, image, size))
        return false;
    if (orderly)
    {
        image[0] = 0xAA;
        image[1] = 0xBB;
        image[2] = 0;
        image[3] = 0;
    }
    putTime(image + OFFSET_ALIVE, plat::getLocalTime());
    return writeImage(file, image);
}

bool SysInfoFileC::checkPowerInfo(unsigned long& count)
{
    plat::FileC file;
    uint8_t image[SIZE];
    uint64_t size = 0;
    if (!openImage(file, image, size))
        return false;
    bool orderly = true;
    if (size != 0)
    {
        orderly = image[0] == 0xAA && image[1] == 0xBB;
        std::memset(image, 0, 4);
        if (!orderly)
        {
            std::memmove(image + OFFSET_ABNORMAL, image + OFFSET_ALIVE, TIME_SIZE);
            uint32_t n = getLe32(image + OFFSET_COUNT) + 1;
            putLe32(image + OFFSET_COUNT, n);
            count = n;
        }
    }
    putTime(image + OFFSET_ALIVE, plat::getLocalTime());
    writeImage(file, image);
    return orderly;
}

short SysInfoFileC::getLastAbnormalShutdownTime(unsigned long& count, char* text, size_t textSize)
{
    plat::FileC file;
    if (file.open(PATH, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok)
        return 0;
    uint8_t image[SIZE] = {};
    size_t got = 0;
    file.read(image, sizeof image, got);
    file.close();
    count = getLe32(image + OFFSET_COUNT);
    if (count != 0 && text != nullptr && textSize > 0)
    {
        // The fields come from a file: up to five digits each.
        const uint8_t* t = image + OFFSET_ABNORMAL;
        std::snprintf(text, textSize, "%02d.%02d.%d %02d:%02d:%02d", getLe16(t + 6), getLe16(t + 2), getLe16(t), getLe16(t + 8),
                     getLe16(t + 10), getLe16(t + 12));
    }
    return 1;
}

bool SysInfoFileC::clean()
{
    return plat::deleteFile(PATH) == plat::Rc::Ok;
}
