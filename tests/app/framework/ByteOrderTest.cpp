/*
 * Pins the byte helpers to high byte first by checking single bytes as well as read-backs, because
 * a write and a read sharing the same wrong order would still agree.
 */
#include <gtest/gtest.h>

#include "app/framework/ByteOrder.h"

TEST(ByteOrder, FixedWidthFieldsAreHighByteFirst)
{
    std::uint8_t b[4] = {};
    writeU16BE(b, 0x12345678u); // only the low 16 bits
    EXPECT_EQ(b[0], 0x56);
    EXPECT_EQ(b[1], 0x78);
    EXPECT_EQ(readU16BE(b), 0x5678);

    writeU32BE(b, 0xA1B2C3D4u);
    EXPECT_EQ(b[0], 0xA1);
    EXPECT_EQ(b[3], 0xD4);
    EXPECT_EQ(readU32BE(b), 0xA1B2C3D4u);
}

TEST(ByteOrder, VariableWidthKeepsLowBytes)
{
    struct Case
    {
        unsigned n;
        std::uint32_t written;
        std::uint32_t readBack;
    };
    const Case cases[] = {
        {0, 0xAABBCCDD, 0},        {1, 0xAABBCCDD, 0xDD},       {2, 0xAABBCCDD, 0xCCDD},
        {3, 0xAABBCCDD, 0xBBCCDD}, {4, 0xAABBCCDD, 0xAABBCCDD},
    };
    for (const Case& c : cases) {
        // Longer than the widest write, so b[n] is still a guard byte after n bytes are written,
        // from n = 0 up to n = 4.
        std::uint8_t b[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        writeUIntBE(b, c.written, c.n);
        EXPECT_EQ(readUIntBE(b, c.n), c.readBack) << c.n;
        EXPECT_EQ(b[c.n], 0xEE) << "wrote past " << c.n << " bytes";
    }
    std::uint8_t b[3] = {0x01, 0x02, 0x03};
    EXPECT_EQ(readUIntBE(b, 3), 0x010203u);
}
