#include "app/storage/FSItemC.h"

#include <cstring>
#include <vector>

#include "app/storage/FSStorageC.h"

FSRecordRefT FSItemC::s_lastStored;

bool FSItemC::write(FSOStrStreamC& out)
{
    out.put(m_itemType);
    return out.isGood();
}

bool FSItemC::read(FSIStrStreamC& in)
{
    uint8_t type = 0;
    in.get(type);
    if (!in.isGood())
        return false;
    m_itemType = type;
    return true;
}

void FSItemC::getTextId(std::string& textId) const
{
    textId.clear();
}

bool FSItemC::isValidJobName(const char* name, int) const
{
    if (name == nullptr)
        return false;
    const size_t n = std::strlen(name);
    return n >= 1 && n <= FS_TEXT_MAX;
}

void FSItemC::setRecordRef(int32_t key, uint8_t type)
{
    m_ref.key = key;
    m_ref.type = type;
}

void FSItemC::copyText(char (&to)[FS_TEXT_CAPACITY], const char* from)
{
    size_t n = 0;
    if (from != nullptr)
    {
        while (n < FS_TEXT_MAX && from[n] != '\0')
        {
            to[n] = from[n];
            ++n;
        }
    }
    to[n] = '\0';
}

bool FSItemC::serialise(uint8_t* buffer, size_t& length, std::string& textId)
{
    FSOStrStreamC out(buffer, FSOStrStreamC::RECORD_BUFFER);
    if (!write(out) || !out.isGood())
        return false;
    length = out.getLength();
    getTextId(textId);
    return true;
}

bool FSItemC::insertStored(const char* jobName, int contentType)
{
    s_lastStored = FSRecordRefT::empty();
    if (!isValidJobName(jobName, -1))
        return false;
    uint8_t buffer[FSOStrStreamC::RECORD_BUFFER];
    size_t length = 0;
    std::string textId;
    if (!serialise(buffer, length, textId))
        return false;
    FSRecordRefT ref;
    if (!FSStorageC::getInstance()->insertRow(jobName, contentType, m_itemType, textId, buffer,
                                              static_cast<int>(length), ref))
        return false;
    s_lastStored = ref;
    m_ref = ref;
    m_saved = true;
    return true;
}

bool FSItemC::updateStored(const char* jobName, int contentType)
{
    if (!m_ref.isValid() || !isValidJobName(jobName, 0))
        return false;
    uint8_t buffer[FSOStrStreamC::RECORD_BUFFER];
    size_t length = 0;
    std::string textId;
    if (!serialise(buffer, length, textId))
        return false;
    if (!FSStorageC::getInstance()->updateRow(jobName, contentType, m_itemType, textId, buffer,
                                              static_cast<int>(length), m_ref))
        return false;
    m_saved = true;
    return true;
}

namespace
{
// The row buffer of loads, kept per thread so that a walk's thousands of
// loads reuse one allocation; a load inside another's read (a record that
// loads another as it reads) takes a buffer of its own.
struct LoadBufferT
{
    std::vector<uint8_t> blob;
    bool inUse = false;
};
thread_local LoadBufferT t_loadBuffer;

class LoadBufferUseC
{
public:
    LoadBufferUseC() : m_kept(!t_loadBuffer.inUse)
    {
        if (m_kept)
            t_loadBuffer.inUse = true;
    }
    ~LoadBufferUseC()
    {
        if (m_kept)
            t_loadBuffer.inUse = false;
    }
    LoadBufferUseC(const LoadBufferUseC&) = delete;
    LoadBufferUseC& operator=(const LoadBufferUseC&) = delete;
    std::vector<uint8_t>& blob() { return m_kept ? t_loadBuffer.blob : m_own; }

private:
    bool m_kept;
    std::vector<uint8_t> m_own;
};
} // namespace

bool FSItemC::load(const FSRecordRefT& ref)
{
    uint8_t type = 0;
    uint16_t flags = 0;
    FSStorageC* storage = FSStorageC::getInstance();
    // A row of the page a walk read is read where it lies (a walk's every
    // record): no copy of its bytes.
    const uint8_t* data = nullptr;
    size_t length = 0;
    if (storage->takePageRow(ref, type, flags, data, length))
    {
        const FSStorageC::PageHoldC hold(*storage);
        return readLoaded(ref, type, flags, data, length);
    }
    LoadBufferUseC buffer;
    std::vector<uint8_t>& blob = buffer.blob();
    if (!storage->loadRow(ref, type, flags, blob))
        return false;
    return readLoaded(ref, type, flags, blob.data(), blob.size());
}

bool FSItemC::readLoaded(const FSRecordRefT& ref, uint8_t type, uint16_t flags, const uint8_t* data, size_t length)
{
    m_flags = flags;
    if (type != m_itemType)
        return false;
    m_ref = ref;
    FSIStrStreamC in(data, length);
    if (!read(in) || !in.isGood())
        return false;
    m_saved = true;
    return true;
}

bool FSItemC::deleteStored()
{
    const bool deleted = !m_ref.isValid() || FSStorageC::getInstance()->deleteRow(m_ref, m_itemType);
    m_ref = FSRecordRefT::empty();
    return deleted;
}

uint16_t FSItemC::getStoredFlags() const
{
    uint16_t flags = 0;
    if (!m_ref.isValid() || !FSStorageC::getInstance()->getFlags(m_ref, flags))
        return 0;
    return flags;
}

bool FSItemC::addFlags()
{
    if (!m_ref.isValid())
        return false;
    FSStorageC* storage = FSStorageC::getInstance();
    uint16_t stored = 0;
    if (!storage->getFlags(m_ref, stored))
        return false;
    return storage->setFlags(m_ref, static_cast<uint16_t>(stored | m_flags));
}

bool FSItemC::save(FSItemC* item)
{
    if (item == nullptr)
        return false;
    return item->isSaved() || item->store();
}

uint8_t getStoredItemType(const FSRecordRefT& ref)
{
    uint8_t type = 0;
    return FSStorageC::getInstance()->getItemType(ref, type) ? type : 0;
}
