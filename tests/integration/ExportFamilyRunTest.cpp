// The real instrument, headless, sending a job of 1,000 measurements to a
// computer on the cable port (tests/integration/python/serial_export_client.py,
// python3-serial): main menu -> Data transfer (14500) -> Export (14530) with
// the serial interface as target -> the serial transfer (14720: GSI, GSI16)
// -> continue -> the serial status (14730) -> done (14935) answered 1 ->
// 14530 again, the interface being the cable (the instrument's default is
// Bluetooth). The computer opens the line with a line end and answers "?"
// to every line: the lines it received, less the last one holding only
// 0x1A, are read by the job export checker's own GSI reader against the
// job's records. A second run whose computer answers "X" gets the reply of
// code 1 and the instrument shows the failure box (14930). The cable chosen
// in the communication settings (1300) takes the lines also when a client
// on the virtual port spoke last and the cable's computer sent nothing; on
// a new instrument (Bluetooth, off) the box says that Bluetooth is off.
// User formats: Export with the stick as target and the user formats as data
// -> the file manager on the stick -> save-as (14575) -> the format-file
// export (14590) -> done: the file on the stick is the formats folder's
// byte for byte. The code list the same way: the IDEX file on the stick,
// read by the IDEX export's own reader, holds the stored codes in order.
// The stick removed while a long code list is written: the removal box and
// neither the IDEX file nor data.tmp on the stick.
// A road alignment job the same way: the file on the stick is the alignment
// writer's output for that job, and the alignment import reads it back into
// the same elements on a fresh root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "PythonClientRun.h"
#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

namespace exportfamilyrun
{
namespace fs = std::filesystem;
using starterframes::readText;

constexpr int MAIN = starterframes::MAIN_MENU;
constexpr int MENU = 14500;
constexpr int EXPORT = 14530;
constexpr int SERIAL = 14720;
constexpr int DONE = 14935;
constexpr int FAILED = 14930;
constexpr int MEASUREMENTS = 1000;
constexpr int PICKER = 14050;
constexpr int SAVE_AS = 14575;

class ExportFamilyRun : public starterframes::StarterRunC
{
protected:
    // To the serial transfer with GSI16 chosen; the client's mark; then the
    // end. Before: lines that end on the main menu's first button.
    std::string script(const std::string& end, const std::string& before = starterframes::PASS_LEVEL) const
    {
        std::string s = before;
        s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
        // The target list first: the serial line is right of the internal memory.
        s += key("f1", EXPORT) + key("right", EXPORT) + shot("14530-serial.png");
        s += key("f4", SERIAL) + key("down", SERIAL) + key("down", SERIAL) + key("right", SERIAL) +
             shot("14720.png");
        s += "# send\n";
        return s + end;
    }
    std::vector<std::string> received() const
    {
        std::ifstream in(root.outside() + "/received.txt", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(ExportFamilyRun, AJobOfAThousandMeasurementsSentLineByLineToAnAcknowledgingComputer)
{
    writeScene(surveyrun::SCENE);
    setDefaultStatus({{72, 1}});
    jobTool({"measjob", root.root(), std::to_string(MEASUREMENTS)});
    const std::string scriptFile = file("script.txt");
    std::ofstream(scriptFile) << script(key("f4", DONE) + shot("14935.png") + key("f1", EXPORT) +
                                        key("esc", MENU) + key("esc", MAIN));
    std::string report;
    ASSERT_EQ(pythonclient::run("serial_export_client.py", root, "'" + scriptFile + "' '?'", report), 0) << report;
    expectGolden("14720.png", "w104_run_14720");
    const std::vector<std::string> lines = received();
    ASSERT_GT(lines.size(), static_cast<std::size_t>(MEASUREMENTS));
    EXPECT_EQ(lines.back(), "\x1A");
    // The lines less the end line, as a file for the independent reader.
    const std::string gsi = file("serial.gsi");
    {
        std::ofstream out(gsi, std::ios::binary);
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            out << lines[i] << "\r\n";
    }
    const std::string check = starterframes::commandOutput(
        "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/integration/python/check_transfer_gsi.py '" + gsi + "' '" +
        root.root() + "' '" ORLA_BINARY_DIR "/run_job_records' 0 2>&1; echo exit $?");
    EXPECT_NE(check.find("exit 0"), std::string::npos) << check;
}

TEST_F(ExportFamilyRun, AComputerAnsweringXGetsReplyOneAndTheInstrumentShowsTheFailure)
{
    writeScene(surveyrun::SCENE);
    setDefaultStatus({{72, 1}});
    jobTool({"measjob", root.root(), "20"});
    const std::string scriptFile = file("script.txt");
    std::ofstream(scriptFile) << script(key("f4", FAILED) + shot("14930.png") + key("esc", EXPORT) +
                                        key("esc", MENU) + key("esc", MAIN));
    std::string report;
    ASSERT_EQ(pythonclient::run("serial_export_client.py", root, "'" + scriptFile + "' X", report), 0) << report;
    EXPECT_EQ(received().size(), 1u);
}
TEST_F(ExportFamilyRun, TheCableChosenInTheSettingsTakesTheLinesThoughTheVirtualPortSpokeLast)
{
    writeScene(surveyrun::SCENE);
    jobTool({"measjob", root.root(), "5"});
    // Settings, Communication (through the tolerance PIN's default code):
    // Bluetooth -> WiFi -> Cable, stored; back on the main menu's first button.
    std::string before = std::string(starterframes::PASS_LEVEL) + key("right", MAIN) + key("right", MAIN) +
                         key("enter", 1150) + key("6", 1790) + type("907318", 1790) + key("enter", 1790) +
                         key("f4", 1300) + key("left", 1300) + key("left", 1300) + shot("1300-cable.png") +
                         key("f4", 1150) + key("esc", MAIN) + key("left", MAIN) + key("left", MAIN);
    const std::string scriptFile = file("script.txt");
    std::ofstream(scriptFile) << script(key("f4", DONE) + key("f1", EXPORT) + key("esc", MENU) + key("esc", MAIN),
                                        before);
    std::string report;
    ASSERT_EQ(pythonclient::run("serial_export_client.py", root, "'" + scriptFile + "' '?' virtual", report), 0)
        << report;
    // The job's five lines and the end line, all on the cable, read by the
    // independent reader against the job's records.
    const std::vector<std::string> lines = received();
    ASSERT_EQ(lines.size(), 6u) << report;
    EXPECT_EQ(lines.back(), "\x1A");
    const std::string gsi = file("serial.gsi");
    {
        std::ofstream out(gsi, std::ios::binary);
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            out << lines[i] << "\r\n";
    }
    const std::string check = starterframes::commandOutput(
        "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/integration/python/check_transfer_gsi.py '" + gsi + "' '" +
        root.root() + "' '" ORLA_BINARY_DIR "/run_job_records' 0 2>&1; echo exit $?");
    EXPECT_NE(check.find("exit 0"), std::string::npos) << check;
}

TEST_F(ExportFamilyRun, OnANewInstrumentTheBoxSaysThatBluetoothIsOff)
{
    writeScene(surveyrun::SCENE);
    jobTool({"measjob", root.root(), "5"});
    run(script(key("f4", FAILED) + shot("14930-bluetooth.png") + key("f4", EXPORT) + key("esc", MENU) +
               key("esc", MAIN) + "quit\n"));
    expectGolden("14930-bluetooth.png", "w104_run_14930_bluetooth_off");
}

TEST_F(ExportFamilyRun, AUserFormatFromTheMenusIsCopiedToTheStickByteForByte)
{
    writeScene(surveyrun::SCENE);
    const std::string content = "@format\r\nsome lines \x01 of a format\r\n\x1A";
    fs::create_directories(root.host("Internal Memory/Formats"));
    std::ofstream(root.host("Internal Memory/Formats/05-Road.FRT"), std::ios::binary) << content;
    fs::create_directories(root.host("Hard Disk/Formats"));
    std::string s = starterframes::PASS_LEVEL;
    s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
    // The stick (left of the internal memory), then the data kind: user formats.
    s += key("f1", EXPORT) + key("left", EXPORT) + key("down", EXPORT);
    for (int i = 0; i < 5; ++i)
        s += key("right", EXPORT);
    s += shot("14530-formats.png");
    s += key("f4", PICKER) + key("f4", PICKER) + key("f3", SAVE_AS) + shot("14575-format.png");
    s += key("f4", DONE) + shot("14935-format.png") + key("f1", EXPORT) + key("esc", MENU) + key("esc", MAIN);
    s += "quit\n";
    run(s);
    std::vector<fs::path> copied;
    for (const auto& entry : fs::directory_iterator(root.host("Hard Disk/Formats")))
        copied.push_back(entry.path());
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].extension(), ".FRT");
    std::ifstream in(copied[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
    EXPECT_FALSE(fs::exists(root.host("Hard Disk/data.tmp")));
}
TEST_F(ExportFamilyRun, TheCodeListFromTheMenusIsAnIdexFileOfTheStoredCodes)
{
    writeScene(surveyrun::SCENE);
    jobTool({"codes", root.root(), "TREE", "WALL", "KERB"});
    fs::create_directories(root.host("Hard Disk/Codes"));
    std::string s = starterframes::PASS_LEVEL;
    s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
    s += key("f1", EXPORT) + key("left", EXPORT) + key("down", EXPORT);
    for (int i = 0; i < 4; ++i)
        s += key("right", EXPORT);
    s += key("f4", PICKER) + key("f4", PICKER) + key("f3", SAVE_AS) + shot("14575-codes.png");
    s += key("f4", DONE) + key("f1", EXPORT) + key("esc", MENU) + key("esc", MAIN);
    s += "quit\n";
    run(s);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root.host("Hard Disk")))
        if (entry.path().extension() == ".CLS")
            files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    const std::string check = starterframes::commandOutput(
        "cd " ORLA_SOURCE_DIR "/tests/app/exchange/python && /usr/bin/python3 -B -c 'import sys, idex_reader as r; "
        "t = r.parse(r.read_file(sys.argv[1])); "
        "print(\"codes\", \",\".join(x[\"Code\"] for x in "
        "t.first(\"DEFINITIONS\").first(\"CODELIST\").first(\"CODES\").records()))' '" +
        files[0].string() + "' 2>&1");
    EXPECT_NE(check.find("codes TREE,WALL,KERB"), std::string::npos) << check;
    EXPECT_FALSE(fs::exists(root.host("Hard Disk/data.tmp")));
}
TEST_F(ExportFamilyRun, TheStickRemovedWhileTheCodeListIsWrittenLeavesNoFile)
{
    writeScene(surveyrun::SCENE);
    jobTool({"manycodes", root.root(), "20000"});
    fs::create_directories(root.host("Hard Disk/Codes"));
    std::string s = starterframes::PASS_LEVEL;
    s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
    s += key("f1", EXPORT) + key("left", EXPORT) + key("down", EXPORT);
    for (int i = 0; i < 4; ++i)
        s += key("right", EXPORT);
    s += key("f4", PICKER) + key("f4", PICKER) + key("f3", SAVE_AS);
    // Continue; once the status dialog has drawn a frame, the stick goes.
    s += "key f4\nwaitframe changed\nmessage 18\nwaitdialog 6430\n" + shot("6430-codes.png");
    s += "quit\n";
    run(s);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root.host("Hard Disk")))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    EXPECT_TRUE(files.empty()) << files.front();
}

TEST_F(ExportFamilyRun, ARoadAlignmentFromTheMenusIsTheWritersFileAndImportsBack)
{
    writeScene(surveyrun::SCENE);
    jobTool({"road", root.root(), "ALN_MAIN", "5"});
    const std::string elements = jobTool({"roadelements", root.root(), "ALN_MAIN"});
    fs::create_directories(root.host("Hard Disk/Jobs"));
    std::string s = starterframes::PASS_LEVEL;
    s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
    // The stick, then the data kind: road alignments.
    s += key("f1", EXPORT) + key("left", EXPORT) + key("down", EXPORT);
    for (int i = 0; i < 3; ++i)
        s += key("right", EXPORT);
    s += shot("14530-roads.png");
    s += key("f4", PICKER) + key("f4", PICKER) + key("f3", SAVE_AS) + shot("14575-road.png");
    s += key("f4", DONE) + key("f1", EXPORT) + key("esc", MENU) + key("esc", MAIN);
    s += "quit\n";
    run(s);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root.host("Hard Disk")))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    // The writer's own file of the job, written on the same root afterwards.
    jobTool({"roadfile", root.root(), "ALN_MAIN"});
    const std::string expected = readText(root.host("Internal Memory/expected.aln"));
    ASSERT_NE(expected.find("EOP"), std::string::npos) << expected;
    EXPECT_EQ(readText(files[0].string()), expected);
    // Read back by the alignment import on a root of its own.
    const std::string fresh = file("fresh");
    fs::create_directories(fresh);
    EXPECT_EQ(jobTool({"roadimport", fresh, files[0].string(), "ALN_MAIN"}), elements);
    EXPECT_NE(elements.find("curve"), std::string::npos) << elements;
}
} // namespace exportfamilyrun
