#pragma once
#include <cstdint>

// One pool value kept for writing back: the pool kind (1 system value,
// 2 status; other non-zero kinds are carried but never written back), the
// id in that pool, the value type (1 16-bit, 2 double, 3 text of up to 23
// characters) with the value, and the flag a double is written back with.
struct PoolRestoreEntryT
{
    static constexpr std::int32_t KIND_SYSTEM_VALUE = 1;
    static constexpr std::int32_t KIND_STATUS = 2;
    static constexpr std::int32_t TYPE_SHORT = 1;
    static constexpr std::int32_t TYPE_DOUBLE = 2;
    static constexpr std::int32_t TYPE_TEXT = 3;
    static constexpr int TEXT_CAPACITY = 24;

    std::int32_t kind = 0;
    std::uint16_t id = 0;
    std::int32_t valueType = 0;
    std::int16_t shortValue = 0;
    double doubleValue = 0.0;
    char text[TEXT_CAPACITY] = {};
    std::uint8_t writeFlag = 0;

    void clear();
    // Kind, id, value type and the value of that type.
    void assign(const PoolRestoreEntryT& other);
    // A status holds a 16-bit value, a system value a double or a text.
    bool isValid() const;
    bool hasKey() const { return kind != 0 && id != 0; }
    bool sameKey(const PoolRestoreEntryT& other) const { return kind == other.kind && id == other.id; }
};
