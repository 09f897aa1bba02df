#pragma once
// What the transfer benchmarks (backup, restore, import, the exports) share:
// a status pool that keeps what is written, a fresh instrument root with the
// file and device services up and the main object in place (the format
// services and the system managers on request), milliseconds since a start,
// and a file's bytes.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <system_error>

#include "app/data/files/FileListC.h"
#include "app/framework/QuillC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/GSI/GsiCodecC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/SystemUtility/SystemUtilityC.h"
#include "devices/Units/UnitConversionC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

namespace transferbench
{
using ClockT = std::chrono::steady_clock;

inline double msSince(ClockT::time_point start)
{
    return std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
}

inline std::string contentOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Statuses kept as written; everything else reads 0.
class StatusMapPoolC : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override
    {
        auto it = values.find(id);
        value = it != values.end() ? it->second : 0;
        return 0;
    }
    short setStatus(unsigned short id, short value) override
    {
        values[id] = value;
        return 0;
    }
    short getStatusInfo(unsigned short, unsigned short& maximum, bool& readable, bool& writable,
                        bool& fixed) override
    {
        maximum = 0x7FFF;
        readable = writable = true;
        fixed = false;
        return 0;
    }
    std::map<unsigned short, short> values;
};

// A fresh root "<temp>/<stem>_<random>" with the folders under it, the file
// and device services, the status pool and the main object installed; with
// WITH_FORMATS also the format services (templates, units, GSI codec) that
// exports and imports read through; with WITH_SYSTEM_VALUES also the system
// managers (job name, import marker), started before the pool is installed:
// their own start must not run against this pool. Preset statuses are in the
// pool from its install on. All of it is undone, in reverse, and the root
// removed on destruction.
class TransferRootC
{
public:
    enum ServicesE
    {
        FILES_ONLY,
        WITH_FORMATS
    };
    enum SystemE
    {
        NO_SYSTEM_VALUES,
        WITH_SYSTEM_VALUES
    };
    struct PresetT
    {
        unsigned short id;
        short value;
    };

    TransferRootC(const char* stem, std::initializer_list<const char*> folders, ServicesE services = WITH_FORMATS,
                  SystemE system = NO_SYSTEM_VALUES, std::initializer_list<PresetT> presets = {})
        : m_formats(services == WITH_FORMATS), m_system(system == WITH_SYSTEM_VALUES)
    {
        namespace fs = std::filesystem;
        plat::setDebugOutputEnabled(false);
        root = (fs::temp_directory_path() / (std::string(stem) + "_" + std::to_string(std::random_device()())))
                   .string();
        for (const char* folder : folders)
            fs::create_directories(root + folder);
        plat::setInstrumentRoot(root);
        FSMgrIC::install(FSMgrC::getInstance());
        SystemUtilityIC::install(SystemUtilityC::getInstance());
        if (m_system)
        {
            CPLMgr::getInstance()->init();
            SPLMgrC::getInstance()->init();
            SPLMgrIC::install(SPLMgrC::getInstance());
        }
        for (const PresetT& preset : presets)
            statuses.values[preset.id] = preset.value;
        StatusPoolIC::install(&statuses);
        if (m_formats)
        {
            TPLMgrC::getInstance()->init();
            TPLMgrIC::install(TPLMgrC::getInstance());
            UnitConversionIC::install(UnitConversionC::getInstance());
            GsiCodecIC::install(GsiCodecC::getInstance());
        }
        QuillIC::install(&main);
    }
    ~TransferRootC()
    {
        QuillIC::install(nullptr);
        GsiPrintfOutputHelperC::CleanUp();
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
        FSStorageC::destroyInstance();
        if (m_formats)
        {
            GsiCodecIC::install(nullptr);
            UnitConversionIC::install(nullptr);
            TPLMgrIC::install(nullptr);
        }
        StatusPoolIC::install(nullptr);
        if (m_system)
            SPLMgrIC::install(nullptr);
        SystemUtilityIC::install(nullptr);
        plat::clearInstrumentRoot();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    TransferRootC(const TransferRootC&) = delete;
    TransferRootC& operator=(const TransferRootC&) = delete;

    std::string root;
    StatusMapPoolC statuses;
    QuillC main;

private:
    bool m_formats;
    bool m_system;
};
// The root of the job-import benchmarks: the job folders of the memory and
// the stick, the format services and the system values (the job name 913 and
// the import's marker 1011), and the larger job memory (status 184 = 1), which
// one job of 100,000 points fits.
struct ImportRootC : TransferRootC
{
    explicit ImportRootC(const char* stem)
        : TransferRootC(stem, {"/Internal Memory/DB", "/Hard Disk/Jobs"}, WITH_FORMATS, WITH_SYSTEM_VALUES,
                        {{184, 1}})
    {
    }
};

// Deletes a measured job, so the job memory holds the next: the storage is
// told the memory it freed.
inline void dropImportJob(const char* name)
{
    deleteJob(name);
    FSStorageC* storage = FSStorageC::getInstance();
    storage->setMemoryFull(storage->checkMemoryFull(nullptr));
}

} // namespace transferbench
