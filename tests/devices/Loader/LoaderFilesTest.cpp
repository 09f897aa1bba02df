// Loader files read and checked on real files under a fresh root: the
// headers, both CRCs, the bounds every stored length is held to, and the
// upload through the manager with the factory of the product (types that
// have no loader) and with recording loaders of the tests.
#include "LoaderTestSupport.h"

#include "devices/Loader/LDR/FileLoadC.h"
#include "devices/Loader/LDR/LdrCrc16.h"
#include "devices/Loader/LDR/LdrHeaderCodec.h"
#include "devices/Loader/LDR/LoaderManagerC.h"
#include "devices/Loader/LDR/SubLoaderC.h"
#include "devices/SystemUtility/SystemUtilityC.h"
#include "platform/FileC.h"
#include "platform/ThreadC.h"

#include <cstring>
#include <functional>
#include <map>
#include <sstream>

namespace
{
using loadertest::PackageFixture;

// The offsets of a logical header with a narrow name of n and a wide name of
// m characters.
size_t hdrCrcAt(size_t n) { return 21 + n; }
// The byte at 8 holds the narrow name's length and the name starts at 9, so the body length
// follows at 9 + n. For "Package" that is 16.
size_t bodyLengthAt(size_t n) { return 9 + n; }
// The object count is the last field of the header. With one-character names it lies at 47, the
// last two bytes of a 49-byte header.
size_t numPhyObjAt(size_t n, size_t m) { return 44 + n + 2 * m; }

// Stores the low byte first, the order in which the package keeps its numbers. The caller makes
// sure that at + 1 is inside the vector.
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// The header CRC again after a header field was changed on purpose.
void resealHeader(std::vector<uint8_t>& b, size_t nameLength)
{
    // The first two bytes of the file give the header's length, and the CRC covers exactly that
    // many bytes.
    const size_t length = size_t(b[0] | b[1] << 8);
    std::vector<uint8_t> header(b.begin(), b.begin() + long(length));
    // The CRC field lies inside the range it protects, so it counts as zero while the sum is
    // taken. The zeroing is done on a copy; the package itself receives just the new CRC.
    put16(header, hdrCrcAt(nameLength), 0);
    put16(b, hdrCrcAt(nameLength), LDR::crc16Block(0, header.data(), header.size()));
}

// Uses the customary check string "123456789", for which both algorithms have well-known results.
// A wrong polynomial, start value or bit order would show here before any package is read.
TEST(LoaderCrc, CheckValuesOfBothCrcs)
{
    const char* check = "123456789";
    EXPECT_EQ(LDR::crc16Block(0, reinterpret_cast<const uint8_t*>(check), 9), 0xBB3D);
    unsigned crc32 = 0;
    SystemUtilityC::crc32(check, 9, crc32);
    EXPECT_EQ(crc32, 0xCBF43926u);
    // Feeding one byte at a time must give the block result, since a stream is summed in pieces.
    uint16_t stepwise = 0;
    for (int i = 0; i < 9; ++i)
        stepwise = LDR::crc16Update(stepwise, uint8_t(check[i]));
    EXPECT_EQ(stepwise, 0xBB3D);
}

// The one checked-in package pins the byte layout: fwtool writes exactly
// these bytes, and the device services read these fields from them.
class LoaderFixturePackage : public PackageFixture
{
protected:
    // Reads the package from text of hexadecimal byte values separated by white space. A file that
    // cannot be opened yields an empty vector, which the size check in the test catches.
    std::vector<uint8_t> fixture() const
    {
        std::ifstream in(std::string(ORLA_SOURCE_DIR) + "/tests/devices/Loader/fixtures/tiny.fw.hex");
        std::vector<uint8_t> out;
        std::string word;
        while (in >> word)
        {
            // A word starting with # makes the rest of its line a remark. The word variable is
            // reused to swallow that rest.
            if (word[0] == '#')
            {
                std::getline(in, word);
                continue;
            }
            out.push_back(uint8_t(std::stoul(word, nullptr, 16)));
        }
        return out;
    }
};

TEST_F(LoaderFixturePackage, ToolAndReaderAgreeOnTheLayout)
{
    // The temporary stream is closed at the end of the statement, so the body is on disk before
    // the tool reads it.
    std::ofstream(m_root.outside() + "/E.bin", std::ios::binary) << "ABCD";
    packageByTool("tiny.fw", "--name T --version 3.1.2.7 --date 2.3.2026 --object '700,E,1.2.5.9,4.5.2025," +
                                 m_root.outside() + "/E.bin'");
    const std::vector<uint8_t> pinned = fixture();
    // A logical header takes 46 bytes and a physical one 40, plus one byte for each narrow and two
    // for each wide character. With one-letter names that gives 49 and 43, followed by the four
    // body bytes.
    ASSERT_EQ(pinned.size(), 49u + 43u + 4u);
    EXPECT_EQ(bytes("tiny.fw"), pinned);

    put("pinned.fw", pinned);
    LoaderManagerC manager;
    LDR::LogObjHdrT log;
    std::vector<LDR::CommonPhyHdrT> list;
    ASSERT_EQ(manager.getHeaderData("\\Internal Memory\\pinned.fw", log, &list), 0);
    EXPECT_EQ(log.usHdrLength, 49);
    EXPECT_EQ(log.usObjType, 383);
    EXPECT_EQ(log.usVersionMain, 3);
    EXPECT_EQ(log.usVersionSub, 1);
    EXPECT_EQ(log.ulBuildInfo, 7u | 2u << 16);
    EXPECT_STREQ(log.szName, "T");
    EXPECT_EQ(std::u16string(log.wszName), u"T");
    EXPECT_EQ(log.ucDay, 2);
    EXPECT_EQ(log.ucMonth, 3);
    EXPECT_EQ(log.usYear, 2026);
    // The logical body length covers the physical headers as well as their bodies, here 43 + 4.
    EXPECT_EQ(log.ulBodyLength, 43u + 4u);
    EXPECT_EQ(log.usNumPhyObj, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].usHdrLength, 43);
    EXPECT_EQ(list[0].usObjType, 700);
    // The body offset counts from the start of the file, not from the physical header: 49 + 43 =
    // 92.
    EXPECT_EQ(list[0].ulBodyOffset, 49u + 43u);
    EXPECT_EQ(list[0].ulBodyLength, 4u);
    EXPECT_EQ(list[0].usBodyCrc, LDR::crc16Block(0, reinterpret_cast<const uint8_t*>("ABCD"), 4));
    EXPECT_EQ(list[0].ulBuildInfo, 9u | 5u << 16);

    plat::FileC stream;
    ASSERT_EQ(stream.open(u"\\Internal Memory\\pinned.fw", plat::FileAccessT::Read, plat::FileCreateT::OpenExisting),
              plat::Rc::Ok);
    uint16_t crc = 0;
    // Sums the header straight from the file. The stream function is told where the CRC field lies
    // for a one-character name, so that it can count the field as zeros and match the stored
    // value.
    ASSERT_TRUE(LDR::crc16Stream(stream, log.usHdrLength, uint32_t(LDR::hdrCrcOffset(1)), crc));
    EXPECT_EQ(crc, log.usHdrCrc);
}

// A package of three objects; the damaged variants of the table change it.
class LoaderUpload : public PackageFixture
{
protected:
    // The base set-up has to run first, because it prepares the root into which the package and
    // the flash files are written.
    void SetUp() override
    {
        PackageFixture::SetUp();
        good = package("good.fw", "--name Package " + object(700, "EDM", "1.2.0.5", 5000) +
                                      object(705, "Logo", "1.0.0.1", 300) + object(709, "Layout", "2.0.0.0", 10));
        // The flash files as an instrument has them: the upload must leave them so.
        std::ofstream(m_root.host("Windows/flashdisk.bin"), std::ios::binary) << std::string(4096, 'd');
        std::ofstream(m_root.host("Windows/dataflash.bin"), std::ios::binary) << std::string(4096, 'f');
    }
    // Joins both flash files into one string to compare before and after an upload. The separator
    // keeps bytes that moved from one file to the other from going unnoticed.
    std::string flashFiles() const
    {
        std::string both;
        for (const char* name : {"Windows/flashdisk.bin", "Windows/dataflash.bin"})
            both += readWhole(m_root.host(name)) + "|";
        return both;
    }
    // The package path in the form the manager takes, as package() returned it.
    std::string good;
};


// The tests write their packages with the tool's build command in process:
// the tool itself writes the same bytes, for names, dates, versions, an
// empty body and a body of a mebibyte and more.
TEST_F(LoaderFixturePackage, TheToolAndTheInProcessBuildWriteTheSameBytes)
{
    // Opening the stream is what creates the empty body file; nothing is written to it.
    std::ofstream(m_root.outside() + "/empty.bin", std::ios::binary).flush();
    // The first case has odd and even sizes with full names and dates, the second an empty body
    // and one of 0x100003 bytes, three more than a mebibyte, and the third a 99-character name
    // without any object.
    const std::string cases[] = {
        "--name 'A package' --version 3.1.2.7 --date 2.3.2026 " + object(700, "EDM", "1.2.5.9", 5000) +
            object(705, "Logo", "1.0.0.0", 40),
        "--logical-type 710 --object '710,NK,3.4.0.8,4.5.2025," + m_root.outside() + "/empty.bin' " +
            object(718, "Boot", "5.0.1.2", 0x100003),
        "--name " + std::string(99, 'N'),
    };
    for (const std::string& args : cases)
    {
        packageByTool("tool.fw", args);
        package("here.fw", args);
        // Two empty results would also compare equal, so the size is checked first.
        EXPECT_GT(bytes("tool.fw").size(), 49u) << args;
        // Compared inside EXPECT_TRUE, so that a difference does not print a mebibyte of byte
        // values.
        EXPECT_TRUE(bytes("here.fw") == bytes("tool.fw")) << args;
    }
    // A body that is not there fails both ways.
    std::string error;
    EXPECT_EQ(FwBuildCommandC::run({"build", "-o", m_root.host("Internal Memory/none.fw"), "--object",
                                    "700,E,1.0.0.0,1.1.2026," + m_root.outside() + "/gone.bin"},
                                   error),
              FwBuildCommandC::FAILED);
    EXPECT_NE(error.find("gone.bin: no such file"), std::string::npos) << error;
    // The failed build leaves no output file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(m_root.host("Internal Memory/none.fw")));
}
TEST_F(LoaderUpload, EveryObjectIsHandedOnAndWithoutLoadersEachIsUnknown)
{
    const std::string before = flashFiles();
    LoaderManagerC manager;
    EXPECT_EQ(manager.uploadFromFile(good.c_str()), 0) << traces();
    EXPECT_EQ(manager.state(), LoaderManagerC::STATE_IDLE);
    EXPECT_TRUE(manager.fileName().empty());
    // first() gives the index of a trace, or the number of traces if there is none. Starting each
    // search at the hit before it proves the order: CRC check, then for each object its type
    // followed by the unknown message.
    const size_t crc = first("Finished CRC check of logical object file successful");
    size_t at = crc;
    for (const char* type : {"700", "705", "709"})
    {
        at = first(std::string("Loading physical object type: ") + type, at);
        ASSERT_LT(at, m_traces.size()) << type << "\n" << traces();
        at = first("Unknown object!", at);
        ASSERT_LT(at, m_traces.size()) << type;
    }
    EXPECT_LT(first("Load of logical object completed"), m_traces.size());
    // The product's factory has no loader for these three types. Each is skipped, and the upload
    // as a whole still succeeds with 0.
    EXPECT_EQ(count("Unknown object!"), 3);
    EXPECT_EQ(flashFiles(), before);
}

// The codes tell how far an upload came. Lengths that do not fit give 2 before the CRC check
// starts, a wrong header CRC gives 3 and a wrong body gives 4. In none of these cases is an object
// handed to a loader.
TEST_F(LoaderUpload, DamagedPackagesGiveTheirCodesAndChangeNothing)
{
    const std::vector<uint8_t> pristine = bytes("good.fw");
    const size_t n = std::strlen("Package");
    struct CaseT
    {
        const char* what;
        // Changes a fresh copy of the good package; the cases do not build on each other.
        std::function<void(std::vector<uint8_t>&)> damage;
        short code;
        // Whether the CRC check is reached: true for codes 3 and 4, false for code 2.
        bool crcStarted;
    } cases[] = {
        {"a header byte changed", [](auto& b) { b[4] ^= 1; }, 3, true},
        {"the header CRC changed", [&](auto& b) { b[hdrCrcAt(n)] ^= 0x55; }, 3, true},
        {"one body byte flipped", [](auto& b) { b[b.size() - 7] ^= 0x80; }, 4, true},
        {"the logical body ends after the file", [&](auto& b) {
             // The bodies of 5310 bytes and their headers of 159 make 5469, so the length becomes
             // 5569 and points 100 bytes past the end of the file.
             put16(b, bodyLengthAt(n), uint16_t(b[bodyLengthAt(n)] | b[bodyLengthAt(n) + 1] << 8) + 100);
             // Without a new header CRC the case would stop at code 3 and never reach the body
             // check.
             resealHeader(b, n);
         }, 4, true},
        {"a name length of 100", [](auto& b) { b[8] = 100; }, 2, false},
        {"usHdrLength beyond the file", [](auto& b) { put16(b, 0, uint16_t(b.size() + 1)); }, 2, false},
        {"usHdrLength below its fields", [](auto& b) { put16(b, 0, 20); }, 2, false},
        {"usNumPhyObj 65535 in a 200-byte file", [&](auto& b) {
             // The logical header takes 67 bytes, so 133 are left for objects. A count of 65535
             // cannot fit there and must be refused before anything is read or reserved for it.
             b.resize(200);
             put16(b, numPhyObjAt(n, n), 0xFFFF);
         }, 2, false},
        {"a physical header longer than the file", [&](auto& b) { put16(b, size_t(b[0] | b[1] << 8), 0xFFF0); }, 2,
         false},
        {"a physical body beyond the file", [](auto& b) { b.resize(b.size() - 1); }, 2, false},
    };
    for (const CaseT& c : cases)
    {
        std::vector<uint8_t> damaged = pristine;
        c.damage(damaged);
        put("damaged.fw", damaged);
        const std::string before = flashFiles();
        // Earlier traces would spoil the counts below, which are meant for this case alone.
        m_traces.clear();
        LoaderManagerC manager;
        EXPECT_EQ(manager.uploadFromFile("\\Internal Memory\\damaged.fw"), c.code) << c.what << "\n" << traces();
        EXPECT_EQ(count("Start CRC check"), c.crcStarted ? 1 : 0) << c.what;
        EXPECT_EQ(count("Loading physical object type"), 0) << c.what << ": nothing handed on";
        EXPECT_EQ(manager.state(), LoaderManagerC::STATE_IDLE) << c.what;
        EXPECT_EQ(flashFiles(), before) << c.what;
    }
    // The header CRC field counts as zeros: changing it leaves the computed
    // CRC as it was (the stored one no longer matches, hence 3 above).
    std::vector<uint8_t> changed = pristine;
    // Both bytes of the field are altered, so a sum that skipped just one of them would differ.
    changed[hdrCrcAt(n)] ^= 0x55;
    changed[hdrCrcAt(n) + 1] ^= 0x0F;
    put("changed.fw", changed);
    uint16_t crcs[2] = {};
    const char16_t* paths[2] = {u"\\Internal Memory\\good.fw", u"\\Internal Memory\\changed.fw"};
    for (int i = 0; i < 2; ++i)
    {
        plat::FileC stream;
        ASSERT_EQ(stream.open(paths[i], plat::FileAccessT::Read, plat::FileCreateT::OpenExisting), plat::Rc::Ok);
        ASSERT_TRUE(LDR::crc16Stream(stream, uint32_t(pristine[0] | pristine[1] << 8), uint32_t(hdrCrcAt(n)), crcs[i]));
    }
    EXPECT_EQ(crcs[0], crcs[1]);
    // The sum over the untouched file also equals its stored CRC, so the two results are not
    // merely wrong in the same way.
    EXPECT_EQ(crcs[0], uint16_t(pristine[hdrCrcAt(n)] | pristine[hdrCrcAt(n) + 1] << 8));
}

// These refusals rest on fields of the headers, so no time is spent on summing the file. Logical
// type 710 is refused here with 3, although the header query further down accepts it.
TEST_F(LoaderUpload, TypeAndImageVersionAreRefusedBeforeAnyCrc)
{
    struct
    {
        const char* what;
        std::string args;
        short code;
    } cases[] = {
        {"logical type 710", "--logical-type 710 " + object(700, "EDM", "1.0.0.0", 20), 3},
        {"an image of main version 2", object(700, "EDM", "1.0.0.0", 20) + object(710, "NK", "2.9.0.0", 20), 27},
        {"no such file", "", 1},
    };
    for (const auto& c : cases)
    {
        // Code 1 stands for the missing file: its path is never written, and its empty arguments
        // are not used.
        const std::string path = c.code == 1 ? "\\Internal Memory\\none.fw" : package("refused.fw", c.args);
        m_traces.clear();
        LoaderManagerC manager;
        EXPECT_EQ(manager.uploadFromFile(path.c_str()), c.code) << c.what << "\n" << traces();
        EXPECT_EQ(count("Start CRC check"), 0) << c.what;
    }
    m_traces.clear();
    LoaderManagerC manager;
    // Version 3 passes the old-image check; the image loader then refuses a
    // body that is not a whole number of chunks.
    const std::string three = package("nk3.fw", object(710, "NK", "3.0.0.0", 20));
    EXPECT_EQ(manager.uploadFromFile(three.c_str()), LDR::RC_NA) << traces();
    EXPECT_EQ(count("NK version is under 3.00"), 0);
    EXPECT_EQ(count("is not a whole number of chunks"), 1);
}

TEST_F(LoaderUpload, HeaderQueryListsThePhysicalHeadersInFileOrder)
{
    LoaderManagerC manager;
    LDR::LogObjHdrT log;
    // The list is optional; without it the logical header is still filled, including the object
    // count.
    EXPECT_EQ(manager.getHeaderData(good.c_str(), log, nullptr), 0);
    EXPECT_EQ(log.usNumPhyObj, 3);
    std::vector<LDR::CommonPhyHdrT> list;
    ASSERT_EQ(manager.getHeaderData(good.c_str(), log, &list), 0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].usObjType, 700);
    EXPECT_STREQ(list[1].szName, "Logo");
    EXPECT_EQ(std::u16string(list[2].wszName), u"Layout");
    EXPECT_EQ(manager.state(), LoaderManagerC::STATE_IDLE);

    // Types 710 and 720 are accepted and their neighbours 700 and 721 refused with 26. A package
    // without objects is an error only when the list is asked for, which is why there are two
    // expected codes.
    struct
    {
        const char* what;
        std::string args;
        short withList;
        short without;
    } cases[] = {
        {"logical type 710", "--logical-type 710 " + object(700, "EDM", "1.0.0.0", 20), 0, 0},
        {"logical type 720", "--logical-type 720 " + object(700, "EDM", "1.0.0.0", 20), 0, 0},
        {"logical type 700", "--logical-type 700 " + object(700, "EDM", "1.0.0.0", 20), 26, 26},
        {"logical type 721", "--logical-type 721 " + object(700, "EDM", "1.0.0.0", 20), 26, 26},
        {"no physical object", "", 26, 0},
    };
    for (const auto& c : cases)
    {
        const std::string path = package("query.fw", c.args);
        list.clear();
        EXPECT_EQ(manager.getHeaderData(path.c_str(), log, &list), c.withList) << c.what;
        EXPECT_EQ(manager.getHeaderData(path.c_str(), log, nullptr), c.without) << c.what;
    }
    EXPECT_EQ(manager.getHeaderData("\\Internal Memory\\none.fw", log, &list), 26);
    // A path of 301 characters gets the same code as a missing file.
    EXPECT_EQ(manager.getHeaderData(("\\" + std::string(300, 'a')).c_str(), log, &list), 26);
}

// 99 is the longest name a header may carry, for the narrow and the wide form alike. Names are
// taken whole or refused, not shortened.
TEST_F(LoaderUpload, NamesOf99CharactersAreKeptWholeAnd100IsRefused)
{
    const std::string name99(99, 'N');
    const std::string path = package("long.fw", "--name " + name99 + " " + object(700, std::string(99, 'E'), "1.0.0.0", 8));
    LoaderManagerC manager;
    LDR::LogObjHdrT log;
    std::vector<LDR::CommonPhyHdrT> list;
    ASSERT_EQ(manager.getHeaderData(path.c_str(), log, &list), 0);
    EXPECT_EQ(std::string(log.szName), name99);
    EXPECT_EQ(std::u16string(log.wszName).size(), 99u);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(std::string(list[0].szName), std::string(99, 'E'));
    EXPECT_EQ(manager.uploadFromFile(path.c_str()), 0) << traces();

    // The wide name's length of 100: the physical header is refused as a whole.
    std::vector<uint8_t> b = bytes("long.fw");
    const size_t phy = size_t(b[0] | b[1] << 8);
    // In a physical header the wide name's length lies at 31 plus the narrow length. With
    // 99-character names the logical header takes 343 bytes, so the byte changed is 343 + 31 + 99
    // = 473.
    b[phy + 31 + 99] = 100;
    put("long.fw", b);
    list.clear();
    m_traces.clear();
    EXPECT_EQ(manager.getHeaderData(path.c_str(), log, &list), 2);
    // The refused header is not added half filled.
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(count("Fail:devices/Loader/LDR/LdrHeaderCodec.cpp"), 1) << traces();
}

TEST_F(LoaderUpload, TheCrcCheckGivesTheCallerItsPriorityBack)
{
    plat::ThreadC::setCurrentPriority(5);
    int during = -1;
    // Reads the priority at the moment the CRC result is traced. Looking only after the upload
    // would not show whether it had been restored that early. The start value -1 remains if no
    // such trace comes.
    plat::setDebugSink([&](const std::string& line) {
        if (line.find("Finished CRC check") != std::string::npos || line.find("Error on CRC") != std::string::npos)
            during = plat::ThreadC::currentPriority();
    });
    LoaderManagerC manager;
    EXPECT_EQ(manager.uploadFromFile(good.c_str()), 0);
    EXPECT_EQ(plat::ThreadC::currentPriority(), 5);
    EXPECT_EQ(during, 5) << "restored before the result is traced";
    // The priority belongs to the thread, which later tests go on using.
    plat::ThreadC::setCurrentPriority(plat::ThreadC::PRIORITY_NORMAL);
}

// ---- the manager with loaders of the tests --------------------------------------------------

struct LoadLogT
{
    // One sequence for all loaders of an upload, so the order between different objects can be
    // checked too.
    std::vector<std::string> events;
    // The received bytes by object type, put together from the blocks.
    std::map<uint16_t, std::string> bodies;
};

// Takes its body in blocks, or completes in startLoader, or answers a set code.
class RecordingLoaderC : public SubLoaderC
{
public:
    // The log is held by reference and must outlive the loader, whose destructor still writes to
    // it.
    RecordingLoaderC(LoadLogT& log, short startCode, short blockCode, bool completes)
        : m_log(log), m_startCode(startCode), m_blockCode(blockCode), m_completes(completes)
    {
    }
    // The base class reads the physical header first, since the type recorded next comes from it.
    // Its error wins over the set code.
    short startLoader(const uint8_t*& cursor, const uint8_t* end) override
    {
        const short rc = SubLoaderC::startLoader(cursor, end);
        m_log.events.push_back("start " + std::to_string(m_CommonPhyHdr.usObjType));
        return rc != 0 ? rc : m_startCode;
    }
    // A 1 tells the manager that the object is complete after startLoader, so it sends no blocks
    // and does not call finishPhyObjLoad.
    short isPhyObjLoaded() override { return m_completes ? 1 : 0; }
    short loadPhyObjData(const uint8_t* data, uint32_t length) override
    {
        // The block is recorded before the code is answered, so a refused block appears in the log
        // as well.
        m_log.events.push_back("block " + std::to_string(length));
        m_log.bodies[m_CommonPhyHdr.usObjType].append(reinterpret_cast<const char*>(data), length);
        return m_blockCode;
    }
    short finishPhyObjLoad() override
    {
        m_log.events.push_back("finish " + std::to_string(m_CommonPhyHdr.usObjType));
        return 0;
    }
    // Shows that the manager destroys each loader, after a failure as after a success.
    ~RecordingLoaderC() override { m_log.events.push_back("destroyed"); }

private:
    LoadLogT& m_log;
    short m_startCode;
    short m_blockCode;
    bool m_completes;
};

// The defaults describe a loader that accepts everything and takes its body in blocks, so {} is
// enough for an ordinary object.
struct LoaderRuleT
{
    short startCode = 0;
    short blockCode = 0;
    bool completes = false;
};

class RecordingFactoryC : public LoaderFactory
{
public:
    RecordingFactoryC(LoadLogT& log, std::map<uint16_t, LoaderRuleT> rules) : m_log(log), m_rules(std::move(rules)) {}
    // Types without a rule go to the product's factory, which lets a test mix recorded objects
    // with unknown ones.
    short createLoader(uint16_t type, LoaderIC*& loader) override
    {
        auto it = m_rules.find(type);
        if (it == m_rules.end())
            return LoaderFactory::createLoader(type, loader);
        // Ownership passes to the manager through the pointer; the factory keeps no record of the
        // loader.
        loader = new RecordingLoaderC(m_log, it->second.startCode, it->second.blockCode, it->second.completes);
        return 0;
    }

private:
    LoadLogT& m_log;
    std::map<uint16_t, LoaderRuleT> m_rules;
};

TEST_F(LoaderUpload, BodiesGoInNumberedBlocksAndSkippedObjectsLetTheRestFollow)
{
    const std::string path =
        package("mixed.fw", object(700, "EDM", "1.0.0.0", 5000) + object(705, "Logo", "1.0.0.0", 40) +
                                object(719, "Layout", "1.0.0.0", 30) + object(701, "Board", "1.0.0.0", 30) +
                                object(702, "Keys", "1.0.0.0", 4096));
    LoadLogT log;
    LoaderManagerC manager;
    // Five objects, five outcomes: 700 and 702 load normally, 705 has no rule and is unknown, 719
    // is turned down with 17, and 701 is complete at its start. The 17 skips just that object,
    // unlike the failures in the next test.
    manager.setFactory(std::make_unique<RecordingFactoryC>(
        log, std::map<uint16_t, LoaderRuleT>{{700, {}}, {719, {17, 0, false}}, {701, {0, 0, true}}, {702, {}}}));
    EXPECT_EQ(manager.uploadFromFile(path.c_str()), 0) << traces();
    // 5000 bytes go out as 2048, 2048 and 904. The 4096 bytes of type 702 make exactly two blocks,
    // with no empty one after them.
    const std::vector<std::string> expected = {
        "start 700", "block 2048", "block 2048", "block 904", "finish 700", "destroyed", "start 719", "destroyed",
        "start 701", "destroyed", "start 702", "block 2048", "block 2048", "finish 702", "destroyed"};
    EXPECT_EQ(log.events, expected);
    // The fixture's source file for the 700 body, compared with the joined blocks to show that no
    // byte was lost or repeated at a block boundary.
    std::ifstream in(m_root.outside() + "/EDM700.bin", std::ios::binary);
    EXPECT_EQ(log.bodies[700], std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    EXPECT_EQ(count("Unknown object!"), 1);
    EXPECT_EQ(count("Object is already loaded!"), 1);
    // The three blocks of type 700 end at about 40, 81 and 100 percent and the two of type 702 at
    // 50 and 100. Each passes several tenths at once but gives a single mark.
    EXPECT_EQ(count("#"), 3 + 2) << "at most one a block, one a tenth passed";
    EXPECT_EQ(manager.state(), LoaderManagerC::STATE_IDLE);
}

TEST_F(LoaderUpload, ALoaderFailureAbandonsTheUploadAndLeavesLaterObjectsAlone)
{
    const std::string path = package("fails.fw", object(700, "EDM", "1.0.0.0", 5000) +
                                                     object(702, "Keys", "1.0.0.0", 10));
    LoadLogT log;
    LoaderManagerC manager;
    manager.setFactory(std::make_unique<RecordingFactoryC>(
        log, std::map<uint16_t, LoaderRuleT>{{700, {0, LDR::RC_NA, false}}, {702, {}}}));
    EXPECT_EQ(manager.uploadFromFile(path.c_str()), LDR::RC_NA);
    // After the first block fails, no second block and no finish follow. The loader is still
    // destroyed, and type 702 is never started.
    EXPECT_EQ(log.events, (std::vector<std::string>{"start 700", "block 2048", "destroyed"}));
    EXPECT_EQ(manager.state(), LoaderManagerC::STATE_IDLE);

    // A loader that refuses its object in startLoader with another code.
    log.events.clear();
    manager.setFactory(std::make_unique<RecordingFactoryC>(
        log, std::map<uint16_t, LoaderRuleT>{{700, {LDR::RC_FATAL, 0, false}}, {702, {}}}));
    // A failing start ends the whole upload and its code is handed on to the caller unchanged.
    EXPECT_EQ(manager.uploadFromFile(path.c_str()), LDR::RC_FATAL);
    EXPECT_EQ(log.events, (std::vector<std::string>{"start 700", "destroyed"}));
    EXPECT_NE(first("Error in startLoader() = 4"), m_traces.size());
}

TEST(LoaderManagerStates, WrongCallsUseTheBudgetOfTries)
{
    LoaderManagerC manager;
    // The argument is the number of wrong calls allowed. The first one below answers 7 and leaves
    // one try; the second uses that up, answers 6 and drops the manager back to idle.
    EXPECT_EQ(manager.startUpload(2), 0);
    EXPECT_EQ(manager.state(), LoaderManagerC::STATE_OPEN);
    EXPECT_EQ(manager.startUpload(2), 7) << "while open";
    EXPECT_EQ(manager.finishPhyObjLoad(), 6) << "the second wrong call with a budget of 2";
    EXPECT_EQ(manager.state(), LoaderManagerC::STATE_IDLE);
    EXPECT_EQ(manager.triesLeft(), 0);
    EXPECT_EQ(manager.finishUpload(), 6) << "idle: no tries";

    // A block that skips one, while tries remain; the right one resets them.
    LoadLogT log;
    manager.setFactory(std::make_unique<RecordingFactoryC>(log, std::map<uint16_t, LoaderRuleT>{{700, {}}}));
    // The length 40 is that of a header with empty names. The type is stored low byte first: 0xBC,
    // 0x02 is 0x02BC, which is 700.
    uint8_t raw[40] = {40, 0, 0xBC, 0x02}; // a physical header of type 700, empty names
    ASSERT_EQ(manager.startUpload(3), 0);
    ASSERT_EQ(manager.startLoader(raw, sizeof raw), 0);
    EXPECT_EQ(manager.state(), LoaderManagerC::STATE_LOADING);
    const uint8_t data[4] = {1, 2, 3, 4};
    // Blocks are numbered from 1, so 2 is out of turn. It costs one of three tries but leaves the
    // object loading, and the right block can still follow.
    EXPECT_EQ(manager.loadPhyObjData(data, 4, 2), 8);
    EXPECT_EQ(manager.triesLeft(), 2);
    EXPECT_EQ(manager.loadPhyObjData(data, 4, 1), 0);
    EXPECT_EQ(manager.triesLeft(), 3);
    EXPECT_EQ(manager.blocks(), 1u);
    // An upload cannot end while an object is open: the object has to be finished first, then the
    // upload.
    EXPECT_EQ(manager.finishUpload(), 7) << "an object still loading";
    EXPECT_EQ(manager.finishPhyObjLoad(), 0);
    EXPECT_EQ(manager.finishUpload(), 0);
    EXPECT_EQ(manager.state(), LoaderManagerC::STATE_IDLE);

    // No factory: the upload cannot start.
    manager.setFactory(nullptr);
    // The missing factory is noticed at the start, with code 4, and the manager stays idle.
    EXPECT_EQ(manager.startUpload(2), 4);
    EXPECT_EQ(manager.state(), LoaderManagerC::STATE_IDLE);
}

TEST(LoaderManagerStates, TheBusyByteIsSetOnlyWhileAnUploadRuns)
{
    LoaderManagerC manager;
    EXPECT_FALSE(manager.isUploadBusy());
    bool seen = false;
    plat::setDebugOutputEnabled(true);
    // Samples the flag at each trace of the running upload. Once seen is true it stays so,
    // whatever later traces find.
    plat::setDebugSink([&](const std::string&) { seen = seen || manager.isUploadBusy(); });
    // The upload fails with 1 for the missing file, which shows that the flag is also cleared on
    // the way out of a failure.
    EXPECT_EQ(manager.runUploadWithBusyFlag("\\Internal Memory\\none.fw"), 1);
    // The sink refers to local variables and has to be removed before they go out of scope.
    plat::setDebugSink({});
    EXPECT_TRUE(seen);
    EXPECT_FALSE(manager.isUploadBusy());
}
} // namespace
