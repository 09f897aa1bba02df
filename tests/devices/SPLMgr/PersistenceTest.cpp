#include "PoolFixture.h"

#include "devices/SPLMgr/SPLValueTableC.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Statuses that every start resets, or that are never saved.
bool resetAtStart(unsigned short id)
{
    for (unsigned short r : {33, 36, 90, 91, 208, 209, 324, 344, 346, 810, 811, 812})
        if (r == id)
            return true;
    return false;
}

short statusValueFor(unsigned short id, short maximum)
{
    if (id == 102)
        return 1;
    if (id == 105)
        return 75;
    return short((id * 7 + 3) % (maximum + 1));
}

// Values whose content does not live in the pool files.
bool notStored(unsigned short id)
{
    const SPLValueTableC::RegistrationT* reg = SPLValueTableC::find(id);
    // 153, the peer of the current Bluetooth connection, is not kept.
    return id == 12 || id == 13 || id == 58 || id == 153 || id == 405 || (id >= 560 && id <= 562) || id == 21 || id == 22 ||
           id == 61 || id == 62 || reg->measured;
}

// A number of its own for each value; one within its range where it has one
// (a number outside loads as the default).
double numberFor(unsigned short id)
{
    const double v = id * 1.25 + id * 0.0001 - 700.0;
    return SPLValueTableC::inRange(id, v) ? v : id * 0.0001;
}

std::string textFor(unsigned short id)
{
    return "T" + std::to_string(id) + "-x";
}

// Runs body in a child process (a fresh process with its own singletons)
// and answers its exit code.
template <typename F>
int inChild(F body)
{
    pid_t pid = fork();
    if (pid == 0)
    {
        int rc = body();
        _exit(rc);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

int writeEverything()
{
    CPLMgr* cpl = CPLMgr::getInstance();
    SPLMgrC* spl = SPLMgrC::getInstance();
    if (cpl->init() != 1 || !spl->init())
        return 1;
    for (unsigned short id = 0; id < CPLMgr::STATUS_COUNT; ++id)
    {
        unsigned short max = 0;
        bool r, w, f;
        cpl->getStatusInfo(id, max, r, w, f);
        if (w && !f && short(max) > 0 && cpl->setStatus(id, statusValueFor(id, short(max))) != 0)
            return 2;
    }
    for (const auto& reg : SPLValueTableC::registrations())
    {
        if (notStored(reg.id))
            continue;
        short rc = reg.unit == SPL_UNIT_TEXT
                       ? spl->setSysAscii(reg.id, textFor(reg.id).c_str(), SPLMgrIC::CALLER_INSIDE)
                       : spl->setSysValue(reg.id, numberFor(reg.id), false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
        if (rc != 0)
            return 3;
    }
    if (cpl->saveToFile() != 0 || spl->saveToFile() != 0)
        return 4;
    return 0;
}
} // namespace

TEST_F(PoolFixture, EveryStatusAndValueSurvivesARestart)
{
    ASSERT_EQ(inChild(writeEverything), 0);

    CPLMgr* cpl = CPLMgr::getInstance();
    SPLMgrC* spl = SPLMgrC::getInstance();
    ASSERT_EQ(cpl->init(), 1);
    ASSERT_TRUE(spl->init());
    int checked = 0;
    for (unsigned short id = 0; id < CPLMgr::STATUS_COUNT; ++id)
    {
        unsigned short max = 0;
        bool r, w, f;
        cpl->getStatusInfo(id, max, r, w, f);
        if (!w || f || short(max) <= 0 || resetAtStart(id))
            continue;
        short v = 0;
        ASSERT_EQ(cpl->getStatus(id, v), 0);
        EXPECT_EQ(v, statusValueFor(id, short(max))) << "status " << id;
        ++checked;
    }
    EXPECT_GT(checked, 100);
    for (const auto& reg : SPLValueTableC::registrations())
    {
        if (notStored(reg.id))
            continue;
        if (reg.unit == SPL_UNIT_TEXT)
        {
            char text[18] = {};
            ASSERT_EQ(spl->getSysAscii(reg.id, text, SPLMgrIC::CALLER_INSIDE), 0);
            EXPECT_EQ(std::string(text), textFor(reg.id)) << reg.id;
        }
        else
        {
            double d = 0, s = 0;
            spl->getSysValue(reg.id, d, s, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
            EXPECT_NEAR(s, numberFor(reg.id), 1e-9) << reg.id;
        }
    }
}

// A backup whose write fails keeps what it had to write: the next backup
// writes it even with nothing new, into the same (damaged) file, and the
// other good copy is never overwritten meanwhile.
TEST_F(PoolFixture, FailedBackupKeepsItsChangesAndTheGoodCopy)
{
    int rc = inChild([] {
        CPLMgr* cpl = CPLMgr::getInstance();
        if (cpl->init() != 1 || cpl->setStatus(300, 1234) != 0)
            return 1;
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit big{};
        getrlimit(RLIMIT_FSIZE, &big);
        rlimit small{4096, big.rlim_max}; // a disk that fills up halfway through the write
        setrlimit(RLIMIT_FSIZE, &small);
        if (cpl->saveToFile() != DEV_RC_FAILED)
            return 2;
        setrlimit(RLIMIT_FSIZE, &big);
        if (cpl->saveToFile() != 0)
            return 3;
        return 0;
    });
    ASSERT_EQ(rc, 0);
    auto f1 = readHost("Internal Memory/System/CPLUSER1.conf");
    auto f2 = readHost("Internal Memory/System/CPLUSER2.conf");
    ASSERT_EQ(f1.size(), 8008u);
    ASSERT_EQ(f2.size(), 8008u);
    EXPECT_EQ(f1, readHost("Windows/CPLDEFAULT.conf")); // the good copy was never touched
    ASSERT_EQ(CPLMgr::getInstance()->init(), 1);
    short v = 0;
    CPLMgr::getInstance()->getStatus(300, v);
    EXPECT_EQ(v, 1234);
}

// Kill rounds: ORLA_KILL_ROUNDS when set (the long run), else a quick default.
int killRounds(int quick)
{
    const char* text = std::getenv("ORLA_KILL_ROUNDS");
    const int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : quick;
}

// A child saving in a loop is killed at random moments; each save both pools
// acknowledged before the kill must be there after it: a fresh load holds one
// whole generation of settings, that generation or the one being saved.
TEST_F(PoolFixture, KillDuringSaveKeepsEveryAcknowledgedSave)
{
    const unsigned short statusIds[] = {300, 301, 303, 304, 307, 312, 313, 314, 315, 316, 317};
    std::mt19937 rng(12345);
    int acknowledged = 0; // the last generation both pools reported saved
    long acks = 0;
    const int ROUNDS = killRounds(60);
    for (int round = 0; round < ROUNDS; ++round)
    {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t pid = fork();
        if (pid == 0)
        {
            close(pipeFds[0]);
            CPLMgr* cpl = CPLMgr::getInstance();
            SPLMgrC* spl = SPLMgrC::getInstance();
            if (cpl->init() != 1 || !spl->init())
                _exit(1);
            // Go on from the generation both pools hold.
            short gen = 0;
            cpl->getStatus(300, gen);
            double d = 0, values = 0;
            spl->getSysValue(1200, d, values, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
            gen = std::min(gen, short(values));
            // Loaded: from here on every moment is a saving moment.
            int32_t loaded = -1;
            if (write(pipeFds[1], &loaded, sizeof loaded) != sizeof loaded)
                _exit(2);
            for (;;)
            {
                gen = short(gen % 30000 + 1);
                for (unsigned short id : statusIds)
                    cpl->setStatus(id, gen);
                for (unsigned short id = 1200; id <= 1248; ++id)
                    spl->setSysValue(id, gen, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
                for (unsigned short id = 1100; id < 1120; ++id)
                    spl->setSysAscii(id, ("G" + std::to_string(gen)).c_str(), SPLMgrIC::CALLER_INSIDE);
                if (cpl->saveToFile() == 0 && spl->saveToFile() == 0)
                {
                    int32_t saved = gen;
                    if (write(pipeFds[1], &saved, sizeof saved) != sizeof saved)
                        _exit(3);
                }
            }
        }
        ASSERT_GT(pid, 0);
        close(pipeFds[1]);
        int32_t loaded = 0;
        ASSERT_EQ(read(pipeFds[0], &loaded, sizeof loaded), ssize_t(sizeof loaded)) << "child failed to load in round "
                                                                                     << round;
        // One save acknowledged first, however slow the build (ThreadSanitizer
        // made a save outlast the random wait): every round kills after a save.
        int32_t saved = 0;
        ASSERT_EQ(read(pipeFds[0], &saved, sizeof saved), ssize_t(sizeof saved)) << "no save in round " << round;
        acknowledged = saved;
        ++acks;
        // Real time: the kill comes at a random moment of the child's saving.
        usleep(useconds_t(std::uniform_int_distribution<int>(0, 30000)(rng)));
        kill(pid, SIGKILL);
        while (read(pipeFds[0], &saved, sizeof saved) == ssize_t(sizeof saved))
        {
            acknowledged = saved;
            ++acks;
        }
        close(pipeFds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself in round " << round;

        CPLMgr* cpl = CPLMgr::getInstance();
        SPLMgrC* spl = SPLMgrC::getInstance();
        ASSERT_EQ(cpl->init(), 1) << round;
        ASSERT_TRUE(spl->init()) << round;
        // The generation after the last acknowledged one may have landed too.
        const int next = acknowledged % 30000 + 1;
        short gen = 0;
        cpl->getStatus(300, gen);
        ASSERT_TRUE(gen == acknowledged || gen == next) << "status generation " << gen << ", acknowledged "
                                                        << acknowledged << ", round " << round;
        for (unsigned short id : statusIds)
        {
            short v = -1;
            cpl->getStatus(id, v);
            ASSERT_EQ(v, gen) << "status " << id << " round " << round;
        }
        double d = 0, first = -1;
        spl->getSysValue(1200, d, first, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
        ASSERT_TRUE(int(first) == acknowledged || int(first) == next)
            << "value generation " << first << ", acknowledged " << acknowledged << ", round " << round;
        for (unsigned short id = 1201; id <= 1248; ++id)
        {
            double s = -1;
            spl->getSysValue(id, d, s, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
            ASSERT_EQ(s, first) << "value " << id << " round " << round;
        }
        for (unsigned short id = 1100; id < 1120; ++id)
        {
            char text[18] = {};
            spl->getSysAscii(id, text, SPLMgrIC::CALLER_INSIDE);
            ASSERT_EQ(std::string(text), first == 0 ? std::string() : "G" + std::to_string(int(first)))
                << id << " round " << round;
        }
        // Kept in both pools: the next round builds on it.
        acknowledged = std::min(int(gen), int(first));
        destroyAll();
    }
    EXPECT_GE(acks, ROUNDS);
    std::printf("[ kills ] %d kills, %ld acknowledged saves, every one kept\n", ROUNDS, acks);
}
