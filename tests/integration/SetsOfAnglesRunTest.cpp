// The real instrument, headless: Programs -> Sets of angles, the set-up
// confirmed, measuring refused without limits, the limits saved, station S1
// with 1.550 m, three targets and two cycles, the targets T1 to T3 with
// their heights, the measuring dialog (left again through its exit question)
// and the export dialog (after its announcement) from the sub-menu. The job files, read with sqlite3 and the independent record
// decoder, hold the station and its three targets under content type 2 and
// the code "SOA" with the limits in the code list.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
constexpr int SOARUN_SETUP = 31600;
constexpr int SOARUN_MENU = 31679;
constexpr int SOARUN_LIMITS = 31601;
constexpr int SOARUN_STATION = 31614;
constexpr int SOARUN_TARGETS = 31642;
constexpr int SOARUN_MEASURE = 31624;
constexpr int SOARUN_EXIT = 31699;
constexpr int SOARUN_EXPORT = 31692;

class SetsOfAnglesRun : public starterframes::StarterRunC
{
protected:
    // The serial number the pool reads from the data flash at its first
    // start, compiled by the pool tool into the root.
    void setDataFlashSerial(const std::string& serial)
    {
        namespace fs = std::filesystem;
        const fs::path tables = work / "pools";
        fs::create_directories(tables);
        const fs::path source = fs::path(ORLA_SOURCE_DIR) / "resources" / "pools";
        for (const char* table : {"factory.txt", "sysvalues.txt", "status.txt"})
            fs::copy_file(source / table, tables / table, fs::copy_options::overwrite_existing);
        std::ifstream in(source / "dataflash.txt");
        std::ofstream out(tables / "dataflash.txt");
        for (std::string line; std::getline(in, line);)
            out << (line.rfind("serial ", 0) == 0 ? "serial    \"" + serial + "\"   serial number of the run" : line) << "\n";
        out.close();
        plat::ProcessC tool;
        tool.setOutputFile(file("pooltool.txt"));
        ASSERT_TRUE(tool.start(std::string(ORLA_BINARY_DIR) + "/pooltool",
                               {tables.string(), (fs::path(root.root()) / "Windows").string()}, {}));
        int code = -1;
        ASSERT_TRUE(tool.wait(starterframes::HELPER_WAIT_MS, code));
        ASSERT_EQ(code, 0) << starterframes::readText(file("pooltool.txt"));
    }
    // Script lines typing a point id into the focused field: digits in
    // numeric entry, letters by multi-tap in alphanumeric entry (the editor's
    // SHIFT softkey switches), each key handled before the next.
    static std::string typeText(const std::string& text, int dialog)
    {
        static const char* const rows[] = {"0/$%", "1STU", "2VWX", "3YZ ", "4JKL", "5MNO",
                                           "6PQR", "7ABC", "8DEF", "9GHI"};
        const std::string wait = "waitdialog " + std::to_string(dialog) + "\n";
        const std::string tap = "key f4\n" + wait;
        // The editor started and cleared first: SHIFT is an editor softkey.
        std::string out = "key 1\nkey f3\n" + wait;
        bool alpha = false;
        for (char c : text)
        {
            if ((c >= '0' && c <= '9') || c == '.')
            {
                if (alpha)
                    out += tap;
                alpha = false;
                out += std::string("key ") + (c == '.' ? "point" : std::string(1, c)) + "\n" + wait;
                continue;
            }
            if (!alpha)
                out += tap;
            alpha = true;
            for (std::size_t row = 0; row < std::size(rows); ++row)
                if (const char* at = std::strchr(rows[row] + 1, c))
                {
                    for (long press = 0; press <= at - rows[row] - 1; ++press)
                        out += "key " + std::to_string(row) + "\n" + wait;
                    break;
                }
        }
        if (alpha)
            out += tap;
        return out;
    }
    // Script lines: a box that closes by itself, caught while it shows, then
    // the dialog below.
    std::string timedBox(const std::string& keyName, int box, int below, const std::string& shotName) const
    {
        return "key " + keyName + "\nwaitdialog " + std::to_string(box) + "\n" +
               (shotName.empty() ? std::string() : shotNow(shotName)) + "waitdialog " + std::to_string(below) + "\n";
    }
    // The content type a job file records of itself.
    static std::string contentTypeOf(const std::string& db)
    {
        return starterframes::sqlite(db, "SELECT fs_value FROM fs_info WHERE fs_key = 'fscontenttype';");
    }
};

TEST_F(SetsOfAnglesRun, LimitsStationAndTargetsAreStoredFromTheSubMenu)
{
    // The instrument's serial number (value 12, from the data flash), stored
    // with the station.
    setDataFlashSerial("7654321");
    std::string script = std::string(starterframes::PASS_LEVEL);
    // Programs, page 1, the fifth program.
    script += key("enter", PROGRAMS_MENU) + key("down", PROGRAMS_MENU) + key("right", PROGRAMS_MENU);
    script += key("enter", SOARUN_SETUP) + shot("soa-31600.png");
    script += key("f4", SOARUN_MENU) + shot("soa-31679.png");
    // Measuring without limits: the box, the sub-menu stays.
    script += timedBox("f3", 31689, SOARUN_MENU, "soa-31689.png");
    // The limits: the defaults saved.
    script += key("f1", SOARUN_LIMITS) + shot("soa-31601.png") + key("f4", SOARUN_MENU);
    // The station.
    script += key("f2", SOARUN_STATION) + typeText("S1", SOARUN_STATION) + key("enter", SOARUN_STATION);
    script += typeText("1.55", SOARUN_STATION) + key("enter", SOARUN_STATION);
    script += typeText("3", SOARUN_STATION) + key("enter", SOARUN_STATION);
    script += key("down", SOARUN_STATION) + typeText("2", SOARUN_STATION) + key("enter", SOARUN_STATION);
    script += shot("soa-31614.png") + key("f4", SOARUN_TARGETS);
    // The targets, one after the other.
    script += key("down", SOARUN_TARGETS);
    const char* const targets[3][2] = {{"T1", "1.3"}, {"T2", "1.4"}, {"T3", "1.5"}};
    for (int i = 0; i < 3; ++i)
    {
        script += typeText(targets[i][0], SOARUN_TARGETS) + key("enter", SOARUN_TARGETS);
        script += typeText(targets[i][1], SOARUN_TARGETS) + key("enter", SOARUN_TARGETS);
        if (i == 0)
            script += shot("soa-31642.png");
        script += shot("soa-target-" + std::to_string(i) + ".png");
        if (i < 2)
            script += key("f3", SOARUN_TARGETS);
    }
    script += key("f4", SOARUN_MENU);
    // Measuring opens on target T1 of cycle 1; escape asks, yes goes back.
    script += key("f3", SOARUN_MEASURE) + shot("soa-31624.png");
    script += key("esc", SOARUN_EXIT) + key("f1", SOARUN_MENU);
    // The export after its announcement; escape goes back.
    script += "key f4\nwaitdialog 31322\n" + shotNow("soa-31322.png") + "waitdialog " +
              std::to_string(SOARUN_EXPORT) + "\n" + shot("soa-31692.png");
    script += key("esc", SOARUN_MENU);
    script += "quit\n";
    run(script);

    for (const auto& [name, golden] : std::vector<std::pair<std::string, std::string>>{
             {"soa-31600.png", "w152_soa_run_31600"},
             {"soa-31679.png", "w152_soa_run_31679"},
             {"soa-31689.png", "w152_soa_run_31689"},
             {"soa-31601.png", "w152_soa_run_31601"},
             {"soa-31614.png", "w152_soa_run_31614"},
             {"soa-31642.png", "w152_soa_run_31642"},
             {"soa-31322.png", "w152_soa_run_31322"},
             {"soa-31624.png", "w153_soa_run_31624"},
             {"soa-31692.png", "w153_soa_run_31692"}})
        expectGolden(name, golden);

    expectSoundJob();
    const std::string db = jobFileWith(105);
    ASSERT_FALSE(db.empty()) << "no job with a sets-of-angles station";
    EXPECT_EQ(contentTypeOf(db), "2\n");
    const std::vector<std::vector<std::string>> records = starterframes::decodedRecords(db, file("decode.py"));
    std::vector<std::vector<std::string>> stations;
    std::vector<std::vector<std::string>> targetRecords;
    for (const auto& r : records)
    {
        if (r[0] == "105")
            stations.push_back(r);
        else if (r[0] == "106")
            targetRecords.push_back(r);
    }
    // Station: type, time, application, sub-id, id, height, targets,
    // cycles, closure, serial number, two texts.
    ASSERT_EQ(stations.size(), 1u);
    ASSERT_GE(stations[0].size(), 10u);
    EXPECT_EQ(stations[0][4], "S1");
    EXPECT_EQ(std::stod(stations[0][5]), 1.55);
    EXPECT_EQ(stations[0][6], "3");
    EXPECT_EQ(stations[0][7], "2");
    EXPECT_EQ(stations[0][8], "0");
    EXPECT_EQ(std::stod(stations[0][9]), 7654321.0) << "the serial number of value 12";
    // Targets: ..., station, target, height, number.
    ASSERT_EQ(targetRecords.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_GE(targetRecords[i].size(), 8u);
        EXPECT_EQ(targetRecords[i][4], "S1");
        EXPECT_EQ(targetRecords[i][5], targets[i][0]);
        EXPECT_EQ(std::stod(targetRecords[i][6]), std::stod(targets[i][1]));
        EXPECT_EQ(targetRecords[i][7], std::to_string(i + 1));
    }
    // The code list: the code "SOA" with the defaults.
    const std::string codes = jobFileWith(20);
    ASSERT_FALSE(codes.empty()) << "no code list";
    std::vector<std::vector<std::string>> soa;
    for (const auto& r : starterframes::decodedRecords(codes, file("decode.py")))
        if (r.size() > 3 && r[0] == "20" && r[3] == "SOA")
            soa.push_back(r);
    ASSERT_EQ(soa.size(), 1u);
    // Code: type, number, object type, code, description, then name, value,
    // type, flag of each attribute.
    const std::vector<std::string> expected = {"20", "-1", "0", "SOA", "0.0050000000",
                                               "HzDiff", "3.0000000000", "2", "0",
                                               "Hz2CDif", "13.0000000000", "2", "0",
                                               "HzDifC", "9.0000000000", "2", "0",
                                               "MisCl", "8.0000000000", "2", "0",
                                               "VDif", "4.0000000000", "2", "0",
                                               "VXDif", "10.0000000000", "2", "0",
                                               "VDifC", "15.0000000000", "2", "0",
                                               "SdDif", "0.0020000000", "2", "0"};
    EXPECT_EQ(soa[0], expected);
}
} // namespace
