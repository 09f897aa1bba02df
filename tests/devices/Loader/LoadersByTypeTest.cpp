// The loaders of each object type, run through the upload manager with the
// product's factory on real packages under a fresh root: what lands on the
// flash disk, the data flash, the keyboard module and the system folder,
// and the version slots each renews or keeps.
#include "LoaderTestSupport.h"

#include "devices/Loader/LDR/EDMLoaderC.h"
#include "devices/Loader/LDR/LayoutLoaderC.h"
#include "devices/Loader/LDR/LoaderManagerC.h"
#include "devices/Loader/LDR/StartlogoLoaderC.h"
#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/SystemUtility/FlashDiskC.h"
#include "devices/SystemUtility/KeyMonitorC.h"
#include "devices/SystemUtility/SystemUtilityC.h"
#include "platform/FlashDiskDriverC.h"
#include "platform/KeyboardModuleDriverC.h"

#include <cstring>

namespace
{
using loadertest::PackageFixture;
namespace fs = std::filesystem;

// Joins the four numbers of a version slot with dots, so that a mismatch prints readably in a
// failed comparison. A slot that cannot be read gives "unreadable", which equals no version text
// and so fails the comparison without stopping the test.
std::string slotText(short slot)
{
    FwVersionT v;
    if (SystemUtilityC::getInstance()->getVersion(slot, v) != 0)
        return "unreadable";
    return std::to_string(v.main) + "." + std::to_string(v.sub) + "." + std::to_string(v.special) + "." +
           std::to_string(v.build);
}

// Puts four bytes together, lowest first: 48 37 26 15 (hex) gives 0x15263748. The cast to uint8_t
// comes first because char may be signed, and a byte from 0x80 up would then spread ones into the
// upper bits. Nothing is checked here, so the caller makes sure that at + 3 lies inside the
// string.
uint32_t le32(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// The drivers, the key monitor and the free space override are process-wide, so this fixture puts
// them back around every test. A test can then preset bad blocks, module types or refusals for
// itself.
class LoadersByType : public PackageFixture
{
protected:
    void SetUp() override
    {
        // The base goes first: it checks the root and makes "Internal Memory", under which the
        // System folder is created below.
        PackageFixture::SetUp();
        plat::FlashDiskDriverC::instance().reset();
        plat::KeyboardModuleDriverC::instance().reset();
        KeyMonitorC::getInstance()->init();
        LayoutLoaderC::setFreeSpaceOverride({});
        fs::create_directories(m_root.host("Internal Memory/System"));
    }
    void TearDown() override
    {
        // The override may still hold a lambda that refers to a loop variable of the finished
        // test, so it is dropped here before anything else can call it.
        LayoutLoaderC::setFreeSpaceOverride({});
        plat::FlashDiskDriverC::instance().reset();
        plat::KeyboardModuleDriverC::instance().reset();
        PackageFixture::TearDown();
    }
    std::string file(const std::string& relative) const
    {
        return readWhole(m_root.host(relative));
    }
    std::string disk() const { return file("Windows/flashdisk.bin"); }
    std::string dataFlash() const { return file("Windows/dataflash.bin"); }
    // Finds a body again by the file name that object() gave it, name + type + ".bin", so it does
    // not work for objectWith(). A later object() with the same name and type overwrites the file:
    // read the bytes before building the next one.
    std::string bodyBytes(const std::string& name, unsigned type) const
    {
        return readWhole(m_root.outside() + "/" + name + std::to_string(type) + ".bin");
    }
    // An object whose body is given bytes, under a name that need not be a file name.
    std::string objectWith(unsigned type, const std::string& name, const std::string& version, const std::string& b)
    {
        // The counter keeps two given bodies in one package apart. The object's name stays out of
        // the path, which is what lets names such as "a/b" or "..\x" be packed at all.
        const std::string path = m_root.outside() + "/given" + std::to_string(m_given++) + ".bin";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the build reads the file.
        std::ofstream(path, std::ios::binary) << b;
        return "--object '" + std::to_string(type) + "," + name + "," + version + ",4.5.2025," + path + "' ";
    }
    // Each upload gets a new manager, so nothing held in a manager reaches the next one; slots,
    // flash and module state do carry over within a test.
    short upload(const std::string& path)
    {
        LoaderManagerC manager;
        return manager.uploadFromFile(path.c_str());
    }
    void setSlot(short slot, short main, short sub, short special, short build)
    {
        FwVersionT v;
        v.main = main;
        v.sub = sub;
        v.special = special;
        v.build = build;
        // An ASSERT in a helper leaves only the helper. The test is marked as failed but runs on
        // with the slot as it was.
        ASSERT_EQ(SystemUtilityC::getInstance()->setVersion(slot, v), 0);
    }

    int m_given = 0;
};

TEST_F(LoadersByType, BootLoadersGoInRoundedChunksAndAnEqualVersionSkips)
{
    // Slot 2 belongs to type 718 and slot 3 to type 719. Presetting slot 2 to the version of
    // "Same" makes the first object the one to skip, while the second must still be loaded.
    setSlot(2, 4, 1, 0, 9);
    const std::string path = package("boot.fw", object(718, "Same", "4.1.0.9", 100) +
                                                    object(719, "First", "1.2.0.3", 4097));
    const std::string before = disk();
    ASSERT_EQ(upload(path), 0) << traces();
    EXPECT_EQ(count("same version is already loaded"), 1);
    EXPECT_EQ(disk(), before) << "the skipped boot loader wrote nothing";
    const std::string first = bodyBytes("First", 719);
    // 4097 bytes are one more than 4096, so the last piece is a single byte. Rounded up to four it
    // ends at 4100, and bytes 4097 to 4099 must read 0xFF.
    const std::string flash = dataFlash();
    ASSERT_GE(flash.size(), 8192u);
    EXPECT_EQ(flash.substr(0, 4097), first);
    EXPECT_EQ(flash.substr(4097, 3), std::string(3, '\xFF')) << "fill of the rounded-up last chunk";
    EXPECT_EQ(slotText(3), "1.2.0.3");
    EXPECT_EQ(slotText(2), "4.1.0.9");

    const std::string big = package("big.fw", object(718, "Boot", "5.0.1.2", 1000001));
    ASSERT_EQ(upload(big), 0) << traces();
    const std::string image = disk();
    const std::string body = bodyBytes("Boot", 718);
    // This is the exact end of what is compared below: 0x80000 + 1000001 + 3 = 1524292 = 0x100000
    // + 475716. A shorter image fails here, before substr can cut short or throw.
    ASSERT_GE(image.size(), 0x100000u + 475716u);
    EXPECT_EQ(image.substr(0x80000, 1000001), body);
    EXPECT_EQ(image.substr(0x80000 + 1000001, 3), std::string(3, '\xFF'));
    EXPECT_EQ(slotText(2), "5.0.1.2");
}

TEST_F(LoadersByType, SystemImagePassesABadBlockAndRefusesACutImageBeforeErasing)
{
    // With blocks of 0x80000 bytes, block 5 is 0x280000 to 0x2FFFFF. The image starts at 0x200000,
    // block 4, so its second half has to move from block 5 to block 6 at 0x300000.
    std::ofstream(m_root.host("Windows/flashdisk-badblocks.txt")) << "5\n";
    const std::string path = package("nk.fw", object(710, "NK", "3.4.0.8", 0x100000));
    ASSERT_EQ(upload(path), 0) << traces();
    const std::string body = bodyBytes("NK", 710);
    const std::string image = disk();
    ASSERT_GE(image.size(), 0x380000u);
    EXPECT_EQ(image.substr(0x200000, 0x80000), body.substr(0, 0x80000));
    EXPECT_EQ(image.substr(0x300000, 0x80000), body.substr(0x80000)) << "one block further, past block 5";
    EXPECT_EQ(slotText(0), "3.4.0.8");

    // Whatever the disk holds stays when an image is refused.
    const std::string held = disk();
    struct CaseT
    {
        const char* what;
        size_t length;
        // False for the length case, so there the length alone must cause the refusal; the erase
        // case has a length of one whole block, so there only the erase can.
        bool refuseErase;
    } cases[] = {
        {"1 MiB and one byte", 0x100001, false},
        {"erase refused", 0x80000, true},
    };
    for (const CaseT& c : cases)
    {
        // Set on every pass, so a false also takes back a refusal left by an earlier case.
        plat::FlashDiskDriverC::instance().refuseCode(plat::FlashDiskDriverC::IOCTL_DISK_ERASE, c.refuseErase);
        const std::string refused = package("nk-refused.fw", object(710, "NX", "3.9.0.1", c.length));
        EXPECT_EQ(upload(refused), LDR::RC_NA) << c.what << "\n" << traces();
        EXPECT_EQ(disk(), held) << c.what;
        EXPECT_EQ(slotText(0), "3.4.0.8") << c.what;
    }
}

TEST_F(LoadersByType, MainBoardImageAndItsDescriptorSurviveALayoutUpload)
{
    const std::string layout = "layout bytes of English";
    // The order matters: the board image and its descriptor are written first, then the layout
    // writes its name into the same data flash. The checks on the descriptor below therefore also
    // cover what the layout upload did to it.
    const std::string path = package("board.fw", object(714, "Board", "2.1.0.4", 10000) +
                                                     objectWith(716, "English", "1.0.0.0", layout));
    ASSERT_EQ(upload(path), 0) << traces();
    const std::string body = bodyBytes("Board", 714);
    const std::string flash = dataFlash();
    ASSERT_GE(flash.size(), 0x181000u + 10000u);
    EXPECT_EQ(flash.substr(0x181000, 10000), body);
    // crc32 takes its running value by reference, so it has to start at 0 here and again for the
    // block below.
    unsigned crc = 0;
    SystemUtilityC::crc32(body.data(), 10000, crc);
    // The descriptor fills the 4096 bytes before the image at 0x181000: a fixed word, the CRC of
    // the body, its length and another fixed word. Its last word, at 4092, is the CRC of the 4092
    // bytes before it, so a change anywhere in the block is noticed.
    EXPECT_EQ(le32(flash, 0x180000), 0x15263748u);
    EXPECT_EQ(le32(flash, 0x180004), crc);
    EXPECT_EQ(le32(flash, 0x180008), 10000u);
    EXPECT_EQ(le32(flash, 0x18000C), 0x08000000u);
    unsigned blockCrc = 0;
    SystemUtilityC::crc32(flash.data() + 0x180000, 4092, blockCrc);
    EXPECT_EQ(le32(flash, 0x180000 + 4092), blockCrc) << "the descriptor is intact after the layout";
    EXPECT_EQ(slotText(11), "2.1.0.4");

    EXPECT_EQ(file("Internal Memory/System/Korvex_English.lay"), layout);
    // No file with the "~ay" ending may stay beside the finished layout.
    EXPECT_FALSE(fs::exists(m_root.host("Internal Memory/System/Korvex_English.~ay")));
    // Eight bytes are compared: the seven letters and the 0xFF after them, so the stored name is
    // followed by 0xFF and not by a zero.
    EXPECT_EQ(flash.substr(DataFlashMgr::LAYOUT_NAME_OFFSET, 8), std::string("English\xFF", 8));
}

TEST_F(LoadersByType, LayoutNamesThatAreNoLanguageNameAndAFullDiskWriteNothing)
{
    struct CaseT
    {
        const char* what;
        std::string name;
        // 1 GiB leaves the name as the only ground for refusal. The last case turns this round
        // with a good name: 512000 + 100 bytes would be needed and 512099 are free, one too few.
        uint64_t freeBytes;
    } cases[] = {
        {"parent folder", "..\\x", 1u << 30},
        {"slash", "a/b", 1u << 30},
        {"40 characters", std::string(40, 'L'), 1u << 30},
        {"colon", "C:x", 1u << 30},
        {"free space below body and reserve", "Deutsch", 512000 + 99},
    };
    for (const CaseT& c : cases)
    {
        m_traces.clear();
        // The lambda refers to the case of this pass, so it is valid only while the pass runs; the
        // next pass or TearDown replaces it.
        LayoutLoaderC::setFreeSpaceOverride([&c](uint64_t& freeBytes) {
            freeBytes = c.freeBytes;
            return true;
        });
        const std::string path = package("lay.fw", objectWith(716, c.name, "1.0.0.0", std::string(100, 'b')));
        const std::string flashBefore = dataFlash();
        EXPECT_EQ(upload(path), LDR::RC_NA) << c.what << "\n" << traces();
        EXPECT_TRUE(fs::is_empty(m_root.host("Internal Memory/System"))) << c.what;
        EXPECT_EQ(dataFlash(), flashBefore) << c.what;
    }
    // An empty System folder does not show that a name like "..\x" wrote nothing elsewhere, so the
    // whole root is searched for the prefix of layout files.
    std::vector<std::string> outside;
    for (const auto& entry : fs::recursive_directory_iterator(m_root.root()))
        if (entry.path().string().find("Korvex") != std::string::npos)
            outside.push_back(entry.path().string());
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(outside.empty()) << outside.front();
}

// A 288 x 160, 1-bit bitmap with the given palette; changes applied after.
std::string bitmap(int32_t width, int32_t height, uint32_t colour0, uint32_t colour1)
{
    // 62 bytes are the 14 of the file header, the 40 of the info header and two palette entries of
    // 4. Fields not set below stay zero.
    std::string b(62, '\0');
    // Writes the low n bytes of v, lowest first, whatever the byte order of the host: 0x4D42 with
    // n = 2 becomes "BM".
    auto put = [&b](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + size_t(i)] = char(v >> (8 * i));
    };
    put(0, 0x4D42, 2);
    put(10, 62, 4);
    put(14, 40, 4);
    put(18, uint32_t(width), 4);
    put(22, uint32_t(height), 4);
    put(26, 1, 2);
    put(28, 1, 2);
    put(54, colour0, 4);
    put(58, colour1, 4);
    // The pixel data stays at 36 x 160 = 5760 bytes whatever size the header names. The 320 x 240
    // case thus differs from the valid one only in its header fields.
    b += std::string(size_t(288 / 8 * 160), '\x55');
    return b;
}

TEST_F(LoadersByType, StartLogoIsCheckedAndSentNowhere)
{
    const uint32_t white = 0xFFFFFF, black = 0, red = 0xFF0000, blue = 0x0000FF;
    struct CaseT
    {
        const char* what;
        std::string body;
        short code;
        // Null where no particular trace is expected.
        const char* trace;
    } cases[] = {
        {"valid white/black", bitmap(288, 160, white, black), 0, nullptr},
        {"320 x 240", bitmap(320, 240, white, black), 4, "bitmap size check failed"},
        {"palette red/blue", bitmap(288, 160, red, blue), 4, "color palette check failed"},
        {"body shorter than the headers", bitmap(288, 160, white, black).substr(0, 61), 4, "fread failed"},
    };
    for (const CaseT& c : cases)
    {
        m_traces.clear();
        // Both memories are joined into one text, so a single comparison covers them.
        const std::string before = disk() + "|" + dataFlash();
        EXPECT_EQ(upload(package("logo.fw", objectWith(717, "Logo", "1.0.0.0", c.body))), c.code) << c.what;
        if (c.trace != nullptr)
            EXPECT_EQ(count(c.trace), 1) << c.what << "\n" << traces();
        EXPECT_EQ(disk() + "|" + dataFlash(), before) << c.what;
    }
}

TEST_F(LoadersByType, KeyboardModuleGetsOnlyWhatItsKeyboardsTake)
{
    plat::KeyboardModuleDriverC& module = plat::KeyboardModuleDriverC::instance();
    struct CaseT
    {
        const char* what;
        unsigned type;
        uint16_t moduleType; // both keyboards
        bool refuseType;
        short code;
        // Counted over both keyboards: 2 means that each took the body once.
        size_t uploads;
        bool slotsRenewed;
    } cases[] = {
        {"loader at the installed version", 711, 0x103, false, 17, 0, false},
        {"firmware for type 2, keyboards of type 3", 712, 0x103, false, 0, 0, false},
        {"firmware for type 2, keyboards of type 2", 712, 0x102, false, 0, 2, true},
        {"loader, type query failing", 711, 0x103, true, 4, 0, false},
    };
    for (const CaseT& c : cases)
    {
        m_traces.clear();
        // The reset comes before the presets, which it would otherwise undo, and it drops the
        // uploads recorded in the pass before.
        module.reset();
        module.setType(0, c.moduleType);
        module.setType(1, c.moduleType);
        module.setVersionWords(0, 0x1203, 0x1203);
        module.setVersionWords(1, 0x1203, 0x1203);
        module.refuseCode(plat::KeyboardModuleDriverC::IOCTL_TYPE, c.refuseType);
        // The slots start at a version that neither the package nor the module has, so a renewed
        // slot can be told from a kept one. Slots 4 and 12 follow a firmware upload, while slot 5
        // keeps its value in each case.
        setSlot(4, 1, 0, 0, 0);
        setSlot(5, 1, 0, 0, 0);
        setSlot(12, 1, 0, 0, 0);
        // Version 2.3 build 0 is what the module's word 0x1203 reads as.
        const std::string path = package("kdm.fw", object(c.type, "Keys", "2.3.0.0", 4096));
        // The loader's 17 lets the upload go on to its end (0).
        EXPECT_EQ(upload(path), c.code == LDR::RC_LOADED ? 0 : c.code) << c.what << "\n" << traces();
        EXPECT_EQ(count("Object is already loaded!"), c.code == LDR::RC_LOADED ? 1 : 0) << c.what;
        const auto sent = module.uploads();
        EXPECT_EQ(sent.size(), c.uploads) << c.what;
        for (const auto& u : sent)
            EXPECT_EQ(std::string(u.bytes.begin(), u.bytes.end()), bodyBytes("Keys", c.type)) << c.what;
        const std::string renewed = c.slotsRenewed ? "2.3.0.0" : "1.0.0.0";
        EXPECT_EQ(slotText(12), renewed) << c.what;
        EXPECT_EQ(slotText(4), renewed) << c.what;
        EXPECT_EQ(slotText(5), "1.0.0.0") << c.what;
    }
}

// The port of the EDM stood in for: records what was written and answers
// from a script (per write: acknowledge or not).
class ScriptedEdmLoaderC : public EDMLoaderC
{
public:
    std::vector<std::vector<uint8_t>> writes;
    // Decides per write, from the bytes just written, whether the device answers. Unless a script
    // replaces it, everything is acknowledged.
    std::function<bool(const std::vector<uint8_t>&)> acknowledges = [](const std::vector<uint8_t>&) { return true; };
    // Milliseconds the loader would have waited. They are only added up, so timeouts of many
    // seconds cost the test no time.
    uint64_t waited = 0;

protected:
    void prepare() override {}
    bool write(const uint8_t* bytes, size_t length) override
    {
        writes.emplace_back(bytes, bytes + length);
        return true;
    }
    bool waitAck(uint32_t ms) override
    {
        // The answer depends on the latest write, so at least one write must come before the first
        // wait. Only a refused wait adds its full timeout; an acknowledged one counts as
        // immediate.
        const bool ack = acknowledges(writes.back());
        if (!ack)
            waited += ms;
        return ack;
    }
    void pause(uint32_t ms) override { waited += ms; }
};

class EdmFactoryC : public LoaderFactory
{
public:
    explicit EdmFactoryC(std::function<void(ScriptedEdmLoaderC&)> script) : m_script(std::move(script)) {}
    short createLoader(uint16_t type, LoaderIC*& loader) override
    {
        // The product's factory decides first, so its errors and its loaders for other types pass
        // through unchanged. Only a successfully made loader of type 687 is exchanged for the
        // scripted one.
        short rc = LoaderFactory::createLoader(type, loader);
        if (rc != 0 || type != 687)
            return rc;
        delete loader;
        auto* edm = new ScriptedEdmLoaderC();
        edm->setFileName(m_file);
        // The script runs before the loader is handed out, so its answers are in place for the
        // first write.
        m_script(*edm);
        last = edm->writes;
        loader = edm;
        // The caller gets the loader to use; this pointer only serves to recognise it in
        // destroyLoader.
        m_loader = edm;
        return 0;
    }
    void destroyLoader(LoaderIC*& loader) override
    {
        if (loader == m_loader)
        {
            // The record is copied out before the base destroys the loader. Tests therefore read
            // last and waited after the upload, not during it.
            last = m_loader->writes;
            waited = m_loader->waited;
            m_loader = nullptr;
        }
        LoaderFactory::destroyLoader(loader);
    }
    // To be called before the upload, as createLoader passes the name on to the loader it makes.
    void setFile(const std::string& f) { m_file = f; }
    std::vector<std::vector<uint8_t>> last;
    uint64_t waited = 0;

private:
    std::function<void(ScriptedEdmLoaderC&)> m_script;
    ScriptedEdmLoaderC* m_loader = nullptr;
    std::string m_file;
};

TEST(EdmYmodem, CrcAndBlockLayout)
{
    // 0x31C3 is the published check value of CRC-16/XMODEM for these nine digits.
    EXPECT_EQ(EDMLoaderC::crcXmodem(reinterpret_cast<const uint8_t*>("123456789"), 9), 0x31C3);
    const uint8_t data[3] = {1, 2, 3};
    // Block number 258 does not fit in a byte and goes out as 2, with its complement 0xFD. The
    // size is 3 bytes of head, 128 of data and 2 of CRC, 133 in all; the three data bytes end at
    // index 5, so index 6 is the first fill byte.
    const std::vector<uint8_t> b = EDMLoaderC::block(258, data, 3, 128);
    ASSERT_EQ(b.size(), 133u);
    EXPECT_EQ(b[0], 0x01);
    EXPECT_EQ(b[1], 0x02);
    EXPECT_EQ(b[2], 0xFD);
    EXPECT_EQ(b[6], 0x1A);
    // The CRC covers the data with its fill but not the head, and is sent high byte first.
    const uint16_t crc = EDMLoaderC::crcXmodem(b.data() + 3, 128);
    EXPECT_EQ(b[131], crc >> 8);
    EXPECT_EQ(b[132], crc & 0xFF);
}

TEST_F(LoadersByType, EdmFirmwareGoesByYmodemAndFailsOnSilenceOrARepeatedRefusal)
{
    const std::string path = package("edm.fw", object(687, "EDM", "1.5.0.0", 1500));
    const std::string body = bodyBytes("EDM", 687);
    // The manager of the last run stays, and with it the factory's record.
    std::unique_ptr<LoaderManagerC> kept;
    auto run = [&](std::function<void(ScriptedEdmLoaderC&)> script, EdmFactoryC*& factory) {
        m_traces.clear();
        // This ends the previous manager and the factory it owns, so a factory pointer, or a
        // reference to its record, is good only until the next run.
        kept = std::make_unique<LoaderManagerC>();
        LoaderManagerC& manager = *kept;
        auto owned = std::make_unique<EdmFactoryC>(std::move(script));
        // The plain pointer is taken before ownership moves to the manager.
        factory = owned.get();
        owned->setFile(path);
        manager.setFactory(std::move(owned));
        return manager.uploadFromFile(path.c_str());
    };
    EdmFactoryC* f = nullptr;

    ASSERT_EQ(run([](ScriptedEdmLoaderC&) {}, f), 0) << traces();
    const auto& w = f->last;
    // One command, one header block, five data blocks, the end byte 0x04 and one write after it.
    // The 1500 bytes go as 1024 + 4 x 128 = 1536, which leaves 36 bytes of fill.
    ASSERT_EQ(w.size(), 1u + 1u + 5u + 1u + 1u);
    EXPECT_EQ(std::string(w[0].begin(), w[0].end()), "EDM,EDMUPD01,SET,UPDT:0\r\n");
    ASSERT_EQ(w[1].size(), 133u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w[1].data() + 3)), "Hesk_EDM.fw");
    // The name has 11 characters and a closing zero, so the length text starts 12 bytes into the
    // data.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w[1].data() + 3 + 12)), "1500");
    std::string carried;
    for (size_t i = 2; i < 7; ++i)
    {
        EXPECT_EQ(w[i][1], uint8_t(i - 1));
        EXPECT_EQ(w[i][2], uint8_t(~(i - 1)));
        EXPECT_EQ(w[i].size(), i == 2 ? 1029u : 133u);
        // Drops the three head bytes and the two CRC bytes, leaving the data with its fill.
        carried.append(w[i].begin() + 3, w[i].end() - 2);
    }
    EXPECT_EQ(carried.substr(0, 1500), body);
    EXPECT_EQ(carried.substr(1500), std::string(36, '\x1A'));
    EXPECT_EQ(w[7], std::vector<uint8_t>{0x04});
    EXPECT_EQ(count("Upload EDM successfully"), 1);

    // Silent: two header sends, then failure after 2 x 10 s of waiting.
    ASSERT_EQ(run([](ScriptedEdmLoaderC& l) { l.acknowledges = [](const std::vector<uint8_t>&) { return false; }; }, f),
              4);
    EXPECT_EQ(f->last.size(), 1u + 2u);
    // The two header waits make 20000 ms; the other 1000 ms are waited apart from them.
    EXPECT_EQ(f->waited, 1000u + 20000u);

    // Block 3 refused once, then twice.
    for (int refusals : {1, 2})
    {
        // The loader's function objects are copied on their way, so the count is shared: every
        // copy has to use up the same refusals.
        auto left = std::make_shared<int>(refusals);
        const short rc = run(
            [left](ScriptedEdmLoaderC& l) {
                l.acknowledges = [left](const std::vector<uint8_t>& b) {
                    // The length test keeps the single end byte away from b[1], and 0x01 with
                    // number 3 picks out the third data block. A repeat carries the same number,
                    // so a second refusal hits the repeat: one refusal is recovered from, two end
                    // the upload with 4.
                    if (b.size() > 3 && b[0] == 0x01 && b[1] == 3 && *left > 0)
                    {
                        --*left;
                        return false;
                    }
                    return true;
                };
            },
            f);
        EXPECT_EQ(rc, refusals == 1 ? 0 : 4) << refusals;
        EXPECT_EQ(count("receive data ack error"), refusals == 1 ? 0 : 1) << refusals;
    }
}

TEST(StartlogoCheck, ShortBodiesAreReadWithinTheirLength)
{
    const std::string good = bitmap(288, 160, 0xFFFFFF, 0);
    for (size_t n = 0; n < 62; ++n)
    {
        // A copy of exactly n bytes, so that a read past the end leaves the buffer and a memory
        // checker can see it. In the full bitmap the following bytes would be there and hide it.
        std::vector<uint8_t> exact(good.begin(), good.begin() + long(n));
        EXPECT_EQ(LDR::SUB::StartlogoLoaderC::checkBitmap(exact.data(), exact.size()), 4) << n;
    }
    // The same bytes at full length pass, so the refusals above come from the length alone.
    EXPECT_EQ(LDR::SUB::StartlogoLoaderC::checkBitmap(reinterpret_cast<const uint8_t*>(good.data()), good.size()), 0);
}
} // namespace
