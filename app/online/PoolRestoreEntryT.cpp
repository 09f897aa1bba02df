/*
 * Clears, copies and checks one saved pool value, where valueType tells which value field counts.
 */
#include "app/online/PoolRestoreEntryT.h"

#include <cstring>

void PoolRestoreEntryT::clear()
{
    kind = 0;
    id = 0;
    valueType = 0;
    writeFlag = 0;
}

// Leaves writeFlag alone, so a caller that needs it copies it separately. Value fields of other
// types keep their old content.
void PoolRestoreEntryT::assign(const PoolRestoreEntryT& other)
{
    kind = other.kind;
    id = other.id;
    valueType = other.valueType;
    switch (valueType)
    {
    case TYPE_SHORT:
        shortValue = other.shortValue;
        break;
    case TYPE_DOUBLE:
        doubleValue = other.doubleValue;
        break;
    case TYPE_TEXT:
        std::memcpy(text, other.text, sizeof(text));
        // Ends the text even when the source fills all 24 bytes.
        text[TEXT_CAPACITY - 1] = '\0';
        break;
    default:
        break;
    }
}

bool PoolRestoreEntryT::isValid() const
{
    if (!hasKey())
        return false;
    if (kind == KIND_STATUS)
        return valueType == TYPE_SHORT;
    if (kind == KIND_SYSTEM_VALUE)
        return valueType != 0 && valueType != TYPE_SHORT;
    return true;
}
