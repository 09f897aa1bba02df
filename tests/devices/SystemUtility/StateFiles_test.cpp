/*
 * Checks the files in which the utility keeps its state, byte by byte: version slots in the flash
 * image, the power record and the Wi-Fi list. Each test drives the public calls and then reads the
 * file below the temporary root directly, so the layout is pinned independently of the code that
 * reads it back. Some tests prepare a damaged, foreign or blocked file first, to fix what happens
 * with content the utility did not write.
 */
#include "UtilityFixture.h"
#include "devices/SystemUtility/SysInfoFileC.h"
#include "devices/SystemUtility/VersionSlotsC.h"
#include "devices/SystemUtility/WifiInfoFileC.h"
#include "platform/LocalTime.h"
#include "platform/PrivateFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace
{
namespace fs = std::filesystem;

class StateFilesTest : public UtilityFixture
{
protected:
    // Reads the whole file and cuts out the wanted range, clipped to the file's end. An offset at
    // or past the end gives an empty vector, and so does a file that cannot be opened.
    std::vector<uint8_t> readHost(const std::string& relative, size_t offset = 0, size_t length = SIZE_MAX)
    {
        std::ifstream in(m_root.host(relative), std::ios::binary);
        std::vector<uint8_t> all((std::istreambuf_iterator<char>(in)), {});
        if (offset >= all.size())
            return {};
        return std::vector<uint8_t>(all.begin() + long(offset), all.begin() + long(std::min(all.size(), offset + length)));
    }
    std::string slotText(int slot)
    {
        // Slots lie back to back, 25 bytes each, so slot 4 starts 100 bytes into the area.
        auto bytes = readHost("Windows/dataflash.bin", VersionSlotsC::AREA_OFFSET + 25 * slot, 25);
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(StateFilesTest, VersionSlotIsWrittenByteExactAndReadBack)
{
    SystemUtilityC* u = utility();
    // The fields are main, sub, special, build, day, month and year. Printed with their dots and a
    // closing space they fill exactly 25 characters.
    FwVersionT v{3, 7, 0, 12, 1, 2, 2024};
    EXPECT_EQ(u->setVersion(4, v), 0);
    EXPECT_EQ(slotText(4), "03.07.00.0012.01.02.2024 ");
    FwVersionT back;
    EXPECT_EQ(u->getVersion(4, back), 0);
    EXPECT_EQ(std::vector<short>({back.main, back.sub, back.special, back.build, back.day, back.month, back.year}),
              std::vector<short>({3, 7, 0, 12, 1, 2, 2024}));

    // The other slots keep what they held; a field wider than its column
    // pushes the rest, and only 25 characters go in.
    FwVersionT wide{1, 2, 3, 12345, 4, 5, 2025};
    // Build 12345 makes the text 26 characters long, so the closing space is lost and slot 1 is
    // not touched. Reading back takes four digits for the build, hence 1234 below.
    EXPECT_EQ(u->setVersion(0, wide), 0);
    EXPECT_EQ(slotText(0), "01.02.03.12345.04.05.2025");
    EXPECT_EQ(slotText(4), "03.07.00.0012.01.02.2024 ");
    FwVersionT image;
    EXPECT_EQ(u->getFwVersion(image), 0);
    EXPECT_EQ(image.build, 1234);

    // An erased slot reads as zeros; slots outside the area are refused.
    FwVersionT erased{9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(u->getVersion(15, erased), 0);
    EXPECT_EQ(erased.main, 0);
    EXPECT_EQ(erased.year, 0);
    EXPECT_EQ(u->getVersion(16, erased), 2);
    EXPECT_EQ(u->setVersion(-1, v), 2);
}

TEST_F(StateFilesTest, KeyboardSlotsFollowTheKeyboardsOnlyWhenTheyDiffer)
{
    SystemUtilityC* u = utility();
    KeyMonitorC::getInstance()->init();
    // The word 0x1203 stands for version 2.3 and 0x1415 for 4.15. Keyboard 1 belongs to slot 4 and
    // keyboard 2 to slot 12.
    plat::KeyboardModuleDriverC::instance().setVersionWords(0, 0x1203, 0x1203);
    plat::KeyboardModuleDriverC::instance().setVersionWords(1, 0x1415, 0x1415);
    // Only main and sub match the keyboard here. The special field 7 and the date survive the
    // sync, so those do not count as a difference; a rewrite would have zeroed them, as in slot 4.
    u->setVersion(12, FwVersionT{4, 15, 7, 0, 3, 3, 2023}); // keyboard 2 up to date
    u->syncKeyboardVersions();
    EXPECT_EQ(slotText(4), "02.03.00.0000.00.00.0000 ");
    EXPECT_EQ(slotText(12), "04.15.07.0000.03.03.2023 "); // left as it was

    // A keyboard that does not answer leaves its slot alone.
    u->setVersion(4, FwVersionT{9, 9, 0, 0, 0, 0, 0});
    plat::KeyboardModuleDriverC::instance().setRefusing(true);
    u->syncKeyboardVersions();
    EXPECT_EQ(slotText(4), "09.09.00.0000.00.00.0000 ");
}

// There is no image loader on the host: the running build is the installed
// image, and its slot says so instead of an erased slot's zeros.
TEST_F(StateFilesTest, ImageSlotCarriesTheRunningBuildsVersion)
{
    SystemUtilityC* u = utility();
    const FwVersionT build = VersionSlotsC::buildVersion();
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%02d.%04d.%02d.%02d.%04d ", build.main, build.sub, build.special,
                  build.build, build.day, build.month, build.year);
    EXPECT_GE(build.year, 2024);
    // Slot 4 is filled as a neighbour, to show that the image sync writes slot 0 alone.
    u->setVersion(4, FwVersionT{2, 3, 0, 0, 0, 0, 0});
    // The slot starts out zeroed, then with another version, then already correct; the outcome has
    // to be the same text in each case.
    for (const FwVersionT& before : {FwVersionT{}, FwVersionT{0, 0, 9, 17, 1, 1, 2020}, build})
    {
        u->setVersion(0, before);
        u->syncImageVersion();
        EXPECT_EQ(slotText(0), text);
        EXPECT_EQ(slotText(4), "02.03.00.0000.00.00.0000 ") << "the other slots stay";
    }
    FwVersionT image;
    EXPECT_EQ(u->getFwVersion(image), 0);
    EXPECT_EQ(std::vector<short>({image.main, image.sub, image.build, image.year}),
              std::vector<short>({build.main, build.sub, build.build, build.year}));
}

TEST_F(StateFilesTest, VersionWriteThatCannotReachTheFlashFails)
{
    SystemUtilityC* u = utility();
    // The flash's backing store cannot be made where a file blocks its folder.
    fs::remove_all(m_root.host("Windows"));
    // The temporary stream closes at the end of the statement, which leaves a plain file where the
    // folder should be.
    std::ofstream(m_root.host("Windows")) << "not a folder";
    EXPECT_EQ(u->setVersion(4, FwVersionT{1, 1, 0, 0, 0, 0, 0}), 3);
}

TEST_F(StateFilesTest, AbnormalShutdownIsCountedOnceAndOrderlyOnesAreNot)
{
    SystemUtilityC* u = utility();
    unsigned long count = 77;
    // A fresh file counts as orderly, and the caller's count stays at 77 because nothing abnormal
    // is reported.
    EXPECT_TRUE(u->checkPowerInfo(count)); // a fresh file
    EXPECT_EQ(count, 77u);
    EXPECT_EQ(fs::file_size(m_root.host("Internal Memory/Debug/SysInfo.sys")), 44u);

    EXPECT_TRUE(u->writePowerInfo(true)); // an orderly power transition
    // This check uses up the orderly mark and leaves the first four bytes at zero. The next check
    // finds no new mark, so it reports an abnormal shutdown and counts 1.
    EXPECT_TRUE(u->checkPowerInfo(count));
    auto before = readHost("Internal Memory/Debug/SysInfo.sys");
    EXPECT_EQ(std::vector<uint8_t>(before.begin(), before.begin() + 4), std::vector<uint8_t>(4, 0));

    EXPECT_FALSE(u->checkPowerInfo(count)); // no transition in between
    EXPECT_EQ(count, 1u);
    auto after = readHost("Internal Memory/Debug/SysInfo.sys");
    ASSERT_EQ(after.size(), 44u);
    // The record holds the last alive time at bytes 4 to 19, the last abnormal time at 22 to 37
    // and the count at 40 to 43, lowest byte first.
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 22, after.begin() + 38),
              std::vector<uint8_t>(before.begin() + 4, before.begin() + 20)); // last alive -> last abnormal
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 40, after.end()), (std::vector<uint8_t>{1, 0, 0, 0}));

    char text[40] = "untouched";
    unsigned long last = 0;
    EXPECT_EQ(u->getLastAbnormalShutdownTime(last, text, sizeof text), 1);
    EXPECT_EQ(last, 1u);
    plat::SystemTimeT t;
    // The time is stored as 16-bit fields, low byte first. Bytes 8 and 9 are skipped, since the
    // printed text does not use them.
    t.year = uint16_t(before[4] | before[5] << 8);
    t.month = uint16_t(before[6] | before[7] << 8);
    t.day = uint16_t(before[10] | before[11] << 8);
    t.hour = uint16_t(before[12] | before[13] << 8);
    t.minute = uint16_t(before[14] | before[15] << 8);
    t.second = uint16_t(before[16] | before[17] << 8);
    char expected[40];
    std::snprintf(expected, sizeof expected, "%02d.%02d.%d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
                  t.second);
    EXPECT_STREQ(text, expected);

    EXPECT_EQ(u->cleanPowerInfo(), 0);
    // The first call has already cleaned the record, so the second returns 26, and asking for the
    // last shutdown time returns 0 instead of 1.
    EXPECT_EQ(u->cleanPowerInfo(), 26);
    EXPECT_EQ(u->getLastAbnormalShutdownTime(last, text, sizeof text), 0);
}

// The time fields come from a file: the largest values still fit the
// caller's buffer, cut and terminated, and nothing beyond it is written.
TEST_F(StateFilesTest, AbnormalShutdownTimeStaysInsideTheCallersBuffer)
{
    std::filesystem::create_directories(m_root.host("Internal Memory/Debug"));
    // Bytes of 0xFF make every time field 65535, the widest a 16-bit value can print. The count is
    // set to 1 because a count of 0 would leave the text unwritten.
    std::vector<uint8_t> image(44, 0xFF);
    image[40] = 1;
    image[41] = image[42] = image[43] = 0;
    {
        // The inner block closes the stream, so the bytes are on disk before the utility reads
        // them.
        std::ofstream out(m_root.host("Internal Memory/Debug/SysInfo.sys"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    }
    const char full[] = "65535.65535.65535 65535:65535:65535";
    // The full text has 35 characters. Size 1 leaves room for the terminator only, 12 cuts in the
    // middle, 35 loses the last digit and 36 just fits.
    for (size_t size : {size_t(1), size_t(12), sizeof full - 1, sizeof full})
    {
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        unsigned long count = 0;
        EXPECT_EQ(utility()->getLastAbnormalShutdownTime(count, buffer, size), 1);
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(std::string(buffer), std::string(full, size - 1)) << size;
        for (size_t i = size; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], '#') << "byte " << i << " of a buffer of " << size;
    }
}

TEST_F(StateFilesTest, NoAbnormalShutdownLeavesTheTextUntouched)
{
    SystemUtilityC* u = utility();
    unsigned long count = 0;
    u->checkPowerInfo(count);
    char text[20] = "untouched";
    unsigned long last = 5;
    // The return value 1 says that a record exists, not that a shutdown was abnormal; the count of
    // 0 tells that.
    EXPECT_EQ(u->getLastAbnormalShutdownTime(last, text, sizeof text), 1);
    EXPECT_EQ(last, 0u);
    EXPECT_STREQ(text, "untouched");
}

TEST_F(StateFilesTest, WifiRecordsAreRewrittenInPlaceAndKeptPrivate)
{
    std::vector<std::string> trace;
    // The fixture switches debug output off, so it is enabled here to collect the lines that are
    // searched for passwords at the end.
    plat::setDebugOutputEnabled(true);
    plat::setDebugSink([&](const std::string& line) { trace.push_back(line); });

    SystemUtilityC* u = utility();
    char a[] = "Site-A", b[] = "Site-B";
    char p1[] = "first-secret", p2[] = "other-secret", p3[] = "third-secret";
    EXPECT_EQ(u->saveSsid(a, p1), 0);
    EXPECT_EQ(u->saveSsid(b, p2), 0);
    auto header = readHost("Internal Memory/System/WIFIInfo.sys", 0, 3);
    EXPECT_EQ(std::string(header.begin(), header.end()), "001");
    EXPECT_EQ(u->saveSsid(a, p3), 0);

    // The file is a three-digit header followed by records of 50 bytes, so two records make 3 + 2
    // * 50 = 103. Saving Site-A again reuses record 0, and the header changes from 001 to 000, the
    // record saved last.
    EXPECT_EQ(fs::file_size(m_root.host("Internal Memory/System/WIFIInfo.sys")), 103u);
    header = readHost("Internal Memory/System/WIFIInfo.sys", 0, 3);
    EXPECT_EQ(std::string(header.begin(), header.end()), "000");
    auto record = readHost("Internal Memory/System/WIFIInfo.sys", 3, 50);
    // A record is 30 bytes of network name and 20 bytes of password, both padded with zeros. The
    // full comparison also shows that nothing of the longer or older text remains.
    std::vector<uint8_t> expected(50, 0);
    std::memcpy(expected.data(), "Site-A", 6);
    std::memcpy(expected.data() + 30, "third-secret", 12);
    EXPECT_EQ(record, expected);

    char password[20];
    std::memset(password, '#', sizeof password);
    EXPECT_EQ(u->checkSsid(a, password), 0);
    EXPECT_STREQ(password, "third-secret");
    // A null password pointer is allowed and asks only whether the name is known.
    EXPECT_EQ(u->checkSsid(b, nullptr), 0);
    char c[] = "site-a"; // exact comparison
    EXPECT_EQ(u->checkSsid(c, password), 26);

    // Only the owner may read the passwords.
    EXPECT_TRUE(plat::isOwnerOnlyFile(WifiInfoFileC::PATH));
    struct stat st{};
    ASSERT_EQ(::stat(m_root.host("Internal Memory/System/WIFIInfo.sys").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);

    // Fields that would cut the password are refused, not truncated.
    char longPassword[] = "12345678901234567890";
    char longSsid[] = "123456789012345678901234567890";
    char ok[] = "ok";
    EXPECT_EQ(u->saveSsid(a, longPassword), 26);
    EXPECT_EQ(u->saveSsid(longSsid, ok), 26);
    EXPECT_EQ(u->checkSsid(a, password), 0);
    EXPECT_STREQ(password, "third-secret");

    // The sink holds a reference to the local trace, so it is removed before the test ends.
    plat::setDebugSink({});
    plat::setDebugOutputEnabled(false);
    for (const std::string& line : trace)
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(StateFilesTest, WifiFileMadeByOthersIsTightened)
{
    std::ofstream(m_root.host("Internal Memory/System/WIFIInfo.sys")) << "000";
    // The permissions are opened explicitly because the process's umask would otherwise decide
    // them at creation.
    fs::permissions(m_root.host("Internal Memory/System/WIFIInfo.sys"), fs::perms::all);
    char s[] = "Net", p[] = "pw";
    EXPECT_EQ(utility()->saveSsid(s, p), 0);
    EXPECT_TRUE(plat::isOwnerOnlyFile(WifiInfoFileC::PATH));
    char none[] = "x";
    EXPECT_EQ(utility()->checkSsid(none, nullptr), 26);
    fs::remove(m_root.host("Internal Memory/System/WIFIInfo.sys"));
    EXPECT_EQ(utility()->checkSsid(s, nullptr), 26);
}
} // namespace
