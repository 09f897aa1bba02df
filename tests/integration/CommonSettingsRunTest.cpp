// The real instrument, headless, on a fresh root: the settings menu opens
// each of the four common settings pages; on the regional page the angle
// unit goes to degrees-minutes-seconds and the distance unit to feet, on the
// screen page the brightness and the beep change with the arrows; storing
// shows the box 1500 and the survey then shows feet and DMS; reopening
// shows the stored values, leaving with a change asks (1520: escape stays),
// the reset asks (1590); the clock icon of the status bar opens the
// regional page. After a restart the pool files hold the values. Other
// roots: a key acts on the focused field of the shown page only (the arrows
// on the work page's first tab leave the language of the hidden tab alone;
// the softkey row stays on its level when F2 turns the tab); "No" to 1520
// leaves without storing; the German language deleted from the work page
// after its question (6745; box 7055, the file gone), the last one not;
// a fixed date format (box 6260). Golden frames with the clock blanked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "StarterRunFixture.h"
#include "platform/ProcessC.h"

namespace
{
namespace fs = std::filesystem;

class CommonSettingsRun : public starterframes::StarterRunC
{
protected:
    // Whether the root's registry file holds the name (8 or 16-bit text).
    bool registryHolds(const std::string& name) const
    {
        std::ifstream in(fs::path(root.root()) / "Windows" / "registry.dat", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string wide;
        for (char c : name)
            wide += std::string(1, c) + '\0';
        return bytes.find(name) != std::string::npos || bytes.find(wide) != std::string::npos;
    }
    // The status table with the flags of one status replaced, compiled into
    // the root's default files.
    void setStatusFlags(int id, const std::string& flags)
    {
        const fs::path tables = work / "pools";
        fs::create_directories(tables);
        const fs::path source = fs::path(ORLA_SOURCE_DIR) / "resources" / "pools";
        for (const char* table : {"factory.txt", "dataflash.txt", "sysvalues.txt"})
            fs::copy_file(source / table, tables / table, fs::copy_options::overwrite_existing);
        editPoolTable(source / "status.txt", tables / "status.txt", 3, {{id, flags}});
        plat::ProcessC tool;
        tool.setOutputFile(file("pooltool.txt"));
        ASSERT_TRUE(tool.start(std::string(ORLA_BINARY_DIR) + "/pooltool",
                               {tables.string(), (fs::path(root.root()) / "Windows").string()}, {}));
        int code = -1;
        ASSERT_TRUE(tool.wait(starterframes::HELPER_WAIT_MS, code));
        ASSERT_EQ(code, 0) << starterframes::readText(file("pooltool.txt"));
    }
    static constexpr int SETTINGS = 1150;
    static constexpr int WORK = 1250;
    static constexpr int REGIONAL = 1251;
    static constexpr int DATA = 1252;
    static constexpr int SCREEN = 1254;
    // To the settings menu from the main menu (its third button).
    static std::string toSettings()
    {
        return std::string(starterframes::PASS_LEVEL) + key("right", 800) + key("right", 800) + key("enter", SETTINGS);
    }
};

TEST_F(CommonSettingsRun, PagesStoreUnitsScreenAndBeepAndTheSurveyShowsThem)
{
    std::string script = toSettings();
    // Work, unchanged: ESC back without a question.
    script += key("1", WORK) + shot("work.png") + key("esc", SETTINGS);
    // Regional: DMS (left of gon), down to the distance unit, feet.
    script += key("2", REGIONAL) + shot("regional.png") + key("left", REGIONAL) + key("down", REGIONAL) +
              key("down", REGIONAL) + key("right", REGIONAL) + shot("regional-changed.png");
    // The pools keep what was stored with their next backup (every 10 s; in
    // this run the starter's every 200 ms as well). Its line is waited for
    // before the box's screenshot: a screenshot starts the next trace wait
    // afresh, and the backup may come while the box is shown.
    script += key("f4", 1500) + "waittrace \"BACK UP id:41 value: 1\"\n" + shot("stored.png") + "waitdialog 1150\n";
    // Data, unchanged.
    script += key("3", DATA) + shot("data.png") + key("esc", SETTINGS);
    // Screen: brightness 50 -> 70; the audio tab (the page key), beep soft
    // -> loud; store. The beep is set as it is chosen (to be heard), so its
    // backup line may come before the store: it is waited for from the key
    // that chose it.
    script += key("4", SCREEN) + shot("screen.png") + key("right", SCREEN) + key("?", SCREEN) + key("right", SCREEN) +
              "waittrace \"BACK UP id:30 value: 2\"\n" + shot("audio.png") + key("f4", 1500) + "waitdialog 1150\n";
    // Reopened: the stored units; a change and ESC asks, F4 stays, the
    // change taken back leaves without a question; the reset asks too.
    script += key("2", REGIONAL) + shot("regional-reopened.png") + key("right", REGIONAL) + key("esc", 1520) +
              shot("leave-question.png") + key("esc", REGIONAL) + key("left", REGIONAL) + key("f2", 1590) +
              shot("reset-question.png") + key("f4", REGIONAL) + key("esc", SETTINGS);
    // The survey shows feet and DMS.
    script += key("esc", 800) + key("left", 800) + key("left", 800) + key("enter", 2500) + key("enter", 2400) +
              key("f4", 2600) + shot("survey.png") + key("esc", 2400) + key("esc", 2500) + key("esc", 800);
    // The clock of the status bar opens the regional page.
    // There, the time tab: a digit and ENTER set the instrument's clock.
    script += "tap 20 16\nwaitdialog 1251\n" + shot("from-status-bar.png") + key("?", REGIONAL) + key("?", REGIONAL) +
              key("1", REGIONAL) + key("enter", REGIONAL) + key("esc", 800);
    EXPECT_FALSE(registryHolds("OffsetMs"));
    starterEnvironment = {starterframes::POOL_BACKUP_ENV};
    run(script);
    // The clock's offset is kept by the instrument (the host's clock is never set).
    EXPECT_TRUE(registryHolds("OffsetMs"));

    expectGolden("work.png", "w71_settings_1250");
    expectGolden("regional.png", "w71_settings_1251");
    expectGolden("regional-changed.png", "w71_settings_1251_changed");
    expectGolden("stored.png", "w71_settings_box_1500");
    expectGolden("data.png", "w71_settings_1252");
    expectGolden("screen.png", "w71_settings_1254");
    expectGolden("audio.png", "w71_settings_1254_audio");
    expectGolden("leave-question.png", "w71_settings_box_1520");
    expectGolden("reset-question.png", "w71_settings_box_1590");
    expectGolden("survey.png", "w71_survey_feet_dms");
    // Reopened, and from the status bar: the stored units.
    expectGolden("regional-reopened.png", "w71_settings_1251_stored");
    expectSame("regional-reopened.png", "from-status-bar.png");

    // The pool files hold the values after the run: angle unit 2, distance
    // unit 1, brightness 70, beep 2.
    for (const auto& [id, value] : std::vector<std::pair<int, int>>{{40, 2}, {41, 1}, {32, 70}, {30, 2}})
    {
        const std::vector<int> stored = statusInUserFiles(id);
        EXPECT_NE(std::find(stored.begin(), stored.end(), value), stored.end())
            << id << ": " << (stored.empty() ? -1 : stored[0]) << " " << (stored.size() > 1 ? stored[1] : -1);
    }
    // A restart shows them again.
    starterframes::forgetAbnormalShutdown(root.root());
    run(toSettings() + key("2", REGIONAL) + shot("after-restart.png") + key("esc", SETTINGS));
    expectGolden("after-restart.png", "w71_settings_1251_stored");
}

TEST_F(CommonSettingsRun, KeysActOnTheShownPageOnlyAndNoLeavesWithoutStoring)
{
    std::string script = toSettings();
    // Work: down to "Face in bar", right (the language tab, never shown, holds
    // a focused field of its own); stored. Reopened: English, the new face.
    script += key("1", WORK);
    for (int i = 0; i < 5; ++i)
        script += key("down", WORK);
    // The pools keep the stored value with their next backup (see above).
    script += key("right", WORK) + key("f4", 1500) + "waittrace \"BACK UP id:120 value: 1\"\n" +
              "waitdialog 1150\n" + key("1", WORK) +
              shot("work-face-stored.png") + key("esc", SETTINGS);
    // Regional: the second softkey row; F2 (next tab) twice stays on it.
    script += key("2", REGIONAL) + shot("regional-first.png") + key("f3", REGIONAL) + key("f2", REGIONAL) +
              shot("regional-next-tab.png") + key("f2", REGIONAL) + key("esc", SETTINGS);
    // A change; ESC asks, ESC on the question stays, No leaves without storing.
    script += key("2", REGIONAL) + key("right", REGIONAL) + key("esc", 1520) + key("esc", REGIONAL) +
              key("esc", 1520) + key("f4", SETTINGS) + key("2", REGIONAL) + shot("regional-not-stored.png") +
              key("esc", SETTINGS);
    starterEnvironment = {starterframes::POOL_BACKUP_ENV};
    run(script);
    expectGolden("work-face-stored.png", "w71_settings_1250_face_stored");
    expectGolden("regional-next-tab.png", "w71_settings_1251_next_tab");
    expectSame("regional-first.png", "regional-not-stored.png");
    const std::vector<int> face = statusInUserFiles(120);
    EXPECT_NE(std::find(face.begin(), face.end(), 1), face.end());
}

TEST_F(CommonSettingsRun, TheGermanLanguageIsDeletedFromTheWorkPage)
{
    const fs::path german = fs::path(root.root()) / "Internal Memory" / "System" / "Korvex_Deutsch.lay";
    ASSERT_TRUE(fs::exists(german));
    // The language tab, the other language, delete (second softkey level):
    // asked first; Cancel keeps it, OK deletes it. The last language has no
    // delete key: F4 leaves it.
    std::string script = toSettings() + key("1", WORK) + key("?", WORK) + key("right", WORK) + key("f3", WORK) +
                         shot("german-selected.png") + key("f4", 6745) + shot("delete-question.png") +
                         key("f4", WORK) + key("f4", 6745) + key("f1", 7055) + shot("deleted.png") +
                         "waitdialog 1250\n" + shot("after-delete.png") + key("f4", WORK) +
                         shot("after-delete-f4.png") + key("esc", SETTINGS);
    run(script);
    EXPECT_FALSE(fs::exists(german));
    expectGolden("delete-question.png", "w71_settings_box_6745_delete_language");
    expectSame("after-delete.png", "after-delete-f4.png");
    EXPECT_TRUE(fs::exists(fs::path(root.root()) / "Internal Memory" / "System" / "Korvex_English.lay"));
    expectGolden("german-selected.png", "w71_settings_1250_language");
    expectGolden("deleted.png", "w71_settings_box_7055");
    expectGolden("after-delete.png", "w71_settings_1250_one_language");
}

TEST_F(CommonSettingsRun, AFixedDateFormatShowsTheFixedBox)
{
    setStatusFlags(224, "RWF");
    // The time tab (two pages on), down to the date format, right.
    std::string script = toSettings() + key("2", REGIONAL) + key("?", REGIONAL) + key("?", REGIONAL) +
                         key("down", REGIONAL) + key("down", REGIONAL) + key("right", 6260) +
                         shot("fixed.png") + "waitdialog 1251\n" + shot("after-fixed.png") + key("esc", SETTINGS);
    run(script);
    expectGolden("fixed.png", "w71_settings_box_6260");
}
} // namespace
