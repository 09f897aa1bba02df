#include "PoolFixture.h"

#include "devices/SPLMgr/PoolCrc.h"
#include "devices/SPLMgr/PoolFileUtiC.h"
#include "devices/SPLMgr/SPLRecordT.h"
#include "devices/SPLMgr/SPLValueTableC.h"

#include <zlib.h>

#include "platform/PrivateFile.h"

#include <algorithm>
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
    GOOD_OLD,   // fill 1, counter 8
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
            writeHost(rel, image(1, 8));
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

namespace
{
// Captures the pool traces of one test.
class TraceLinesC
{
public:
    TraceLinesC()
    {
        plat::setDebugOutputEnabled(true);
        plat::setDebugSink([this](const std::string& line) { m_lines.push_back(line); });
    }
    ~TraceLinesC()
    {
        plat::setDebugSink(nullptr);
        plat::setDebugOutputEnabled(false);
    }
    int count(const std::string& part) const
    {
        int n = 0;
        for (const std::string& line : m_lines)
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> m_lines;
};

// A valid image of a pool whose tail has reserved room (as the system-value
// files): with or without the word that covers the counter.
std::vector<uint8_t> checkedImage(size_t size, uint8_t fill, uint32_t counter, bool withCheck)
{
    std::vector<uint8_t> b(size, fill);
    std::fill(b.end() - 32, b.end(), 0);
    putLe32(b.data() + size - 32, poolCrc32(b.data(), size - 32));
    putLe32(b.data() + size - 28, counter);
    if (withCheck)
        putLe32(b.data() + size - 24, poolCrc32(b.data(), size - 24));
    return b;
}
} // namespace

// One flipped bit in a counter must not let an older copy win: the counter
// is covered by a check word where the tail has room, otherwise a gap wider
// than one between the two counters is distrusted. The copy taken when the
// newer one is damaged or missing is traced.
TEST_F(PoolFileLoadTest, DamagedCounterNeverMakesTheOlderCopyWin)
{
    constexpr size_t BIG = 128;
    struct CaseT
    {
        const char* name;
        size_t tail;
        std::vector<uint8_t> f1, f2;
        uint8_t loadedFill;
        const char* trace; // expected in the trace, or empty
    };
    auto flip = [](std::vector<uint8_t> b, size_t offset, int bit) {
        b[offset] ^= uint8_t(1u << bit);
        return b;
    };
    const CaseT cases[] = {
        // Status-like tail: no room, the gap rule decides.
        {"consecutive", TAIL, image(1, 8), image(2, 9), 2, ""},
        {"older counter bit 31", TAIL, flip(image(1, 8), SIZE - 1, 7), image(2, 9), 2, "disagree"},
        {"older counter bit 4", TAIL, image(2, 9), flip(image(1, 8), SIZE - 4, 4), 2, "disagree"},
        {"equal after a copy", TAIL, image(1, 9), image(2, 9), 1, ""},
        // Tail with room: the check word finds the damaged counter itself.
        {"checked consecutive", 32, checkedImage(BIG, 1, 8, true), checkedImage(BIG, 2, 9, true), 2, ""},
        {"checked older bit 31", 32, flip(checkedImage(BIG, 1, 8, true), BIG - 25, 7),
         checkedImage(BIG, 2, 9, true), 2, "fails its check"},
        {"checked newer bit 1", 32, checkedImage(BIG, 1, 8, true),
         flip(checkedImage(BIG, 2, 9, true), BIG - 28, 1), 1, "fails its check"},
        {"checked beats unchecked", 32, checkedImage(BIG, 1, 9, true), checkedImage(BIG, 2, 4000, false), 1,
         "disagree"},
        {"written without check", 32, checkedImage(BIG, 1, 8, false), checkedImage(BIG, 2, 9, false), 2, ""},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        writeHost("Internal Memory/System/T1.conf", c.f1);
        writeHost("Internal Memory/System/T2.conf", c.f2);
        size_t size = c.f1.size();
        TraceLinesC traces;
        PoolFileUtiC files(U1, U2, DEF);
        std::vector<uint8_t> buf(size);
        ASSERT_TRUE(files.load(buf.data(), size, c.tail));
        EXPECT_EQ(buf[0], c.loadedFill);
        if (*c.trace != 0)
            EXPECT_EQ(traces.count(c.trace), 1);
        else
            EXPECT_EQ(traces.count("POOL"), 0) << (traces.m_lines.empty() ? "" : traces.m_lines[0]);
        files.closeHandles();
    }
}

TEST_F(PoolFileLoadTest, OlderCopyDefaultsAndShortReadsAreTraced)
{
    writeHost("Windows/TDEF.conf", image(3, 0));
    struct CaseT
    {
        FileT f1, f2;
        const char* trace;
    };
    const CaseT cases[] = {
        {GOOD_OLD, BAD_CRC_NEW, "newer copy \\Internal Memory\\System\\T2.conf is damaged, loaded the older"},
        {TRUNCATED, MISSING, "short: 63 of 64 bytes"},
        {MISSING, GOOD_OLD, "T1.conf is missing, loaded"},
        {BAD_CRC_NEW, BAD_CRC_NEW, "both user files are damaged, loading \\Windows\\TDEF.conf"},
        {MISSING, MISSING, "no user files, loading"},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.trace);
        std::filesystem::remove(m_root.host("Internal Memory/System/T1.conf"));
        std::filesystem::remove(m_root.host("Internal Memory/System/T2.conf"));
        put(U1, c.f1);
        put(U2, c.f2);
        TraceLinesC traces;
        PoolFileUtiC files(U1, U2, DEF);
        std::vector<uint8_t> buf(SIZE);
        ASSERT_TRUE(files.load(buf.data(), SIZE, TAIL));
        EXPECT_EQ(traces.count(c.trace), 1);
        EXPECT_EQ(traces.count("(Ok)"), 0);
        files.closeHandles();
    }
}

// Mended: damaged user files were deleted and the defaults taken silently.
// Now they are kept aside (".damaged"), the load notes the reset and the
// operator hears of it (a warning naming the kept files; the start-up box
// reads the note). A first start (no files) or an older good copy is no
// reset. A default file that cannot be read is noted as such, named in the
// warning, and the load fails.
TEST_F(PoolFileLoadTest, DamagedUserFilesAreKeptAsideAndTheResetIsNoted)
{
    const std::string p1 = "Internal Memory/System/T1.conf", p2 = "Internal Memory/System/T2.conf";
    struct CaseT
    {
        FileT f1, f2;
        bool withDefault;
        bool reset;
        bool aside1, aside2;
    };
    const CaseT cases[] = {
        {BAD_CRC_NEW, BAD_CRC_NEW, true, true, true, true},
        {TRUNCATED, MISSING, true, true, true, false},
        {MISSING, BAD_CRC_NEW, true, true, false, true},
        {GOOD_OLD, BAD_CRC_NEW, true, false, false, false},
        {MISSING, MISSING, true, false, false, false},
        {BAD_CRC_NEW, BAD_CRC_NEW, false, false, false, false},
    };
    int n = 0;
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(n++);
        for (const std::string& rel : {p1, p2, p1 + ".damaged", p2 + ".damaged", std::string("Windows/TDEF.conf")})
            std::filesystem::remove(m_root.host(rel));
        put(U1, c.f1);
        put(U2, c.f2);
        if (c.withDefault)
            writeHost("Windows/TDEF.conf", image(3, 0));
        const bool had1 = c.f1 != MISSING, had2 = c.f2 != MISSING;
        const std::vector<uint8_t> before1 = had1 ? readHost(p1) : std::vector<uint8_t>();
        const std::vector<uint8_t> before2 = had2 ? readHost(p2) : std::vector<uint8_t>();

        TraceLinesC traces;
        PoolFileUtiC files(U1, U2, DEF);
        std::vector<uint8_t> buf(SIZE);
        EXPECT_EQ(files.load(buf.data(), SIZE, TAIL), c.withDefault);
        files.closeHandles();
        EXPECT_EQ(files.wasResetFromDamage(), c.reset);
        EXPECT_EQ(files.wasDefaultUnreadable(), !c.withDefault);
        EXPECT_EQ(std::filesystem::exists(m_root.host(p1 + ".damaged")), c.aside1);
        EXPECT_EQ(std::filesystem::exists(m_root.host(p2 + ".damaged")), c.aside2);
        if (c.aside1)
            EXPECT_EQ(readHost(p1 + ".damaged"), before1);
        if (c.aside2)
            EXPECT_EQ(readHost(p2 + ".damaged"), before2);
        if (c.reset)
        {
            EXPECT_EQ(buf[0], 3);
            EXPECT_EQ(traces.count("the settings files were damaged"), 1);
            EXPECT_EQ(traces.count("T1.conf.damaged"), c.aside1 ? 1 : 0);
        }
        EXPECT_EQ(traces.count("TDEF.conf is damaged or missing: the instrument cannot start"), c.withDefault ? 0 : 1);
    }
}

// A user file that stays unwritable must not stop the saves: each save lands
// in the other file (said once in the trace), the next start loads it, and
// once the file can be written again the two alternate as before. Both files
// hold settings and are owner-only.
TEST_F(PoolFileLoadTest, UnwritableUserFileDoesNotStopTheSaves)
{
    writeHost("Windows/TDEF.conf", image(3, 0));
    std::filesystem::permissions(m_root.host("Windows/TDEF.conf"), std::filesystem::perms(0644));
    const std::string p1 = "Internal Memory/System/T1.conf", p2 = "Internal Memory/System/T2.conf";
    {
        PoolFileUtiC files(U1, U2, DEF);
        std::vector<uint8_t> buf(SIZE);
        ASSERT_TRUE(files.load(buf.data(), SIZE, TAIL));
        EXPECT_TRUE(plat::isOwnerOnlyFile(U1));
        EXPECT_TRUE(plat::isOwnerOnlyFile(U2));
    }
    // File 2, the next save's target, becomes read-only (enforced for root too).
    std::filesystem::permissions(m_root.host(p2), std::filesystem::perms(0400));
    TraceLinesC traces;
    {
        PoolFileUtiC files(U1, U2, DEF);
        std::vector<uint8_t> buf(SIZE);
        ASSERT_TRUE(files.load(buf.data(), SIZE, TAIL));
        for (uint8_t value = 10; value < 15; ++value)
        {
            buf[0] = value;
            ASSERT_TRUE(files.saveNext(buf.data(), SIZE, TAIL)) << int(value);
        }
    }
    EXPECT_EQ(traces.count("T2.conf cannot be written, saving to"), 1);
    {
        PoolFileUtiC files(U1, U2, DEF);
        std::vector<uint8_t> buf(SIZE);
        ASSERT_TRUE(files.load(buf.data(), SIZE, TAIL));
        EXPECT_EQ(buf[0], 14);
        files.closeHandles();
    }
    std::filesystem::permissions(m_root.host(p2), std::filesystem::perms(0600));
    {
        PoolFileUtiC files(U1, U2, DEF);
        std::vector<uint8_t> buf(SIZE);
        ASSERT_TRUE(files.load(buf.data(), SIZE, TAIL));
        for (uint8_t value = 20; value < 23; ++value)
        {
            buf[0] = value;
            ASSERT_TRUE(files.saveNext(buf.data(), SIZE, TAIL));
        }
    }
    auto b1 = readHost(p1), b2 = readHost(p2);
    EXPECT_EQ(b2[0], 22); // 20 in file 2, 21 in file 1, 22 in file 2
    EXPECT_EQ(b1[0], 21);
    EXPECT_EQ(getLe32(b2.data() + SIZE - 4), getLe32(b1.data() + SIZE - 4) + 1);
    PoolFileUtiC files(U1, U2, DEF);
    std::vector<uint8_t> buf(SIZE);
    ASSERT_TRUE(files.load(buf.data(), SIZE, TAIL));
    EXPECT_EQ(buf[0], 22);
    EXPECT_EQ(traces.count("disagree"), 0);
}
