// The two libraries as the starter drives them, through their exported
// classes only: device services Init and Start, the application library's
// Init, Start on a worker thread, keys and taps through AddEvent, then the
// shut-down message, Stop and Cleanup.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "app/assembly/CQelmInterface.h"
#include "devices/interface/CDunvInterface.h"
#include "devices/interface/IEvent.h"
#include "devices/interface/TSMirtMsgEventC.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;

// Counts the frames the device services announce.
class HostD : public CMN::IEvent
{
public:
    void onEvent(int code, int) override
    {
        if (code == NEW_FRAME)
            ++frames;
    }
    std::atomic<int> frames{0};
};

class MainLoopIntegration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.valid());
        // The instrument tree the build lays out: pools, language files.
        fs::copy(ORLA_RESOURCE_DIR, root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        dunv = CDunvInterface::GetInstance();
    }

    TempRootC root;
    CDunvInterface* dunv = nullptr;
    HostD host;
};

TEST_F(MainLoopIntegration, StartRunsUntilTheShutdownMessageAndLeavesCleanly)
{
    ASSERT_TRUE(dunv->Init());
    CQelmInterface qelm;
    EXPECT_TRUE(qelm.Init()) << "the selected language loads";
    dunv->Register(&host);
    ASSERT_TRUE(dunv->Start());

    std::atomic<bool> started{false};
    std::atomic<bool> result{false};
    std::thread worker([&] {
        started = true;
        result = qelm.Start();
    });
    while (!started)
        std::this_thread::yield();

    // Keys of the instrument: digits, Enter, escape, arrows, a user key; a tap
    // on the status bar and one below it.
    for (double key : {1.0, 2.0, 60.0, 20.0, 51.0, 54.0, 56.0, 59.0})
        dunv->AddEvent(ADD_EVENT_KEY, key, 0.0, 0.0);
    dunv->AddEvent(ADD_EVENT_TOUCH, 100.0, 10.0, 0.0);
    dunv->AddEvent(ADD_EVENT_TOUCH, 100.0, 100.0, 0.0);

    TSMirtMsgEventC shutdown(static_cast<EVENT_TYPE>(6));
    dunv->SendEvent(shutdown);
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_FALSE(qelm.IsMainMenuActive()) << "every application is gone";

    // The first start was completed once.
    short firstStart = -1;
    EXPECT_EQ(dunv->getStatus(220, firstStart), 0);
    EXPECT_GE(firstStart, 1);

    qelm.SetDialogId(1234);
    EXPECT_EQ(qelm.GetDialogId(), 1234);
    EXPECT_TRUE(qelm.Stop());
    EXPECT_TRUE(dunv->Stop());
    EXPECT_TRUE(qelm.Cleanup());
    EXPECT_TRUE(dunv->Cleanup());
    CDunvInterface::DestroyInstance();
}

TEST_F(MainLoopIntegration, AnUnknownOrWideLanguagePathIsRefused)
{
    ASSERT_TRUE(dunv->Init());
    CQelmInterface qelm;
    EXPECT_FALSE(qelm.LoadLanguageDesc(u"\\Internal Memory\\System\\Nowhere.lay"));
    EXPECT_FALSE(qelm.LoadLanguageDesc(u"\\Internal Memory\\System\\\u4e2d.lay"));
    EXPECT_FALSE(qelm.LoadLanguageDesc(nullptr));
    EXPECT_TRUE(qelm.LoadLanguageDesc(u"\\Internal Memory\\System\\Korvex_English.lay"));
    EXPECT_TRUE(qelm.Cleanup());
    EXPECT_TRUE(dunv->Cleanup());
    CDunvInterface::DestroyInstance();
}
} // namespace
