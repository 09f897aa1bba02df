/*
 * Gives each pool test its own directory tree as the instrument's disk, with byte-level access to
 * its files. SetUp fills the tree, so a derived SetUp calls it before fetching a manager and
 * running init(). TearDown drops the managers while m_root still exists.
 */
#pragma once
#include "support/TempRootC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/PoolCrc.h"
#include "platform/CoreTypes.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A fresh instrument root holding the default pool files the build made,
// and no pool managers; every manager made in a test is destroyed after it.
class PoolFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::setDebugOutputEnabled(false);
        ASSERT_TRUE(m_root.valid());
        namespace fs = std::filesystem;
        fs::create_directories(m_root.host("Windows"));
        fs::create_directories(m_root.host("Internal Memory/System"));
        // copy_file throws if the source is missing or the target already exists, so this relies
        // on a new root per test.
        for (const char* name : {"CPLDEFAULT.conf", "SPLDEFAULT.conf", "FACTORYDEF.conf"})
            fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/" + name, m_root.host(std::string("Windows/") + name));
    }

    void TearDown() override
    {
        destroyAll();
        plat::setDebugOutputEnabled(true);
    }

    static void destroyAll()
    {
        CPLMgr::destroyInstance();
        SPLMgrC::destroyInstance();
        TPLMgrC::destroy();
    }

    // A missing file gives an empty vector, so indexing the result needs a file known to exist.
    std::vector<uint8_t> readHost(const std::string& relative) const
    {
        std::ifstream in(m_root.host(relative), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    void writeHost(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        // Truncation leaves no old tail after a shorter write; the parent directory must already
        // exist.
        std::ofstream out(m_root.host(relative), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    bool existsHost(const std::string& relative) const { return std::filesystem::exists(m_root.host(relative)); }

    TempRootC m_root;
};
