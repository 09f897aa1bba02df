// The real starter, headless, with the boards missing: the port map names
// pseudo-terminals the test owns for the main board and the EDM, and
// nothing ever answers on them. Mended: the start-up held the application
// thread for as long as the main board's start-up exchange ran (a pool
// hook's board command waited for it, a minute), a measurement waited 15 s
// and said nothing fitting, and the shut-down gave up on the held thread
// (_Exit(1)). Now every key is answered in its usual time, ALL shows the
// box of a device that did not answer (golden frame) and the run ends
// cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "StarterRunFixture.h"
#include "platform/PortMap.h"
#include "platform/PseudoTerminalC.h"

namespace
{
using starterframes::StarterRunC;

class BoardsMissingRun : public StarterRunC
{
protected:
    // Keys are answered within this, boards or not (a board's wait was 15 s
    // and more).
    static std::string answered(const std::string& name, int dialog)
    {
        return "key " + name + "\nwaitdialog " + std::to_string(dialog) + " 5000\n";
    }
    static constexpr int SURVEY = 2600;
    static constexpr int NO_ANSWER_BOX = 6630;
};

TEST_F(BoardsMissingRun, KeysAreAnsweredAMeasurementSaysNoDeviceAnsweredAndTheRunEndsCleanly)
{
    std::vector<std::unique_ptr<plat::PseudoTerminalC>> silent;
    for (const char16_t* name : {u"COM2:", u"COM3:"})
    {
        silent.push_back(std::make_unique<plat::PseudoTerminalC>());
        ASSERT_EQ(silent.back()->open(), plat::Rc::Ok);
        ASSERT_EQ(plat::setPort(name, silent.back()->devicePath()), plat::Rc::Ok);
    }
    for (const char16_t* name : {u"COM4:", u"COM6:", u"STM1:"})
        plat::removePort(name);

    // Through the menus while the main board's start-up exchange still waits
    // for its first answer; then, once the instrument has given up on it
    // (device message 5), ALL.
    std::string script = "waitdialog " + std::to_string(starterframes::LEVEL_DIALOG) + "\n";
    script += answered("f4", starterframes::MAIN_MENU) + answered("enter", PROGRAMS_MENU) +
              answered("enter", SETUP_PANEL) + answered("f4", SURVEY);
    script += "waitmessage 5 120000\n";
    script += answered("f1", NO_ANSWER_BOX) + shot("box.png") + answered("f4", SURVEY) + "quit\n";
    std::ofstream(file("script.txt")) << script;
    plat::ProcessC starter;
    starter.setOutputFile(file("out.txt"));
    ASSERT_TRUE(starter.start(starterframes::STARTER, {"--root", root.root(), "--headless", "--scale", "1",
                                                       "--ports-from-map", "--script", file("script.txt")},
                              // The main board's reads (20 ms on the instrument)
                              // shortened: the start-up's attempts and reads
                              // are counted, so the same counts run.
                              {"ORLA_MAIN_BOARD_READ_MS=2"}));
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    const std::string out = starterframes::readText(file("out.txt"));
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("did not stop"), std::string::npos) << out;
    EXPECT_NE(out.find("main board does not answer"), std::string::npos) << out;
    EXPECT_NE(out.find("EDM does not answer"), std::string::npos) << out;
    expectGolden("box.png", "w70_boards_missing_box");
}
} // namespace
