/*
 * Keeps the joined networks as fixed-size records after a short header and finds them by a linear
 * search on the SSID. Save replaces the matching record or appends one, then updates the header;
 * check only reads and copies out the password. Both overwrite their record buffer after use,
 * because each record read brings a password into memory. No lock is taken here.
 */
#include "devices/SystemUtility/WifiInfoFileC.h"

#include "platform/FileC.h"
#include "platform/PrivateFile.h"

#include <cstdio>
#include <cstring>

namespace
{
// Wipes a buffer that held a password; the volatile store is not optimised away.
void wipe(void* buffer, size_t size)
{
    volatile uint8_t* p = static_cast<volatile uint8_t*>(buffer);
    for (size_t i = 0; i < size; ++i)
        p[i] = 0;
}

bool sameSsid(const uint8_t* record, const char* ssid)
{
    // One byte longer than the field, so a record whose 30 bytes are all used still ends in a
    // terminator for strcmp.
    char stored[WifiInfoFileC::SSID_SIZE + 1] = {};
    std::memcpy(stored, record, WifiInfoFileC::SSID_SIZE);
    return std::strcmp(stored, ssid) == 0;
}

bool writeAt(plat::FileC& file, uint64_t offset, const void* data, size_t size)
{
    return file.seek(int64_t(offset), plat::FileSeekT::Begin) == plat::Rc::Ok &&
           file.write(data, size) == plat::Rc::Ok;
}
} // namespace

bool WifiInfoFileC::save(const char* ssid, const char* password)
{
    if (ssid == nullptr || password == nullptr)
        return false;
    size_t ssidLength = std::strlen(ssid);
    if (ssidLength == 0 || ssidLength >= SSID_SIZE || std::strlen(password) >= PASSWORD_SIZE)
        return false;

    // Must come before the open, which accepts only an existing file.
    if (plat::makeOwnerOnlyFile(PATH) != plat::Rc::Ok)
        return false;
    plat::FileC file;
    if (file.open(PATH, plat::FileAccessT::ReadWrite, plat::FileCreateT::OpenExisting) != plat::Rc::Ok)
        return false;
    uint64_t size = 0;
    if (file.size(size) != plat::Rc::Ok)
        return false;
    if (size == 0)
    {
        if (!writeAt(file, 0, "000", HEADER_SIZE))
            return false;
        size = HEADER_SIZE;
    }

    // An incomplete record at the end is not counted: 120 bytes give (120 - 3) / 50 = 2, and an
    // append then goes to offset 103, over the leftover bytes.
    uint32_t count = size >= HEADER_SIZE ? uint32_t((size - HEADER_SIZE) / RECORD_SIZE) : 0;
    // Stays at count, which means append, unless the search finds the SSID.
    uint32_t index = count;
    uint8_t record[RECORD_SIZE];
    for (uint32_t i = 0; i < count; ++i)
    {
        size_t got = 0;
        if (file.seek(int64_t(HEADER_SIZE + uint64_t(i) * RECORD_SIZE), plat::FileSeekT::Begin) != plat::Rc::Ok ||
            file.read(record, RECORD_SIZE, got) != plat::Rc::Ok || got != RECORD_SIZE)
            break;
        if (sameSsid(record, ssid))
        {
            index = i;
            break;
        }
    }
    wipe(record, sizeof record);

    // The zero fill ends both texts inside their fields and leaves nothing of a longer old
    // password behind.
    std::memset(record, 0, sizeof record);
    std::memcpy(record, ssid, ssidLength);
    std::memcpy(record + SSID_SIZE, password, std::strlen(password));
    bool written = writeAt(file, HEADER_SIZE + uint64_t(index) * RECORD_SIZE, record, RECORD_SIZE);
    wipe(record, sizeof record);

    char header[8];
    // The modulo keeps the index to three digits, so record 1004 is noted as "004"; a failed
    // record write puts 000 there.
    std::snprintf(header, sizeof header, "%03u", written ? unsigned(index % 1000) : 0u);
    bool headerWritten = writeAt(file, 0, header, HEADER_SIZE);
    bool flushed = file.flush(true) == plat::Rc::Ok;
    file.close();
    return written && headerWritten && flushed;
}

bool WifiInfoFileC::check(const char* ssid, char* password)
{
    if (ssid == nullptr)
        return false;
    plat::FileC file;
    if (file.open(PATH, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok)
        return false;
    uint64_t size = 0;
    if (file.size(size) != plat::Rc::Ok || size <= HEADER_SIZE)
        return false;
    uint32_t count = uint32_t((size - HEADER_SIZE) / RECORD_SIZE);
    uint8_t record[RECORD_SIZE];
    bool found = false;
    // One seek is enough, since each read leaves the position at the next record.
    if (file.seek(HEADER_SIZE, plat::FileSeekT::Begin) != plat::Rc::Ok)
        return false;
    for (uint32_t i = 0; i < count && !found; ++i)
    {
        size_t got = 0;
        if (file.read(record, RECORD_SIZE, got) != plat::Rc::Ok || got != RECORD_SIZE)
            break;
        if (sameSsid(record, ssid))
        {
            found = true;
            if (password != nullptr)
            {
                // The caller's buffer must hold 20 bytes; it stays untouched when no record
                // matches.
                std::memcpy(password, record + SSID_SIZE, PASSWORD_SIZE - 1);
                password[PASSWORD_SIZE - 1] = '\0';
            }
        }
    }
    wipe(record, sizeof record);
    file.close();
    return found;
}
