// The real instrument, headless: a traverse A B C D measured with the
// sets-of-angles program (one cycle in closure mode 1 at each set-up, two
// readings a pointing in both faces, the instrument carried from station to
// station), then Programs -> Second traverse: the first station A with its
// backsight R (the azimuth from the fixed points), the last station D with
// its foresight S, the result, every adjusted point, the report's export.
// The job, read with sqlite3 and the independent record decoder, holds the
// traverse's records and the computed points; the independent check
// (numpy) recomputes them from the stored results and prints the report
// line for line; B and C lie within 5 mm of the scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
constexpr int TRVRUN_PROGRAMS = 2500;
constexpr int TRVRUN_SOA_SETUP = 31600;
constexpr int TRVRUN_SOA_MENU = 31679;
constexpr int TRVRUN_SOA_LIMITS = 31601;
constexpr int TRVRUN_SOA_STATION = 31614;
constexpr int TRVRUN_SOA_TARGETS = 31642;
constexpr int TRVRUN_SOA_MEASURE = 31624;
constexpr int TRVRUN_SOA_FACE = 31660;
constexpr int TRVRUN_SOA_CHECKED = 31661;
constexpr int TRVRUN_SOA_DONE = 31659;
constexpr int TRVRUN_MENU = 31000;
constexpr int TRVRUN_FIRST = 31006;
constexpr int TRVRUN_LAST = 31014;
constexpr int TRVRUN_RESULT = 31022;
constexpr int TRVRUN_POINTS = 31034;
constexpr int TRVRUN_EXPORT = 31047;
constexpr int TRVRUN_SENT = 31062;

// The four set-ups, the references R and S and the side shot X beside B;
// 2" of reading noise (fixed seed), the instrument's own air so that the
// distances measure true.
const char* const TRVRUN_SCENE = R"(setup A 2500 4000 350.25 1.55 0
setup B 2600 4050 352.4 1.55 30
setup C 2710.5 4010.2 351.1 1.55 200
setup D 2800 4090 353.6 1.55 315
telescope 0 90
noise 2 151
temperature 12
target R 2620.4 4130.7 355.8 1 1.5
target A 2500 4000 350.25 1 1.5
target B 2600 4050 352.4 1 1.5
target C 2710.5 4010.2 351.1 1 1.5
target D 2800 4090 353.6 1 1.5
target S 2760.3 4210.8 356.0 1 1.5
target X 2640.8 4071.3 351.9 1 1.5
)";

class SecondTraverseRun : public starterframes::StarterRunC
{
protected:
    // Script lines typing a point id or a number into the focused field:
    // digits in numeric entry, letters by multi-tap in alphanumeric entry
    // (the editor's SHIFT softkey switches), each key handled before the
    // next.
    static std::string typeText(const std::string& text, int dialog)
    {
        static const char* const rows[] = {"0/$%", "1STU", "2VWX", "3YZ ", "4JKL", "5MNO",
                                           "6PQR", "7ABC", "8DEF", "9GHI"};
        const std::string wait = "waitdialog " + std::to_string(dialog) + "\n";
        const std::string tap = "key f4\n" + wait;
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
    // A limit of the sets (page 0 or 1, the field'th field) typed.
    static std::string limit(int page, int field, const std::string& value)
    {
        std::string out = "tap " + std::string(page == 0 ? "30" : "120") + " 64\nwaitdialog " +
                          std::to_string(TRVRUN_SOA_LIMITS) + "\n";
        for (int i = 0; i < field; ++i)
            out += key("down", TRVRUN_SOA_LIMITS);
        return out + typeText(value, TRVRUN_SOA_LIMITS) + key("enter", TRVRUN_SOA_LIMITS);
    }
    // The telescope onto the target in the face, the pointing read twice.
    static std::string pointing(const std::string& id, int face, int after = TRVRUN_SOA_MEASURE)
    {
        return "aim " + id + " " + std::to_string(face) + "\nwaitdialog " + std::to_string(TRVRUN_SOA_MEASURE) + "\n" +
               key("f1", TRVRUN_SOA_MEASURE) + key("f1", after);
    }
    // One station of the sets from the sub-menu back to it: the station
    // (1.55 m, its targets, closure mode 1, one cycle), its targets (1.5 m),
    // one cycle in both faces.
    static std::string station(const std::string& id, const std::vector<std::string>& targets)
    {
        std::string out = key("f2", TRVRUN_SOA_STATION) + typeText(id, TRVRUN_SOA_STATION) +
                          key("enter", TRVRUN_SOA_STATION);
        out += typeText("1.55", TRVRUN_SOA_STATION) + key("enter", TRVRUN_SOA_STATION);
        out += typeText(std::to_string(targets.size()), TRVRUN_SOA_STATION) + key("enter", TRVRUN_SOA_STATION);
        // Three targets close each face on target 1 by default: not here.
        if (targets.size() >= 3)
            out += key("right", TRVRUN_SOA_STATION);
        out += key("down", TRVRUN_SOA_STATION) + typeText("1", TRVRUN_SOA_STATION) + key("enter", TRVRUN_SOA_STATION);
        out += key("f4", TRVRUN_SOA_TARGETS) + key("down", TRVRUN_SOA_TARGETS);
        for (std::size_t i = 0; i < targets.size(); ++i)
        {
            out += typeText(targets[i], TRVRUN_SOA_TARGETS) + key("enter", TRVRUN_SOA_TARGETS);
            out += typeText("1.5", TRVRUN_SOA_TARGETS) + key("enter", TRVRUN_SOA_TARGETS);
            if (i + 1 < targets.size())
                out += key("f3", TRVRUN_SOA_TARGETS);
        }
        out += key("f4", TRVRUN_SOA_MENU) + key("f3", TRVRUN_SOA_MEASURE);
        for (std::size_t i = 0; i < targets.size(); ++i)
            out += pointing(targets[i], 1, i + 1 < targets.size() ? TRVRUN_SOA_MEASURE : TRVRUN_SOA_FACE);
        out += "aim " + targets.back() + " 2\nwaitdialog " + std::to_string(TRVRUN_SOA_MEASURE) + "\n";
        for (std::size_t i = targets.size(); i-- > 0;)
            out += pointing(targets[i], 2, i > 0 ? TRVRUN_SOA_MEASURE : TRVRUN_SOA_CHECKED);
        // Face I again in the sub-menu: the next station's measuring starts
        // without the face prompt.
        return out + "key f1\nwaitdialog " + std::to_string(TRVRUN_SOA_DONE) + "\nwaitdialog " +
               std::to_string(TRVRUN_SOA_MENU) + "\naim " + targets.front() + " 1\nwaitdialog " +
               std::to_string(TRVRUN_SOA_MENU) + "\n";
    }
    // The check's output and exit code. The heights are reduced with the
    // instrument's refraction coefficient as shipped (system value 538).
    std::string check(const std::string& folder, int& code) const
    {
        const std::string command = "/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                    "/tests/app/programs/secondtraverse/python/secondtraverse_check.py '" +
                                    folder + "' --scene '" + std::string(root.root()) +
                                    "/sim/scene.txt' --within 0.005 --points B,C --refraction 0.142 2>&1";
        std::string out;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
        {
            code = -1;
            return out;
        }
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        code = ::pclose(pipe);
        return out;
    }
};

TEST_F(SecondTraverseRun, ATraverseOfStoredSetsIsAdjustedAndReported)
{
    writeScene(TRVRUN_SCENE);
    std::filesystem::create_directories(root.host("Hard Disk"));
    // The known points A, R, D and S in the default job.
    jobTool({"write", root.root(), "A", "2500", "4000", "350.25", "R", "2620.4", "4130.7", "355.8", "D", "2800",
             "4090", "353.6", "S", "2760.3", "4210.8", "356.0"});
    std::string script = std::string(starterframes::PASS_LEVEL);
    // Sets of angles: Programs, page 1, below the survey one to the right.
    script += key("enter", TRVRUN_PROGRAMS) + key("down", TRVRUN_PROGRAMS) + key("right", TRVRUN_PROGRAMS);
    script += key("enter", TRVRUN_SOA_SETUP) + key("f4", TRVRUN_SOA_MENU);
    // Readings and faces allowed 30" apart: the noise never fails a check.
    script += key("f1", TRVRUN_SOA_LIMITS);
    for (int field = 0; field < 4; ++field)
        script += limit(0, field, "30");
    for (int field = 0; field < 4; ++field)
        script += limit(1, field, "30");
    script += key("f4", TRVRUN_SOA_MENU);
    script += station("A", {"R", "B"});
    script += "setup B\n" + station("B", {"A", "C", "X"});
    script += "setup C\n" + station("C", {"B", "D"});
    script += "setup D\n" + station("D", {"C", "S"});
    // Out of the sets (its set-up panel, then the programs), on to the
    // second traverse beside it.
    script += key("esc", TRVRUN_SOA_SETUP) + key("esc", TRVRUN_PROGRAMS);
    script += key("right", TRVRUN_PROGRAMS) + key("enter", TRVRUN_MENU) + shot("31000.png");
    // The first station: the job's first result, A with R, the azimuth from
    // the fixed points; the last: the last result, D with S.
    script += key("f1", TRVRUN_FIRST) + shot("31006.png") + key("f4", TRVRUN_LAST) + shot("31014.png");
    script += key("f4", TRVRUN_RESULT) + key("?", TRVRUN_RESULT);
    script += key("f4", TRVRUN_POINTS);
    for (int point = 0; point < 4; ++point)
        script += key("right", TRVRUN_POINTS);
    script += key("f4", TRVRUN_MENU) + key("f2", TRVRUN_EXPORT) + shot("31047.png");
    // The export waits 10 s for a serial line, then its box for 2 s.
    script += "key f4\nwaitdialog " + std::to_string(TRVRUN_SENT) + "\n" + shotNow("31062.png") + "waitdialog " +
              std::to_string(TRVRUN_EXPORT) + "\n" + key("esc", TRVRUN_MENU) + "quit\n";
    run(script);
    // The noisy readings make the result and the points differ from run to
    // run: their frames are the in-process ones; these dialogs show no
    // measured value.

    for (const auto& [name, golden] : std::vector<std::pair<std::string, std::string>>{
             {"31000.png", "w154_trv_run_31000"},
             {"31006.png", "w154_trv_run_31006"},
             {"31014.png", "w154_trv_run_31014"},
             {"31047.png", "w154_trv_run_31047"},
             {"31062.png", "w154_trv_run_31062"}})
        expectGolden(name, golden);

    expectSoundJob();
    const std::string db = jobFileWith(101);
    ASSERT_FALSE(db.empty()) << "no job with a traverse result";
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 99;"), "1\n");
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 100;"), "5\n");
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 108;"), "9\n");
    // The result record: kind 1, four stations.
    std::vector<std::vector<std::string>> results;
    std::vector<std::vector<std::string>> fixed;
    for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
    {
        if (r[0] == "101")
            results.push_back(r);
        else if (r[0] == "18")
            fixed.push_back(r);
    }
    ASSERT_EQ(results.size(), 1u);
    ASSERT_GE(results[0].size(), 6u);
    EXPECT_EQ(results[0][4], "1");
    EXPECT_EQ(results[0][5], "4");
    // The computed points B, C and X as fixed points of the program's
    // code; A, R, D and S keep their own (empty, "-" in the decoder's
    // rows) code. Fixed point: type, id, class, E, N, H, code.
    std::map<std::string, std::vector<std::string>> codes;
    for (const auto& f : fixed)
        if (f.size() >= 7)
            codes[f[1]].push_back(f[6]);
        else if (f.size() == 6)
            codes[f[1]].push_back("");
    for (const char* id : {"B", "C", "X"})
        EXPECT_EQ(codes[id], std::vector<std::string>{"TraversAdjust"}) << id;
    for (const char* id : {"A", "R", "D", "S"})
        EXPECT_EQ(codes[id], std::vector<std::string>{"-"}) << id;

    // The independent check on the job files and the report beside them.
    const std::string folder = file("check");
    std::filesystem::create_directories(folder);
    for (const std::string& job : jobFiles())
        std::filesystem::copy_file(job, std::filesystem::path(folder) / std::filesystem::path(job).filename());
    const std::filesystem::path traverse = std::filesystem::path(root.root()) / "Hard Disk" / "Traverse";
    std::vector<std::string> reports;
    for (const auto& entry : std::filesystem::directory_iterator(traverse))
    {
        reports.push_back(entry.path().filename().string());
        std::filesystem::copy_file(entry.path(), std::filesystem::path(folder) / entry.path().filename());
    }
    ASSERT_EQ(reports.size(), 1u) << ::testing::PrintToString(reports);
    EXPECT_EQ(reports[0].substr(reports[0].size() - 15), "_Adjustment.txt");
    int code = -1;
    const std::string out = check(folder, code);
    EXPECT_EQ(code, 0) << out;
}
} // namespace
