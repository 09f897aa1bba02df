/*
 * Checks the byte streams at their edges: a raw buffer, a big-endian reader on top of it and a
 * writer with selectable byte order. Bytes come back signed, and -1 also marks the end, so a data
 * byte of 0xFF looks like the end to single-byte reads and peeks. The reader's good() tells how
 * much the last read obtained, and the final test feeds the writer's output back through the
 * reader.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/framework/UIStreamBufC.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"

TEST(StreamBuf, ReadsAndStopsAtTheEnd)
{
    const std::uint8_t bytes[] = {0x01, 0x80, 0x7F};
    UIStreamBufC buf(bytes, sizeof bytes);
    EXPECT_TRUE(buf.isValid());
    EXPECT_EQ(buf.peekByte(), 1);
    EXPECT_EQ(buf.getByte(), 1);
    EXPECT_EQ(buf.getByte(), -128);
    std::uint8_t out[8] = {};
    EXPECT_EQ(buf.read(out, 8), 1u);
    EXPECT_EQ(out[0], 0x7F);
    // Same value a 0xFF byte would give; the count from read() is what tells the end apart.
    EXPECT_EQ(buf.getByte(), -1);
    EXPECT_EQ(buf.read(out, 8), 0u);
    EXPECT_EQ(buf.getPosition(), 3);
    EXPECT_TRUE(buf.isValid());
}

TEST(StreamBuf, PutBackOnlyTheByteBefore)
{
    const std::uint8_t bytes[] = {0x05, 0x06};
    UIStreamBufC buf(bytes, sizeof bytes);
    EXPECT_EQ(buf.putBack(5), -1); // nothing before the start
    buf.getByte();
    EXPECT_EQ(buf.putBack(6), -1); // not the byte before
    EXPECT_EQ(buf.getPosition(), 1);
    EXPECT_EQ(buf.putBack(5), 5);
    EXPECT_EQ(buf.getPosition(), 0);
}

TEST(StreamBuf, NullDataIsInvalidAndReadsNothing)
{
    // The claimed length of 10 must not lead to a read through the null pointer.
    UIStreamBufC buf(nullptr, 10);
    EXPECT_FALSE(buf.isValid());
    EXPECT_EQ(buf.getByte(), -1);
    EXPECT_EQ(buf.getPosition(), 0);
}

TEST(IStream, ReadU16WithOneByteLeftTakesItAndFails)
{
    const std::uint8_t bytes[] = {0x12, 0x34, 0x56};
    UIiStreamC in(bytes, sizeof bytes);
    // -1 stands for "nothing read yet", distinct from the 0 of a read that got no bytes.
    EXPECT_EQ(in.good(), -1);
    std::uint16_t v = 0;
    ASSERT_TRUE(in.readU16(v));
    EXPECT_EQ(v, 0x1234);
    EXPECT_EQ(in.good(), 2);
    EXPECT_FALSE(in.readU16(v));
    EXPECT_EQ(in.good(), 1);
    // The failed read still consumed the lone 0x56, so a caller cannot retry it from the same
    // position.
    EXPECT_EQ(in.getBuffer().getPosition(), 3);
    EXPECT_FALSE(in.readU16(v));
    EXPECT_EQ(in.good(), 0);
}

TEST(IStream, ReadU32BigEndianAndShort)
{
    const std::uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    UIiStreamC in(bytes, sizeof bytes);
    std::uint32_t v = 0;
    ASSERT_TRUE(in.readU32(v));
    EXPECT_EQ(v, 0x01020304u);
    EXPECT_FALSE(in.readU32(v));
    EXPECT_EQ(in.good(), 2);
    // The short read leaves the earlier value in place, with no partial bytes mixed in.
    EXPECT_EQ(v, 0x01020304u);
}

TEST(IStream, PeekU16)
{
    const std::uint8_t plain[] = {0x01, 0x02};
    UIiStreamC a(plain, sizeof plain);
    EXPECT_EQ(a.peekU16(), 258);
    EXPECT_EQ(a.getBuffer().getPosition(), 0);
    const std::uint8_t ff[] = {0xFF, 0x02};
    // A 0xFF in either half makes the whole peek -1; 0x02FF below would otherwise be 767.
    EXPECT_EQ(UIiStreamC(ff, 2).peekU16(), -1);
    const std::uint8_t ff2[] = {0x02, 0xFF};
    EXPECT_EQ(UIiStreamC(ff2, 2).peekU16(), -1);
    const std::uint8_t negative[] = {0x80, 0x01};
    // The result is signed: 0x8001 is 32769, less 65536 gives -32767.
    EXPECT_EQ(UIiStreamC(negative, 2).peekU16(), -32767);
    EXPECT_EQ(UIiStreamC(plain, 1).peekU16(), -1);
}

TEST(IStream, ReadByteOfFFClearsGoodAndAdvances)
{
    const std::uint8_t bytes[] = {0xFF, 0x07};
    UIiStreamC in(bytes, sizeof bytes);
    EXPECT_EQ(in.readByte(), -1);
    EXPECT_EQ(in.good(), 0);
    EXPECT_EQ(in.readByte(), 7);
    EXPECT_EQ(in.good(), 1);
    EXPECT_EQ(in.peekByte(), -1);
    EXPECT_EQ(in.good(), 0);
    EXPECT_EQ(in.readByte(), -1);
}

TEST(OStream, WritesInTheOrderOfItsMode)
{
    UIoStreamC big;
    big.setMode(UIoStreamC::MODE_BIG_ENDIAN);
    // The return value signals success and is no byte count: two and four bytes both give 1.
    EXPECT_EQ(big.writeU16(0x1234), 1);
    EXPECT_EQ(big.writeU32(0xA1B2C3D4u), 1);
    EXPECT_EQ(big.bytes(), std::string("\x12\x34\xA1\xB2\xC3\xD4", 6));
    UIoStreamC little;
    little.setMode(UIoStreamC::MODE_LITTLE_ENDIAN);
    little.writeU16(0x1234);
    little.writeU32(0xA1B2C3D4u);
    EXPECT_EQ(little.bytes(), std::string("\x34\x12\xD4\xC3\xB2\xA1", 6));
}

TEST(OStream, BytesWrittenReadBackThroughTheInputStream)
{
    UIoStreamC out;
    out.setMode(UIoStreamC::MODE_BIG_ENDIAN);
    out.writeU16(3);
    out.writeU32(70000);
    const std::string bytes = out.bytes();
    // The bytes are 00 03 00 01 11 70, so the length must come from size(); a zero-terminated view
    // would be empty.
    UIiStreamC in(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    std::uint16_t a = 0;
    std::uint32_t b = 0;
    EXPECT_TRUE(in.readU16(a));
    EXPECT_TRUE(in.readU32(b));
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 70000u);
}
