// The real instrument, headless, uploading a language from the stick: laytool
// builds English and German from resources/lang with a new version number,
// fwtool packs each into "\Hard Disk\System"; Tools -> Upload -> Languages,
// German chosen, upload, both questions (the battery's charge shown), the
// upload dialog, the restart (the starter launches the instrument once
// more); "Korvex_Deutsch.lay" then holds the uploaded layout, the language
// list shows its new version, and German chosen in the common settings shows
// the main menu in German. A second root: a package with one body byte
// flipped shows the failure box and the upload menu; nothing installed
// changes and the instrument does not restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "PythonClientRun.h"
#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

// Named: the integration sources share unity batches.
namespace languageuploadrun
{
namespace fs = std::filesystem;

const std::string LAYTOOL = std::string(ORLA_BINARY_DIR) + "/laytool";
const std::string FWTOOL = std::string(ORLA_BINARY_DIR) + "/fwtool";
const std::string SOURCES = std::string(ORLA_SOURCE_DIR) + "/resources/lang";

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The language of the folder with its version line replaced, built by
// laytool into the work folder; its path.
std::string buildLanguage(const TempRootC& root, const std::string& folder, const std::string& name,
                          const std::string& version)
{
    const fs::path work = fs::path(root.outside()) / ("src-" + folder);
    fs::create_directories(work);
    fs::copy(fs::path(SOURCES) / folder, work, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string language = readAll(work / "language.txt");
    const std::size_t at = language.find("version \"");
    EXPECT_NE(at, std::string::npos);
    const std::size_t end = language.find('\n', at);
    language.replace(at, end - at, "version \"" + version + "\"");
    std::ofstream(work / "language.txt", std::ios::trunc) << language;
    const std::string out = root.outside() + "/" + name + ".lay";
    const std::string command = "'" + LAYTOOL + "' build -o '" + out +
                                "' --faces /usr/share/fonts/truetype/dejavu '" + SOURCES + "/common' '" +
                                work.string() + "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return out;
}

// "\Hard Disk\System\<file>": one layout object named after the language.
void pack(const TempRootC& root, const std::string& file, const std::string& name, const std::string& layout)
{
    fs::create_directories(root.host("Hard Disk/System"));
    const std::string command = "'" + FWTOOL + "' build -o '" + root.host("Hard Disk/System/" + file) +
                                "' --name Languages --version 1.1.0.0 --object '716," + name +
                                ",1.1.0.0,14.12.2026," + layout + "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// From the main menu to the language list of the upload.
const char* const TO_LANGUAGE_LIST = "key right\nwaitdialog 800\nkey right\nwaitdialog 800\nkey down\nwaitdialog 800\n"
                                     "key enter\nwaitdialog 1170\nkey down\nwaitdialog 1170\nkey enter\n"
                                     "waitdialog 18500\n";

std::string shot(const TempRootC& root, const std::string& name)
{
    return "waitframe stable\nscreenshot " + root.outside() + "/" + name + "\n";
}

void expectGolden(const TempRootC& root, const std::string& name, const std::string& golden)
{
    starterframes::ImageT image;
    ASSERT_TRUE(starterframes::readPng(root.outside() + "/" + name, image)) << name;
    starterframes::blankClock(image);
    EXPECT_EQ(starterframes::compareGolden(golden, image), "") << name;
}

TEST(LanguageUploadRun, GermanFromTheStickIsInstalledAndShownAfterTheRestart)
{
    TempRootC root;
    pythonclient::layRoot(root, surveyrun::SCENE);
    const std::string german = buildLanguage(root, "deutsch", "Deutsch", "1.7");
    const std::string english = buildLanguage(root, "english", "English", "1.7");
    pack(root, "deutsch.fw", "Deutsch", german);
    pack(root, "english.fw", "English", english);
    const fs::path installed = fs::path(root.root()) / "Internal Memory" / "System";
    const std::string englishBefore = readAll(installed / "Korvex_English.lay");
    ASSERT_NE(readAll(installed / "Korvex_Deutsch.lay"), readAll(german));

    std::string script = std::string(starterframes::PASS_LEVEL) + TO_LANGUAGE_LIST + shot(root, "18500.png");
    script += "key f2\nwaitdialog 18530\n" + shot(root, "18530.png");
    // Deutsch is the first row: chosen, then the upload softkey.
    script += "key left\nwaitdialog 18530\n" + shot(root, "18530-chosen.png");
    script += "key f4\nwaitdialog 6740\n" + shot(root, "6740.png") + "key f1\nwaitdialog 6480\n" +
              shot(root, "6480.png") + "key f1\nwaitdialog 18590\n";
    script += "# restart\n";
    // Started again: the common settings' work page, the language list on
    // its tab, German chosen and stored, the main menu.
    script += std::string(starterframes::PASS_LEVEL) +
              "key right\nwaitdialog 800\nkey right\nwaitdialog 800\nkey enter\nwaitdialog 1150\n"
              "key 1\nwaitdialog 1250\nkey ?\nwaitdialog 1250\n" +
              shot(root, "1250-languages.png") + "key right\nwaitdialog 1250\n" + shot(root, "1250-german.png") +
              "key f4\nwaitdialog 1500\nwaitdialog 1150\nwaittrace \"Deutsch loaded\"\nkey esc\nwaitdialog 800\n" +
              shot(root, "800-german.png");
    const std::string scriptFile = root.outside() + "/script.txt";
    std::ofstream(scriptFile) << script;
    std::string report;
    ASSERT_EQ(pythonclient::run("restart_client.py", root, "'" + scriptFile + "'", report), 0) << report;

    EXPECT_EQ(readAll(installed / "Korvex_Deutsch.lay"), readAll(german)) << report;
    // The installed layout names its new version.
    {
        const std::string dump = root.outside() + "/dump.txt";
        const std::string command = "'" + LAYTOOL + "' dump '" + (installed / "Korvex_Deutsch.lay").string() +
                                    "' > '" + dump + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_NE(readAll(dump).find("version \"1.7\""), std::string::npos);
    }
    EXPECT_EQ(readAll(installed / "Korvex_English.lay"), englishBefore);
    EXPECT_FALSE(fs::exists(fs::path(root.root()) / "Internal Memory" / "tmpUpda.fw"));
    EXPECT_NE(report.find("Deutsch loaded from \\Internal Memory\\System\\Korvex_Deutsch.lay"), std::string::npos)
        << report;
    expectGolden(root, "18500.png", "w101_upload_menu_18500");
    expectGolden(root, "18530.png", "w101_upload_packages_18530");
    expectGolden(root, "18530-chosen.png", "w101_upload_packages_18530_chosen");
    expectGolden(root, "6740.png", "w101_upload_box_6740");
    expectGolden(root, "1250-languages.png", "w101_upload_1250_new_version");
    expectGolden(root, "1250-german.png", "w101_upload_1250_german");
    expectGolden(root, "800-german.png", "w101_upload_main_menu_german");
}

class LanguageUploadDamagedRun : public starterframes::StarterRunC
{
};

TEST_F(LanguageUploadDamagedRun, ADamagedPackageShowsTheFailureAndChangesNothing)
{
    writeScene(surveyrun::SCENE);
    const std::string german = buildLanguage(root, "deutsch", "Deutsch", "1.7");
    pack(root, "deutsch.fw", "Deutsch", german);
    const fs::path package = fs::path(root.host("Hard Disk/System/deutsch.fw"));
    std::string bytes = readAll(package);
    bytes[bytes.size() - 1000] = static_cast<char>(bytes[bytes.size() - 1000] ^ 0x21);
    std::ofstream(package, std::ios::binary | std::ios::trunc) << bytes;
    const fs::path installed = fs::path(root.root()) / "Internal Memory" / "System";
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(installed))
        if (entry.is_regular_file() && entry.path().extension() == ".lay")
            before[entry.path().filename().string()] = readAll(entry.path());
    ASSERT_EQ(before.size(), 2u);

    const std::string out = run(std::string(starterframes::PASS_LEVEL) + TO_LANGUAGE_LIST +
                                "key f2\nwaitdialog 18530\nkey left\nwaitdialog 18530\n"
                                "key f4\nwaitdialog 6740\nkey f1\nwaitdialog 6480\nkey f1\nwaitdialog 18880\n" +
                                shot("18880.png") + key("f4", 18500) + shot("back.png") + key("esc", 1170) +
                                "quit\n");

    std::map<std::string, std::string> after;
    for (const auto& entry : fs::directory_iterator(installed))
        if (entry.is_regular_file() && entry.path().extension() == ".lay")
            after[entry.path().filename().string()] = readAll(entry.path());
    EXPECT_EQ(after, before);
    EXPECT_EQ(out.find("the instrument restarts"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(fs::path(root.root()) / "Internal Memory" / "tmpUpda.fw"));
    expectGolden("18880.png", "w101_upload_box_18880");
    expectGolden("back.png", "w101_upload_menu_18500");
}
} // namespace languageuploadrun
