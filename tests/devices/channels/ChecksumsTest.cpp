/*
 * Checks the checksum helpers against zlib and hand-worked sums, then the device error table
 * through its free functions and through the interface it provides. The checksum tests share
 * nothing. The table test works on process-wide state, so it silences the debug sink first, and
 * destroys the singleton and clears the sink at the end.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>
#include <zlib.h>

#include "devices/channels/Checksums.h"
#include "devices/channels/DeviceErrorTableC.h"
#include "devices/sensors/SensorErrorsIC.h"
#include "platform/DebugOutput.h"

namespace
{
TEST(Checksums, Crc32IsTheIeeeCrcThatZlibComputes)
{
    EXPECT_EQ(crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(crc32("", 0), 0u);
    std::mt19937 random(26);
    for (size_t length : {1u, 3u, 255u, 4096u, 100003u})
    {
        std::vector<unsigned char> bytes(length);
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(random());
        uint32_t expected = uint32_t(::crc32(0L, bytes.data(), uInt(bytes.size())));
        EXPECT_EQ(crc32(bytes.data(), bytes.size()), expected) << length;
        EXPECT_TRUE(checkCrc32(expected, bytes.data(), bytes.size()));
        // For the single byte length / 2 is 0, so the index stays inside the vector.
        bytes[length / 2] ^= 0x10;
        EXPECT_FALSE(checkCrc32(expected, bytes.data(), bytes.size())) << "one flipped bit";
    }
}

TEST(Checksums, ByteSumIsA32BitSumOfUnsignedBytes)
{
    // 255 + 1 + 128 is 384, or 0x180. Signed bytes would give -128, and a sum kept in 8 bits would
    // give the 0x80 refused below.
    const unsigned char bytes[] = {0xFF, 0x01, 0x80};
    EXPECT_TRUE(checkByteSum(0x180, bytes, 3)) << "bytes count unsigned";
    EXPECT_FALSE(checkByteSum(0x80, bytes, 3));
    EXPECT_TRUE(checkByteSum(0, bytes, 0));
    // 20,000,000 times 255 is 5,100,000,000, which wraps past 2^32 to 805,032,704.
    std::vector<unsigned char> many(20000000, 0xFF);
    EXPECT_TRUE(checkByteSum(uint32_t(20000000u * 255u), many.data(), many.size()));
}

TEST(DeviceErrors, TheTableHoldsFiveDevicesAndRefusesOthers)
{
    plat::setDebugSink([](const std::string&) {});
    DeviceErrorTableC* table = DeviceErrorTableC::getInstance();
    EXPECT_EQ(SensorErrorsIC::instance(), table) << "the provider of the interface";
    unsigned short code = 77;
    EXPECT_EQ(getDeviceError(TMC_SENSOR_DEVICE(5), code), 2);
    EXPECT_EQ(code, 77) << "output unchanged";
    EXPECT_EQ(setDeviceError(TMC_SENSOR_DEVICE(5), 1), 2);
    EXPECT_EQ(setDeviceError(TMC_SENSOR_DEVICE(-1), 1), 2);
    EXPECT_EQ(setDeviceError(TMC_SENSOR_DEVICE(2), 600), 0);
    EXPECT_EQ(SensorErrorsIC::instance()->getDeviceError(TMC_SENSOR_DEVICE(2), code), 0);
    EXPECT_EQ(code, 600);
    EXPECT_EQ(getDeviceError(TMC_SENSOR_DEVICE(4), code), 0);
    EXPECT_EQ(code, 0);
    DeviceErrorTableC::destroyInstance();
    EXPECT_EQ(SensorErrorsIC::instance(), nullptr);
    plat::setDebugSink({});
}
} // namespace
