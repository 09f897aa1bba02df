// The real instrument, headless, exchanging the intersection-point road's
// data with the stick. The job holds a road of ten principal points, three
// stake results and two cross-section points under packed ids, and 50
// fixed points (one without height). Programs -> the road -> 2400 ->
// 31100 -> road files (31322, 31142): each of the four kinds downloaded
// (31299); the files, read by the independent reader, equal the job's
// records read with sqlite3 and the record reader, the chainages and
// offsets those of the reader's own unpacking of the stored ids. Then the
// uploads of a "Road.HLN" of 20 principal points and a "Road.FPT" of 50
// points with empty fields, a malformed line, ">>" and words after it,
// each confirmed over the old records (31272, 31323, 31299); a "Road.FPT"
// with a word of 300 characters fails (31296) and changes nothing. Last,
// the edit menu's fixed points: three entered (31201), one browsed to and
// deleted (7075, 7055).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
namespace fs = std::filesystem;
constexpr int IPFILES_SETUP = 2400;
constexpr int IPFILES_MAIN = 31100;
constexpr int IPFILES_EDIT = 31110;
constexpr int IPFILES_FILES = 31142;
constexpr int IPFILES_DONE = 31299;
constexpr int IPFILES_FAILED = 31296;
constexpr int IPFILES_OVERWRITE = 31272;
constexpr int IPFILES_LIST = 31191;
constexpr int IPFILES_ENTRY = 31201;
constexpr int IPFILES_SAVED = 31279;
constexpr int IPFILES_DELETE = 7075;
constexpr int IPFILES_DELETED = 7055;

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::string three(const std::string& value)
{
    char out[64];
    std::snprintf(out, sizeof out, "%.3f", std::stod(value));
    return out;
}

// A stored double as the file holds it: three decimals, none for no value.
std::string fileValue(const std::string& value)
{
    return std::stod(value) > 1e300 ? "-" : three(value);
}

class IpRoadFilesRun : public starterframes::StarterRunC
{
protected:
    void SetUp() override
    {
        StarterRunC::SetUp();
        if (HasFatalFailure())
            return;
        fs::create_directories(road());
    }
    fs::path road() const { return fs::path(root.root()) / "Hard Disk" / "Road"; }
    std::string reader() const
    {
        return std::string(ORLA_SOURCE_DIR) + "/tests/app/programs/iproad/read_road_files.py";
    }
    std::vector<std::string> readFile(const std::string& kind, const fs::path& path) const
    {
        return splitLines(starterframes::commandOutput("/usr/bin/python3 -B '" + reader() + "' " + kind + " '" +
                                                       path.string() + "'"));
    }
    std::string unpack(const std::string& id) const
    {
        const std::vector<std::string> out =
            splitLines(starterframes::commandOutput("/usr/bin/python3 -B '" + reader() + "' unpack '" + id + "'"));
        return out.empty() ? "?" : out[0];
    }
    // The download of the extension (the only one).
    fs::path downloaded(const std::string& extension) const
    {
        fs::path found;
        int count = 0;
        for (const auto& entry : fs::directory_iterator(road()))
            if (entry.path().extension() == "." + extension && entry.path().stem() != "Road")
            {
                found = entry.path();
                ++count;
            }
        EXPECT_EQ(count, 1) << extension;
        return found;
    }
    // The job's records of the type, decoded.
    std::vector<std::vector<std::string>> records(int type)
    {
        std::vector<std::vector<std::string>> out;
        const std::string db = jobFileWith(type);
        if (db.empty())
            return out;
        for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
            if (!r.empty() && r[0] == std::to_string(type))
                out.push_back(r);
        return out;
    }
    // What the reader must find for the job's records of the kind.
    std::vector<std::string> expected(const std::string& kind)
    {
        std::vector<std::string> out;
        if (kind == "FPT")
            for (const auto& r : records(18)) // id class E N H code
                out.push_back(r[1] + "|" + fileValue(r[4]) + "|" + fileValue(r[3]) + "|" + fileValue(r[5]) + "|" +
                              (r[6] == "-" ? "" : r[6]));
        if (kind == "STR")
            for (const auto& r : records(103)) // id E N H label
                out.push_back(unpack(r[1]) + "|" + three(r[3]) + "|" + three(r[2]) + "|" + three(r[4]) + "|" + r[5]);
        if (kind == "CSS")
            for (const auto& r : records(104)) // id H label
                out.push_back(unpack(r[1]) + "|" + three(r[2]) + "|" + r[3]);
        if (kind == "HLN")
            for (const auto& r : records(102)) // id kind E N radius number
                out.push_back(r[1] + "|" + r[2] + "|" + three(r[5]) + "|" + three(r[4]) + "|" + three(r[3]));
        return out;
    }
    // again: a run on the root before, which ended without switching off:
    // the start tells of it first (6520).
    static std::string toFiles(bool again = false)
    {
        return std::string(again ? "waitdialog 6520\nkey esc\n" : "") + starterframes::PASS_LEVEL + key("enter", PROGRAMS_MENU) + key("down", PROGRAMS_MENU) +
               key("enter", IPFILES_SETUP) + key("f4", IPFILES_MAIN) + key("f3", IPFILES_FILES);
    }
    static std::string start(int box)
    {
        return key("f1", box) + key("f4", IPFILES_FILES);
    }
    // Typed into the focused field of the entry, then to the next field.
    static std::string enter(const std::string& value)
    {
        std::string out;
        for (char c : value)
            out += c == '.' ? key("point", IPFILES_ENTRY) : type(std::string(1, c), IPFILES_ENTRY);
        return out + key("enter", IPFILES_ENTRY);
    }
};

TEST_F(IpRoadFilesRun, DownloadedFilesEqualTheJobAndUploadsReplaceItsRecordsWhole)
{
    // The job.
    std::vector<std::string> principal = {"principal", root.root()};
    const char* points[][6] = {
        {"0.000", "0", "1000.0", "5000.0", "99999999.999", "1"},
        {"100.000", "2", "1050.0", "5086.6025", "99999999.999", "2"},
        {"140.000", "1", "1070.9105", "5120.6883", "250.000", "2"},
        {"200.000", "2", "1110.5404", "5165.5461", "250.000", "2"},
        {"240.000", "0", "1141.7882", "5190.4994", "99999999.999", "2"},
        {"320.000", "2", "1205.6104", "5238.7356", "-99999999.999", "3"},
        {"350.000", "1", "1229.0782", "5257.4122", "-200.000", "3"},
        {"400.000", "2", "1262.0963", "5294.7860", "-200.000", "3"},
        {"430.000", "0", "1277.7371", "5320.3773", "99999999.999", "3"},
        {"490.000", "3", "1307.7371", "5372.3389", "99999999.999", "4"},
    };
    for (const auto& p : points)
        principal.insert(principal.end(), std::begin(p), std::end(p));
    jobTool(principal);
    jobTool({"roadresults", root.root(), "VDU+0", "1050.001", "5086.602", "100.5", "Straight", "iDw+mO", "1090.25",
             "5140.75", "101.125", "Curve", "5B9I-aI", "1500.0", "6000.0", "99.0", "Spiral"});
    jobTool({"roadsections", root.root(), "D0S+1Ie", "-0.35", "Straight", "DGa-12W", "0.4", "Straight"});
    std::vector<std::string> fixed = {"write", root.root()};
    for (int i = 1; i <= 50; ++i)
    {
        char e[32], n[32], h[32];
        std::snprintf(e, sizeof e, "%.3f", 1000.0 + i * 1.125);
        std::snprintf(n, sizeof n, "%.3f", 5000.0 - i * 0.5);
        std::snprintf(h, sizeof h, "%.3f", 100.0 + i * 0.001);
        fixed.insert(fixed.end(), {"F" + std::to_string(i), e, n, i == 7 ? "-" : h});
    }
    jobTool(fixed);

    // The downloads: fixed points first, then the kinds one by one.
    std::string script = toFiles() + shot("31142.png") + start(IPFILES_DONE) + key("down", IPFILES_FILES);
    for (int kind = 1; kind < 4; ++kind)
        script += key("right", IPFILES_FILES) + start(IPFILES_DONE);
    script += key("esc", IPFILES_MAIN) + "quit\n";
    std::string out = run(script);
    expectGolden("31142.png", "w177_iproad_files_31142");
    for (const char* kind : {"FPT", "STR", "CSS", "HLN"})
    {
        SCOPED_TRACE(kind);
        const std::vector<std::string> want = expected(kind);
        EXPECT_EQ(want.size(), std::string(kind) == "FPT"   ? 50u
                               : std::string(kind) == "STR" ? 3u
                               : std::string(kind) == "CSS" ? 2u
                                                            : 10u);
        EXPECT_EQ(readFile(kind, downloaded(kind)), want) << out;
    }
    // The first stake result, as a whole line; the point without height.
    std::ifstream str(downloaded("STR"));
    std::string line;
    std::getline(str, line);
    EXPECT_EQ(line, "120.000,0.000,5086.602,1050.001,100.500,Straight");
    EXPECT_EQ(readFile("FPT", downloaded("FPT"))[6], "F7|4996.500|1007.875|-|");

    // The uploads over the old records.
    std::string hln;
    for (int i = 0; i < 20; ++i)
    {
        char row[128];
        std::snprintf(row, sizeof row, "%d.500,%d,%s,%.3f,%.3f\n", i * 25, i == 19 ? 3 : i % 3,
                      i % 3 == 1 ? "-150.000" : "99999999.999", 7000.0 + i * 24.5, 3000.0 + i * 3.25);
        hln += row;
    }
    std::ofstream(road() / "Road.HLN") << hln;
    std::string fpt;
    for (int i = 1; i <= 50; ++i)
    {
        char row[128];
        if (i % 10 == 3)
            std::snprintf(row, sizeof row, "U%d,,%.3f,,C%d\n", i, 200.0 + i, i); // no northing, no height
        else
            std::snprintf(row, sizeof row, "U%d,%.3f,%.3f,%.3f,C%d\r\n", i, 100.0 + i, 200.0 + i, 10.0 + i, i);
        fpt += row;
        if (i == 20)
            fpt += "MALFORMED,1,2\n";
    }
    fpt += ">>\nU99,1,2,3,AFTER\n";
    std::ofstream(road() / "Road.FPT", std::ios::binary) << fpt;
    script = toFiles(true) + key("left", IPFILES_FILES) + shot("31142-upload.png");
    script += key("f1", IPFILES_OVERWRITE) + start(IPFILES_DONE);
    script += key("down", IPFILES_FILES) + key("right", IPFILES_FILES) + key("f1", IPFILES_OVERWRITE) +
              start(IPFILES_DONE);
    script += key("esc", IPFILES_MAIN) + "quit\n";
    out = run(script);
    expectGolden("31142-upload.png", "w177_iproad_files_31142_upload");
    const std::vector<std::vector<std::string>> uploaded = records(18);
    ASSERT_EQ(uploaded.size(), 50u) << out;
    for (std::size_t i = 0; i < uploaded.size(); ++i)
    {
        const int n = static_cast<int>(i) + 1;
        const auto& r = uploaded[i];
        SCOPED_TRACE(n);
        EXPECT_EQ(r[1], "U" + std::to_string(n));
        EXPECT_EQ(three(r[3]), three(std::to_string(200.0 + n)));
        EXPECT_EQ(fileValue(r[4]), n % 10 == 3 ? "-" : three(std::to_string(100.0 + n)));
        EXPECT_EQ(fileValue(r[5]), n % 10 == 3 ? "-" : three(std::to_string(10.0 + n)));
        EXPECT_EQ(r[6], "C" + std::to_string(n));
    }
    const std::vector<std::vector<std::string>> stored = records(102);
    ASSERT_EQ(stored.size(), 20u) << out;
    for (std::size_t i = 0; i < stored.size(); ++i)
    {
        const auto& r = stored[i]; // id kind E N radius number
        SCOPED_TRACE(i);
        EXPECT_EQ(r[1], std::to_string(i * 25) + ".500");
        EXPECT_EQ(r[2], std::to_string(i == 19 ? 3 : i % 3));
        EXPECT_EQ(three(r[3]), three(std::to_string(3000.0 + static_cast<double>(i) * 3.25)));
        EXPECT_EQ(three(r[4]), three(std::to_string(7000.0 + static_cast<double>(i) * 24.5)));
        EXPECT_EQ(three(r[5]), i % 3 == 1 ? "-150.000" : "99999999.999");
        EXPECT_EQ(r[6], "0");
    }

    // A damaged file: failed, the fixed points as they were. Then three
    // points entered, one browsed to and deleted.
    std::ofstream(road() / "Road.FPT") << "X1,1,2,3,C\n" << std::string(300, 'W') << "\n";
    script = toFiles(true) + key("left", IPFILES_FILES) + key("f1", IPFILES_OVERWRITE) + key("f1", IPFILES_FAILED) +
             shotNow("31296.png") + key("f4", IPFILES_FILES) + key("esc", IPFILES_MAIN);
    script += key("f1", IPFILES_EDIT) + key("f1", IPFILES_LIST) + key("f1", IPFILES_ENTRY);
    for (const char* id : {"901", "902", "903"})
        script += enter(id) + enter("12.5") + enter("34.25") + "key f1\nwaitdialog " + std::to_string(IPFILES_SAVED) +
                  "\nwaitdialog " + std::to_string(IPFILES_ENTRY) + "\n";
    script += shot("31201.png") + key("esc", IPFILES_LIST) + key("left", IPFILES_LIST) + shot("31191.png");
    script += key("f3", IPFILES_DELETE) + key("f1", IPFILES_DELETED) + "waitdialog " + std::to_string(IPFILES_LIST) +
              "\n" + key("esc", IPFILES_EDIT) + "quit\n";
    out = run(script);
    // The 50 uploaded points survived the damaged file; 902 was deleted.
    std::vector<std::string> ids;
    for (const auto& r : records(18))
        ids.push_back(r[1]);
    ASSERT_EQ(ids.size(), 52u) << out;
    EXPECT_EQ(std::vector<std::string>(ids.end() - 2, ids.end()), (std::vector<std::string>{"901", "903"}));
    EXPECT_EQ(ids[0], "U1");
    expectGolden("31191.png", "w177_iproad_files_31191");
    expectGolden("31201.png", "w177_iproad_files_31201");
    expectSoundJob();
}
} // namespace
