#pragma once
#include <cstdint>

#include "app/exchange/userformat/FormatLineT.h"
#include "app/exchange/userformat/FormatValueT.h"

// Where the conversion engine gets the values its fields name and where the
// scan side puts the values it reads. Every operation answers 1 for a value
// delivered or stored, 3 for none.
class CAdaptor
{
public:
    virtual ~CAdaptor() = default;

    virtual short getValue(std::uint16_t valueId, FormatValueT& value, std::uint8_t valueKind) = 0;
    virtual short getSourceKind() = 0;
    virtual short getFieldValue(FormatFieldT& field, FormatValueT& value, std::uint8_t valueKind) = 0;
    virtual short putFieldValue(const FormatFieldT& field, const FormatValueT& value, std::uint8_t valueKind) = 0;
    virtual short putValue(std::uint16_t valueId, const FormatValueT& value, std::uint8_t valueKind) = 0;
};
