// The real instrument, headless, writing its backup onto the stick: from the
// menus (Data transfer -> Export -> kind Backup -> 14910 -> 6480 -> the
// backup -> 14935), the tree then checked on the host against the root, job
// files byte for byte; the backup the system asks for (device message 23)
// without any question or done box; and a configuration set exported from
// the menus through the save-as dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BackupRoundTrip.h"

namespace backuprun
{
namespace fs = std::filesystem;
using namespace backuproundtrip;

constexpr int PICKER = 14050;
constexpr int SAVE_AS = 14575;

class BackupRun : public BackupRoundTripRunC
{
};

TEST_F(BackupRun, TheBackupFromTheMenusHoldsTheInstrumentsFilesByteForByte)
{
    seedRoundTrip();
    run(std::string(starterframes::PASS_LEVEL) + backupScript() + key("esc", MENU) + key("esc", MAIN) + "quit\n");
    expectGolden("14910.png", "bk106_run_14910");
    // 6480 shows the battery charge the host reports: its frame is compared in-process.
    EXPECT_TRUE(fs::exists(file("6480.png")));
    expectBackupTree();
    expectSoundJob();
}

TEST_F(BackupRun, TheBackupTheSystemAsksForAsksNothingAndReturnsToTheMainMenu)
{
    seedRoundTrip();
    // The device message of the backup; its end is traced once the storage is open again.
    const std::string out = run(std::string(starterframes::PASS_LEVEL) + "message 22\n" +
                                "waittrace \"backup ended: state 0, storage open\" 120000\n" +
                                "waitdialog " + std::to_string(MAIN) + "\n" + shot("main.png") + "quit\n");
    expectBackupTree();
    EXPECT_EQ(out.find("14935"), std::string::npos) << out;
}

TEST_F(BackupRun, AConfigurationSetFromTheMenusIsWrittenThroughTheSaveAsDialog)
{
    seedRoundTrip();
    // The folder the file manager opens for a configuration set.
    fs::create_directories(host("Hard Disk/System"));
    std::string s = starterframes::PASS_LEVEL;
    s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
    // The stick, then the data kind: configuration set.
    s += key("f1", EXPORT) + key("left", EXPORT) + key("down", EXPORT);
    for (int i = 0; i < 6; ++i)
        s += key("right", EXPORT);
    s += key("f4", PICKER) + key("f4", PICKER) + key("f3", SAVE_AS) + shot("14575-set.png");
    s += key("f4", BATTERY) + key("f1", DONE) + shot("14935-set.png") + key("f1", EXPORT);
    s += key("esc", MENU) + key("esc", MAIN) + "quit\n";
    run(s);
    std::vector<fs::path> sets;
    for (const auto& entry : fs::recursive_directory_iterator(host("Hard Disk")))
        if (entry.path().extension() == ".CFG")
            sets.push_back(entry.path());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].filename().string(), SET_FILE);
    const std::string set = starterframes::readText(sets[0].string());
    EXPECT_EQ(set.rfind("@t:CONFIG", 0), 0u) << set;
    EXPECT_EQ(std::count(set.begin(), set.end(), '\n'), 4 + 25) << set;
    EXPECT_FALSE(fs::exists(host("Hard Disk/data.tmp")));
}
} // namespace backuprun
