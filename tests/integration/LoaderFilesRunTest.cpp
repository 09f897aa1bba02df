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
#include "platform/Text.h"
#include "sim/InstrumentSimC.h"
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
} // namespace
