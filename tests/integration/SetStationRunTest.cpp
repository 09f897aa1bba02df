// Set station with the instrument's two libraries in this process, loaded
// and driven as the starter drives them (device services Init and Start,
// the application library's Init, Start on a worker thread, keys through
// AddEvent, frames from display memory, the simulator beside them), and a
// double of the point search installed in the application library's slot:
// it answers the job's fixed point 103 as taken from the search. From the
// survey's set-up panel the station line opens 3000; the typed id and ENTER
// search, 3020 takes the instrument height, the confirmation 3090 closes by
// itself, and the panel comes back. The station's system values hold the
// point and the height, and the job holds the station record (sub-id 102)
// under the program's code. Each step's frame is a golden frame.
#include <gtest/gtest.h>

#include "OrientationRunFixture.h"
#include "app/framework/ApplicationC.h"
#include "app/assembly/CQelmInterface.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/PointSearchIC.h"
#include "app/services/PointLookupC.h"
#include "app/storage/FSRecordRefT.h"
#include "devices/interface/CDunvInterface.h"
#include "devices/interface/IEvent.h"
#include "devices/interface/TSMirtMsgEventC.h"
#include "sim/InstrumentSimC.h"
#include "starter/StarterFrameC.h"

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The instrument key of a digit, as the starter's key table sends it.
DEVICE_KEY_CODE setStationRunDigit(char c)
{
    return static_cast<DEVICE_KEY_CODE>(DEVICE_KEY_0 + (c - '0'));
}

// The search as the application library sees it: it answers at once, so
// its application ends before it shows and the caller runs on with the
// answer. Its application is made here, outside the library.
class AnsweredSearchApplC : public ApplicationC
{
public:
    bool start() override { return false; }
};

class SetStationSearchD : public PointSearchIC
{
public:
    ApplicationC* createPointSearch(FixStringT*, PseIteratorC*, std::int32_t* result, FSRecordRefT* ref,
                                    std::uint8_t programCode, bool, std::uint8_t* entered, std::int16_t,
                                    bool) override
    {
        ++calls;
        code = programCode;
        *result = PointLookupC::KIND_SEARCH_FIXED;
        *ref = answer;
        *entered = 1;
        return new AnsweredSearchApplC();
    }
    std::atomic<int> calls{0};
    std::atomic<int> code{-1};
    FSRecordRefT answer;
};

class SetStationRunHostD : public CMN::IEvent
{
public:
    void onEvent(int code, int) override
    {
        if (code == NEW_FRAME)
            ++frames;
    }
    std::atomic<int> frames{0};
};

class SetStationRun : public orientationrun::OrientationRunC
{
protected:
    void SetUp() override
    {
        // Before: a station and height the chosen point does not share.
        valueDefaults = {{84, "0"}, {85, "0"}, {86, "0"}, {88, "0"}};
        OrientationRunC::SetUp();
        if (HasFatalFailure())
            return;
        std::istringstream ref(jobTool({"ref", root.root(), "103"}));
        int key = -1;
        int type = 0;
        ref >> key >> type;
        search.answer.key = key;
        search.answer.type = static_cast<std::uint8_t>(type);
        ASSERT_TRUE(search.answer.isValid()) << "point 103 in the job";
        PointSearchIC::install(&search);
    }
    void TearDown() override
    {
        PointSearchIC::install(nullptr);
        OrientationRunC::TearDown();
    }

    // The display as the starter shows it, the clock blanked (its colon blinks).
    starterframes::ImageT display()
    {
        StarterFrameC mirror;
        dunv->GetDisplayMemory(mirror.frameCopy(), StarterFrameC::FRAME_BYTES);
        mirror.mirror();
        std::vector<std::uint32_t> pixels;
        mirror.toPixels(1, pixels);
        starterframes::ImageT image;
        image.width = StarterFrameC::WIDTH;
        image.height = StarterFrameC::HEIGHT;
        for (std::uint32_t p : pixels)
            for (int shift : {16, 8, 0})
                image.rgb.push_back(static_cast<std::uint8_t>(p >> shift));
        starterframes::blankClock(image);
        return image;
    }
    void key(DEVICE_KEY_CODE code) { dunv->AddEvent(ADD_EVENT_KEY, code, 0.0, 0.0); }
    void type(const std::string& text)
    {
        for (char c : text)
        {
            key(c == '.' ? DEVICE_KEY_POINT : setStationRunDigit(c));
            settle(last, 200ms);
        }
    }
    // Waits until the display differs from `before` and then stays as it is
    // for `quiet`; the display then. The deadline is only met by a run that
    // went wrong.
    starterframes::ImageT settle(const starterframes::ImageT& before, Clock::duration quiet = 700ms)
    {
        const Clock::time_point deadline = Clock::now() + 60s;
        starterframes::ImageT now = display();
        while (now.rgb == before.rgb && Clock::now() < deadline)
        {
            std::this_thread::sleep_for(20ms);
            now = display();
        }
        Clock::time_point since = Clock::now();
        while (Clock::now() - since < quiet && Clock::now() < deadline)
        {
            std::this_thread::sleep_for(20ms);
            starterframes::ImageT next = display();
            if (next.rgb != now.rgb)
            {
                now = std::move(next);
                since = Clock::now();
            }
        }
        last = now;
        return now;
    }
    // Waits until the display shows the golden frame (ORLA_UPDATE_GOLDEN=1:
    // until it settles, and writes it); a frame that never came is kept
    // beside the root for a look.
    void expectGoldenStep(const std::string& golden, Clock::duration quiet = 700ms)
    {
        if (starterframes::updatingGolden())
        {
            const std::string diff = starterframes::compareGolden(golden, settle(last, quiet));
            EXPECT_TRUE(diff.empty()) << diff;
            return;
        }
        starterframes::ImageT expected;
        if (const std::string error = starterframes::readGolden(golden, expected); !error.empty())
        {
            ADD_FAILURE() << error;
            last = display();
            return;
        }
        const Clock::time_point deadline = Clock::now() + 60s;
        std::string diff;
        starterframes::ImageT now;
        do
        {
            now = display();
            diff = starterframes::compareImages(golden, expected, now);
            if (diff.empty())
                break;
            std::this_thread::sleep_for(20ms);
        } while (Clock::now() < deadline);
        last = now;
        if (!diff.empty())
            starterframes::writePng(file(golden + ".png"), now);
        EXPECT_TRUE(diff.empty()) << diff << " (the frame shown: " << file(golden + ".png") << ")";
    }
    double value(unsigned short id)
    {
        double display = 0.0;
        double system = -1.0;
        EXPECT_EQ(dunv->getSysValue(id, VALUE_CURRENT, display, system), 0) << id;
        return system;
    }

    SetStationSearchD search;
    CDunvInterface* dunv = nullptr;
    starterframes::ImageT last;
};

TEST_F(SetStationRun, TheSearchedPointAndTheEnteredHeightBecomeTheStationOfTheJob)
{
    InstrumentSimC sim;
    ASSERT_EQ(sim.start(), plat::Rc::Ok);
    dunv = CDunvInterface::GetInstance();
    dunv->Init();
    CQelmInterface qelm;
    ASSERT_TRUE(qelm.Init());
    SetStationRunHostD host;
    dunv->Register(&host);
    ASSERT_TRUE(dunv->Start());
    std::atomic<bool> result{false};
    std::thread worker([&] { result = qelm.Start(); });

    // The start-up's level dialog, its OK; Programs, Survey: the panel.
    last = display();
    settle(last, 1500ms);
    key(DEVICE_KEY_F4);
    settle(last);
    key(DEVICE_KEY_ENTER);
    settle(last);
    key(DEVICE_KEY_ENTER);
    expectGoldenStep("w57_set_station_inprocess_panel");
    // The station line: the point id; 103 typed, ENTER searches it.
    key(setStationRunDigit('2'));
    expectGoldenStep("w57_set_station_inprocess_3000");
    type("103");
    key(DEVICE_KEY_ENTER);
    expectGoldenStep("w57_set_station_inprocess_3020");
    EXPECT_EQ(search.calls, 1);
    type("1.623");
    key(DEVICE_KEY_ENTER);
    // The confirmation closes by itself after 800 ms.
    expectGoldenStep("w57_set_station_inprocess_3090", 300ms);
    expectGoldenStep("w57_set_station_inprocess_panel_after");

    char id[256] = {};
    EXPECT_EQ(dunv->getSysAscii(912, id), 0);
    EXPECT_STREQ(id, "103");
    EXPECT_NEAR(value(84), 140.0, 1e-9);
    EXPECT_NEAR(value(85), 240.0, 1e-9);
    EXPECT_NEAR(value(86), 10.0, 1e-9);
    EXPECT_NEAR(value(88), 1.623, 1e-9);

    TSMirtMsgEventC shutdown(static_cast<EVENT_TYPE>(6));
    dunv->SendEvent(shutdown);
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_TRUE(qelm.Stop());
    EXPECT_TRUE(dunv->Stop());
    dunv->Unregister(&host);
    EXPECT_TRUE(qelm.Cleanup());
    EXPECT_TRUE(dunv->Cleanup());
    CDunvInterface::DestroyInstance();
    sim.stop();

    // The job: the run's station last, under the program that asked for it.
    expectSoundJob();
    std::istringstream lines(jobTool({"stations", root.root()}));
    std::string line;
    std::string newest;
    while (std::getline(lines, line))
        newest = line;
    EXPECT_EQ(newest, std::to_string(search.code) + " 102 103 140.0000 240.0000 10.0000 1.6230");
}
} // namespace
