#include "app/storage/FSCodelistC.h"

#include <vector>

#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISRecordIteratorC.h"

FSCodelistC::FSCodelistC() : FSItemC(FS_ITEM_CODELIST) {}

bool FSCodelistC::fields(FSFieldListC& fields)
{
    fields.int16(m_codeNo).byte(m_objectType).text(m_code).text(m_description);
    for (int i = 0; i < ATTRIBUTES; ++i)
        fields.text(m_names[i]).text(m_values[i]).lowByte(m_types[i]).lowByte(m_modes[i]);
    return fields.isGood();
}

bool FSCodelistC::write(FSOStrStreamC& out)
{
    if (!FSItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSCodelistC::read(FSIStrStreamC& in)
{
    if (!FSItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}

bool FSCodelistC::store()
{
    return insertStored(FS_CODELIST_JOB, FS_CONTENT_CODELIST);
}

bool FSCodelistC::update()
{
    return updateStored(FS_CODELIST_JOB, FS_CONTENT_CODELIST);
}

void FSCodelistC::setCode(const char* code)
{
    copyText(m_code, code);
    clearSaved();
}

void FSCodelistC::setDescription(const char* description)
{
    copyText(m_description, description);
    clearSaved();
}

void FSCodelistC::setCodeNo(int16_t number)
{
    m_codeNo = number;
    clearSaved();
}

void FSCodelistC::setObjectType(uint8_t type)
{
    m_objectType = type;
    clearSaved();
}

const char* FSCodelistC::getAttributeName(int index) const
{
    return isIndex(index) ? m_names[index] : nullptr;
}

void FSCodelistC::setAttributeName(int index, const char* name)
{
    if (!isIndex(index))
        return;
    copyText(m_names[index], name);
    clearSaved();
}

const char* FSCodelistC::getAttributeValue(int index) const
{
    return isIndex(index) ? m_values[index] : nullptr;
}

void FSCodelistC::setAttributeValue(int index, const char* value)
{
    if (!isIndex(index))
        return;
    copyText(m_values[index], value);
    clearSaved();
}

int32_t FSCodelistC::getAttributeType(int index) const
{
    return isIndex(index) ? m_types[index] : 0;
}

void FSCodelistC::setAttributeType(int index, int32_t type)
{
    if (!isIndex(index))
        return;
    m_types[index] = type;
    clearSaved();
}

int32_t FSCodelistC::getAttributeFlag(int index) const
{
    return isIndex(index) ? m_modes[index] : 0;
}

void FSCodelistC::setAttributeFlag(int index, int32_t mode)
{
    if (!isIndex(index))
        return;
    m_modes[index] = mode;
    clearSaved();
}

bool findCodeByNumber(int16_t number, FSRecordRefT& ref)
{
    ref = FSRecordRefT::empty();
    IndexedStorage::ISRecordIteratorC records;
    records.setJobName(FS_CODELIST_JOB);
    records.setContentType(FS_CONTENT_CODELIST);
    records.addItemType(FS_ITEM_CODELIST);
    FSRecordRefT candidate;
    if (!records.start() || !records.first(candidate))
        return false;
    FSStorageC* storage = FSStorageC::getInstance();
    std::vector<uint8_t> blob;
    do
    {
        // The number is read straight from the blob, without building the
        // record: bytes 1 and 2, little-endian.
        int16_t stored = -1;
        if (storage->loadBlob(candidate, blob) && blob.size() >= 3)
            stored = static_cast<int16_t>(static_cast<uint16_t>(blob[1] | (blob[2] << 8)));
        if (stored == number)
        {
            ref = candidate;
            return true;
        }
    } while (records.next(candidate));
    return false;
}

std::unique_ptr<FSCodelistC> loadCodeByNumber(int16_t number)
{
    FSRecordRefT ref;
    if (!findCodeByNumber(number, ref))
        return nullptr;
    auto code = std::make_unique<FSCodelistC>();
    if (!code->load(ref))
        return nullptr;
    return code;
}

bool findCodeByText(const char* text, FSRecordRefT& ref, bool wildcard)
{
    ref = FSRecordRefT::empty();
    if (text == nullptr || text[0] == '\0')
        return false; // the empty pattern would list every code
    FSCodelistIteratorC it;
    it.setWildcardMode(wildcard ? 1 : 0);
    if (!it.openWithPattern(text))
        return false;
    it.getCurrentRef(ref);
    return ref.isValid();
}

bool deleteCodeList()
{
    return FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_CODELIST);
}
