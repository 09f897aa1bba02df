#pragma once
#include <cstdint>

#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSRecordRefT.h"

// The rows of the DEFINITIONS block: the stored codes in stored order, in
// one of two passes (the CODES rows, then the ATTRIBUTES rows). Texts are
// held escaped, each cut to 33 characters.
class IdexCodeListSourceC
{
public:
    static constexpr std::int32_t PASS_CODES = 10;
    static constexpr std::int32_t PASS_ATTRIBUTES = 11;
    static constexpr int ATTRIBUTES = 8;
    static constexpr int TEXT_SIZE = 34;

    explicit IdexCodeListSourceC(std::int32_t pass);

    // 0 when the current code loaded and its values are ready, else 1.
    short fetch(std::int32_t pass);
    // The CODES row or the ATTRIBUTES rows of the current values.
    void writeRow(std::int32_t pass);
    bool hasRecords() const { return m_hasRecords; }
    bool next() { return m_codes.next(); }
    bool isLast() const { return !m_hasRecords || m_codes.isLast(); }
    int getCount() { return m_codes.getCount(); }

private:
    struct AttributeT
    {
        char name[TEXT_SIZE];
        char code[TEXT_SIZE];
        char value[TEXT_SIZE];
        std::int32_t type;
        const char* mandatory;
        const char* hidden;
    };

    std::int32_t m_pass;
    bool m_hasRecords = false;
    FSRecordRefT m_ref;
    FSCodelistIteratorC m_codes;
    char m_code[TEXT_SIZE] = {};
    char m_description[TEXT_SIZE] = {};
    std::uint8_t m_objectType = 0;
    char m_codeNo[17] = {};
    AttributeT m_attributes[ATTRIBUTES] = {};
};
