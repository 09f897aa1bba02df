/*
 * Stores, updates and finds the codes of the code list, which sit in one fixed job. A code passes
 * through fields() in both directions, and the lookup by number relies on the byte order this
 * gives. The free functions find a record reference first, by a direct query for numbers or
 * through the iterator for texts; loadCodeByNumber() then loads the object from that reference.
 */
#include "app/storage/FSCodelistC.h"

#include <vector>

#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISRecordIteratorC.h"

FSCodelistC::FSCodelistC() : FSItemC(FS_ITEM_CODELIST) {}

bool FSCodelistC::fields(FSFieldListC& fields)
{
    // The number must stay the first field: findCodeByNumber() compares it at a fixed place in the
    // blob.
    fields.int16(m_codeNo).byte(m_objectType).text(m_code).text(m_description);
    // Each attribute is stored as a group of name, value, type and mode. Types and modes are
    // 32-bit members but pass through lowByte, so just values that fit in one byte come back
    // unchanged.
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
    // Uses the same job and content type as store(), so the record is looked for where it was
    // inserted.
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
    // Returns before clearSaved(), so a refused index leaves the saved state alone as well.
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
    // Emptied first, so that every false return leaves the caller with an empty reference and not
    // an old one.
    ref = FSRecordRefT::empty();
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage->isOpenFailed())
        return false;
    std::string alias;
    int jobId = 0;
    if (storage->getDatabase().lookupJob(FS_CODELIST_JOB, FS_CONTENT_CODELIST, alias, jobId) !=
        ISDatabaseC::LOOKUP_OK)
        return false;
    // The number is compared in the blob, without loading each code: bytes
    // 1 and 2, little-endian. A blob too short to hold it reads as -1.
    const uint16_t bits = static_cast<uint16_t>(number);
    // Low byte first, as in the blob: 300 is 0x012C and gives 2C 01, while -1 gives FF FF.
    const uint8_t stored[2] = {static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>(bits >> 8)};
    // The third value switches on the short-blob branch of the query for -1 alone, since such a
    // blob counts as having no number.
    ISConnectionC::ValuesT values{ISBindValueT::ofInt(FS_ITEM_CODELIST), ISBindValueT::ofBlob(stored, 2),
                                  ISBindValueT::ofInt(number == -1 ? 1 : 0)};
    ISResultT result;
    // SQL substr counts from 1, so position 2 is byte 1 of the blob. Fewer than 3 bytes cannot
    // hold bytes 0 to 2, and IFNULL makes a null blob count as length 0. With duplicate numbers
    // the lowest record id wins. No match and a failed query both end in false.
    if (storage->getConnection().query("SELECT fs_recid FROM " + alias +
                                           ".fs_main WHERE fs_itemtype=? AND ( substr(CAST(fs_object AS BLOB), 2, 2)=? "
                                           "OR ( ? AND IFNULL(length(CAST(fs_object AS BLOB)), 0) < 3 ) ) "
                                           "ORDER BY fs_recid LIMIT 1",
                                       &values, result) != ISConnectionC::RC_ROW)
        return false;
    ref = FSRecordRefT::make(jobId, result.getInt64(0), FS_ITEM_CODELIST);
    return true;
}

std::unique_ptr<FSCodelistC> loadCodeByNumber(int16_t number)
{
    FSRecordRefT ref;
    // A null result means either that no code has the number or that the record found could not be
    // loaded.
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
    // Must come before openWithPattern(), which chooses between exact and wildcard filter from the
    // mode set at that moment.
    it.setWildcardMode(wildcard ? 1 : 0);
    if (!it.openWithPattern(text))
        return false;
    it.getCurrentRef(ref);
    return ref.isValid();
}

bool deleteCodeList()
{
    // No job name is passed; the content type alone selects what is deleted.
    return FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_CODELIST);
}
