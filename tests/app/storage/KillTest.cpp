// A child process stores records and is killed at random moments, again and
// again; every record whose store returned success must be there afterwards
// and every job file must pass SQLite's integrity check.
#include "StorageFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "app/storage/FSItemIteratorC.h"
#include "platform/FindFileC.h"
#include "platform/Text.h"

using namespace storagetest;

namespace
{

struct StoredT
{
    int32_t key;
    uint32_t serial;
};

// A new job now and then, so that creations are cut short too.
std::string jobOf(uint32_t serial)
{
    const uint32_t round = serial / 1000000u;
    return "K" + std::to_string(round % 3) + "_" + std::to_string((serial % 1000000u) / 40);
}

// Kill rounds: ORLA_KILL_ROUNDS when set (the long run), else a quick default.
int killRounds(int quick)
{
    const char* text = std::getenv("ORLA_KILL_ROUNDS");
    const int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : quick;
}

// A record found by what the user knows of it, its job and its text id:
// references are valid only until the job registry is rebuilt.
bool findStored(uint32_t serial, FSRecordRefT& ref, int& matches)
{
    FSItemIteratorC it;
    it.addItemType(10);
    const std::string job = jobOf(serial);
    it.setJobName(job.c_str());
    it.setContentType(1);
    const std::string textId = std::to_string(serial);
    it.setTextIdFilter(textId.c_str());
    matches = it.getCount();
    if (!it.start(false))
        return false;
    it.getCurrentRef(ref);
    return ref.isValid();
}

[[noreturn]] void childLoop(int fd, uint32_t round)
{
    uint32_t serial = round * 1000000u;
    for (;;)
    {
        const std::string job = jobOf(serial);
        BlobItemC item(10, job, 1);
        item.textId = std::to_string(serial);
        item.payload.assign(60, static_cast<uint8_t>(serial));
        if (item.store())
        {
            const StoredT s{item.getRecordRef().key, serial};
            if (write(fd, &s, sizeof s) != static_cast<ssize_t>(sizeof s))
                _exit(3);
        }
        ++serial;
    }
}

class KillTest : public StorageTest
{
protected:
    void checkStored(uint32_t serial)
    {
        FSRecordRefT ref;
        int matches = 0;
        ASSERT_TRUE(findStored(serial, ref, matches)) << "serial " << serial;
        EXPECT_EQ(matches, 1) << "serial " << serial;
        BlobItemC back(10, "", 1);
        ASSERT_TRUE(back.load(ref)) << "serial " << serial;
        std::string textId;
        ASSERT_TRUE(storage()->getTextId(ref, textId));
        EXPECT_EQ(textId, std::to_string(serial));
        std::string job;
        ASSERT_TRUE(storage()->getJobName(ref, job));
        EXPECT_EQ(job, jobOf(serial));
        EXPECT_EQ(back.payload, std::vector<uint8_t>(60, static_cast<uint8_t>(serial)));
    }
};

TEST_F(KillTest, EveryAcknowledgedRecordSurvivesAKill)
{
    std::mt19937 random(12345);
    std::vector<StoredT> acknowledged;
    std::vector<uint32_t> rounds;
    const int ROUNDS = killRounds(25);
    for (int round = 0; round < ROUNDS; ++round)
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            close(fds[0]);
            childLoop(fds[1], static_cast<uint32_t>(round));
        }
        close(fds[1]);
        // Let it get going, then kill it at a random moment.
        StoredT first{};
        ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        acknowledged.push_back(first);
        // Real time: the kill comes at a random moment of the child's writing.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
        kill(pid, SIGKILL);
        StoredT s{};
        while (read(fds[0], &s, sizeof s) == static_cast<ssize_t>(sizeof s))
            acknowledged.push_back(s);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));

        // The next start finds every acknowledged record of this round, by
        // job name and text id, once.
        FSStorageC::destroyInstance();
        ASSERT_FALSE(storage()->isOpenFailed());
        for (const StoredT& stored : acknowledged)
        {
            if (stored.serial / 1000000u != static_cast<uint32_t>(round))
                continue;
            checkStored(stored.serial);
        }
        FSStorageC::destroyInstance();
    }
    EXPECT_GT(acknowledged.size(), static_cast<size_t>(ROUNDS));
    // And after all the kills, every record acknowledged in any round.
    for (const StoredT& stored : acknowledged)
        checkStored(stored.serial);
    std::printf("[ kills ] %d kills, %zu acknowledged records, all found\n", ROUNDS, acknowledged.size());
    FSStorageC::destroyInstance();

    plat::FindFileC find;
    plat::FindDataT data;
    int files = 0;
    for (plat::Rc rc = find.findFirst(u"\\Internal Memory\\DB\\job-*-??.db", data); rc == plat::Rc::Ok;
         rc = find.findNext(data))
    {
        const std::string name = plat::wideToAnsi(data.name);
        EXPECT_EQ(sqliteCli(dbHost(name), "PRAGMA integrity_check;"), "ok\n") << name;
        EXPECT_EQ(sqliteCli(dbHost(name), "SELECT SUM(fs_cnt) = (SELECT COUNT(*) FROM fs_main) FROM fs_count;"),
                  "1\n")
            << name;
        ++files;
    }
    EXPECT_GT(files, 0);
}

} // namespace
