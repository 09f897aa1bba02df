// The real instrument, headless: Programs -> Sets of angles, the set-up
// confirmed, measuring refused without limits, the limits saved, station S1
// with 1.550 m, three targets and two cycles, the targets T1 to T3 with
// their heights, the measuring dialog (left again through its exit question)
// and the export dialog (after its announcement) from the sub-menu. The job files, read with sqlite3 and the independent record
// decoder, hold the station and its three targets under content type 2 and
// the code "SOA" with the limits in the code list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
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
constexpr int SOARUN_FACE = 31660;
constexpr int SOARUN_CHECKED = 31661;
constexpr int SOARUN_DONE = 31659;
constexpr int SOARUN_SENT = 31713;

// The backsight scene with the circle's zero on target A and 1" of reading
// noise: A's readings lie a few seconds either side of zero (which side
// depends on the reading the zero was set on, so on the run's timing).
const char* const SOARUN_SCENE = R"(station 2500 4000 350.25 1.55
orientation 42.6510718075712
noise 1 7
rate 50
temperature 15
pressure 980
humidity 60
edm-delay 0
target A 2620.4 4130.7 355.8 0 1.6
target B 2390.2 4180.9 348.1 0 1.6
target C 2450.6 3820.3 352.4 0 1.6
)";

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
    // The sub-menu reached with the limits set by the script lines `limits`
    // (see limit()), station S1 (1.55 m, three targets, the
    // closure mode, `cycles`) and the targets A, B, C of the scene.
    std::string toSubMenuWithStation(const std::string& limits, int closure, int cycles) const
    {
        std::string script = std::string(starterframes::PASS_LEVEL);
        script += key("enter", PROGRAMS_MENU) + key("down", PROGRAMS_MENU) + key("right", PROGRAMS_MENU);
        script += key("enter", SOARUN_SETUP) + key("f4", SOARUN_MENU) + key("f1", SOARUN_LIMITS);
        script += limits + shot("soa-limits.png") + key("f4", SOARUN_MENU);
        script += key("f2", SOARUN_STATION) + typeText("S1", SOARUN_STATION) + key("enter", SOARUN_STATION);
        script += typeText("1.55", SOARUN_STATION) + key("enter", SOARUN_STATION);
        script += typeText("3", SOARUN_STATION) + key("enter", SOARUN_STATION);
        if (closure == 1)
            script += key("right", SOARUN_STATION);
        script += key("down", SOARUN_STATION) + typeText(std::to_string(cycles), SOARUN_STATION) +
                  key("enter", SOARUN_STATION);
        script += shot("soa-station.png") + key("f4", SOARUN_TARGETS) + key("down", SOARUN_TARGETS);
        for (int i = 0; i < 3; ++i)
        {
            script += typeText(std::string(1, char('A' + i)), SOARUN_TARGETS) + key("enter", SOARUN_TARGETS);
            script += typeText("1.6", SOARUN_TARGETS) + key("enter", SOARUN_TARGETS);
            if (i < 2)
                script += key("f3", SOARUN_TARGETS);
        }
        return script + key("f4", SOARUN_MENU);
    }
    // Script lines setting a limit (arc seconds): the page's tab tapped
    // (0 Hz, 1 V and SD), the field'th field (from 0) typed and taken.
    static std::string limit(int page, int field, const std::string& value)
    {
        std::string out = "tap " + std::string(page == 0 ? "30" : "120") + " 64\nwaitdialog " +
                          std::to_string(SOARUN_LIMITS) + "\n";
        for (int i = 0; i < field; ++i)
            out += key("down", SOARUN_LIMITS);
        return out + typeText(value, SOARUN_LIMITS) + key("enter", SOARUN_LIMITS);
    }
    // Script lines: the telescope onto target `id` in the face, the pointing
    // read twice (MEAS ALL), back on the measuring dialog each time.
    static std::string pointing(const std::string& id, int face, int after = SOARUN_MEASURE)
    {
        return "aim " + id + " " + std::to_string(face) + "\nwaitdialog " + std::to_string(SOARUN_MEASURE) + "\n" +
               key("f1", SOARUN_MEASURE) + key("f1", after);
    }
    // The job's pointings and results as the independent check reads them:
    // "pointing STATION TARGET CYCLE FACE hz1 hz2 v1 v2 d1 d2" and
    // "target STATION TARGET reduced elevation distance", decoded from the
    // job file; the pointings' flags (redo) as "STATION TARGET CYCLE FACE
    // FLAG" in `flags`.
    std::string recordsForCheck(const std::string& db, std::vector<std::string>* flags = nullptr) const
    {
        std::ofstream out(file("records.txt"));
        for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
        {
            if (r[0] == "107" && r.size() >= 15)
            {
                out << "pointing " << r[4] << " " << r[5] << " " << r[6] << " " << r[7];
                for (int i = 9; i < 15; ++i)
                    out << " " << r[i];
                out << "\n";
                if (flags != nullptr)
                    flags->push_back(r[4] + " " + r[5] + " " + r[6] + " " + r[7] + " " + r[8]);
            }
            else if (r[0] == "108" && r.size() >= 9)
                out << "target " << r[4] << " " << r[5] << " " << r[6] << " " << r[7] << " " << r[8] << "\n";
        }
        return file("records.txt");
    }
    // The independent check of the files in the stick's "Soa" folder and of
    // the stored records; its output and exit code.
    std::string filesCheck(const std::string& job, const std::string& records, int& code) const
    {
        const std::string folder = std::string(root.root()) + "/Hard Disk/Soa/" + job;
        const std::string command = "/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                    "/tests/app/programs/setsofangles/python/soa_files_check.py '" +
                                    folder + ".Stn' '" + folder + ".Meas' '" + folder + ".AvgRes' '" + records +
                                    "' 2>&1";
        std::string out;
        FILE* check = ::popen(command.c_str(), "r");
        if (check == nullptr)
        {
            code = -1;
            return out;
        }
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, check) != nullptr)
            out += buffer;
        code = ::pclose(check);
        return out;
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

// Closure mode 0, two cycles, every pointing read twice in both faces with
// the telescope aimed by the script: the face prompts, the passed checks at
// each cycle's end, the results; then the four files at 0.1", read back by
// the independent check beside the job's records. Cycle 1's first closing
// pointing is taken on A5, 20" beside A: the misclosure box, face I again.
TEST_F(SetsOfAnglesRun, TwoCyclesInClosureModeZeroAreMeasuredAndExported)
{
    writeScene(std::string(SOARUN_SCENE) + "target A5 2620.41267 4130.68833 355.8 0 1.6\n");
    std::filesystem::create_directories(root.host("Hard Disk"));
    // Readings 10" apart allowed in Hz and V: the noise alone never fails
    // the reading checks.
    std::string script = toSubMenuWithStation(limit(0, 0, "10") + limit(1, 0, "10"), 0, 2);
    // No frames over the measuring dialog here: its angles change with
    // every noisy reading (the second run's scene has none).
    script += key("f3", SOARUN_MEASURE);
    for (int cycle = 1; cycle <= 2; ++cycle)
    {
        if (cycle > 1)
            script += "aim A 1\n";
        if (cycle == 1)
        {
            // The closing pointing on A5, 20" beside A (MisCl 8"): the box,
            // then face I again from pointing 1.
            script += pointing("A", 1) + pointing("B", 1) + pointing("C", 1);
            script += "aim A5 1\nwaitdialog " + std::to_string(SOARUN_MEASURE) + "\n" + key("f1", SOARUN_MEASURE) +
                      "key f1\nwaitdialog 31667\n" + shotNow("soa-31667.png") + "waitdialog " +
                      std::to_string(SOARUN_MEASURE) + "\n";
        }
        script += pointing("A", 1) + pointing("B", 1) + pointing("C", 1) + pointing("A", 1, SOARUN_FACE);
        script += "aim A 2\nwaitdialog " + std::to_string(SOARUN_MEASURE) + "\n";
        script += pointing("A", 2) + pointing("C", 2) + pointing("B", 2) + pointing("A", 2, SOARUN_CHECKED);
        if (cycle == 1)
            script += key("f1", SOARUN_FACE);
        else
            script += "key f1\nwaitdialog " + std::to_string(SOARUN_DONE) + "\nwaitdialog " +
                      std::to_string(SOARUN_MENU) + "\n";
    }
    // The export: the announcement, then the dialog; 0.1", each kind sent.
    script += "key f4\nwaitdialog 31322\nwaitdialog " + std::to_string(SOARUN_EXPORT) + "\n";
    script += key("down", SOARUN_EXPORT) + key("right", SOARUN_EXPORT) + key("up", SOARUN_EXPORT);
    for (int kind = 0; kind < 4; ++kind)
    {
        if (kind > 0)
            script += key("right", SOARUN_EXPORT);
        if (kind == 3)
            script += shot("soa-31692-avgres.png");
        script += key("f4", SOARUN_SENT);
        if (kind == 0)
            script += shot("soa-31713.png");
        script += key("f1", SOARUN_EXPORT);
    }
    script += key("esc", SOARUN_MENU) + "quit\n";
    run(script);

    for (const auto& [name, golden] : std::vector<std::pair<std::string, std::string>>{
             {"soa-31667.png", "w153_soa_run_31667"},
             {"soa-31692-avgres.png", "w153_soa_run_31692_avgres"},
             {"soa-31713.png", "w153_soa_run_31713"}})
        expectGolden(name, golden);

    expectSoundJob();
    const std::string db = jobFileWith(107);
    ASSERT_FALSE(db.empty()) << "no job with sets-of-angles pointings";
    // Two cycles of 4 pointings a face, 2 faces: 16 pointings; one result a
    // target, no cycle result left.
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 107;"), "16\n");
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 108;"), "3\n");
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 109;"), "0\n");

    // The four files, each named after the job, in the stick's Soa folder.
    const std::filesystem::path soa = std::filesystem::path(root.root()) / "Hard Disk" / "Soa";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(soa))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 4u) << ::testing::PrintToString(names);
    const std::string job = names[0].substr(0, names[0].rfind('.'));
    EXPECT_EQ(names, (std::vector<std::string>{job + ".AvgRes", job + ".Meas", job + ".Stn", job + ".Tgt"}));
    // The serial number of a fresh root is 0, seven places wide.
    EXPECT_EQ(starterframes::readText(soa / (job + ".Stn")), "S1,1.550,3,2,0,      0\r\n");
    EXPECT_EQ(starterframes::readText(soa / (job + ".Tgt")), "S1,A,1.600,1\r\nS1,B,1.600,2\r\nS1,C,1.600,3\r\n");
    // One line a pointing, at 0.1" (five decimals of the angle notation).
    const std::string meas = starterframes::readText(soa / (job + ".Meas"));
    EXPECT_EQ(std::count(meas.begin(), meas.end(), '\n'), 16) << meas;
    // Target A's face-I readings (and its closing pointing's) lie within 10"
    // of the circle's zero; one just below zero is written as 359.59..., never
    // as a negative angle or as 360.
    std::istringstream lines(meas);
    int nearZero = 0;
    for (std::string line; std::getline(lines, line);)
    {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');)
            f.push_back(field);
        if (f.size() == 13 && (f[1] == "A" || f[1] == "zero") && f[3] == "0")
            for (int i = 5; i < 7; ++i)
            {
                const double dms = std::stod(f[i]);
                EXPECT_TRUE((dms >= 359.5950 && dms < 360.0) || (dms >= 0.0 && dms <= 0.0010)) << line;
                ++nearZero;
            }
    }
    EXPECT_EQ(nearZero, 8) << meas;
    EXPECT_EQ(meas.find(",360.00000,"), std::string::npos) << meas;
    // The closing pointings under "zero", in face I and II of both cycles.
    for (const char* closing : {"\nS1,zero,1,0,0,", "\nS1,zero,1,1,0,", "\nS1,zero,2,0,0,", "\nS1,zero,2,1,0,"})
        EXPECT_NE(meas.find(closing), std::string::npos) << closing << meas;
    int code = -1;
    const std::string out = filesCheck(job, recordsForCheck(db), code);
    EXPECT_EQ(code, 0) << out << starterframes::readText(soa / (job + ".Meas"))
                       << starterframes::readText(soa / (job + ".AvgRes"));
    EXPECT_NE(out.find("3 results agree"), std::string::npos) << out;
}

// Closure mode 1, three cycles, the elevations of the cycles allowed 1"
// apart (VDifC): in cycle 2 the telescope reads target B on a point 6 mm
// above it (B2 of the scene), so cycle 2 fails the check between cycles.
// The pairs, the redo question answered yes, the redo pass on the marked
// pointings (A and B) with B itself, then the results. Without reading
// noise, so that only B's offset fails and the frames over the measuring
// dialog hold still. In cycle 1 the second reading of C is taken on C3,
// 5" right of it: the readings' box, then C3 read again. In cycle 3 B's
// face-II pointing is taken on B4, 20" beside B: the 2C check fails, A and B
// are measured again within the cycle.
TEST_F(SetsOfAnglesRun, ACycleOutOfToleranceIsRedoneInClosureModeOne)
{
    std::string scene = SOARUN_SCENE;
    scene.erase(scene.find("noise 1 7"), 10);
    std::filesystem::create_directories(root.host("Hard Disk"));
    writeScene(scene + "target B2 2390.2 4180.9 348.106 0 1.6\ntarget C3 2450.60436 3820.2988 352.4 0 1.6\n" +
               "target B4 2390.21754 4180.91065 348.1 0 1.6\n");
    std::string script = toSubMenuWithStation(limit(1, 2, "1"), 1, 3);
    script += key("f3", SOARUN_MEASURE);
    for (int cycle = 1; cycle <= 3; ++cycle)
    {
        const std::string b = cycle == 2 ? "B2" : "B";
        if (cycle > 1)
            script += "aim A 1\n";
        // Face II at once after target 3 of face I; the cycle ends on A.
        if (cycle == 1)
            script += "aim A 1\nwaitdialog " + std::to_string(SOARUN_MEASURE) + "\n" + shot("soa-face1.png");
        if (cycle == 1)
        {
            // C read once, then once on C3 (5" right of it, beyond HzDiff
            // 3"): the box; the newer reading becomes the first, the next
            // one on C3 agrees with it.
            script += pointing("A", 1) + pointing(b, 1);
            script += "aim C 1\nwaitdialog " + std::to_string(SOARUN_MEASURE) + "\n" + key("f1", SOARUN_MEASURE);
            script += "aim C3 1\nwaitdialog " + std::to_string(SOARUN_MEASURE) + "\nkey f1\nwaitdialog 31658\n" +
                      shotNow("soa-31658.png") + "waitdialog " + std::to_string(SOARUN_MEASURE) + "\n" +
                      key("f1", SOARUN_FACE) + shot("soa-31660.png");
        }
        else
        {
            script += pointing("A", 1) + pointing(b, 1) + pointing("C", 1, SOARUN_FACE);
        }
        script += "aim C 2\nwaitdialog " + std::to_string(SOARUN_MEASURE) + "\n";
        if (cycle == 1)
            script += shot("soa-face2.png");
        // In cycle 3 B is read in face II on B4, 20" beside it: B's 2C
        // fails (13"), and A and B are measured again in both faces.
        script += pointing("C", 2) + pointing(cycle == 3 ? "B4" : b, 2) + pointing("A", 2, SOARUN_CHECKED);
        if (cycle == 1)
            script += shot("soa-31661-passed.png");
        if (cycle == 3)
        {
            script += shot("soa-31661-failed.png") + key("f1", SOARUN_FACE);
            script += "aim A 1\nwaitdialog " + std::to_string(SOARUN_MEASURE) + "\n";
            script += pointing("A", 1) + pointing("B", 1, SOARUN_FACE);
            script += "aim B 2\nwaitdialog " + std::to_string(SOARUN_MEASURE) + "\n";
            script += pointing("B", 2) + pointing("A", 2, SOARUN_CHECKED);
        }
        script += key("f1", cycle < 3 ? SOARUN_FACE : 31668);
    }
    // The pairs out of tolerance, the redo question (yes), face I of cycle 2.
    script += shot("soa-31668.png") + key("f1", 31675) + shot("soa-31675.png") + key("f1", SOARUN_FACE);
    script += "aim A 1\nwaitdialog " + std::to_string(SOARUN_MEASURE) + "\n" + shot("soa-redo-face1.png");
    // Only A and B, in both faces; C is skipped.
    script += pointing("A", 1) + pointing("B", 1, SOARUN_FACE);
    script += "aim B 2\nwaitdialog " + std::to_string(SOARUN_MEASURE) + "\n";
    script += pointing("B", 2) + pointing("A", 2, SOARUN_CHECKED);
    script += "key f1\nwaitdialog " + std::to_string(SOARUN_DONE) + "\n" + shotNow("soa-31659.png") +
              "waitdialog " + std::to_string(SOARUN_MENU) + "\n";
    // The export of the three files the check reads, at 0.1".
    script += "key f4\nwaitdialog 31322\nwaitdialog " + std::to_string(SOARUN_EXPORT) + "\n";
    script += key("down", SOARUN_EXPORT) + key("right", SOARUN_EXPORT) + key("up", SOARUN_EXPORT);
    for (int kind = 0; kind < 4; ++kind)
    {
        if (kind > 0)
            script += key("right", SOARUN_EXPORT);
        script += key("f4", SOARUN_SENT) + key("f1", SOARUN_EXPORT);
    }
    script += key("esc", SOARUN_MENU) + "quit\n";
    run(script);

    for (const auto& [name, golden] : std::vector<std::pair<std::string, std::string>>{
             {"soa-face1.png", "w153_soa_run_31624_face1"},
             {"soa-31658.png", "w153_soa_run_31658"},
             {"soa-31660.png", "w153_soa_run_31660"},
             {"soa-face2.png", "w153_soa_run_31624_face2"},
             {"soa-31661-passed.png", "w153_soa_run_31661_passed"},
             {"soa-31661-failed.png", "w153_soa_run_31661_failed"},
             {"soa-31659.png", "w153_soa_run_31659"},
             {"soa-31668.png", "w153_soa_run_31668"},
             {"soa-31675.png", "w153_soa_run_31675"},
             {"soa-redo-face1.png", "w153_soa_run_31624_redo"}})
        expectGolden(name, golden);

    expectSoundJob();
    const std::string db = jobFileWith(107);
    ASSERT_FALSE(db.empty()) << "no job with sets-of-angles pointings";
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 108;"), "3\n");
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 109;"), "0\n");
    std::vector<std::string> flags;
    const std::string records = recordsForCheck(db, &flags);
    // Cycle 2's first pointings of A and B marked, the redo's stored again
    // unmarked, C's kept as measured.
    std::sort(flags.begin(), flags.end());
    std::vector<std::string> cycleTwo;
    std::vector<std::string> cycleThree;
    for (const std::string& f : flags)
    {
        std::istringstream fields(f);
        std::string station, target;
        int cycle = 0;
        if (fields >> station >> target >> cycle && cycle == 2)
            cycleTwo.push_back(f);
        else if (cycle == 3)
            cycleThree.push_back(f);
    }
    // Cycle 3 written once, after its redo within the cycle: B4's reading
    // never stored.
    EXPECT_EQ(cycleThree, (std::vector<std::string>{"S1 A 3 0 0", "S1 A 3 1 0", "S1 B 3 0 0", "S1 B 3 1 0",
                                                    "S1 C 3 0 0", "S1 C 3 1 0"}))
        << ::testing::PrintToString(flags);
    EXPECT_EQ(cycleTwo, (std::vector<std::string>{"S1 A 2 0 0", "S1 A 2 0 1", "S1 A 2 1 0", "S1 A 2 1 1",
                                                  "S1 B 2 0 0", "S1 B 2 0 1", "S1 B 2 1 0", "S1 B 2 1 1",
                                                  "S1 C 2 0 0", "S1 C 2 1 0"}))
        << ::testing::PrintToString(flags);
    const std::filesystem::path soa = std::filesystem::path(root.root()) / "Hard Disk" / "Soa";
    std::string job;
    for (const auto& entry : std::filesystem::directory_iterator(soa))
        if (entry.path().extension() == ".Meas")
            job = entry.path().stem().string();
    ASSERT_FALSE(job.empty());
    int code = -1;
    const std::string out = filesCheck(job, records, code);
    EXPECT_EQ(code, 0) << out << starterframes::readText(soa / (job + ".Meas"))
                       << starterframes::readText(soa / (job + ".AvgRes"));
}
} // namespace
