#include "PoolFixture.h"

#include "devices/SPLMgr/PoolCrc.h"
#include "devices/SPLMgr/PoolFileUtiC.h"
#include "devices/SPLMgr/SPLRecordT.h"
#include "devices/SPLMgr/SPLValueTableC.h"

#include <zlib.h>

#include <cstring>
#include <random>

namespace
{
constexpr size_t SIZE = 64;
constexpr size_t TAIL = 8;
const std::u16string U1 = u"\\Internal Memory\\System\\T1.conf";
const std::u16string U2 = u"\\Internal Memory\\System\\T2.conf";
const std::u16string DEF = u"\\Windows\\TDEF.conf";

// A valid image: data bytes all `fill`, CRC by zlib, the given counter.
std::vector<uint8_t> image(uint8_t fill, uint32_t counter)
{
    std::vector<uint8_t> b(SIZE, fill);
    uint32_t crc = uint32_t(crc32(0L, b.data(), uInt(SIZE - TAIL)));
    putLe32(b.data() + SIZE - TAIL, crc);
    putLe32(b.data() + SIZE - TAIL + 4, counter);
    return b;
}

std::vector<uint8_t> damaged(std::vector<uint8_t> b)
{
    b[3] ^= 0x40;
    return b;
}

enum FileT
{
    MISSING,
    GOOD_OLD,   // fill 1, counter 5
    GOOD_NEW,   // fill 2, counter 9
    BAD_CRC_NEW, // counter 9 but wrong CRC
    TRUNCATED,
};
} // namespace

TEST(PoolCrcTest, MatchesZlibOnEveryLength)
{
    std::mt19937 rng(7);
    std::vector<uint8_t> data(13000);
    for (auto& b : data)
        b = uint8_t(rng());
    for (size_t len : {size_t(0), size_t(1), size_t(7), size_t(224), size_t(8000), size_t(12768), data.size()})
        EXPECT_EQ(poolCrc32(data.data(), len), uint32_t(crc32(0L, data.data(), uInt(len)))) << len;
}

class PoolFileLoadTest : public PoolFixture
{
protected:
    void put(const std::u16string& path, FileT kind)
    {
        std::string rel = path == U1 ? "Internal Memory/System/T1.conf" : "Internal Memory/System/T2.conf";
        switch (kind)
        {
        case MISSING:
            break;
        case GOOD_OLD:
            writeHost(rel, image(1, 5));
            break;
        case GOOD_NEW:
            writeHost(rel, image(2, 9));
            break;
        case BAD_CRC_NEW:
            writeHost(rel, damaged(image(2, 9)));
            break;
        case TRUNCATED:
        {
            auto b = image(2, 9);
            b.resize(SIZE - 1);
            writeHost(rel, b);
            break;
        }
        }
    }
};

// Which file a load takes, and which file the next save may overwrite: never
// the only good copy.
TEST_F(PoolFileLoadTest, LoadChainAndNextSaveTarget)
{
    struct CaseT
    {
        FileT f1, f2;
        bool withDefault;
        bool loads;
        uint8_t loadedFill; // 3 = default
        int untouchedBySave; // 0: file 1 keeps its bytes after one save, 1: file 2, -1: no check
    };
    const CaseT cases[] = {
        {GOOD_OLD, GOOD_NEW, true, true, 2, 1},    // newer file 2 loaded; save goes to file 1
        {GOOD_NEW, GOOD_OLD, true, true, 2, 0},
        {GOOD_OLD, MISSING, true, true, 1, -1},    // copied over file 2
        {MISSING, GOOD_OLD, true, true, 1, -1},
        {BAD_CRC_NEW, GOOD_OLD, true, true, 1, 1}, // damaged file 1 is passed over
        {GOOD_OLD, BAD_CRC_NEW, true, true, 1, 0}, // newer but damaged: the good older one survives the save
        {GOOD_OLD, TRUNCATED, true, true, 1, 0},
        {BAD_CRC_NEW, TRUNCATED, true, true, 3, -1},
        {MISSING, MISSING, true, true, 3, -1},
        {BAD_CRC_NEW, BAD_CRC_NEW, false, false, 0, -1},
        {MISSING, MISSING, false, false, 0, -1},
    };
    int n = 0;
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(n++);
        std::filesystem::remove(m_root.host("Internal Memory/System/T1.conf"));
        std::filesystem::remove(m_root.host("Internal Memory/System/T2.conf"));
        std::filesystem::remove(m_root.host("Windows/TDEF.conf"));
        put(U1, c.f1);
        put(U2, c.f2);
        if (c.withDefault)
            writeHost("Windows/TDEF.conf", image(3, 0));

        PoolFileUtiC files(U1, U2, DEF);
        std::vector<uint8_t> buf(SIZE, 0xEE);
        ASSERT_EQ(files.load(buf.data(), SIZE, TAIL), c.loads);
        if (!c.loads)
            continue;
        EXPECT_EQ(buf[0], c.loadedFill);
        auto b1 = readHost("Internal Memory/System/T1.conf");
        auto b2 = readHost("Internal Memory/System/T2.conf");
        if (c.f1 == MISSING || c.f2 == MISSING)
        {
            EXPECT_EQ(b1, b2);
        }
        if (c.untouchedBySave >= 0)
        {
            auto keep = c.untouchedBySave == 0 ? b1 : b2;
            buf[0] = 0x77;
            ASSERT_TRUE(files.saveNext(buf.data(), SIZE, TAIL));
            files.closeHandles();
            auto after = readHost(c.untouchedBySave == 0 ? "Internal Memory/System/T1.conf"
                                                         : "Internal Memory/System/T2.conf");
            EXPECT_EQ(after, keep);
            auto other = readHost(c.untouchedBySave == 0 ? "Internal Memory/System/T2.conf"
                                                         : "Internal Memory/System/T1.conf");
            EXPECT_EQ(other[0], 0x77);
            EXPECT_EQ(getLe32(other.data() + SIZE - TAIL), uint32_t(crc32(0L, other.data(), uInt(SIZE - TAIL))));
        }
    }
}

TEST_F(PoolFileLoadTest, SavesAlternateWithCounterWrap)
{
    writeHost("Windows/TDEF.conf", image(3, 0));
    PoolFileUtiC files(U1, U2, DEF);
    std::vector<uint8_t> buf(SIZE);
    ASSERT_TRUE(files.load(buf.data(), SIZE, TAIL));
    files.setSaveCounter(4294967291u);
    ASSERT_TRUE(files.saveNext(buf.data(), SIZE, TAIL)); // file 2: 4294967292
    ASSERT_TRUE(files.saveNext(buf.data(), SIZE, TAIL)); // file 1: 0
    files.closeHandles();
    EXPECT_EQ(getLe32(readHost("Internal Memory/System/T2.conf").data() + SIZE - 4), 4294967292u);
    EXPECT_EQ(getLe32(readHost("Internal Memory/System/T1.conf").data() + SIZE - 4), 0u);
}

TEST_F(PoolFixture, DefaultFilesHaveTheRecordLayouts)
{
    auto cpl = readHost("Windows/CPLDEFAULT.conf");
    auto spl = readHost("Windows/SPLDEFAULT.conf");
    auto fac = readHost("Windows/FACTORYDEF.conf");
    ASSERT_EQ(cpl.size(), 8008u);
    ASSERT_EQ(spl.size(), 12800u);
    ASSERT_EQ(fac.size(), 256u);
    EXPECT_EQ(getLe32(cpl.data() + 8000), uint32_t(crc32(0L, cpl.data(), 8000)));
    EXPECT_EQ(getLe32(spl.data() + 12768), uint32_t(crc32(0L, spl.data(), 12768)));
    EXPECT_EQ(getLe32(fac.data() + 224), uint32_t(crc32(0L, fac.data(), 224)));

    // Status 812: readable, writable, not fixed, value 8, maximum 8, at 812 * 8.
    const uint8_t* s = cpl.data() + 812 * 8;
    EXPECT_EQ(std::vector<uint8_t>(s, s + 8), (std::vector<uint8_t>{0, 1, 1, 0, 8, 0, 8, 0}));

    // Every registered value has its record at its index; 405 holds "0".
    for (const auto& reg : SPLValueTableC::registrations())
    {
        if (reg.id >= 4000 && reg.id <= 4006)
            continue;
        const uint8_t* r = spl.data() + SPLValueTableC::recordIndex(reg.id) * 32;
        EXPECT_EQ(r[4] | r[5] << 8, reg.id);
        EXPECT_EQ(getLe32(r) == 0, reg.unit == SPL_UNIT_TEXT) << reg.id;
    }
    const uint8_t* r405 = spl.data() + SPLValueTableC::recordIndex(405) * 32;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r405 + 12)), "0");
    // Pressure 531 as "%.10f": "1013.2500000000".
    const uint8_t* r531 = spl.data() + SPLValueTableC::recordIndex(531) * 32;
    EXPECT_EQ(getLe32(r531), 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r531 + 12), 15), "1013.2500000000");
    EXPECT_EQ(fac[4] | fac[5] << 8, 4000);
    EXPECT_EQ(fac[6 * 32 + 4] | fac[6 * 32 + 5] << 8, 4006);
}

TEST(SPLRecordTest, NumbersSurviveTheirTextForm)
{
    const double values[] = {0.0, -0.0344, 1013.25, 123456.7890123, -5000000.125, 1e9, -3.5e12, INVALID_DOUBLE};
    for (double v : values)
    {
        char text[18];
        SPLRecordT::formatNumber(v, text);
        double back = SPLRecordT::parseNumber(text);
        EXPECT_NEAR(back, v, std::abs(v) * 1e-9 + 1e-10) << v;
        if (v == INVALID_DOUBLE)
        {
            EXPECT_EQ(back, INVALID_DOUBLE);
        }
    }
    EXPECT_EQ(SPLRecordT::parseNumber("  -12.5e2xyz"), -1250.0);
    EXPECT_EQ(SPLRecordT::parseNumber("abc"), 0.0);
    EXPECT_EQ(SPLRecordT::parseNumber("7e"), 7.0);
}
