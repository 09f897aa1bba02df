// A child process stores records and is killed at random moments, again and
// again; every record whose store returned success must be there afterwards
// and every job file must pass SQLite's integrity check.
#include "StorageFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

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

class KillTest : public StorageTest
{
};

[[noreturn]] void childLoop(int fd, uint32_t round)
{
    uint32_t serial = round * 1000000u;
    for (;;)
    {
        // A new job now and then, so that creations are cut short too.
        const std::string job = "K" + std::to_string(round % 3) + "_" + std::to_string((serial % 1000000u) / 40);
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

TEST_F(KillTest, EveryAcknowledgedRecordSurvivesAKill)
{
    std::mt19937 random(12345);
    std::vector<StoredT> acknowledged;
    std::vector<uint32_t> rounds;
    const int ROUNDS = 25;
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
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
        kill(pid, SIGKILL);
        StoredT s{};
        while (read(fds[0], &s, sizeof s) == static_cast<ssize_t>(sizeof s))
            acknowledged.push_back(s);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));

        // The next start finds every acknowledged record of this round.
        FSStorageC::destroyInstance();
        ASSERT_FALSE(storage()->isOpenFailed());
        for (const StoredT& stored : acknowledged)
        {
            if (stored.serial / 1000000u != static_cast<uint32_t>(round))
                continue;
            BlobItemC back(10, "", 1);
            ASSERT_TRUE(back.load(FSRecordRefT{stored.key, 10})) << "round " << round << " serial " << stored.serial;
            std::string textId;
            ASSERT_TRUE(storage()->getTextId(FSRecordRefT{stored.key, 10}, textId));
            EXPECT_EQ(textId, std::to_string(stored.serial));
            EXPECT_EQ(back.payload, std::vector<uint8_t>(60, static_cast<uint8_t>(stored.serial)));
        }
        FSStorageC::destroyInstance();
    }
    EXPECT_GT(acknowledged.size(), static_cast<size_t>(ROUNDS));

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
