#include "PoolDoubles.h"
#include "PoolFixture.h"

#include "devices/SPLMgr/DataFlashMgr.h"

#include <cstdlib>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

class TempPoolTest : public PoolFixture
{
protected:
    void SetUp() override
    {
        PoolFixture::SetUp();
        m_tpl = TPLMgrC::getInstance();
        ASSERT_TRUE(m_tpl->init());
    }
    // What the pool holds for each id it has (text, value, system value,
    // kind, precision), in the ids' order.
    std::vector<std::tuple<std::string, double, double, int, int>> entriesOf(const std::vector<unsigned short>& ids)
    {
        std::vector<std::tuple<std::string, double, double, int, int>> entries;
        for (unsigned short id : ids)
        {
            char* text = nullptr;
            double d = 0, s = 0;
            SPL_UNIT kind = SPL_UNIT_TEXT;
            char prec = 0;
            if (m_tpl->getData(id, text, d, s, kind, prec) == 5)
                continue;
            entries.emplace_back(kind == SPL_UNIT_TEXT && text != nullptr ? text : "", d, s, int(kind), int(prec));
        }
        return entries;
    }
    DoublesT m_doubles;
    TPLMgrC* m_tpl = nullptr;
};

TEST_F(TempPoolTest, EntriesTextsAndConversions)
{
    char* text = nullptr;
    double d = 1, s = 2;
    SPL_UNIT kind = SPL_UNIT_ANGLE;
    char prec = 9;
    EXPECT_EQ(m_tpl->getData(2223, text, d, s, kind, prec), 5);
    EXPECT_EQ(m_tpl->setData(2223, nullptr, 1.0, SPL_UNIT_NUMBER, 0, false), 5);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(kind, SPL_UNIT_ANGLE);
    // The highest id the exchange formats write.
    EXPECT_EQ(m_tpl->setData(2222, nullptr, 7.5, SPL_UNIT_NUMBER, 0, false), 0);
    EXPECT_EQ(m_tpl->getData(2222, text, d, s, kind, prec), 0);
    EXPECT_EQ(s, 7.5);
    EXPECT_EQ(m_tpl->getData(81, text, d, s, kind, prec), 0);
    EXPECT_EQ(kind, SPL_UNIT_COORDINATE);

    EXPECT_EQ(m_tpl->setData(11, "ABCDEFGHIJKLMNOPQ", 0, SPL_UNIT_TEXT, 0, false), 0);
    EXPECT_EQ(m_tpl->setData(11, "ABCDEFGHIJKLMNOPQR", 0, SPL_UNIT_TEXT, 3, false), 2);
    EXPECT_EQ(m_tpl->getData(11, text, d, s, kind, prec), 0);
    EXPECT_EQ(std::string(text), "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(prec, 3);

    EXPECT_EQ(m_tpl->setData(21, nullptr, 100.0, SPL_UNIT_ANGLE, 4, true), 0);
    EXPECT_EQ(m_tpl->getData(21, text, d, s, kind, prec), 0);
    EXPECT_NEAR(s, M_PI / 2, 1e-12);
    EXPECT_NEAR(d, 100.0, 1e-9);

    EXPECT_EQ(m_tpl->clean(), 0);
    EXPECT_EQ(m_tpl->getData(21, text, d, s, kind, prec), 0);
    EXPECT_EQ(kind, SPL_UNIT_TEXT);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(prec, 0);
    EXPECT_EQ(std::string(text), "");
}

// A clean resets every entry written since the one before, however often
// and in whatever order, and the entries init gave a kind of their own.
TEST_F(TempPoolTest, CleanAfterCleanResetsEveryWrittenEntry)
{
    char* text = nullptr;
    double d = 0, s = 0;
    SPL_UNIT kind = SPL_UNIT_ANGLE;
    char prec = 0;
    ASSERT_EQ(m_tpl->clean(), 0);
    EXPECT_EQ(m_tpl->getData(2222, text, d, s, kind, prec), 0);
    EXPECT_EQ(kind, SPL_UNIT_TEXT); // init's coordinate kind is gone
    for (int round = 0; round < 3; ++round)
    {
        const unsigned short ids[] = {2222, 11, 0, 11, 81};
        for (unsigned short id : ids)
            m_tpl->setData(id, "PT", 3.5 + round, SPL_UNIT_TEXT, 2, false);
        // A refused text still changed the entry's precision.
        EXPECT_EQ(m_tpl->setData(900, "ABCDEFGHIJKLMNOPQR", 0, SPL_UNIT_NUMBER, 4, false), 0);
        EXPECT_EQ(m_tpl->setData(901, "ABCDEFGHIJKLMNOPQR", 0, SPL_UNIT_TEXT, 4, false), 2);
        ASSERT_EQ(m_tpl->clean(), 0);
        for (unsigned short id : {2222, 11, 0, 81, 900, 901})
        {
            ASSERT_EQ(m_tpl->getData(id, text, d, s, kind, prec), 0);
            EXPECT_EQ(kind, SPL_UNIT_TEXT) << id;
            EXPECT_EQ(s, 0) << id;
            EXPECT_EQ(prec, 0) << id;
            EXPECT_EQ(std::string(text), "") << id;
        }
    }
}

TEST_F(PoolFixture, DataFlashAreas)
{
    DataFlashMgr* flash = DataFlashMgr::getInstance();
    std::vector<uint8_t> a(2048, 0x11), b(2048, 0x22), c(2048, 0x33);
    ASSERT_TRUE(flash->SetFactoryData(a.data(), 2048, 0));
    ASSERT_TRUE(flash->SetFactoryData(c.data(), 2048, 4096));
    ASSERT_TRUE(flash->SetFactoryData(b.data(), 2048, 2048));
    std::vector<uint8_t> got(8192);
    ASSERT_TRUE(flash->getFactoryData(got.data(), 8192, 0));
    EXPECT_EQ(got[0], 0x11);
    EXPECT_EQ(got[2048], 0x22);
    EXPECT_EQ(got[4096], 0x33);
    EXPECT_EQ(got[6144], 0xFF); // never written: erased flash

    EXPECT_TRUE(flash->SetFactoryData(a.data(), 2048, 6144));
    std::vector<uint8_t> big(2049, 0x44);
    EXPECT_FALSE(flash->SetFactoryData(big.data(), 2049, 6144));
    uint8_t untouched[4] = {9, 9, 9, 9};
    EXPECT_FALSE(flash->getFactoryData(untouched, 0, 0));
    EXPECT_EQ(untouched[0], 9);

    std::vector<uint8_t> block(512, 0x55);
    ASSERT_TRUE(flash->writeBlock(block.data()));
    std::vector<uint8_t> text(200, 'x');
    ASSERT_TRUE(flash->write(text.data(), 200));
    std::vector<uint8_t> back(512);
    ASSERT_TRUE(flash->read(back.data()));
    EXPECT_EQ(back[127], 'x');
    EXPECT_EQ(back[128], 0x55);
    EXPECT_TRUE(flash->writeLayoutName(reinterpret_cast<const uint8_t*>("English.lay"), 11));
    EXPECT_FALSE(flash->getFactoryData(got.data(), 8192, 1)); // beyond the area
}

TEST_F(PoolFixture, DriverRefusesBadRequests)
{
    plat::DataFlashDriverC dev;
    EXPECT_EQ(dev.open(u"DFP2:"), plat::Rc::NotFound);
    ASSERT_EQ(dev.open(u"DFP1:"), plat::Rc::Ok);
    uint8_t buf[16];
    plat::DataFlashRequestT req{plat::DataFlashDriverC::PARTITION_SIZE - 8, 16, buf};
    uint32_t n = 99;
    EXPECT_FALSE(dev.deviceIoControl(plat::DataFlashDriverC::IOCTL_READ, nullptr, 0, &req, sizeof req, &n));
    EXPECT_EQ(n, 0u);
    req.offset = 0;
    EXPECT_FALSE(dev.deviceIoControl(0x222010, &req, sizeof req, nullptr, 0, &n));
    EXPECT_TRUE(dev.deviceIoControl(plat::DataFlashDriverC::IOCTL_READ, nullptr, 0, &req, sizeof req, &n));
    EXPECT_EQ(n, 16u);
    EXPECT_EQ(buf[0], 0xFF);
}

// A write past the end of the backing file fills the gap with erased flash
// (0xFF), also a gap of more than one block and not a whole number of them,
// on a fresh flash and on one that already holds bytes.
TEST_F(PoolFixture, DriverFillsTheGapBeforeAWriteWithErasedFlash)
{
    std::filesystem::remove(m_root.host("Windows/dataflash.bin"));
    plat::DataFlashDriverC dev;
    ASSERT_EQ(dev.open(u"DFP1:"), plat::Rc::Ok);
    const auto write = [&](uint32_t offset, const char* text) {
        plat::DataFlashRequestT req{offset, uint32_t(std::strlen(text)),
                                    const_cast<void*>(static_cast<const void*>(text))};
        uint32_t n = 0;
        EXPECT_TRUE(dev.deviceIoControl(plat::DataFlashDriverC::IOCTL_WRITE, &req, sizeof req, nullptr, 0, &n));
        EXPECT_EQ(n, req.length);
    };
    const uint32_t first = 0x100005;
    const uint32_t second = 0x1A0003;
    write(first, "factory");
    write(second, "later");
    const std::vector<uint8_t> bytes = readHost("Windows/dataflash.bin");
    ASSERT_EQ(bytes.size(), second + 5u);
    std::vector<uint8_t> expected(second + 5u, 0xFF);
    std::memcpy(expected.data() + first, "factory", 7);
    std::memcpy(expected.data() + second, "later", 5);
    EXPECT_TRUE(bytes == expected);
}

// pooltool refuses malformed rows with file:line and reason.
TEST_F(PoolFixture, PooltoolRefusesMalformedRows)
{
    namespace fs = std::filesystem;
    std::string dir = m_root.host("tables");
    fs::create_directories(dir);
    for (const char* name : {"status.txt", "sysvalues.txt", "factory.txt", "dataflash.txt"})
        fs::copy_file(std::string(ORLA_SOURCE_DIR) + "/resources/pools/" + name, dir + "/" + name);
    std::string out = m_root.host("out");
    fs::create_directories(out);
    std::string cmd = std::string(ORLA_BINARY_DIR) + "/pooltool '" + dir + "' '" + out + "' 2> '" + dir + "/err'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(fs::file_size(out + "/SPLDEFAULT.conf"), 12800u);

    struct CaseT
    {
        const char* file;
        const char* row;
        const char* reason;
    };
    const CaseT cases[] = {
        {"status.txt", "1000 0 1 RW out of range", "id 1000 is outside"},
        {"status.txt", "5 7 3 RW above max", "above the maximum"},
        {"status.txt", "6 0 1 RX bad flag", "unknown flag"},
        {"status.txt", "7 0 1 RW", "missing comment"},
        {"sysvalues.txt", "200 3 0 RWP 1 not registered", "not registered"},
        {"sysvalues.txt", "913 0 0 RWP \"ABCDEFGHIJKLMNOPQR\" too long", "longer than 17"},
        {"sysvalues.txt", "920 3 0 RWP abc bad number", "number default expected"},
        {"sysvalues.txt", "920 0 0 RWP \"x\" unit", "registered as a number"},
        {"factory.txt", "920 3 0 RP 1 wrong file", "factory values 4000 to 4006"},
        {"dataflash.txt", "model \"X\" no such slot", "unknown slot \"model\""},
        {"dataflash.txt", "type Total not quoted", "the text must be quoted"},
        {"dataflash.txt", "type \"ABCDEFGHIJKLMNOPQ\" too long", "longer than 16 characters"},
        {"dataflash.txt", "serial \"12345a7\" a letter", "7 digits"},
        {"dataflash.txt", "info \"caf\xe9\" not ASCII", "outside printable ASCII"},
        {"dataflash.txt", "block \"again\" twice", "slot block given twice"},
    };
    for (const CaseT& c : cases)
    {
        std::string path = dir + "/" + c.file;
        fs::copy_file(std::string(ORLA_SOURCE_DIR) + "/resources/pools/" + c.file, path,
                      fs::copy_options::overwrite_existing);
        size_t lines = 0;
        {
            std::ifstream in(path);
            std::string l;
            while (std::getline(in, l))
                ++lines;
        }
        std::ofstream(path, std::ios::app) << c.row << "\n";
        EXPECT_NE(std::system(cmd.c_str()), 0) << c.row;
        std::ifstream err(dir + "/err");
        std::string msg((std::istreambuf_iterator<char>(err)), {});
        std::string where = path + ":" + std::to_string(lines + 1) + ":";
        EXPECT_NE(msg.find(where), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.reason), std::string::npos) << msg;
        fs::copy_file(std::string(ORLA_SOURCE_DIR) + "/resources/pools/" + c.file, path,
                      fs::copy_options::overwrite_existing);
    }
}

// The write stamps a repeated writer relies on to leave out what the pool
// still holds: every way an entry can change moves it past the stamp taken
// before, and nothing else does.
TEST_F(TempPoolTest, WriteStampsShowEveryChangeOfAnEntry)
{
    char* text = nullptr;
    double d = 0, s = 0;
    SPL_UNIT kind = SPL_UNIT_TEXT;
    char prec = 0;
    const unsigned short kept[] = {41, 642, 661};
    struct CaseT
    {
        const char* what;
        void (*change)(TPLMgrC& pool);
        bool changes; // entry 41
    };
    const CaseT cases[] = {
        {"nothing", [](TPLMgrC&) {}, false},
        {"another entry written", [](TPLMgrC& p) { p.setData(42, "X", 0, SPL_UNIT_TEXT, 0, false); }, false},
        {"the same value written", [](TPLMgrC& p) { p.setData(41, "", 0, SPL_UNIT_TEXT, 0, false); }, true},
        {"another value", [](TPLMgrC& p) { p.setData(41, "TREE", 0, SPL_UNIT_TEXT, 0, false); }, true},
        {"a number", [](TPLMgrC& p) { p.setData(41, nullptr, 2.5, SPL_UNIT_NUMBER, 0, false); }, true},
        {"a refused text (its precision stays)", [](TPLMgrC& p) {
             p.setData(41, "ABCDEFGHIJKLMNOPQR", 0, SPL_UNIT_TEXT, 7, false);
         }, true},
        {"its text written through the pointer of the system read", [](TPLMgrC& p) {
             char* t = nullptr;
             double ss = 0;
             SPL_UNIT k = SPL_UNIT_TEXT;
             char pr = 0;
             p.getSystemData(41, t, ss, k, pr);
             std::strcpy(t, "0");
         }, true},
        {"its text read", [](TPLMgrC& p) {
             char* t = nullptr;
             double dd = 0, ss = 0;
             SPL_UNIT k = SPL_UNIT_TEXT;
             char pr = 0;
             p.getData(41, t, dd, ss, k, pr);
         }, false},
        {"its text written through the pointer read", [](TPLMgrC& p) {
             char* t = nullptr;
             double dd = 0, ss = 0;
             SPL_UNIT k = SPL_UNIT_TEXT;
             char pr = 0;
             p.getData(41, t, dd, ss, k, pr);
             std::strcpy(t, "0");
         }, true},
        {"a clean", [](TPLMgrC& p) { p.clean(); }, true},
        {"init", [](TPLMgrC& p) { p.init(); }, true},
    };
    for (const CaseT& c : cases)
    {
        // A pool of each case's own: no text pointer of it handed out before
        // (the pool compares the texts of those it handed out).
        TPLMgrC::destroy();
        m_tpl = TPLMgrC::getInstance();
        ASSERT_TRUE(m_tpl->init());
        ASSERT_EQ(m_tpl->clean(), 0);
        for (unsigned short id : kept)
            ASSERT_EQ(m_tpl->setData(id, "", 0, SPL_UNIT_TEXT, 0, false), 0);
        const std::uint64_t stamp = m_tpl->writeStamp();
        ASSERT_NE(stamp, 0u) << c.what;
        EXPECT_TRUE(m_tpl->isUnchangedSince(stamp, kept, 3)) << c.what;
        c.change(*m_tpl);
        EXPECT_EQ(m_tpl->isUnchangedSince(stamp, kept, 1), !c.changes) << c.what;
        EXPECT_EQ(m_tpl->isUnchangedSince(stamp, kept, 3), !c.changes) << c.what;
        // What was not touched stays unchanged, unless all were: init, and
        // the clean (it resets every entry written since the one before).
        const bool all = std::string(c.what) == "init" || std::string(c.what) == "a clean";
        EXPECT_EQ(m_tpl->isUnchangedSince(stamp, kept + 2, 1), !all) << c.what;
    }
    // No stamp, an id the pool does not hold.
    const unsigned short outside[] = {2223};
    EXPECT_FALSE(m_tpl->isUnchangedSince(0, kept, 1));
    EXPECT_FALSE(m_tpl->isUnchangedSince(m_tpl->writeStamp(), outside, 1));
    // A pool made anew (in the old one's place or not) answers for none of
    // the old one's stamps.
    ASSERT_EQ(m_tpl->setData(41, "", 0, SPL_UNIT_TEXT, 0, false), 0);
    const std::uint64_t old = m_tpl->writeStamp();
    TPLMgrC::destroy();
    m_tpl = TPLMgrC::getInstance();
    EXPECT_FALSE(m_tpl->isUnchangedSince(old, kept, 1));
    ASSERT_TRUE(m_tpl->init());
    EXPECT_EQ(m_tpl->getData(41, text, d, s, kind, prec), 0);
    EXPECT_EQ(kind, SPL_UNIT_COORDINATE);
}

// Several numbers at once leave the pool as setData one at a time does
// (the interface's own loop): the same entries written, the same stop and
// code at the first refused one, the same stamps moved, and a clean after
// it resets them.
TEST_F(TempPoolTest, SeveralNumbersAtOnceAreWrittenAsOneAtATime)
{
    const double nan = std::nan("");
    struct CaseT
    {
        const char* what;
        std::vector<unsigned short> ids;
        std::vector<double> values;
        SPL_UNIT kind;
        char precision;
        short rc;
        std::size_t written;
    } cases[] = {
        {"a time stamp", {111, 112, 114, 121, 122, 123, 124}, {5, 4, 3, 15, 12, 26, 2026}, SPL_UNIT_NUMBER, char(255), 0, 7},
        {"an id outside", {111, 2223, 114}, {1, 2, 3}, SPL_UNIT_NUMBER, 0, 5, 1},
        {"no number", {111, 112, 114}, {1, nan, 3}, SPL_UNIT_NUMBER2, 3, 2, 1},
        {"infinite first", {111, 112}, {HUGE_VAL, 2}, SPL_UNIT_NUMBER, 0, 2, 0},
        {"angles", {21, 22}, {1.25, INVALID_DOUBLE}, SPL_UNIT_ANGLE, 4, 0, 2},
        {"texts", {11, 41}, {1, 2}, SPL_UNIT_TEXT, 0, 0, 2},
        {"none", {}, {}, SPL_UNIT_NUMBER, 0, 0, 0},
    };
    const auto snapshot = [this](const std::vector<unsigned short>& ids) { return entriesOf(ids); };
    for (const CaseT& c : cases)
    {
        // Every entry an empty text, and none noted as written for the
        // next clean.
        const auto prepare = [&] {
            ASSERT_TRUE(m_tpl->init());
            ASSERT_EQ(m_tpl->clean(), 0);
        };
        prepare();
        const std::uint64_t before = m_tpl->writeStamp();
        EXPECT_EQ(m_tpl->TPLMgrIC::setNumbers(c.ids.data(), c.values.data(), c.ids.size(), c.kind, c.precision), c.rc)
            << c.what;
        const auto oneAtATime = snapshot(c.ids);
        prepare();
        const std::uint64_t stamp = m_tpl->writeStamp();
        ASSERT_GT(stamp, before);
        EXPECT_EQ(m_tpl->setNumbers(c.ids.data(), c.values.data(), c.ids.size(), c.kind, c.precision), c.rc) << c.what;
        EXPECT_EQ(snapshot(c.ids), oneAtATime) << c.what;
        for (std::size_t i = 0; i < c.ids.size(); ++i)
        {
            if (c.ids[i] >= TPLMgrC::ENTRY_COUNT)
                continue;
            EXPECT_EQ(m_tpl->isUnchangedSince(stamp, &c.ids[i], 1), i >= c.written) << c.what << " " << i;
        }
        // The clean resets what was written, through either way.
        ASSERT_EQ(m_tpl->clean(), 0);
        for (std::size_t i = 0; i < c.written; ++i)
        {
            char* text = nullptr;
            double d = 1, s = 1;
            SPL_UNIT kind = SPL_UNIT_ANGLE;
            char prec = 1;
            ASSERT_EQ(m_tpl->getData(c.ids[i], text, d, s, kind, prec), 0);
            EXPECT_EQ(kind, SPL_UNIT_TEXT) << c.what << " " << i;
            EXPECT_STREQ(text, "") << c.what << " " << i;
        }
    }
}

// The system-value read answers as getData does in every case that decides
// "missing" for its readers: an id outside, a number without value, a
// display conversion that fails or is not installed, a text, kinds read as
// they stand; and it hands out the same text, value, kind and precision.
TEST_F(TempPoolTest, SystemValueReadAnswersAsTheFullRead)
{
    // Angles cannot be shown in this double's display unit.
    class NoAngleUnitsC : public FakeUnitsC
    {
    public:
        short convertSystemToMmi(unsigned short id, double v, SPL_UNIT kind, double& out, bool flag) override
        {
            if (kind == SPL_UNIT_ANGLE)
                return 7;
            return FakeUnitsC::convertSystemToMmi(id, v, kind, out, flag);
        }
    } noAngles;
    struct EntryCaseT
    {
        unsigned short id;
        const char* text;
        double value;
        SPL_UNIT kind;
        char precision;
    } const entries[] = {
        {21, nullptr, 1.25, SPL_UNIT_ANGLE, 4},
        {22, nullptr, INVALID_DOUBLE, SPL_UNIT_ANGLE, 4},
        {31, nullptr, 12.5, SPL_UNIT_DISTANCE, 3},
        {81, nullptr, -1234.5, SPL_UNIT_COORDINATE, 3},
        {56, nullptr, 21.0, SPL_UNIT_TEMPERATURE, 1},
        {74, nullptr, 1013.25, SPL_UNIT_PRESSURE, 1},
        {82, nullptr, 2000.25, SPL_UNIT_NUMBER2, char(255)},
        {83, nullptr, INVALID_DOUBLE, SPL_UNIT_NUMBER2, char(255)},
        {311, nullptr, 7.0, SPL_UNIT_NUMBER, 0},
        {11, "P1", 0.0, SPL_UNIT_TEXT, char(255)},
        {41, "", 0.0, SPL_UNIT_TEXT, char(255)},
    };
    // Ids never written (the kind init gave), the highest, and outside.
    const unsigned short unwritten[] = {0, 84, 2222, 2223, 65535};
    UnitConversionIC* const conversions[] = {&m_doubles.units, &noAngles, nullptr};
    for (UnitConversionIC* conversion : conversions)
    {
        UnitConversionIC::install(conversion);
        ASSERT_TRUE(m_tpl->init());
        std::vector<unsigned short> ids(std::begin(unwritten), std::end(unwritten));
        for (const EntryCaseT& e : entries)
        {
            ASSERT_EQ(m_tpl->setData(e.id, e.text, e.value, e.kind, e.precision, false), 0) << e.id;
            ids.push_back(e.id);
        }
        for (unsigned short id : ids)
        {
            char* fullText = nullptr;
            double display = 0.0, fullSystem = -1.0;
            SPL_UNIT fullKind = SPL_UNIT_TEXT;
            char fullPrecision = 0;
            const short full = m_tpl->getData(id, fullText, display, fullSystem, fullKind, fullPrecision);
            char* text = nullptr;
            double system = -1.0;
            SPL_UNIT kind = SPL_UNIT_TEXT;
            char precision = 0;
            const short rc = m_tpl->getSystemData(id, text, system, kind, precision);
            const std::string where = "id " + std::to_string(id) + (conversion == nullptr ? " no units"
                                                                     : conversion == &noAngles ? " no angles"
                                                                                               : " units");
            EXPECT_EQ(rc, full) << where;
            EXPECT_EQ(text, fullText) << where;
            EXPECT_EQ(std::memcmp(&system, &fullSystem, sizeof system), 0) << where;
            EXPECT_EQ(kind, fullKind) << where;
            EXPECT_EQ(precision, fullPrecision) << where;
            // The interface's own way (pools without a read of their own).
            text = nullptr;
            system = -1.0;
            kind = SPL_UNIT_TEXT;
            precision = 0;
            EXPECT_EQ(m_tpl->TPLMgrIC::getSystemData(id, text, system, kind, precision), full) << where;
            EXPECT_EQ(text, fullText) << where;
        }
        // What decides "missing" for the readers, spelled out once.
        char* text = nullptr;
        double system = 0.0;
        SPL_UNIT kind = SPL_UNIT_TEXT;
        char precision = 0;
        EXPECT_EQ(m_tpl->getSystemData(2223, text, system, kind, precision), 5);
        EXPECT_EQ(m_tpl->getSystemData(21, text, system, kind, precision) == 0, conversion == &m_doubles.units);
        EXPECT_EQ(m_tpl->getSystemData(22, text, system, kind, precision), 0);
        EXPECT_EQ(m_tpl->getSystemData(31, text, system, kind, precision) == 0, conversion != nullptr);
        EXPECT_EQ(m_tpl->getSystemData(82, text, system, kind, precision), 0);
        EXPECT_EQ(system, 2000.25);
    }
    UnitConversionIC::install(&m_doubles.units);
}

// The reads of several entries in one call (a GSI line's words) answer each
// entry as getDataWith does one at a time, the interface's own way (one
// read after the other) alike: codes, texts handed out, display and system
// values bit for bit, kinds and precisions, an entry outside leaving the
// values of the answer before it; with lengths read as they stand and not.
// Entries of any kind written in one call (a record's rows) leave the pool
// as setData one at a time does: the same texts, values, kinds and
// precisions, written up to the first refusal and stamped in order; the
// entries after a refusal stay as they were.
TEST_F(TempPoolTest, SeveralEntriesWrittenAtOnceAsOneAtATime)
{
    using WriteT = TPLMgrIC::EntryWriteT;
    const double nan = std::nan("");
    const char* const longest = "ABCDEFGHIJKLMNOPQ"; // 17 characters
    const char* const tooLong = "ABCDEFGHIJKLMNOPQR";
    struct CaseT
    {
        const char* what;
        std::vector<WriteT> writes;
        short rc;
        std::size_t written;
    } cases[] = {
        {"a record's rows",
         {{1004, SPL_UNIT_NUMBER2, char(255), "", 3.0},
          {11, SPL_UNIT_TEXT, char(255), "P17", 0.0},
          {21, SPL_UNIT_ANGLE, 4, "", 1.25},
          {22, SPL_UNIT_ANGLE, 4, "", 0.0},
          {31, SPL_UNIT_DISTANCE, char(255), "", 12.5},
          {81, SPL_UNIT_COORDINATE, char(255), "", INVALID_DOUBLE},
          {51, SPL_UNIT_TEXT, char(255), "+000+000", 0.0},
          {341, SPL_UNIT_TEXT, char(255), nullptr, 0.0},
          {652, SPL_UNIT_TEXT, char(255), longest, 0.0},
          {56, SPL_UNIT_TEMPERATURE, 1, "ignored", 21.5},
          {2222, SPL_UNIT_NUMBER, 0, "", 7.0}},
         0,
         11},
        {"a text too long", {{11, SPL_UNIT_TEXT, 0, "P1", 0.0}, {12, SPL_UNIT_TEXT, 0, tooLong, 0.0}, {13, SPL_UNIT_NUMBER, 0, "", 1.0}}, 2, 1},
        {"no number first", {{31, SPL_UNIT_DISTANCE, 3, "", nan}, {32, SPL_UNIT_DISTANCE, 3, "", 1.0}}, 2, 0},
        {"an id outside", {{31, SPL_UNIT_DISTANCE, 3, "", 1.0}, {2223, SPL_UNIT_NUMBER, 0, "", 1.0}, {33, SPL_UNIT_NUMBER, 0, "", 1.0}}, 5, 1},
        {"none", {}, 0, 0},
    };
    const auto snapshot = [this](const std::vector<WriteT>& writes) {
        std::vector<unsigned short> ids;
        for (const WriteT& w : writes)
            ids.push_back(w.id);
        return entriesOf(ids);
    };
    for (const CaseT& c : cases)
    {
        // Every entry a marker text first, so an entry left alone shows.
        const auto prepare = [&] {
            ASSERT_TRUE(m_tpl->init());
            for (const WriteT& w : c.writes)
                if (w.id < TPLMgrC::ENTRY_COUNT)
                    ASSERT_EQ(m_tpl->setData(w.id, "before", 0.0, SPL_UNIT_TEXT, 0, false), 0);
        };
        prepare();
        EXPECT_EQ(m_tpl->TPLMgrIC::setEach(c.writes.data(), c.writes.size()), c.rc) << c.what;
        const auto oneAtATime = snapshot(c.writes);
        prepare();
        const std::uint64_t stamp = m_tpl->writeStamp();
        EXPECT_EQ(m_tpl->setEach(c.writes.data(), c.writes.size()), c.rc) << c.what;
        EXPECT_EQ(snapshot(c.writes), oneAtATime) << c.what;
        for (std::size_t i = 0; i < c.writes.size(); ++i)
        {
            const unsigned short id = c.writes[i].id;
            if (id >= TPLMgrC::ENTRY_COUNT)
                continue;
            // A refused text still counts as a write (its kind is set).
            const bool reached = i < c.written || (i == c.written && c.writes[i].kind == SPL_UNIT_TEXT);
            EXPECT_EQ(m_tpl->isUnchangedSince(stamp, &id, 1), !reached) << c.what << " " << i;
            if (i > c.written)
            {
                char* text = nullptr;
                double d = 0, s = 0;
                SPL_UNIT kind = SPL_UNIT_NUMBER;
                char prec = 0;
                ASSERT_EQ(m_tpl->getData(id, text, d, s, kind, prec), 0);
                EXPECT_STREQ(text, "before") << c.what << " " << i;
            }
        }
        // Stamped in order: each entry's write after the one before it.
        for (std::size_t i = 1; i < c.written; ++i)
        {
            const std::uint64_t between = stamp + i;
            EXPECT_FALSE(m_tpl->isUnchangedSince(between, &c.writes[i].id, 1)) << c.what << " " << i;
            EXPECT_TRUE(m_tpl->isUnchangedSince(between, &c.writes[i - 1].id, 1)) << c.what << " " << i;
        }
    }
}

TEST_F(TempPoolTest, SeveralEntriesReadAtOnceAnswerAsOneAtATime)
{
    struct EntryCaseT
    {
        unsigned short id;
        const char* text;
        double value;
        SPL_UNIT kind;
        char precision;
    } const entries[] = {
        {21, nullptr, 1.25, SPL_UNIT_ANGLE, 4},
        {22, nullptr, INVALID_DOUBLE, SPL_UNIT_ANGLE, 4},
        {31, nullptr, 12.5, SPL_UNIT_DISTANCE, 3},
        {81, nullptr, -1234.5, SPL_UNIT_COORDINATE, 3},
        {56, nullptr, 21.0, SPL_UNIT_TEMPERATURE, 1},
        {82, nullptr, 2000.25, SPL_UNIT_NUMBER2, char(255)},
        {311, nullptr, 7.0, SPL_UNIT_NUMBER, 0},
        {11, "P1", 0.0, SPL_UNIT_TEXT, char(255)},
        {41, "", 0.0, SPL_UNIT_TEXT, char(255)},
    };
    for (const EntryCaseT& e : entries)
        ASSERT_EQ(m_tpl->setData(e.id, e.text, e.value, e.kind, e.precision, false), 0) << e.id;
    // A text after numbers and numbers after a text; ids outside first, in
    // between and last; an entry never written.
    const unsigned short ids[] = {2223, 11, 21, 2223, 22, 31, 41, 81, 65535, 56, 84, 82, 311, 11, 2222, 2223};
    constexpr std::size_t COUNT = sizeof ids / sizeof ids[0];
    for (const bool lengthsAsSystem : {false, true})
    {
        UnitConversionIC::StatusReadsT reads;
        reads.lengthsAsSystem = lengthsAsSystem;
        TPLMgrIC::EntryReadT atOnce[COUNT];
        TPLMgrIC::EntryReadT interfaceWay[COUNT];
        atOnce[0].display = interfaceWay[0].display = -3.5;
        atOnce[0].system = interfaceWay[0].system = -4.5;
        // What an earlier line left must not show.
        for (std::size_t i = 1; i < COUNT; ++i)
        {
            atOnce[i].text = interfaceWay[i].text = reinterpret_cast<char*>(&reads);
            atOnce[i].kind = interfaceWay[i].kind = SPL_UNIT_PRESSURE;
            atOnce[i].precision = interfaceWay[i].precision = 9;
        }
        m_tpl->getDataWithEach(ids, COUNT, atOnce, reads);
        UnitConversionIC::StatusReadsT interfaceReads;
        interfaceReads.lengthsAsSystem = lengthsAsSystem;
        m_tpl->TPLMgrIC::getDataWithEach(ids, COUNT, interfaceWay, interfaceReads);
        double lastDisplay = -3.5, lastSystem = -4.5;
        for (std::size_t i = 0; i < COUNT; ++i)
        {
            char* text = nullptr;
            double display = lastDisplay, system = lastSystem;
            SPL_UNIT kind = SPL_UNIT_TEXT;
            char precision = 0;
            UnitConversionIC::StatusReadsT one;
            one.lengthsAsSystem = lengthsAsSystem;
            const short rc = m_tpl->getDataWith(ids[i], text, display, system, kind, precision, one);
            if (rc != DEV_RC_OUT_OF_RANGE)
            {
                lastDisplay = display;
                lastSystem = system;
            }
            for (const TPLMgrIC::EntryReadT* got : {&atOnce[i], &interfaceWay[i]})
            {
                const std::string where = "id " + std::to_string(ids[i]) + " at " + std::to_string(i) +
                                          (got == &atOnce[i] ? " at once" : " interface") +
                                          (lengthsAsSystem ? " as system" : "");
                EXPECT_EQ(got->rc, rc) << where;
                EXPECT_EQ(got->text, text) << where;
                EXPECT_EQ(std::memcmp(&got->display, &display, sizeof display), 0) << where;
                EXPECT_EQ(std::memcmp(&got->system, &system, sizeof system), 0) << where;
                EXPECT_EQ(got->kind, kind) << where;
                EXPECT_EQ(got->precision, precision) << where;
            }
        }
        EXPECT_EQ(atOnce[0].rc, DEV_RC_OUT_OF_RANGE);
        EXPECT_EQ(atOnce[0].display, -3.5) << "the values given stay for an entry outside";
        EXPECT_EQ(atOnce[3].system, 1.25) << "an entry outside keeps the answer before it";
    }
}
