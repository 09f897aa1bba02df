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
#include "support/Eventually.h"

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;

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
    // A key, then until the application has taken it (and every key before)
    // and waits for input with the dialog on top. The limit is only met by a
    // run that went wrong.
    void key(DEVICE_KEY_CODE code, int dialog)
    {
        dunv->AddEvent(ADD_EVENT_KEY, code, 0.0, 0.0);
        ++sent;
        awaitDialog(dialog);
    }
    void awaitDialog(int dialog)
    {
        std::uint64_t taken = 0;
        std::int16_t top = 0;
        const bool met = eventually(
            [&] {
                top = qelm->GetInputDialogId(&taken);
                return top == dialog && taken >= sent;
            },
            60s);
        EXPECT_TRUE(met) << "dialog " << dialog << " did not come (on top: " << top << ", keys taken " << taken
                         << " of " << sent << ")";
    }
    void type(const std::string& text, int dialog)
    {
        for (char c : text)
            key(c == '.' ? DEVICE_KEY_POINT : setStationRunDigit(c), dialog);
    }
    // Waits until the display shows the golden frame (ORLA_UPDATE_GOLDEN=1:
    // until the display has been unchanged for a while, and writes it); a
    // frame that never came is kept beside the root for a look.
    void expectGoldenStep(const std::string& golden)
    {
        if (starterframes::updatingGolden())
        {
            starterframes::ImageT now = display();
            int unchanged = 0;
            eventually([&] {
                starterframes::ImageT next = display();
                unchanged = next.rgb == now.rgb ? unchanged + 1 : 0;
                now = std::move(next);
                return unchanged > 300;
            }, 60s);
            const std::string diff = starterframes::compareGolden(golden, now);
            EXPECT_TRUE(diff.empty()) << diff;
            return;
        }
        starterframes::ImageT expected;
        if (const std::string error = starterframes::readGolden(golden, expected); !error.empty())
        {
            ADD_FAILURE() << error;
            return;
        }
        std::string diff;
        starterframes::ImageT now;
        eventually([&] {
            now = display();
            diff = starterframes::compareImages(golden, expected, now);
            return diff.empty();
        }, 60s);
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

    static constexpr int LEVEL = 2300;
    static constexpr int MAIN_MENU = 800;
    static constexpr int PROGRAMS = 2500;
    static constexpr int PANEL = 2400;
    static constexpr int STATION = 3000;
    static constexpr int HEIGHT = 3020;

    SetStationSearchD search;
    CDunvInterface* dunv = nullptr;
    CQelmInterface* qelm = nullptr;
    std::uint64_t sent = 0;
};

TEST_F(SetStationRun, TheSearchedPointAndTheEnteredHeightBecomeTheStationOfTheJob)
{
    InstrumentSimC sim;
    ASSERT_EQ(sim.start(), plat::Rc::Ok);
    dunv = CDunvInterface::GetInstance();
    dunv->Init();
    CQelmInterface library;
    qelm = &library;
    ASSERT_TRUE(library.Init());
    SetStationRunHostD host;
    dunv->Register(&host);
    ASSERT_TRUE(dunv->Start());
    std::atomic<bool> result{false};
    std::thread worker([&] { result = library.Start(); });

    // The start-up's level dialog, its OK; Programs, Survey: the panel.
    awaitDialog(LEVEL);
    key(DEVICE_KEY_F4, MAIN_MENU);
    key(DEVICE_KEY_ENTER, PROGRAMS);
    key(DEVICE_KEY_ENTER, PANEL);
    expectGoldenStep("w57_set_station_inprocess_panel");
    // The station line: the point id; 103 typed, ENTER searches it.
    key(setStationRunDigit('2'), STATION);
    expectGoldenStep("w57_set_station_inprocess_3000");
    type("103", STATION);
    key(DEVICE_KEY_ENTER, HEIGHT);
    expectGoldenStep("w57_set_station_inprocess_3020");
    EXPECT_EQ(search.calls, 1);
    type("1.623", HEIGHT);
    // The confirmation closes by itself after 800 ms: caught while it shows.
    dunv->AddEvent(ADD_EVENT_KEY, DEVICE_KEY_ENTER, 0.0, 0.0);
    ++sent;
    expectGoldenStep("w57_set_station_inprocess_3090");
    awaitDialog(PANEL);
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
    EXPECT_TRUE(library.Stop());
    EXPECT_TRUE(dunv->Stop());
    dunv->Unregister(&host);
    EXPECT_TRUE(library.Cleanup());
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
