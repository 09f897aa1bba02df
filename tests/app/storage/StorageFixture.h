#pragma once
// A fresh instrument root with the file-system manager and a status pool
// that allows 11 MiB of job files; the storage singleton is destroyed after
// each test.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/storage/FSItemC.h"
#include "app/storage/FSStorageC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/FileSystem.h"
#include "support/TempRootC.h"

namespace storagetest
{

class StatusPoolD : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override
    {
        value = m_values.count(id) ? m_values[id] : 0;
        return 0;
    }
    short setStatus(unsigned short id, short value) override
    {
        m_values[id] = value;
        return 0;
    }
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 1; }
    std::map<unsigned short, short> m_values{{184, 1}};
};

// A record of any size: the type byte and a payload of raw bytes.
class BlobItemC : public FSItemC
{
public:
    BlobItemC(uint8_t type, std::string job, int contentType)
        : FSItemC(type), m_job(std::move(job)), m_contentType(contentType)
    {
    }
    bool store() override { return insertStored(m_job.c_str(), m_contentType); }
    bool update() { return updateStored(m_job.c_str(), m_contentType); }
    bool write(FSOStrStreamC& out) override
    {
        if (!FSItemC::write(out))
            return false;
        out.write(payload.data(), payload.size());
        return out.isGood();
    }
    bool read(FSIStrStreamC& in) override
    {
        if (!FSItemC::read(in))
            return false;
        payload.resize(in.remaining());
        in.read(payload.data(), payload.size());
        return in.isGood();
    }
    void getTextId(std::string& textId) const override { textId = this->textId; }

    std::vector<uint8_t> payload;
    std::string textId;
    std::string m_job;
    int m_contentType;
};

inline const char16_t* DB_FOLDER = u"\\Internal Memory\\DB";

class StorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.valid());
        FSMgrC::getInstance();
        StatusPoolIC::install(&m_pool);
        ASSERT_EQ(plat::createDirectoryTree(DB_FOLDER), plat::Rc::Ok);
    }
    void TearDown() override
    {
        FSStorageC::destroyInstance();
        StatusPoolIC::install(nullptr);
    }
    FSStorageC* storage() { return FSStorageC::getInstance(); }
    ISDatabaseC& db() { return storage()->getDatabase(); }
    void reopen()
    {
        FSStorageC::destroyInstance();
        storage();
    }
    std::string dbHost(const std::string& file) const { return m_root.host("Internal Memory/DB/" + file); }

    // Closes every job file and copies the job files into dir, made anew, for
    // the independent reader; how many were copied, -1 when that failed.
    int copyJobFilesTo(const std::filesystem::path& dir)
    {
        FSStorageC::destroyInstance();
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::remove_all(dir, ec);
        if (!fs::create_directories(dir, ec)) {
            ADD_FAILURE() << dir << ": " << ec.message();
            return -1;
        }
        int copied = 0;
        for (const auto& entry : fs::directory_iterator(dbHost(""))) {
            if (entry.path().extension() != ".db")
                continue;
            fs::copy_file(entry.path(), dir / entry.path().filename(), ec);
            if (ec) {
                ADD_FAILURE() << entry.path() << ": " << ec.message();
                return -1;
            }
            ++copied;
        }
        return copied;
    }

    // Stores a record with the text id into the job; its reference.
    FSRecordRefT put(const std::string& job, const std::string& textId, uint8_t type = 10, int contentType = 1,
                     size_t payload = 20)
    {
        BlobItemC item(type, job, contentType);
        item.textId = textId;
        item.payload.assign(payload, static_cast<uint8_t>(textId.size()));
        EXPECT_TRUE(item.store()) << job << " " << textId;
        return item.getRecordRef();
    }

    TempRootC m_root;
    StatusPoolD m_pool;
};

// Output of a shell command.
inline std::string commandOutput(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "popen failed";
    std::string out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    pclose(pipe);
    return out;
}

// Output of the sqlite3 command-line tool on a file.
inline std::string sqliteCli(const std::string& file, const std::string& sql)
{
    return commandOutput("sqlite3 '" + file + "' \"" + sql + "\" 2>&1");
}

} // namespace storagetest
