// The loaders by object type, each beside its raw reference in the same run
// ("ratio"): EDM firmware of 256 KiB sent by YMODEM to the simulated EDM
// (a block, then its acknowledgement) beside writing the same bytes through
// the EDM's pseudo-terminal in one go until the EDM has taken them; an
// 8 MiB system image onto the flash-disk file (erase, chunk writes with
// read-back) beside a plain write, flush and read-back of the same bytes.
// The loaders' settling pauses are left out: they are fixed waits.
#include "bench/support/SerialBenchSupport.h"
#include "devices/Loader/LDR/EDMLoaderC.h"
#include "devices/Loader/LDR/LoaderFactory.h"
#include "devices/Loader/LDR/LoaderManagerC.h"
#include "devices/Loader/LDR/NkImageLoaderC.h"
#include "devices/SystemMgr/SystemMgrLauncherC.h"
#include "devices/SystemUtility/SystemUtilityC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/DebugOutput.h"
#include "platform/FileC.h"
#include "platform/InstrumentRoot.h"
#include "platform/SerialDeviceC.h"
#include "sim/InstrumentSimC.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using LoadersClock = std::chrono::steady_clock;
constexpr size_t EDM_BODY = 256 * 1024;
constexpr size_t IMAGE_BODY = 8 * 1024 * 1024;

// The EDM loader without its settling pauses.
class UnpausedEdmLoaderC : public EDMLoaderC
{
protected:
    void pause(uint32_t) override {}
};

class UnpausedFactoryC : public LoaderFactory
{
public:
    explicit UnpausedFactoryC(std::string file) : m_file(std::move(file)) {}
    short createLoader(uint16_t type, LoaderIC*& loader) override
    {
        const short rc = LoaderFactory::createLoader(type, loader);
        if (rc != 0 || dynamic_cast<EDMLoaderC*>(loader) == nullptr)
            return rc;
        delete loader;
        auto* edm = new UnpausedEdmLoaderC();
        edm->setFileName(m_file);
        loader = edm;
        return 0;
    }

private:
    std::string m_file;
};

std::string bodyBytes(size_t size, unsigned seed)
{
    std::string b(size, '\0');
    for (size_t i = 0; i < size; ++i)
        b[i] = char(((i + seed) * 2654435761u) >> 24);
    return b;
}

// Builds "\Internal Memory\<name>" with one object of version 3.5 (a
// system image must be 3.00 or later); its instrument path, "" when fwtool
// failed.
std::string package(const std::string& base, const std::string& name, unsigned type, const std::string& body)
{
    const std::string bodyPath = base + "/" + name + ".bin";
    std::ofstream(bodyPath, std::ios::binary) << body;
    const std::string command = "'" ORLA_BINARY_DIR "/fwtool' build -o '" + base + "/Internal Memory/" + name +
                                "' --object '" + std::to_string(type) + ",Obj,3.5.0.1,1.1.2026," + bodyPath +
                                "' >/dev/null";
    return std::system(command.c_str()) == 0 ? "\\Internal Memory\\" + name : "";
}

double elapsedUs(LoadersClock::time_point start)
{
    return std::chrono::duration<double, std::micro>(LoadersClock::now() - start).count();
}

void BM_EdmUploadBesideRawPtyWrite(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    std::string base;
    if (!benchsupport::makeBenchRoot("orla-loaders-bench", base))
    {
        state.SkipWithError("no temporary instrument root");
        return;
    }
    SystemMgrLauncherC::installIfEmpty();
    const std::string firmware = "SIMEDM_FWV0200" + bodyBytes(EDM_BODY - 14, 1);
    const std::string path = package(base, "edm.fw", 687, firmware);
    SimSceneC scene;
    std::istringstream text("station 0 0 0 0\nedm-delay 0\n");
    std::string error;
    scene.parse(text, error);
    InstrumentSimC sim;
    CDunvInterface* dunv = nullptr;
    if (path.empty() || sim.start(scene) != plat::Rc::Ok)
    {
        state.SkipWithError("no package or no simulator");
        return;
    }
    dunv = CDunvInterface::GetInstance();
    if (!dunv->Init() || !dunv->Start())
    {
        state.SkipWithError("the device services did not come up");
        return;
    }

    // What the loader sends, framed the same way.
    std::string transfer = std::string(SimEdmC::UPDATE_COMMAND) + "\r\n";
    auto append = [&transfer](const std::vector<uint8_t>& b) { transfer.append(b.begin(), b.end()); };
    uint8_t head[128] = {};
    std::snprintf(reinterpret_cast<char*>(head), sizeof head, "%s", EDMLoaderC::HEADER_NAME);
    std::snprintf(reinterpret_cast<char*>(head) + sizeof EDMLoaderC::HEADER_NAME, 16, "%zu", firmware.size());
    append(EDMLoaderC::block(0, head, sizeof head, 128, 0));
    const auto* bytes = reinterpret_cast<const uint8_t*>(firmware.data());
    uint32_t number = 1;
    for (size_t at = 0; at < firmware.size(); ++number)
    {
        const size_t size = firmware.size() - at >= 1024 ? 1024 : 128;
        const size_t n = std::min(firmware.size() - at, size);
        append(EDMLoaderC::block(number, bytes + at, n, size));
        at += n;
    }
    transfer += char(EDMLoaderC::EOT);
    const uint8_t zero[128] = {};
    append(EDMLoaderC::block(0, zero, sizeof zero, 128, 0));

    double uploadUs = 0.0, rawUs = 0.0;
    for (auto _ : state)
    {
        LoaderManagerC manager;
        manager.setFactory(std::make_unique<UnpausedFactoryC>(path));
        auto start = LoadersClock::now();
        if (manager.uploadFromFile(path.c_str()) != 0)
        {
            state.SkipWithError("the EDM upload failed");
            break;
        }
        uploadUs += elapsedUs(start);

        // The instrument holds "COM3:" open; its device side opened again,
        // raw, as a port opens it.
        const InstrumentSimC::PortT* com3 = sim.port(u"COM3:");
        const int fd = com3 != nullptr ? ::open(com3->devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK) : -1;
        if (fd < 0)
        {
            state.SkipWithError("the EDM's port did not open");
            break;
        }
        sim.edm()->clearReceived();
        start = LoadersClock::now();
        benchsupport::writeAll(fd, transfer.data(), transfer.size());
        // Taken when the EDM has kept the image and serves lines again.
        while (sim.edm()->received().empty() || sim.edm()->isUpdating())
            std::this_thread::yield();
        rawUs += elapsedUs(start);
        // The acknowledgements are nobody's: drop them.
        char drop[512];
        while (::read(fd, drop, sizeof drop) > 0)
        {
        }
        ::close(fd);
    }
    dunv->Stop();
    dunv->Cleanup();
    CDunvInterface::DestroyInstance();
    sim.stop();
    plat::clearInstrumentRoot();
    std::error_code ignored;
    fs::remove_all(base, ignored);
    const double n = double(state.iterations());
    state.counters["upload_ms"] = uploadUs / n / 1000.0;
    state.counters["raw_pty_ms"] = rawUs / n / 1000.0;
    state.counters["ratio"] = rawUs > 0.0 ? uploadUs / rawUs : 0.0;
}
BENCHMARK(BM_EdmUploadBesideRawPtyWrite)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SystemImageBesidePlainWriteAndReadBack(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    std::string base;
    if (!benchsupport::makeBenchRoot("orla-loaders-bench", base))
    {
        state.SkipWithError("no temporary instrument root");
        return;
    }
    const std::string image = bodyBytes(IMAGE_BODY, 7);
    const std::string path = package(base, "nk.fw", 710, image);
    if (path.empty())
    {
        state.SkipWithError("fwtool failed");
        return;
    }
    double loadUs = 0.0, plainUs = 0.0;
    std::vector<char> back(image.size());
    for (auto _ : state)
    {
        // An older version installed, so the image is not skipped.
        FwVersionT old;
        SystemUtilityC::getInstance()->setVersion(0, old);
        LoaderManagerC manager;
        auto start = LoadersClock::now();
        const short rc = manager.uploadFromFile(path.c_str());
        if (rc != 0)
        {
            state.SkipWithError(("the system image did not load: " + std::to_string(rc)).c_str());
            break;
        }
        loadUs += elapsedUs(start);

        start = LoadersClock::now();
        plat::FileC file;
        size_t got = 0;
        file.open(u"\\Windows\\flashdisk.bin", plat::FileAccessT::ReadWrite, plat::FileCreateT::OpenAlways);
        file.seek(NkImageLoaderC::IMAGE_OFFSET, plat::FileSeekT::Begin);
        file.write(image.data(), image.size());
        file.flush(true);
        file.seek(NkImageLoaderC::IMAGE_OFFSET, plat::FileSeekT::Begin);
        file.read(back.data(), back.size(), got);
        file.close();
        plainUs += elapsedUs(start);
        benchmark::DoNotOptimize(back.data());
    }
    plat::clearInstrumentRoot();
    std::error_code ignored;
    fs::remove_all(base, ignored);
    const double n = double(state.iterations());
    state.counters["image_ms"] = loadUs / n / 1000.0;
    state.counters["plain_write_read_ms"] = plainUs / n / 1000.0;
    state.counters["ratio"] = plainUs > 0.0 ? loadUs / plainUs : 0.0;
}
BENCHMARK(BM_SystemImageBesidePlainWriteAndReadBack)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace
