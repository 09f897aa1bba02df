#pragma once
#include <cstdint>
#include <string>

#include "app/storage/FSFieldbookItemC.h"

// A coding recorded in a measurement job: the code, its description and the
// value and data type of each of the eight attributes. Base of the free and
// the thematic coding; the link to its coding scheme record is held only.
class FSCodingValueC : public FSFieldbookItemC
{
public:
    static constexpr int ATTRIBUTES = 8;

    ~FSCodingValueC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    void getTextId(std::string& textId) const override { textId = m_code; }

    const char* getCode() const { return m_code; }
    void setCode(const char* code);
    const char* getDescription() const { return m_description; }
    void setDescription(const char* description);
    // nullptr or 0 for an index outside 0 to 7; setting one changes nothing.
    const char* getAttributeValue(int index) const;
    void setAttributeValue(int index, const char* value);
    uint8_t getAttributeType(int index) const;
    void setAttributeType(int index, uint8_t type);

    // The held link when valid, else the nearest coding scheme before the
    // record in its job, found once and then held.
    void getCodingSchemeRef(FSRecordRefT& ref);
    bool setCodingSchemeRef(const FSRecordRefT& ref) { return holdRef(m_schemeRef, ref); }

protected:
    explicit FSCodingValueC(uint8_t itemType);

private:
    bool fields(FSFieldListC& fields);

    char m_code[FS_TEXT_CAPACITY] = {};
    char m_description[FS_TEXT_CAPACITY] = {};
    char m_values[ATTRIBUTES][FS_TEXT_CAPACITY] = {};
    uint8_t m_types[ATTRIBUTES] = {};
    FSRecordRefT m_schemeRef;
};
