// Loader packages on the stick through the exported interface of the real
// device services: fwtool builds them into "\Hard Disk\System" of a fresh
// root; the header query lists what fwtool dump prints; an upload runs the
// manager through every object and leaves the flash files alone; damaged
// packages give their codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "devices/Loader/LDR/LoaderManagerIC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/KeyboardModuleDriverC.h"
#include "platform/ManualClockC.h"
#include "platform/Text.h"
#include "platform/Wait.h"
#include "platform/WaitProbe.h"
#include "sim/InstrumentSimC.h"
#include "support/ClockPumpC.h"
#include "support/Eventually.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;

std::mutex g_loaderLinesMutex;
std::vector<std::string> g_loaderLines;
} // namespace

// Every library's trace lines, as the starter watches them.
extern "C" __attribute__((visibility("default"))) void orlaDebugLineObserver(const char* line)
{
    std::lock_guard<std::mutex> lock(g_loaderLinesMutex);
    g_loaderLines.emplace_back(line);
}

namespace
{
const std::string FWTOOL = std::string(ORLA_BINARY_DIR) + "/fwtool";

std::string output(const std::string& command)
{
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return text;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr)
        text += buf;
    ::pclose(pipe);
    return text;
}

// The header as fwtool dump prints it, from the device services' record.
void printHeader(std::string& out, const LDR::CommonPhyHdrT& h)
{
    auto line = [&out](const char* field, unsigned long value) { out += field + (" " + std::to_string(value)) + "\n"; };
    line("usHdrLength", h.usHdrLength);
    line("usObjType", h.usObjType);
    line("usVersionSub", h.usVersionSub);
    line("usVersionMain", h.usVersionMain);
    line("ucNameLength", h.ucNameLength);
    out += "szName \"" + plat::utf16ToUtf8(plat::ansiToWide(h.szName)) + "\"\n";
    line("ulBodyLength", h.ulBodyLength);
    line("usBodyCrc", h.usBodyCrc);
    line("ulBodyOffset", h.ulBodyOffset);
    line("ucReserved1", h.ucReserved1);
    line("ucReserved2", h.ucReserved2);
    line("usHdrCrc", h.usHdrCrc);
    line("ulBuildInfo", h.ulBuildInfo);
    line("ucDay", h.ucDay);
    line("ucMonth", h.ucMonth);
    line("usYear", h.usYear);
    line("ucWNameLength", h.ucWNameLength);
    out += "wszName \"" + plat::utf16ToUtf8(h.wszName) + "\"\n";
    line("ulReserved1", h.ulReserved1);
    line("ulReserved2", h.ulReserved2);
}

class LoaderFilesRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.valid());
        fs::copy(ORLA_RESOURCE_DIR, m_root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::create_directories(m_root.host("Hard Disk/System"));
        ASSERT_EQ(m_sim.start(), plat::Rc::Ok);
        m_dunv = CDunvInterface::GetInstance();
        ASSERT_TRUE(m_dunv->Init());
        ASSERT_TRUE(m_dunv->Start());
    }
    void TearDown() override
    {
        if (m_dunv != nullptr)
        {
            EXPECT_TRUE(m_dunv->Stop());
            EXPECT_TRUE(m_dunv->Cleanup());
            CDunvInterface::DestroyInstance();
        }
        m_sim.stop();
    }
    std::string body(const std::string& name, size_t size)
    {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = char((name.size() * 17 + i * 131) % 251);
        const std::string path = m_root.outside() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Builds "\Hard Disk\System\<name>"; its instrument path.
    std::string package(const std::string& name, const std::string& args)
    {
        const std::string command = "'" + FWTOOL + "' build -o '" + host(name) + "' " + args;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return "\\Hard Disk\\System\\" + name;
    }
    std::string host(const std::string& name) const { return m_root.host("Hard Disk/System/" + name); }
    std::string read(const std::string& hostPath) const
    {
        std::ifstream in(hostPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> lines() const
    {
        std::lock_guard<std::mutex> lock(g_loaderLinesMutex);
        return g_loaderLines;
    }

    // The instrument and its simulator start again; a scene given is the
    // simulator's from now on.
    void restart(const std::string& scene)
    {
        EXPECT_TRUE(m_dunv->Stop());
        EXPECT_TRUE(m_dunv->Cleanup());
        CDunvInterface::DestroyInstance();
        m_dunv = nullptr;
        m_sim.stop();
        if (!scene.empty())
        {
            fs::create_directories(m_root.host("sim"));
            std::ofstream(m_root.host("sim/scene.txt")) << scene;
        }
        ASSERT_EQ(m_sim.start(), plat::Rc::Ok) << m_sim.sceneError();
        m_dunv = CDunvInterface::GetInstance();
        ASSERT_TRUE(m_dunv->Init());
        ASSERT_TRUE(m_dunv->Start());
    }
    // The loaders pause seconds for the EDM to settle and wait seconds for
    // its acknowledgements: on a manual clock, moved a second at a time only
    // while this thread (the upload's) pauses, not while it waits for
    // another thread, and no board has anything to answer. So no reply comes late however loaded the machine, and
    // nothing else runs out of time.
    short uploadOnManualClock(const std::string& path, uint64_t* advanced = nullptr)
    {
        SimEdmC* edm = m_sim.edm();
        SimMainBoardC* board = m_sim.mainBoard();
        plat::ManualClockC clock;
        plat::ClockC::install(&clock);
        const std::thread::id uploader = std::this_thread::get_id();
        short rc = -1;
        {
            ClockPumpC pump(clock, 1000, {}, [&] {
                return plat::detail::sleepCount(uploader) > 0 && edm->isIdle() && board->isIdle();
            });
            rc = m_dunv->uploadFromFile(path.c_str(), CMN::DeviceType{}, false);
            if (advanced != nullptr)
                *advanced = pump.advanced();
        }
        plat::ClockC::install(nullptr);
        return rc;
    }

    TempRootC m_root;
    InstrumentSimC m_sim;
    CDunvInterface* m_dunv = nullptr;
};

TEST_F(LoaderFilesRun, PackagesOnTheStickAreListedCheckedAndHandedOn)
{
    const std::string objects = "--object '700,EDM,1.2.0.5,4.5.2025," + body("edm.bin", 5000) +
                                "' --object '705,Logo,1.0.0.1,4.5.2025," + body("logo.bin", 300) +
                                "' --object '709,Layout,2.0.0.0,1.2.2026," + body("layout.bin", 10) + "'";
    std::string good = package("good.fw", "--name 'Field package' --version 3.4.1.27 --date 9.10.2026 " + objects);

    // The header query lists exactly what fwtool reads from the file.
    LDR::LogObjHdrT header;
    std::vector<LDR::CommonPhyHdrT> list;
    ASSERT_EQ(m_dunv->getHeaderData(good.data(), header, list), 0);
    std::string printed = "logical\n";
    printHeader(printed, header);
    printed += "ulReserved3 " + std::to_string(header.ulReserved3) + "\nusNumPhyObj " +
               std::to_string(header.usNumPhyObj) + "\n";
    for (size_t i = 0; i < list.size(); ++i)
    {
        printed += "physical " + std::to_string(i + 1) + "\n";
        printHeader(printed, list[i]);
    }
    EXPECT_EQ(printed, output("'" + FWTOOL + "' dump '" + host("good.fw") + "'"));
    ASSERT_EQ(list.size(), 3u);

    // The upload runs the manager through every object; none of these types
    // has a loader, so each is unknown and the flash files stay as they were.
    const std::string disk = m_root.host("Windows/flashdisk.bin");
    const std::string dataFlash = m_root.host("Windows/dataflash.bin");
    std::ofstream(disk, std::ios::binary) << std::string(4096, 'd');
    const std::string flashBefore = read(disk) + "|" + read(dataFlash);
    const size_t from = lines().size();
    EXPECT_EQ(m_dunv->uploadFromFile(good.c_str(), CMN::DeviceType{}, false), 0);
    EXPECT_FALSE(m_dunv->isUploadInProgress());
    std::vector<std::string> seen;
    const std::vector<std::string> all = lines();
    for (size_t i = from; i < all.size(); ++i)
        for (const char* step : {"Start CRC check", "Finished CRC check", "startUpload(iNumOfTries = 2)",
                                 "Loading physical object type: 700", "Loading physical object type: 705",
                                 "Loading physical object type: 709", "Unknown object!",
                                 "Load of logical object completed"})
            if (all[i].find(step) != std::string::npos)
                seen.push_back(step);
    const std::vector<std::string> order = {
        "Start CRC check", "Finished CRC check", "startUpload(iNumOfTries = 2)",
        "Loading physical object type: 700", "Unknown object!", "Loading physical object type: 705",
        "Unknown object!", "Loading physical object type: 709", "Unknown object!",
        "Load of logical object completed"};
    EXPECT_EQ(seen, order);
    EXPECT_EQ(read(disk) + "|" + read(dataFlash), flashBefore);

    // Damaged and refused packages through the same entry.
    const std::string pristine = read(host("good.fw"));
    const size_t n = std::string("Field package").size();
    struct CaseT
    {
        const char* what;
        std::function<void(std::string&)> damage;
        short code;
    } cases[] = {
        {"one body byte flipped", [](std::string& b) { b[b.size() - 3] ^= 0x10; }, 4},
        {"a header byte changed", [](std::string& b) { b[6] ^= 1; }, 3},
        {"the header CRC changed", [&](std::string& b) { b[21 + n] ^= 1; }, 3},
        {"a name length of 100", [](std::string& b) { b[8] = 100; }, 2},
        {"usHdrLength beyond the file", [](std::string& b) {
             b[0] = char(0xFF);
             b[1] = char(0xFF);
         }, 2},
        {"usNumPhyObj 65535 in a 200-byte file", [&](std::string& b) {
             b.resize(200);
             b[44 + 3 * n] = char(0xFF);
             b[45 + 3 * n] = char(0xFF);
         }, 2},
    };
    for (const CaseT& c : cases)
    {
        std::string damaged = pristine;
        c.damage(damaged);
        std::ofstream(host("damaged.fw"), std::ios::binary | std::ios::trunc) << damaged;
        EXPECT_EQ(m_dunv->uploadFromFile("\\Hard Disk\\System\\damaged.fw", CMN::DeviceType{}, false), c.code)
            << c.what;
        EXPECT_EQ(read(disk) + "|" + read(dataFlash), flashBefore) << c.what;
    }
    const std::string type710 = package("type710.fw", "--logical-type 710 " + objects);
    EXPECT_EQ(m_dunv->uploadFromFile(type710.c_str(), CMN::DeviceType{}, false), 3);
    std::vector<LDR::CommonPhyHdrT> list710;
    EXPECT_EQ(m_dunv->getHeaderData(const_cast<char*>(type710.c_str()), header, list710), 0);
    EXPECT_EQ(list710.size(), 3u);
    const std::string type700 = package("type700.fw", "--logical-type 700 " + objects);
    EXPECT_EQ(m_dunv->getHeaderData(const_cast<char*>(type700.c_str()), header, list710), 26);
    const std::string oldImage =
        package("nk2.fw", objects + " --object '710,NK,2.0.0.0,1.1.2020," + body("nk.bin", 64) + "'");
    EXPECT_EQ(m_dunv->uploadFromFile(oldImage.c_str(), CMN::DeviceType{}, false), 27);
    EXPECT_EQ(m_dunv->uploadFromFile("\\Hard Disk\\System\\none.fw", CMN::DeviceType{}, false), 1);
    EXPECT_EQ(read(disk) + "|" + read(dataFlash), flashBefore);
}

// The version slots as the exported interface reads them: the system
// image, the boot loader, the first-boot loader, the keyboards and the main
// board.
std::string slotTexts(CDunvInterface& dunv)
{
    std::string out;
    auto add = [&out](short rc, const FwVersionT& v) {
        out += rc != 0 ? std::string("unreadable") : std::to_string(v.main) + "." + std::to_string(v.sub) + "." +
                                                          std::to_string(v.special) + "." + std::to_string(v.build);
        out += " ";
    };
    FwVersionT v;
    add(dunv.GetFwVersion(v), v);
    add(dunv.GetEBootVersion(v), v);
    add(dunv.GetFirstBootVersion(v), v);
    add(dunv.GetKbdSwVersion(1, v), v);
    add(dunv.GetKbdSwVersion(2, v), v);
    add(dunv.GetSMMVersion(v), v);
    return out;
}

// A 288 x 160 start logo, 1 bit, white and black.
std::string startLogo()
{
    std::string b(62, '\0');
    auto put = [&b](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + size_t(i)] = char(v >> (8 * i));
    };
    put(0, 0x4D42, 2);
    put(10, 62, 4);
    put(14, 40, 4);
    put(18, 288, 4);
    put(22, 160, 4);
    put(26, 1, 2);
    put(28, 1, 2);
    put(54, 0xFFFFFF, 4);
    put(58, 0, 4);
    return b + std::string(size_t(288 / 8 * 160), '\x5A');
}

// One package with an object for every target: each lands where it belongs
// (the simulated EDM over its line, the flash disk, the data flash, the
// keyboard module, the system folder), the EDM reports its new version
// after a restart, and a package with one body byte flipped changes none of
// them. The loaders' pauses run on a manual clock that moves only while the
// simulated boards have nothing to answer.
TEST_F(LoaderFilesRun, OnePackageReachesEveryTargetAndADamagedOneNone)
{
    const std::string LAYTOOL = std::string(ORLA_BINARY_DIR) + "/laytool";
    // The English layout laytool built for the instrument tree.
    const std::string lay = std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_English.lay";
    ASSERT_TRUE(fs::exists(lay));

    std::string edm = "SIMEDM_FWV0150";
    while (edm.size() < 3000)
        edm += char(edm.size() * 7 % 251);
    const std::string edmPath = m_root.outside() + "/edm.fw.bin";
    std::ofstream(edmPath, std::ios::binary) << edm;
    const std::string logoPath = m_root.outside() + "/logo.bmp";
    std::ofstream(logoPath, std::ios::binary) << startLogo();
    auto object = [](unsigned type, const std::string& name, const std::string& version, const std::string& path) {
        return "--object '" + std::to_string(type) + "," + name + "," + version + ",4.5.2025," + path + "' ";
    };
    const std::string objects = object(687, "EDM", "1.5.0.0", edmPath) +
                                object(718, "Boot", "5.0.1.2", body("boot.bin", 600000)) +
                                object(719, "First", "1.2.0.3", body("first.bin", 4097)) +
                                object(710, "NK", "3.4.0.8", body("nk.bin", 0x80000)) +
                                object(714, "Board", "2.1.0.4", body("board.bin", 10000)) +
                                object(712, "Keys", "2.3.0.0", body("keys.bin", 4096)) +
                                object(716, "Field", "1.0.0.0", lay) + object(717, "Logo", "1.0.0.0", logoPath);
    const std::string good = package("all.fw", "--name 'Field package' --version 3.4.1.27 --date 9.10.2026 " + objects);

    // The keyboards take firmware of type 2.
    plat::KeyboardModuleDriverC& module = plat::KeyboardModuleDriverC::instance();
    module.reset();
    for (int k = 0; k < 2; ++k)
    {
        module.setType(k, 0x102);
        module.setVersionWords(k, 0x1203, 0x1203);
    }
    fs::create_directories(m_root.host("Internal Memory/System"));

    ASSERT_EQ(uploadOnManualClock(good), 0) << [&] {
        std::string all;
        for (const std::string& l : lines())
            all += l + "\n";
        return all;
    }();

    auto targets = [&] {
        std::string keyboard;
        const auto uploads = module.uploads();
        for (const auto& u : uploads)
            keyboard += std::string(u.bytes.begin(), u.bytes.end()) + "|";
        const std::string slots = slotTexts(*m_dunv);
        return read(m_root.host("Windows/flashdisk.bin")) + "#" + read(m_root.host("Windows/dataflash.bin")) +
               "#" + read(SimEdmC::firmwarePath()) + "#" +
               read(m_root.host("Internal Memory/System/Korvex_Field.lay")) + "#" + keyboard + "#" + slots;
    };
    const std::string disk = read(m_root.host("Windows/flashdisk.bin"));
    const std::string flash = read(m_root.host("Windows/dataflash.bin"));
    EXPECT_TRUE(read(SimEdmC::firmwarePath()) == edm) << "the simulated EDM keeps exactly the image";
    ASSERT_GE(disk.size(), 0x80000u + 600000u);
    EXPECT_TRUE(disk.substr(0x80000, 600000) == read(m_root.outside() + "/boot.bin"));
    ASSERT_GE(flash.size(), 0x181000u + 10000u);
    EXPECT_TRUE(flash.substr(0, 4097) == read(m_root.outside() + "/first.bin"));
    EXPECT_TRUE(flash.substr(0x181000, 10000) == read(m_root.outside() + "/board.bin"));
    EXPECT_NE(disk.find(read(m_root.outside() + "/nk.bin")), std::string::npos) << "the system image is on the disk";
    EXPECT_EQ(output("'" + LAYTOOL + "' dump '" + m_root.host("Internal Memory/System/Korvex_Field.lay") + "'"),
              output("'" + LAYTOOL + "' dump '" + lay + "'"));
    const auto sent = module.uploads();
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& u : sent)
        EXPECT_TRUE(std::string(u.bytes.begin(), u.bytes.end()) == read(m_root.outside() + "/keys.bin"));
    EXPECT_EQ(slotTexts(*m_dunv), "3.4.0.8 5.0.1.2 1.2.0.3 2.3.0.0 2.3.0.0 2.1.0.4 ");

    // After a restart the EDM runs the new firmware: version 1.50.
    ASSERT_NO_FATAL_FAILURE(restart(""));
    auto edmVersion = [&] {
        double display = 0.0, system = 0.0;
        m_dunv->getSysValue(595, VALUE_CURRENT, display, system);
        return system;
    };
    EXPECT_TRUE(eventually([&] { return std::fabs(edmVersion() - 1.50) < 1e-6; })) << edmVersion();
    // (The start records the running system image's own version in its slot.)
    const std::string after = targets();

    // Other bodies, one byte flipped: nothing changes anywhere.
    std::string edm2 = "SIMEDM_FWV0160" + edm.substr(14);
    std::ofstream(edmPath, std::ios::binary | std::ios::trunc) << edm2;
    for (const char* name : {"boot.bin", "first.bin", "nk.bin", "board.bin", "keys.bin"})
    {
        std::string b = read(m_root.outside() + "/" + name);
        for (char& c : b)
            c = char(c ^ 0x5A);
        std::ofstream(m_root.outside() + "/" + name, std::ios::binary | std::ios::trunc) << b;
    }
    const std::string second = package("all2.fw", "--name 'Field package' --version 3.4.1.28 --date 9.10.2026 " +
                                                      objects);
    std::string bytes = read(host("all2.fw"));
    bytes[bytes.size() - 100] ^= 0x01;
    std::ofstream(host("all2.fw"), std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(uploadOnManualClock(second), 4);
    EXPECT_TRUE(targets() == after) << "a target changed; slots now " << slotTexts(*m_dunv);
}

// The EDM that does not answer or refuses a block: the upload waits out its
// time-outs on the manual clock and sends again as often as it may.
TEST_F(LoaderFilesRun, AnEdmThatStaysSilentOrRefusesABlockFailsTheUploadAfterItsTries)
{
    std::string image = "SIMEDM_FWV0170";
    while (image.size() < 1500)
        image += char(image.size() % 200 + 20);
    const std::string bodyPath = m_root.outside() + "/edm.bin";
    std::ofstream(bodyPath, std::ios::binary) << image;
    const std::string path =
        package("edm.fw", "--name EDM --version 1.7.0.0 --date 9.10.2026 --object '687,EDM,1.7.0.0,4.5.2025," +
                              bodyPath + "'");
    struct CaseT
    {
        const char* scene;
        short code;
        bool kept;
        const char* trace;
        uint64_t waitedMs; // the settling pauses (9 s) and the unanswered waits
    } cases[] = {
        // A failed transfer is not tried again: the EDM may be left in its
        // update mode.
        {"edm-update silent\n", 4, false, nullptr, 9000 + 2 * 10000},
        {"edm-update nak 3 1\n", 0, true, "receive last ack ok", 9000 + 5000},
        {"edm-update nak 3 2\n", 4, false, "receive data ack error", 9000 + 2 * 5000},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.scene);
        std::filesystem::remove(SimEdmC::firmwarePath());
        ASSERT_NO_FATAL_FAILURE(restart(c.scene));
        const size_t from = lines().size();
        uint64_t advanced = 0;
        const short rc = uploadOnManualClock(path, &advanced);
        EXPECT_EQ(rc, c.code) << [&] {
            std::string all;
            const std::vector<std::string> l = lines();
            for (size_t i = from; i < l.size(); ++i)
                all += l[i] + "\n";
            return all;
        }();
        // Each wait ends within a step or so of its time-out.
        EXPECT_GE(advanced, c.waitedMs);
        EXPECT_LE(advanced, c.waitedMs + 3000);

        const std::vector<std::string> all = lines();
        bool headerAcknowledged = false, traced = c.trace == nullptr;
        for (size_t i = from; i < all.size(); ++i)
        {
            headerAcknowledged |= all[i].find("send firtst package ok") != std::string::npos;
            traced |= c.trace != nullptr && all[i].find(c.trace) != std::string::npos;
        }
        EXPECT_EQ(headerAcknowledged, c.code == 0 || c.trace != nullptr);
        EXPECT_TRUE(traced);
        EXPECT_EQ(fs::exists(SimEdmC::firmwarePath()), c.kept);
        if (c.kept)
            EXPECT_TRUE(read(SimEdmC::firmwarePath()) == image);
    }
}
} // namespace