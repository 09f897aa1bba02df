#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/storage/FSCodelistNameC.h"

// One code of the code list (item type 20): number, object type, code,
// description and eight attribute definitions (name, default value, data
// type, mode). At most 326 bytes stored.
class FSCodelistC : public FSItemC
{
public:
    static constexpr int ATTRIBUTES = 8;

    FSCodelistC();
    ~FSCodelistC() override = default;

    bool store() override;
    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    void getTextId(std::string& textId) const override { textId = m_code; }
    virtual bool update();

    const char* getCode() const { return m_code; }
    void setCode(const char* code);
    const char* getDescription() const { return m_description; }
    void setDescription(const char* description);
    // -1 when the code has no number.
    int16_t getCodeNo() const { return m_codeNo; }
    void setCodeNo(int16_t number);
    uint8_t getObjectType() const { return m_objectType; }
    void setObjectType(uint8_t type);
    // Indexes outside 0 to 7: nullptr or 0, and setters change nothing.
    const char* getAttributeName(int index) const;
    void setAttributeName(int index, const char* name);
    const char* getAttributeValue(int index) const;
    void setAttributeValue(int index, const char* value);
    int32_t getAttributeType(int index) const;
    void setAttributeType(int index, int32_t type);
    int32_t getAttributeFlag(int index) const;
    void setAttributeFlag(int index, int32_t mode);

private:
    bool fields(FSFieldListC& fields);
    static bool isIndex(int index) { return index >= 0 && index < ATTRIBUTES; }

    int16_t m_codeNo = -1;
    uint8_t m_objectType = 0;
    char m_code[FS_TEXT_CAPACITY] = {};
    char m_description[FS_TEXT_CAPACITY] = {};
    char m_names[ATTRIBUTES][FS_TEXT_CAPACITY] = {};
    char m_values[ATTRIBUTES][FS_TEXT_CAPACITY] = {};
    int32_t m_types[ATTRIBUTES] = {};
    int32_t m_modes[ATTRIBUTES] = {};
};

// The first code of the code list with the number (stored order); -1 finds
// the first code without a number.
bool findCodeByNumber(int16_t number, FSRecordRefT& ref);
std::unique_ptr<FSCodelistC> loadCodeByNumber(int16_t number);
// The first code whose code equals the text (upper-cased), or matches it as a
// "*" pattern with the wildcard mode set.
bool findCodeByText(const char* text, FSRecordRefT& ref, bool wildcard);
// Deletes the whole stored code list, names included.
bool deleteCodeList();
