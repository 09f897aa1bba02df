// The real instrument, headless, on a stick the test lays out (Jobs,
// Formats, Codes, System, a folder of seven files, names of 30 letters,
// format files): main menu -> data management -> file manager (7887) ->
// 14000: a folder opened, up again, the page key, the info column through
// date, time, size and date, a new folder (14100), "a.b.c" renamed (14220,
// 14180), a file deleted (14140), a folder tree deleted (14150, 7055), the
// stick formatted (14200, 14260), then the stick pulled (device message
// 18 of the script: 6430, the file manager ends). Then Tools -> Upload ->
// Firmware (14300) on two packages made by fwtool: the one of object type
// 384 is not listed, the other shows its version. The client checks the
// stick's files on the host after each step.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "PythonClientRun.h"
#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

// Named: the integration sources share unity batches.
namespace filemanagerrun
{
namespace fs = std::filesystem;

const std::string FWTOOL = std::string(ORLA_BINARY_DIR) + "/fwtool";

class FileManagerRun : public starterframes::StarterRunC
{
protected:
    void lay(const std::string& relative, const std::string& content = "x")
    {
        fs::create_directories(fs::path(root.host(relative)).parent_path());
        std::ofstream(root.host(relative), std::ios::binary) << content;
    }
    // Every entry of the tree written at noon of 14 December 2026 (UTC).
    static void stamp(const fs::path& tree)
    {
        const std::chrono::sys_seconds noon{std::chrono::sys_days{std::chrono::year{2026} / 12 / 14} +
                                            std::chrono::hours{12}};
        const fs::file_time_type when = std::chrono::file_clock::from_sys(noon);
        if (fs::is_directory(tree))
            for (const auto& entry : fs::recursive_directory_iterator(tree))
                fs::last_write_time(entry.path(), when);
        fs::last_write_time(tree, when);
    }
    std::string package(const std::string& name, int logical, const std::string& version, const std::string& object)
    {
        const std::string body = file("body.bin");
        std::ofstream(body, std::ios::binary) << std::string(3000, 'b');
        const std::string out = file(name);
        const std::string command = "'" + FWTOOL + "' build -o '" + out + "' --logical-type " +
                                    std::to_string(logical) + " --version " + version + " --object '" + object +
                                    ",1.1.2026," + body + "' > /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return out;
    }
};

TEST_F(FileManagerRun, BrowsingChangingAndFormattingTheStickThenTheFirmwareList)
{
    // The list's dates and times as the frames were taken.
    setenv("TZ", "UTC", 1);
    std::ofstream(root.host("sim/scene.txt")) << surveyrun::SCENE;
    for (const char* name : {"Jobs", "Formats", "Codes", "System"})
        fs::create_directories(root.host(std::string("Hard Disk/") + name));
    fs::create_directories(root.host("Hard Disk/TheFolderOfThirtyLettersInAll"));
    lay("Hard Disk/TheFileNameOfThirtyLetters.gsi", std::string(2560, 'g'));
    for (int i = 1; i <= 7; ++i)
        lay("Hard Disk/Seven/point" + std::to_string(i) + ".gsi", std::string(static_cast<std::size_t>(i) * 700, 'p'));
    lay("Hard Disk/Seven/codes.frt");
    lay("Hard Disk/top.FRT");
    lay("Hard Disk/a.b.c", "abc");
    lay("Hard Disk/Old/a/b/c.txt");
    lay("Hard Disk/Old/d.txt");
    stamp(root.host("Hard Disk"));
    const std::string firmware = package("main.fw", 383, "2.5.0.0", "718,Main,1.0.0.0");
    const std::string other = package("other.fw", 384, "3.0.0.0", "711,Other,1.0.0.0");
    stamp(work / "main.fw");
    stamp(work / "other.fw");

    constexpr int MAIN = starterframes::MAIN_MENU;
    constexpr int MENU = 7880;
    constexpr int FM = 14000;
    std::string s = std::string(starterframes::PASS_LEVEL);
    s += key("right", MAIN) + key("enter", MENU) + key("?", MENU) + key("7", FM) + shot("14000-root.png");
    s += "# check listed\n";
    // Seven is the fifth folder.
    s += key("down", FM) + key("down", FM) + key("down", FM) + key("down", FM) + key("enter", FM);
    s += shot("14000-folder-date.png") + key("f3", FM) + shot("14000-folder-time.png") + key("f3", FM) +
         shot("14000-folder-size.png") + key("f3", FM) + shot("14000-folder-date2.png");
    s += key("esc", FM) + key("?", FM) + shot("14000-root-page2.png") + key("?", FM);
    s += "# check kept\n";
    // A new folder "2026"; it comes first and holds the cursor.
    s += key("f1", 14100) + shot("14100.png") + type("2026", 14100) + key("enter", 14100) + key("f4", FM) +
         shot("14000-new-folder.png");
    s += "# check new-folder\n";
    // a.b.c, the ninth entry: its extension becomes 1.
    for (int i = 0; i < 8; ++i)
        s += key("down", FM);
    s += key("f4", FM) + key("f1", 14220) + shot("14220.png") + key("down", 14220) + type("1", 14220) +
         key("enter", 14220) + key("f4", 14180) + shot("14180.png") + key("f1", FM) + shot("14000-renamed.png");
    s += "# check renamed\n";
    // The file of 30 letters below it.
    // The deleted box (7055) closes itself 800 ms after it shows: a script
    // waiting for it can miss it on a loaded machine. The wait is for the
    // list it returns to; the check on the stick shows the delete.
    s += key("down", FM) + key("f4", FM) + key("f2", 14140) + shot("14140.png") + key("f1", FM) +
         shot("14000-file-deleted.png");
    s += "# check file-deleted\n";
    // The folder tree "Old", four up from the last entry.
    s += key("up", FM) + key("up", FM) + key("up", FM) + key("up", FM) + key("f2", 14150) +
         shot("14150.png") + key("f1", FM) + shot("14000-tree-deleted.png");
    s += "# check tree-deleted\n";
    s += key("f4", FM) + key("f2", 14200) + shot("14200.png") + key("f1", 14260) + shot("14260.png") +
         key("f4", FM) + shot("14000-formatted.png");
    s += "# check formatted\n";
    // The stick pulled: its box, the file manager ends.
    s += "message 18\nwaitdialog 6430\n" + shot("6430.png") + key("f4", MENU);
    s += "# check kept\n";
    // The upload's firmware item, the packages laid on the stick again.
    s += "# lay " + firmware + " Hard Disk/System/main.fw\n";
    s += "# lay " + other + " Hard Disk/System/other.fw\n";
    // Back on the main menu on the data manager's button: the tools are right of it.
    s += key("esc", MAIN) + key("right", MAIN) + key("down", MAIN) + key("enter", 1170) +
         key("down", 1170) + key("enter", 18500) + key("f1", 14300) + shot("14300.png") + key("esc", 18500);
    s += "# check kept\n";
    s += key("esc", 1170) + key("esc", MAIN);
    const std::string scriptFile = file("script.txt");
    std::ofstream(scriptFile) << s;
    std::string report;
    ASSERT_EQ(pythonclient::run("file_manager_client.py", root, "'" + scriptFile + "'", report), 0) << report;

    expectGolden("14000-root.png", "w102_files_14000_root");
    expectGolden("14000-folder-date.png", "w102_files_14000_folder_date");
    expectGolden("14000-folder-time.png", "w102_files_14000_folder_time");
    expectGolden("14000-folder-size.png", "w102_files_14000_folder_size");
    expectSame("14000-folder-date.png", "14000-folder-date2.png");
    expectGolden("14000-root-page2.png", "w102_files_14000_root_page2");
    expectGolden("14100.png", "w102_files_14100");
    expectGolden("14220.png", "w102_files_14220");
    expectGolden("14180.png", "w102_files_box_14180");
    expectGolden("14140.png", "w102_files_box_14140");
    expectGolden("14150.png", "w102_files_box_14150");
    expectGolden("14200.png", "w102_files_box_14200");
    expectGolden("14260.png", "w102_files_box_14260");
    expectGolden("14000-formatted.png", "w102_files_14000_formatted");
    expectGolden("6430.png", "w102_files_box_6430");
    expectGolden("14300.png", "w102_files_14300");
}
} // namespace filemanagerrun
