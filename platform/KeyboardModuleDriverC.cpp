/*
 * Answers numbered control requests from plain member variables and remembers what was asked of
 * it. handle checks the buffers a code needs, then either records the request (light levels,
 * images, counts) or writes a stored value to the output. The setters choose what the queries
 * report; the accessors read the recorded state under m_mutex and return the lists as copies, so a
 * caller can walk them without the lock.
 */
#include "platform/KeyboardModuleDriverC.h"

#include <cstring>

namespace plat
{
namespace
{
// Reads the leading 32-bit index of a request and accepts only 0 and 1, so callers may use it
// directly as an array subscript. On false the index may still have been overwritten.
bool readIndex(const void* in, size_t inSize, uint32_t& index)
{
    if (in == nullptr || inSize < 4)
        return false;
    std::memcpy(&index, in, 4);
    return index <= 1;
}
} // namespace

KeyboardModuleDriverC& KeyboardModuleDriverC::instance()
{
    // Never deleted, so the object stays usable while statics are torn down.
    static KeyboardModuleDriverC* s_driver = new KeyboardModuleDriverC;
    return *s_driver;
}

int KeyboardModuleDriverC::lightLevel(int index) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return index == 0 || index == 1 ? m_level[index] : 0;
}

std::vector<std::pair<uint32_t, uint16_t>> KeyboardModuleDriverC::lightRequests() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_lightRequests;
}

void KeyboardModuleDriverC::clearLightRequests()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_lightRequests.clear();
}

void KeyboardModuleDriverC::setKeySource(uint8_t index)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_keySource = index;
}

void KeyboardModuleDriverC::setVersionWords(int index, uint16_t software, uint16_t tested)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (index == 0 || index == 1)
    {
        m_software[index] = software;
        m_tested[index] = tested;
    }
}

void KeyboardModuleDriverC::setType(int index, uint16_t type)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (index == 0 || index == 1)
        m_type[index] = type;
}

std::vector<KeyboardModuleDriverC::UploadT> KeyboardModuleDriverC::uploads() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_uploads;
}

int KeyboardModuleDriverC::touchCalibrations() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_touchCalibrations;
}

int KeyboardModuleDriverC::edmUpdatePreparations() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_edmPreparations;
}

// Returns false for an unknown code or unfit buffers, before any state changes. bytesReturned is
// written only by queries that succeed, so commands leave the caller's value as it was.
bool KeyboardModuleDriverC::handle(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                                   uint32_t& bytesReturned)
{
    switch (code)
    {
    case IOCTL_SET_LIGHT:
    {
        if (in == nullptr || inSize < 8)
            return false;
        uint32_t channel = 0;
        uint16_t level = 0;
        std::memcpy(&channel, in, 4);
        std::memcpy(&level, static_cast<const uint8_t*>(in) + 4, 2);
        // Channels 0 and 1 set one level each, 2 sets both: channel 2 with level 300 makes both
        // levels 300 but logs a single request.
        if (channel > 2)
            return false;
        m_lightRequests.emplace_back(channel, level);
        if (channel == 0 || channel == 2)
            m_level[0] = level;
        if (channel == 1 || channel == 2)
            m_level[1] = level;
        return true;
    }
    case IOCTL_KEY_SOURCE:
    {
        if (out == nullptr || outSize < 4)
            return false;
        // Widened first, so that all four reply bytes are defined.
        uint32_t word = m_keySource;
        std::memcpy(out, &word, 4);
        bytesReturned = 4;
        return true;
    }
    case IOCTL_SW_VERSION:
    case IOCTL_TESTED_VERSION:
    {
        uint32_t index = 0;
        if (!readIndex(in, inSize, index) || out == nullptr || outSize < 6)
            return false;
        uint16_t word = code == IOCTL_SW_VERSION ? m_software[index] : m_tested[index];
        uint8_t* o = static_cast<uint8_t*>(out);
        // The first four bytes stay zero and the word follows low byte first: 0x1203 ends the
        // reply with 03 12.
        std::memset(o, 0, 6);
        o[4] = uint8_t(word);
        o[5] = uint8_t(word >> 8);
        bytesReturned = 6;
        return true;
    }
    case IOCTL_TYPE:
    {
        uint32_t index = 0;
        if (!readIndex(in, inSize, index) || out == nullptr || outSize < 2)
            return false;
        std::memcpy(out, &m_type[index], 2);
        bytesReturned = 2;
        return true;
    }
    case IOCTL_FIRMWARE_IMAGE:
    case IOCTL_LOADER_IMAGE:
    {
        if (in == nullptr || inSize < sizeof(KdmImageRequestT))
            return false;
        KdmImageRequestT req;
        std::memcpy(&req, in, sizeof req);
        // A null pointer is accepted only with zero words, which records an upload without bytes.
        if (req.index > 1 || (req.data == nullptr && req.words != 0))
            return false;
        UploadT upload;
        upload.code = code;
        upload.index = req.index;
        const uint8_t* bytes = static_cast<const uint8_t*>(req.data);
        // The image is copied, so the record does not depend on the caller's buffer afterwards.
        // The count is in 16-bit words and is widened before doubling: 3 words copy 6 bytes.
        if (bytes != nullptr)
            upload.bytes.assign(bytes, bytes + size_t(req.words) * 2);
        m_uploads.push_back(std::move(upload));
        return true;
    }
    case IOCTL_TOUCH_CALIBRATION:
        ++m_touchCalibrations;
        return true;
    case IOCTL_PREPARE_EDM_UPDATE:
        ++m_edmPreparations;
        return true;
    default:
        return false;
    }
}

// Undoes whatever the setters and handle have changed; versions and types return to non-zero
// defaults.
void KeyboardModuleDriverC::resetState()
{
    m_level[0] = m_level[1] = 0;
    m_lightRequests.clear();
    m_keySource = 0;
    m_software[0] = m_software[1] = 0x1203;
    m_tested[0] = m_tested[1] = 0x1203;
    m_type[0] = m_type[1] = 0x103;
    m_uploads.clear();
    m_touchCalibrations = 0;
    m_edmPreparations = 0;
}

} // namespace plat
