// The flash storage object on the simulated flash disk (a file under the
// root, 0xFF where erased) and data flash: verified writes, region writes,
// bad blocks and their bounded scan.
#include "devices/SystemUtility/FlashDiskC.h"
#include "platform/DebugOutput.h"
#include "platform/FlashDiskDriverC.h"
#include "support/TempRootC.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
// The addresses below assume 0x80000 bytes per block, so a block number is the address divided by
// that: 0x100000 is block 2 and 0x200000 is block 4.
constexpr uint32_t BLOCK = FlashDiskC::DISK_BLOCK;

class FlashDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.valid());
        fs::create_directories(m_root.host("Windows"));
        plat::FlashDiskDriverC::instance().reset();
        // Traces are gathered in one string because the tests only search it for a message. The
        // sink captures this, so TearDown has to remove it.
        plat::setDebugSink([this](const std::string& line) { m_traces += line + "\n"; });
    }
    void TearDown() override
    {
        plat::setDebugSink({});
        plat::FlashDiskDriverC::instance().reset();
    }
    std::string file(const char* name) const
    {
        // A missing file reads as an empty string, so tests check the size before they look at the
        // contents.
        std::ifstream in(m_root.host(std::string("Windows/") + name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The flash disk as a file of known bytes, size bytes long.
    void fillDisk(uint32_t size, char byte)
    {
        std::ofstream(m_root.host("Windows/flashdisk.bin"), std::ios::binary) << std::string(size, byte);
    }
    void badBlocks(const std::string& list)
    {
        // Opening the stream truncates the file, so each call replaces the whole list of block
        // numbers; an empty string means no bad blocks.
        std::ofstream(m_root.host("Windows/flashdisk-badblocks.txt")) << list;
    }
    static bool all(const std::string& bytes, size_t from, size_t to, char value)
    {
        // If no other byte is found, the search returns npos, which is not below any end position.
        // Bytes from "to" onwards do not matter.
        return bytes.find_first_not_of(value, from) >= to;
    }

    TempRootC m_root;
    std::string m_traces;
};

TEST_F(FlashDisk, DataFlashWriteIsVerifiedAndOtherModesTouchNothing)
{
    FlashDiskC flash;
    std::vector<uint8_t> data(100);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7);
    // The write reads the flash back into the caller's buffer, so the expected bytes must be kept
    // in a separate copy.
    const std::vector<uint8_t> written = data;
    EXPECT_EQ(flash.access(FlashDiskC::MODE_WRITE, 0x1000, 100, data.data()), 0);
    EXPECT_EQ(data, written) << "the buffer holds what the flash holds";
    const std::string image = file("dataflash.bin");
    ASSERT_EQ(image.size(), 0x2000u) << "the 4,096-byte block was erased";
    EXPECT_EQ(image.substr(0x1000, 100), std::string(written.begin(), written.end()));
    EXPECT_TRUE(all(image, 0x1000 + 100, 0x2000, '\xFF'));

    const std::string before = file("dataflash.bin");
    // An unknown mode counts as success but must leave both the flash image and the buffer
    // unchanged.
    EXPECT_EQ(flash.access(7, 0x1000, 100, data.data()), 0);
    EXPECT_EQ(file("dataflash.bin"), before);
    EXPECT_EQ(data, written);
    EXPECT_FALSE(fs::exists(m_root.host("Windows/flashdisk.bin")));
}

TEST_F(FlashDisk, RegionWritesEraseTheBlocksTheyCoverAndRefuseUnalignedData)
{
    fillDisk(3 * BLOCK, '\0');
    FlashDiskC flash;
    alignas(4) uint8_t six[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The buffer is aligned and eight bytes long, so only the length of 6, which is no multiple of
    // four, can cause the refusal. It must come before the erase, as the untouched disk shows.
    EXPECT_EQ(flash.writeRegion(six, 6, 0x80000), 29959);
    EXPECT_NE(m_traces.find("ReadFile Failed!"), std::string::npos) << m_traces;
    EXPECT_TRUE(all(file("flashdisk.bin"), 0, 3 * BLOCK, '\0')) << "nothing erased";
    EXPECT_EQ(flash.writeRegion(nullptr, 8, 0), 29959);

    std::vector<uint8_t> data(1024, 0x5A);
    // The data ends at 0x80000 + 1280, inside block 1, yet block 2 is expected to be erased as
    // well. Callers must not count on the contents of the block after the region.
    EXPECT_EQ(flash.writeRegion(data.data(), uint32_t(data.size()), 0x80000 + 256), 0);
    const std::string disk = file("flashdisk.bin");
    ASSERT_EQ(disk.size(), 3 * BLOCK);
    EXPECT_TRUE(all(disk, 0, BLOCK, '\0')) << "the block before stays";
    EXPECT_TRUE(all(disk, BLOCK, BLOCK + 256, '\xFF'));
    EXPECT_TRUE(all(disk, BLOCK + 256, BLOCK + 256 + 1024, '\x5A'));
    EXPECT_TRUE(all(disk, BLOCK + 256 + 1024, 3 * BLOCK, '\xFF')) << "blocks 0x80000 and 0x100000 erased";

    // A write into a bad block fails after the erase of the good one (kept).
    badBlocks("2\n");
    EXPECT_EQ(flash.writeRegion(data.data(), uint32_t(data.size()), 0x100000), 29959);
    EXPECT_NE(m_traces.find("Write file Failed!"), std::string::npos);
    // The size comes first and the address second: block 2 is still listed as bad and refuses the
    // erase, while block 0 accepts it.
    EXPECT_FALSE(flash.eraseRegion(BLOCK, 0x100000));
    EXPECT_TRUE(flash.eraseRegion(BLOCK, 0));
    EXPECT_TRUE(all(file("flashdisk.bin"), 0, BLOCK, '\xFF'));
}

TEST_F(FlashDisk, BlockWritesSkipBadBlocksAndTheScanEndsWithTheDisk)
{
    FlashDiskC flash;
    std::vector<uint8_t> data(BLOCK);
    // A period of 251 does not divide the block size or any power of two, so data shifted by a
    // page or a sector would not match.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i % 251);
    const std::vector<uint8_t> original = data;
    // Starts at a value no case expects, so the check proves that the call sets it.
    uint32_t skipped = 9;

    // Block 4 is the target at 0x200000, so the data moves on to block 5 at 0x280000 and the disk
    // file ends at 0x300000.
    badBlocks("4\n");
    EXPECT_EQ(flash.writeBlockWithReadBack(data.data(), BLOCK, 0x200000, skipped), 0);
    EXPECT_EQ(skipped, 1u);
    EXPECT_EQ(data, original) << "read back into the caller's buffer";
    const std::string disk = file("flashdisk.bin");
    ASSERT_EQ(disk.size(), 0x300000u);
    EXPECT_EQ(disk.substr(0x280000, BLOCK), std::string(original.begin(), original.end()));
    EXPECT_TRUE(all(disk, 0, 0x280000, '\xFF'));

    struct
    {
        const char* what;
        std::string bad;
        bool queryFails;
        uint32_t count;
    } cases[] = {
        {"every block from 0x200000 on bad", "", false, 124},
        {"the query failing", "", true, 0},
        {"no bad block", "", false, 0},
    };
    // Blocks 4 to 127 are 124 blocks. The scan has to end at the last block of the disk and report
    // that number instead of searching on.
    for (int b = 4; b < 128; ++b)
        cases[0].bad += std::to_string(b) + "\n";
    for (const auto& c : cases)
    {
        badBlocks(c.bad);
        plat::FlashDiskDriverC::instance().refuseCode(plat::FlashDiskDriverC::IOCTL_BLOCK_STATUS, c.queryFails);
        EXPECT_EQ(flash.countBadBlocks(0x200000, BLOCK), c.count) << c.what;
        // A count of 0 is ambiguous: it is returned for a good block and also when the status
        // query fails. The write succeeds only in the first case, so the flag has to be part of
        // the condition.
        const short expected = c.count == 0 && !c.queryFails ? 0 : 29959;
        EXPECT_EQ(flash.writeBlockWithReadBack(data.data(), BLOCK, 0x200000, skipped), expected) << c.what;
        EXPECT_EQ(skipped, c.count) << c.what;
    }
    plat::FlashDiskDriverC::instance().refuseCode(plat::FlashDiskDriverC::IOCTL_BLOCK_STATUS, false);
    alignas(4) uint8_t odd[4] = {};
    // The buffer is valid and aligned, so only the length of 3 is at fault; the null pointer below
    // comes with a valid length for the same reason.
    EXPECT_EQ(flash.writeBlockWithReadBack(odd, 3, 0, skipped), 29959);
    EXPECT_NE(m_traces.find("Check point failed."), std::string::npos);
    EXPECT_EQ(flash.writeBlockWithReadBack(nullptr, 4, 0, skipped), 29959);
    EXPECT_NE(m_traces.find("Write enterance pointer null"), std::string::npos);
}

} // namespace
