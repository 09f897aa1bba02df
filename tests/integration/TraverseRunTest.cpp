// The real instrument, headless, reaching the traverse from the main menu
// (programs, page 3, the traverse's icon):
//  - a fresh traverse: the begin panel, its tolerances (5" angle), the
//    configuration (T1, BS-FS-FS-BS, two sets), the start station A taken
//    from the point search's list with its instrument height, the start
//    option with a backsight, the backsight R from the list with its
//    reflector height, the backsight's measuring (the telescope aimed at R
//    by the script, measured and recorded: the circle oriented on R) and
//    the foresight due. The job and the pools
//    hold what was set, read by
//    sqlite3 and the outside record reader;
//  - a job with an open traverse: the reminder at power-on put off (status
//    339), not shown at the next power-on, asked again when the program
//    starts; a new traverse confirmed deletes the station and opens the
//    begin panel.
// Each run after the first starts with the box of a power-off that was not
// one (the script's quit). Golden frames with the clock blanked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"
#include "platform/ProcessC.h"

namespace
{
constexpr int TRARUN_PROGRAMS = 2500;
constexpr int TRARUN_PANEL = 17000;
constexpr int TRARUN_TOLERANCES = 17010;
constexpr int TRARUN_CONFIG = 17030;
constexpr int TRARUN_POINT = 17050;
constexpr int TRARUN_START = 17070;
constexpr int TRARUN_LIST = 8300;
constexpr int TRARUN_BACKSIGHT = 17550;
constexpr int TRARUN_FORESIGHT = 17600;
constexpr int TRARUN_MAIN = 17080;
constexpr int TRARUN_CLOSE = 17190;
constexpr int TRARUN_RESULT = 17325;
constexpr int TRARUN_LAST = 17500;
constexpr int TRARUN_ADJUST = 17350;
constexpr int TRARUN_MEASURE_POINT = 17650;
constexpr int TRARUN_CHECK = 17230;
constexpr int TRARUN_PROCESSING = 17365;
constexpr int TRARUN_DECISION = 17090;
constexpr int TRARUN_REDO = 17180;
constexpr int TRARUN_REMINDER = 17300;
constexpr int TRARUN_NEW = 17310;

// The station A and the backsight R of the scene, stored as fixed points.
const char* const TRARUN_SCENE = R"(station 2500 4000 350.25 1.55
orientation 0
telescope 0 90
target R 2620.4 4130.7 355.8 0 1.5
)";

class TraverseRun : public starterframes::StarterRunC
{
protected:
    // Programs, page 3, the traverse's icon (the fifth: COGO, point
    // projection, road 2D, road 3D, traverse).
    static std::string toTraverse(int dialog)
    {
        std::string out = key("enter", TRARUN_PROGRAMS) + key("?", TRARUN_PROGRAMS) + key("?", TRARUN_PROGRAMS);
        for (int i = 0; i < 4; ++i)
            out += key("right", TRARUN_PROGRAMS);
        return out + key("enter", dialog);
    }
    // Typing into the focused field: the editor started with a digit and
    // cleared (F3), letters by multi-tap in alphanumeric entry (the
    // entry-mode icon tapped), each taken when its sequence ends (the frame
    // settles with the letter, then changes as the cursor moves on), digits
    // in numeric entry.
    static std::string typeText(const std::string& text, int dialog)
    {
        static const char* const rows[] = {"1STU", "7ABC"};
        static const char* const keys[] = {"1", "7"};
        // Each step drawn before the next.
        const std::string wait = "waitdialog " + std::to_string(dialog) + "\nwaitframe stable\n";
        const std::string tap = "tap 248 16\n" + wait;
        std::string out = "key 1\nkey f3\n" + wait;
        bool alpha = false;
        for (char c : text)
        {
            if (c >= '0' && c <= '9')
            {
                if (alpha)
                    out += tap;
                alpha = false;
                out += std::string("key ") + c + "\n" + wait;
                continue;
            }
            if (!alpha)
                out += tap;
            alpha = true;
            for (std::size_t row = 0; row < std::size(rows); ++row)
                if (const char* at = std::strchr(rows[row] + 1, c))
                {
                    for (long press = 0; press <= at - rows[row] - 1; ++press)
                        out += std::string("key ") + keys[row] + "\n" + wait;
                    break;
                }
            out += "waitframe changed\n" + wait;
        }
        return out;
    }
    // One letter typed into the focused field while the frame never
    // settles (noisy circle readings): each step waits on the dialog only,
    // and the Enter that follows takes the letter. The entry mode stays
    // as it was left: `toAlpha` taps its icon first.
    static std::string typeLetter(char letter, int dialog, bool toAlpha)
    {
        static const char* const rows[] = {"1STU", "2VWX", "3YZ", "4JKL", "5MNO", "6PQR", "7ABC", "8DEF", "9GHI"};
        std::string out = key("1", dialog) + key("f3", dialog);
        if (toAlpha)
            out += "tap 248 16\nwaitdialog " + std::to_string(dialog) + "\n";
        for (const char* row : rows)
            if (const char* at = std::strchr(row + 1, letter))
                for (const char* press = row + 1; press <= at; ++press)
                    out += key(std::string(1, row[0]), dialog);
        return out;
    }
    // Each page of the dialog shot as NAME-1.png, NAME-2.png...: the page
    // key turns to the next, and after the last back to the first.
    std::string pages(const std::string& name, int dialog, int count) const
    {
        std::string out;
        for (int page = 1; page <= count; ++page)
            out += shot(name + "-" + std::to_string(page) + ".png") + key("?", dialog);
        return out;
    }
    void expectPages(const std::string& name, const std::string& golden, int count) const
    {
        for (int page = 1; page <= count; ++page)
            expectGolden(name + "-" + std::to_string(page) + ".png", golden + "_" + std::to_string(page));
    }
    static std::string digits(const std::string& text, int dialog)
    {
        std::string out;
        for (char c : text)
            out += std::string("key ") + (c == '.' ? std::string("point") : std::string(1, c)) + "\n";
        return out + "waitdialog " + std::to_string(dialog) + "\n";
    }
    // System value or text `id` as the newest user file of the value pool
    // holds it (32-byte records, the id at byte 4, the value as text at byte
    // 12; the two files take the backups by turns).
    std::string poolValue(int id) const
    {
        const std::filesystem::path folder = std::filesystem::path(root.root()) / "Internal Memory" / "System";
        std::filesystem::path newest;
        for (const char* name : {"SPLUSER1.conf", "SPLUSER2.conf"})
            if (std::filesystem::exists(folder / name) &&
                (newest.empty() ||
                 std::filesystem::last_write_time(folder / name) > std::filesystem::last_write_time(newest)))
                newest = folder / name;
        std::ifstream in(newest, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::size_t at = 0; at + 32 <= bytes.size(); at += 32)
            if ((static_cast<unsigned char>(bytes[at + 4]) | (static_cast<unsigned char>(bytes[at + 5]) << 8)) == id)
            {
                const std::string area = bytes.substr(at + 12, 18);
                return area.substr(0, area.find('\0'));
            }
        return "";
    }
    // The traverse's records of the job files as the outside reader decodes
    // them: "TYPE TOKEN..." a line, in record order.
    std::string traverseRecords(const std::string& types = "7, 10, 91, 92, 93") const
    {
        return jobRecordsOfTypes(types, "traverse.py");
    }
    // The independent recomputation of job `job` from its stored records,
    // and its points against the scene the run measured, within `within`
    // metres (with `observations`, each station record against the job's
    // measurements too): the script's report, empty when it passed.
    std::string recomputed(const std::string& job, const std::string& scene, double within,
                           bool observations = false) const
    {
        std::ofstream(file("scene.txt")) << scene;
        const std::string command = "/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                    "/tests/app/programs/traverse/python/traverse_check.py '" +
                                    (std::filesystem::path(root.root()) / "Internal Memory" / "DB").string() +
                                    "' --job '" + job + "' --scene '" + file("scene.txt") + "' --within " +
                                    std::to_string(within) + (observations ? " --observations" : "") + " 2>&1";
        std::string out;
        if (FILE* reader = ::popen(command.c_str(), "r"))
        {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, reader) != nullptr)
                out += buffer;
            if (::pclose(reader) == 0)
                return {};
        }
        return out.empty() ? "the check did not run" : out;
    }
    // Record tokens: a double exactly, or one that a "d:" token matches
    // within the bound given (values the instrument computed).
    static std::string hexOf(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        char text[24];
        std::snprintf(text, sizeof text, "d:%016llx", static_cast<unsigned long long>(bits));
        return text;
    }
    static std::string near(double value, double within = 1e-6)
    {
        char text[64];
        std::snprintf(text, sizeof text, "~%.17g~%g", value, within);
        return text;
    }
    static constexpr double INVALID = 1.7976931348623157e308;
    // The records, as the outside reader prints them, are the expected ones
    // in their order, each whole (its type and every field after the time
    // stamp).
    static void expectRecords(const std::string& records, const std::vector<std::vector<std::string>>& expected)
    {
        std::istringstream lines(records);
        std::size_t index = 0;
        for (std::string line; std::getline(lines, line); ++index)
        {
            std::istringstream words(line);
            std::vector<std::string> tokens;
            for (std::string token; words >> token;)
                tokens.push_back(token);
            if (tokens.size() > 1)
                tokens.erase(tokens.begin() + 1);
            ASSERT_LT(index, expected.size()) << "more records than expected: " << line << "\n" << records;
            const std::vector<std::string>& want = expected[index];
            bool same = tokens.size() == want.size();
            for (std::size_t i = 0; same && i < want.size(); ++i)
                same = want[i][0] == '~' ? tokens[i].rfind("d:", 0) == 0 &&
                                               std::fabs(tokenValue(tokens[i]) - std::atof(want[i].c_str() + 1)) <
                                                   std::atof(want[i].c_str() + want[i].rfind('~') + 1)
                                         : tokens[i] == want[i];
            std::string wanted;
            for (const std::string& token : want)
                wanted += token + " ";
            EXPECT_TRUE(same) << "record " << index + 1 << "\n got:      " << line << "\n expected: " << wanted;
        }
        EXPECT_EQ(index, expected.size()) << records;
    }
    // The double of a "d:" token.
    static double tokenValue(const std::string& token)
    {
        const std::uint64_t bits = std::strtoull(token.c_str() + 2, nullptr, 16);
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
};

TEST_F(TraverseRun, AFreshTraverseIsSetUpFromTheProgramsMenu)
{
    writeScene(TRARUN_SCENE);
    // Angles in degrees, minutes and seconds: 5" is typed 0.0005.
    setDefaultStatus({{40, 2}});
    jobTool({"write", root.root(), "A", "2500", "4000", "350.25", "R", "2620.4", "4130.7", "355.8"});

    std::string script = std::string(starterframes::PASS_LEVEL) + toTraverse(TRARUN_PANEL) + shot("17000.png");
    // The tolerances (line 4): the angle 5", accepted; back on the panel.
    script += key("4", TRARUN_TOLERANCES) + key("down", TRARUN_TOLERANCES) +
              digits("0.0005", TRARUN_TOLERANCES) + key("enter", TRARUN_TOLERANCES) + shot("17010.png");
    script += key("f4", TRARUN_PANEL);
    // Start: the configuration. Id T1, order BS-FS-FS-BS (the first), two
    // sets.
    script += key("f4", TRARUN_CONFIG) + shot("17030-fresh.png");
    script += typeText("T1", TRARUN_CONFIG) + key("enter", TRARUN_CONFIG);
    script += key("down", TRARUN_CONFIG) + key("down", TRARUN_CONFIG) + key("down", TRARUN_CONFIG) +
              key("right", TRARUN_CONFIG) + shot("17030.png");
    // The start station: A from the list, instrument height 1.550.
    script += key("f4", TRARUN_POINT) + shot("17050-kind0.png");
    // The list shows the newest point first: R, then A.
    script += key("f2", TRARUN_LIST) + key("down", TRARUN_LIST) + key("enter", TRARUN_POINT) + digits("1.55", TRARUN_POINT) +
              key("enter", TRARUN_POINT) + shot("17050-kind0-taken.png");
    script += key("f3", TRARUN_START) + shot("17070.png");
    // A backsight on a known point: R from the list, reflector 1.500.
    script += key("2", TRARUN_POINT) + key("f2", TRARUN_LIST) + key("enter", TRARUN_POINT) +
              digits("1.5", TRARUN_POINT) + key("enter", TRARUN_POINT) + shot("17050-kind2.png");
    // The backsight's measuring: R locked with its reflector height; the
    // telescope aimed at R, measured and recorded, orients the circle on R
    // and the foresight is due.
    script += key("f3", TRARUN_BACKSIGHT) + shot("17550.png");
    script += "aim R\n" + key("f1", TRARUN_FORESIGHT) + shot("17600.png") + "quit\n";
    // The pools' backup runs often, so the pool files hold what was set.
    starterEnvironment = {starterframes::POOL_BACKUP_ENV};
    const std::string out = run(script);

    expectGolden("17000.png", "w150_run_panel_17000");
    expectGolden("17010.png", "w150_run_tolerances_17010");
    expectGolden("17030.png", "w150_run_config_17030");
    expectGolden("17050-kind0.png", "w150_run_point_17050_kind0");
    expectGolden("17050-kind0-taken.png", "w150_run_point_17050_kind0_taken");
    expectGolden("17070.png", "w150_run_start_17070");
    expectGolden("17050-kind2.png", "w150_run_point_17050_kind2");
    expectGolden("17550.png", "w151_run_measure_17550");
    expectGolden("17600.png", "w151_run_measure_17600");
    expectSoundJob();

    // The records: tolerances (5"), the configuration, the station A.
    const std::string records = traverseRecords();
    std::istringstream lines(records);
    std::string line;
    int tolerances = 0;
    int configs = 0;
    int stations = 0;
    int orientations = 0;
    int measurements = 0;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        int type = 0;
        words >> type;
        std::vector<std::string> tokens;
        for (std::string token; words >> token;)
            tokens.push_back(token);
        ASSERT_GE(tokens.size(), 4u) << line;
        EXPECT_EQ(tokens[1], "i:89") << line;
        if (type == 93)
        {
            ++tolerances;
            EXPECT_NEAR(tokenValue(tokens[4]), 2.4240684e-05, 1e-12) << line;
        }
        else if (type == 91)
        {
            ++configs;
            EXPECT_EQ(tokens[3], "t:T1") << line;
            EXPECT_EQ(tokens[7], "i:2") << line << " (two sets)";
            EXPECT_EQ(tokens[8], "i:0") << line << " (BS-FS-FS-BS)";
        }
        else if (type == 92)
        {
            ++stations;
        }
        else if (type == 7 || type == 10)
        {
            // The first backsight: its orientation and its measurement on R.
            (type == 7 ? orientations : measurements) += 1;
            EXPECT_NE(std::find(tokens.begin(), tokens.end(), "t:R"), tokens.end()) << line;
        }
    }
    EXPECT_EQ(orientations, 1) << records;
    EXPECT_EQ(measurements, 1) << records;
    EXPECT_EQ(tolerances, 1) << records;
    EXPECT_EQ(configs, 1) << records;
    EXPECT_EQ(stations, 0) << records << " (no station complete)";
    // The station A as the instrument's and in the job.
    EXPECT_NE(jobTool({"stations", root.root()}).find(" A 2500.0000 4000.0000 350.2500 1.5500"), std::string::npos)
        << jobTool({"stations", root.root()});
    for (const auto& [id, value] : std::vector<std::pair<int, double>>{{84, 2500.0}, {85, 4000.0}, {86, 350.25},
                                                                        {88, 1.55}})
        EXPECT_NEAR(std::atof(poolValue(id).c_str()), value, 1e-9) << id;
    EXPECT_EQ(poolValue(912), "A");
    (void)out;
}

TEST_F(TraverseRun, TheOpenTraverseReminderIsPutOffAtPowerOnAndAskedAtTheProgramStart)
{
    // The default job current from the start, holding one traverse station.
    setPoolDefaults({{913, "\"DEFAULT\""}}, {});
    jobTool({"traverse-station", root.root(), "S1", "2500", "4000", "350"});
    starterEnvironment = {starterframes::POOL_BACKUP_ENV};
    // Power-on: the reminder; later. Status 339 is 1 in the pool file.
    std::string script = "waitdialog " + std::to_string(TRARUN_REMINDER) + "\n" + shot("17300.png") +
                         "key f3\nwaittrace \"BACK UP id:339 value: 1\"\nwaitdialog 2300\nkey f4\nwaitdialog 800\nquit\n";
    run(script);
    expectGolden("17300.png", "w150_run_reminder_17300");
    // The newest backup holds it (the files take them by turns).
    const std::vector<int> put = statusInUserFiles(339);
    EXPECT_NE(std::find(put.begin(), put.end(), 1), put.end());

    // The next power-on: no reminder. The program start asks: new,
    // confirmed: the station deleted, the begin panel.
    script = "waitdialog 6520\nkey f4\n" + std::string(starterframes::PASS_LEVEL) + toTraverse(TRARUN_REMINDER) + key("f4", TRARUN_NEW) +
             shot("17310.png") + key("f1", TRARUN_PANEL) + shot("panel.png") + "quit\n";
    const std::string out = run(script);
    expectGolden("17310.png", "w150_run_new_traverse_17310");
    expectGolden("panel.png", "w150_run_panel_17000_new_traverse");
    EXPECT_NE(out.find("BACK UP id:339 value: 0"), std::string::npos) << "status 339 cleared";
    const std::string db = jobFileWith(2);
    ASSERT_FALSE(jobFiles().empty());
    for (const std::string& job : jobFiles())
        EXPECT_EQ(starterframes::sqlite(job, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 92;"), "0\n") << job;
    (void)db;
    (void)out;
}
} // namespace

// The instrument carried from station to station by the script: the first
// station A oriented on R, the foresight B measured; set up on B (its
// circle zero turned 30 degrees), the backsight A and the end of the
// traverse there, open; the result stored without adjustment and the
// program ends. The job holds both stations, the result and the computed B.
TEST_F(TraverseRun, TheInstrumentIsCarriedToTheNextStationAndTheTraverseEndsOpen)
{
    // Standard prisms (type 1, the instrument's default) measure true.
    const char* const scene = R"(setup A 2500 4000 350.25 1.55 0
setup B 2600 4050 352.4 1.55 30
telescope 0 90
target R 2620.4 4130.7 355.8 1 1.5
target A 2500 4000 350.25 1 1.5
target B 2600 4050 352.4 1 1.5
)";
    writeScene(scene);
    jobTool({"write", root.root(), "A", "2500", "4000", "350.25", "R", "2620.4", "4130.7", "355.8"});
    std::string script = std::string(starterframes::PASS_LEVEL) + toTraverse(TRARUN_PANEL);
    // T2, order BS-FS (the third), one set.
    script += key("f4", TRARUN_CONFIG) + typeText("T2", TRARUN_CONFIG) + key("enter", TRARUN_CONFIG) +
              key("down", TRARUN_CONFIG) + key("down", TRARUN_CONFIG) + key("right", TRARUN_CONFIG) +
              key("right", TRARUN_CONFIG);
    script += key("f4", TRARUN_POINT) + key("f2", TRARUN_LIST) + key("down", TRARUN_LIST) +
              key("enter", TRARUN_POINT) + digits("1.55", TRARUN_POINT) + key("enter", TRARUN_POINT);
    script += key("f3", TRARUN_START) + key("2", TRARUN_POINT) + key("f2", TRARUN_LIST) + key("enter", TRARUN_POINT) +
              digits("1.5", TRARUN_POINT) + key("enter", TRARUN_POINT) + key("f3", TRARUN_BACKSIGHT);
    // At A: the backsight R, the foresight B typed and measured.
    script += "aim R\n" + key("f1", TRARUN_FORESIGHT) + typeText("B", TRARUN_FORESIGHT) +
              key("enter", TRARUN_FORESIGHT) + "aim B\n" + key("f1", TRARUN_MAIN) + shot("17080.png");
    // Carried to B: the next station, its instrument height; the backsight
    // A with its reflector height.
    script += "setup B\n" + key("2", TRARUN_POINT) + digits("1.55", TRARUN_POINT) + key("enter", TRARUN_POINT) +
              key("f3", TRARUN_BACKSIGHT) + digits("1.5", TRARUN_BACKSIGHT) + key("enter", TRARUN_BACKSIGHT) +
              shot("17550-B.png") + "aim A\n" + key("f1", TRARUN_FORESIGHT) + shot("17600-B.png");
    // Escape from the foresight: the decision menu; the last measurement
    // undone, the backsight measured again.
    script += key("esc", TRARUN_DECISION) + shot("17090.png") + key("1", TRARUN_BACKSIGHT) +
              key("f1", TRARUN_FORESIGHT);
    // The end softkey (second level), the traverse open: the result.
    script += key("f4", TRARUN_FORESIGHT) + key("f2", TRARUN_CLOSE) + key("4", TRARUN_RESULT) + shot("17325.png");
    // Its errors page: an open traverse has none, each label clear of its
    // empty field.
    script += key("?", TRARUN_RESULT) + shot("17325-errors.png");
    script += key("f2", TRARUN_PROGRAMS) + "quit\n";
    const std::string out = run(script);
    expectGolden("17550-B.png", "w151_run_measure_17550_B");
    expectGolden("17600-B.png", "w151_run_measure_17600_end");
    expectGolden("17090.png", "w151_run_decision_17090");
    expectGolden("17325.png", "w151_run_result_17325_open");
    expectGolden("17325-errors.png", "w187_run_result_17325_open_errors");

    std::string records;
    {
        std::ofstream(file("trarun_types.py")) << "import sqlite3, sys\n"
                                           "for db in sys.argv[1:]:\n"
                                           "    c = sqlite3.connect('file:%s?mode=ro' % db, uri=True)\n"
                                           "    try:\n"
                                           "        rows = list(c.execute('SELECT fs_itemtype FROM fs_main ORDER BY fs_recid'))\n"
                                           "    except sqlite3.OperationalError:\n"
                                           "        continue\n"
                                           "    for (t,) in rows:\n"
                                           "        print(t)\n";
        std::string command = "/usr/bin/python3 -B " + file("trarun_types.py");
        for (const std::string& db : jobFiles())
            command += " '" + db + "'";
        if (FILE* reader = ::popen((command + " 2>&1").c_str(), "r"))
        {
            char buffer[64];
            while (std::fgets(buffer, sizeof buffer, reader) != nullptr)
                records += buffer;
            ::pclose(reader);
        }
    }
    std::map<int, int> counts;
    std::istringstream lines(records);
    for (int type = 0; lines >> type;)
        ++counts[type];
    EXPECT_EQ(counts[92], 2) << records << " (the station records of A and B)";
    EXPECT_EQ(counts[94], 1) << records << " (the result)";
    EXPECT_GE(counts[7], 2) << records << " (each station oriented on its backsight)";
    // The computed B stored as "CB" beside the fixed points A and R.
    EXPECT_GE(counts[18], 3) << records;
    // Computed again from the stored stations: the result record and CB,
    // and CB where the scene has B (no noise: within 1 mm).
    EXPECT_EQ(recomputed("DEFAULT", scene, 0.001), "");
    (void)out;
}

// A scene id the scene lacks is a script error naming the line: the run
// goes on without it and ends with exit code 1.
TEST_F(TraverseRun, AnUnknownTargetOrSetupFailsTheRunNamingTheLine)
{
    writeScene("setup A 2500 4000 350.25 1.55\ntarget R 2620.4 4130.7 355.8 1 1.5\n");
    std::ofstream(file("script.txt")) << "waitdialog 2300\naim R\naim Q 2\nsetup Z\nsetup A\nquit\n";
    plat::ProcessC starter;
    starter.setOutputFile(file("out.txt"));
    ASSERT_TRUE(starter.start(starterframes::STARTER, {"--root", root.root(), "--headless", "--scale", "1", "--script",
                                        file("script.txt")},
                              {}));
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    const std::string out = starterframes::readText(file("out.txt"));
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("line 3: no target 'Q' in the scene"), std::string::npos) << out;
    EXPECT_NE(out.find("line 4: no set-up 'Z' in the scene"), std::string::npos) << out;
    EXPECT_EQ(out.find("line 2:"), std::string::npos) << out;
    EXPECT_EQ(out.find("line 5:"), std::string::npos) << out;
}

// A link traverse as measured in the field: from A (oriented on R) through
// B and C to E (closing on S), BS-FS-FS-BS in two sets at every station,
// each set-up's circle zero turned its own way and the circle readings
// noisy (2", fixed seed). At E the end softkey before any foresight, the
// end point E and the end reference S, the last foresight in its own
// dialog; the result, the compass rule with heights equal per leg, the
// processing, and the program ends. The job is computed again from its
// stored records and the adjusted B and C lie within 5 mm of the scene's.
TEST_F(TraverseRun, ALinkTraverseIsMeasuredInTwoSetsAndAdjusted)
{
    const char* const scene = R"(setup A 2500 4000 350.25 1.55 0
setup B 2600 4050 352.4 1.55 30
setup C 2710.5 4010.2 351.1 1.55 200
setup E 2800 4090 353.6 1.55 315
telescope 0 90
noise 2 151
target R 2620.4 4130.7 355.8 1 1.5
target A 2500 4000 350.25 1 1.5
target B 2600 4050 352.4 1 1.5
target C 2710.5 4010.2 351.1 1 1.5
target E 2800 4090 353.6 1 1.5
target S 2760.3 4210.8 356.0 1 1.5
)";
    writeScene(scene);
    jobTool({"write", root.root(), "A", "2500", "4000", "350.25", "R", "2620.4", "4130.7", "355.8", "E", "2800",
             "4090", "353.6", "S", "2760.3", "4210.8", "356.0"});
    std::string script = std::string(starterframes::PASS_LEVEL) + toTraverse(TRARUN_PANEL);
    // T1, BS-FS-FS-BS, two sets.
    script += key("f4", TRARUN_CONFIG) + typeText("T1", TRARUN_CONFIG) + key("enter", TRARUN_CONFIG) +
              key("down", TRARUN_CONFIG) + key("down", TRARUN_CONFIG) + key("down", TRARUN_CONFIG) +
              key("right", TRARUN_CONFIG);
    // A from the list (newest first: S, E, R, A), instrument height 1.550.
    script += key("f4", TRARUN_POINT) + key("f2", TRARUN_LIST) + key("down", TRARUN_LIST) + key("down", TRARUN_LIST) +
              key("down", TRARUN_LIST) + key("enter", TRARUN_POINT) + digits("1.55", TRARUN_POINT) +
              key("enter", TRARUN_POINT);
    script += key("f3", TRARUN_START) + key("2", TRARUN_POINT) + key("f2", TRARUN_LIST) + key("down", TRARUN_LIST) +
              key("down", TRARUN_LIST) + key("enter", TRARUN_POINT) + digits("1.5", TRARUN_POINT) +
              key("enter", TRARUN_POINT) + key("f3", TRARUN_BACKSIGHT);
    // One station's sets: backsight face I, foresight face I and II,
    // backsight face II, twice; the foresight's id typed at its first.
    const auto sets = [&](const std::string& back, const std::string& fore, int after) {
        std::string out;
        for (int set = 1; set <= 2; ++set)
        {
            out += "aim " + back + "\n" + key("f1", TRARUN_FORESIGHT);
            if (set == 1)
                out += typeLetter(fore[0], TRARUN_FORESIGHT, fore == "B") + key("enter", TRARUN_FORESIGHT);
            out += "aim " + fore + "\n" + key("f1", TRARUN_FORESIGHT);
            out += "aim " + fore + " 2\n" + key("f1", TRARUN_BACKSIGHT);
            out += "aim " + back + " 2\n" + key("f1", set == 1 ? TRARUN_BACKSIGHT : after);
        }
        return out;
    };
    script += sets("R", "B", TRARUN_MAIN);
    // The next stations: carried there, the instrument height, the
    // backsight's reflector height typed (the first of a later station).
    const auto next = [&](const std::string& at) {
        return "setup " + at + "\n" + key("2", TRARUN_POINT) + digits("1.55", TRARUN_POINT) +
               key("enter", TRARUN_POINT) + key("f3", TRARUN_BACKSIGHT) +
               digits("1.5", TRARUN_BACKSIGHT) + key("enter", TRARUN_BACKSIGHT);
    };
    script += next("B") + sets("A", "C", TRARUN_MAIN);
    script += next("C") + sets("B", "E", TRARUN_MAIN);
    // At E: the backsight C, then the end softkey before any foresight.
    script += next("E") + "aim C\n" + key("f1", TRARUN_FORESIGHT) + key("f4", TRARUN_FORESIGHT) +
              key("f2", TRARUN_CLOSE) + shot("17190.png") + key("1", TRARUN_POINT) +
              key("f2", TRARUN_LIST) + key("down", TRARUN_LIST) + key("enter", TRARUN_POINT) +
              key("f3", TRARUN_POINT) + key("f2", TRARUN_LIST) + key("enter", TRARUN_POINT) +
              digits("1.5", TRARUN_POINT) + key("enter", TRARUN_POINT) +
              key("f3", TRARUN_LAST);
    // The rest of E's two sets, the foresight S in the last foresight's
    // dialog.
    script += "aim S\n" + key("f1", TRARUN_LAST) + "aim S 2\n" + key("f1", TRARUN_BACKSIGHT) + "aim C 2\n" +
              key("f1", TRARUN_BACKSIGHT) + "aim C\n" + key("f1", TRARUN_LAST) + "aim S\n" + key("f1", TRARUN_LAST) +
              "aim S 2\n" + key("f1", TRARUN_BACKSIGHT) + "aim C 2\n" + key("f1", TRARUN_RESULT);
    // Adjusted: the compass rule, heights equal per leg and the side shots
    // scaled (the offered choices); processed, the program ends.
    script += key("f1", TRARUN_ADJUST) + key("f4", TRARUN_PROGRAMS) + "quit\n";
    run(script);
    // The end station's dialogs hold no live angles: the same each run.
    expectGolden("17190.png", "w151_run_close_17190");
    expectSoundJob();

    // Each station measured in both sets and both faces: purpose 1 the
    // backsight, 2 the foresight; the records' last three fields are
    // purpose, face and set.
    const std::string records = traverseRecords();
    std::map<std::string, int> measured;
    std::map<int, int> types;
    std::istringstream lines(records);
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream words(line);
        int type = 0;
        words >> type;
        ++types[type];
        std::vector<std::string> tokens;
        for (std::string token; words >> token;)
            tokens.push_back(token);
        if (type == 10 && tokens.size() >= 3)
            ++measured[tokens[tokens.size() - 3] + " " + tokens[tokens.size() - 2] + " " + tokens.back()];
    }
    for (const char* purpose : {"i:1", "i:2"})
        for (const char* face : {"i:1", "i:2"})
            for (const char* set : {"i:1", "i:2"})
                EXPECT_EQ(measured[std::string(purpose) + " " + face + " " + set], 4)
                    << purpose << " " << face << " " << set << "\n" << records;
    EXPECT_EQ(types[92], 4) << records << " (A, B, C and E)";
    EXPECT_EQ(types[91], 1) << records;
    // The result, the adjustment's parameters, B and C adjusted: computed
    // again from the stored records, and within 5 mm of the scene (2" noise).
    const std::string job = jobFileWith(95);
    ASSERT_FALSE(job.empty()) << "no adjustment parameters";
    EXPECT_EQ(starterframes::sqlite(job, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 94;"), "1\n");
    EXPECT_EQ(recomputed("DEFAULT", scene, 0.005), "");
}

// The link traverse of the run above, measured with the paths that delete
// what was measured: A measured whole, then again (the main menu's redo);
// at B three targets, the sets restarted (the decision menu), B whole, then
// again (the redo). The job holds what the plain run holds (one
// orientation target and result a station, each set and face of each
// station once), each station record agrees with the measurements the job
// holds for it, and the adjusted traverse is computed again from the job.
TEST_F(TraverseRun, ARedoAndARestartLeaveTheJobOfAPlainRun)
{
    const char* const scene = R"(setup A 2500 4000 350.25 1.55 0
setup B 2600 4050 352.4 1.55 30
setup C 2710.5 4010.2 351.1 1.55 200
setup E 2800 4090 353.6 1.55 315
telescope 0 90
noise 2 151
target R 2620.4 4130.7 355.8 1 1.5
target A 2500 4000 350.25 1 1.5
target B 2600 4050 352.4 1 1.5
target C 2710.5 4010.2 351.1 1 1.5
target E 2800 4090 353.6 1 1.5
target S 2760.3 4210.8 356.0 1 1.5
)";
    writeScene(scene);
    jobTool({"write", root.root(), "A", "2500", "4000", "350.25", "R", "2620.4", "4130.7", "355.8", "E", "2800",
             "4090", "353.6", "S", "2760.3", "4210.8", "356.0"});
    std::string script = std::string(starterframes::PASS_LEVEL) + toTraverse(TRARUN_PANEL);
    script += key("f4", TRARUN_CONFIG) + typeText("T1", TRARUN_CONFIG) + key("enter", TRARUN_CONFIG) +
              key("down", TRARUN_CONFIG) + key("down", TRARUN_CONFIG) + key("down", TRARUN_CONFIG) +
              key("right", TRARUN_CONFIG);
    script += key("f4", TRARUN_POINT) + key("f2", TRARUN_LIST) + key("down", TRARUN_LIST) + key("down", TRARUN_LIST) +
              key("down", TRARUN_LIST) + key("enter", TRARUN_POINT) + digits("1.55", TRARUN_POINT) +
              key("enter", TRARUN_POINT);
    script += key("f3", TRARUN_START) + key("2", TRARUN_POINT) + key("f2", TRARUN_LIST) + key("down", TRARUN_LIST) +
              key("down", TRARUN_LIST) + key("enter", TRARUN_POINT) + digits("1.5", TRARUN_POINT) +
              key("enter", TRARUN_POINT) + key("f3", TRARUN_BACKSIGHT);
    // The entry mode is switched to letters once, for the first id typed.
    bool numeric = true;
    const auto foresightId = [&](const std::string& fore) {
        const std::string out = typeLetter(fore[0], TRARUN_FORESIGHT, numeric) + key("enter", TRARUN_FORESIGHT);
        numeric = false;
        return out;
    };
    const auto sets = [&](const std::string& back, const std::string& fore, int after) {
        std::string out;
        for (int set = 1; set <= 2; ++set)
        {
            out += "aim " + back + "\n" + key("f1", TRARUN_FORESIGHT);
            if (set == 1)
                out += foresightId(fore);
            out += "aim " + fore + "\n" + key("f1", TRARUN_FORESIGHT);
            out += "aim " + fore + " 2\n" + key("f1", TRARUN_BACKSIGHT);
            out += "aim " + back + " 2\n" + key("f1", set == 1 ? TRARUN_BACKSIGHT : after);
        }
        return out;
    };
    const std::string redo = key("esc", TRARUN_REDO) + key("f3", TRARUN_BACKSIGHT);
    script += sets("R", "B", TRARUN_MAIN) + redo + sets("R", "B", TRARUN_MAIN);
    const auto next = [&](const std::string& at) {
        return "setup " + at + "\n" + key("2", TRARUN_POINT) + digits("1.55", TRARUN_POINT) +
               key("enter", TRARUN_POINT) + key("f3", TRARUN_BACKSIGHT) +
               digits("1.5", TRARUN_BACKSIGHT) + key("enter", TRARUN_BACKSIGHT);
    };
    // At B: backsight, foresight in both faces, then the sets restarted.
    script += next("B") + "aim A\n" + key("f1", TRARUN_FORESIGHT) + foresightId("C") + "aim C\n" +
              key("f1", TRARUN_FORESIGHT) + "aim C 2\n" + key("f1", TRARUN_BACKSIGHT) +
              key("esc", TRARUN_DECISION) + key("2", TRARUN_BACKSIGHT);
    script += sets("A", "C", TRARUN_MAIN) + redo + sets("A", "C", TRARUN_MAIN);
    script += next("C") + sets("B", "E", TRARUN_MAIN);
    script += next("E") + "aim C\n" + key("f1", TRARUN_FORESIGHT) + key("f4", TRARUN_FORESIGHT) +
              key("f2", TRARUN_CLOSE) + key("1", TRARUN_POINT) + key("f2", TRARUN_LIST) + key("down", TRARUN_LIST) +
              key("enter", TRARUN_POINT) + key("f3", TRARUN_POINT) + key("f2", TRARUN_LIST) +
              key("enter", TRARUN_POINT) + digits("1.5", TRARUN_POINT) + key("enter", TRARUN_POINT) +
              key("f3", TRARUN_LAST);
    script += "aim S\n" + key("f1", TRARUN_LAST) + "aim S 2\n" + key("f1", TRARUN_BACKSIGHT) + "aim C 2\n" +
              key("f1", TRARUN_BACKSIGHT) + "aim C\n" + key("f1", TRARUN_LAST) + "aim S\n" + key("f1", TRARUN_LAST) +
              "aim S 2\n" + key("f1", TRARUN_BACKSIGHT) + "aim C 2\n" + key("f1", TRARUN_RESULT);
    script += key("f1", TRARUN_ADJUST) + key("f4", TRARUN_PROGRAMS) + "quit\n";
    run(script);
    expectSoundJob();

    // As the plain run: each purpose, face and set measured once at each
    // of the four stations; one orientation target and result a station.
    const std::string records = traverseRecords("6, 7, 10, 91, 92, 93");
    std::map<std::string, int> measured;
    std::map<int, int> types;
    std::istringstream lines(records);
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream words(line);
        int type = 0;
        words >> type;
        ++types[type];
        std::vector<std::string> tokens;
        for (std::string token; words >> token;)
            tokens.push_back(token);
        if (type == 10 && tokens.size() >= 3)
            ++measured[tokens[tokens.size() - 3] + " " + tokens[tokens.size() - 2] + " " + tokens.back()];
    }
    for (const char* purpose : {"i:1", "i:2"})
        for (const char* face : {"i:1", "i:2"})
            for (const char* set : {"i:1", "i:2"})
                EXPECT_EQ(measured[std::string(purpose) + " " + face + " " + set], 4)
                    << purpose << " " << face << " " << set << "\n" << records;
    EXPECT_EQ(types[10], 32) << records;
    EXPECT_EQ(types[6], 4) << records;
    EXPECT_EQ(types[7], 4) << records;
    EXPECT_EQ(types[92], 4) << records << " (A, B, C and E)";
    EXPECT_EQ(types[91], 1) << records;
    const std::string job = jobFileWith(95);
    ASSERT_FALSE(job.empty()) << "no adjustment parameters";
    EXPECT_EQ(starterframes::sqlite(job, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 94;"), "1\n");
    EXPECT_EQ(recomputed("DEFAULT", scene, 0.005, true), "");
}

// A closed loop without noise: A (oriented on R), B, C and back on A,
// backsight and foresight in one set; two side shots at B, the stored
// check point K measured at C; on A again the end softkey before any
// foresight, the traverse closed on its end point A and adjusted by the
// transit rule. Computed again from the job: the stations, the side shots
// and the check point's deviations within 1 mm of the scene.
TEST_F(TraverseRun, AClosedLoopWithSideShotsAndACheckPointIsAdjustedByTheTransitRule)
{
    const char* const scene = R"(setup A 2500 4000 350.25 1.55 0
setup B 2600 4050 352.4 1.55 30
setup C 2590.3 3920.6 349.8 1.55 200
telescope 0 90
temperature 12
target R 2620.4 4130.7 355.8 1 1.5
target A 2500 4000 350.25 1 1.5
target B 2600 4050 352.4 1 1.5
target C 2590.3 3920.6 349.8 1 1.5
target P 2640.2 4080.1 353.05 1 1.5
target Q 2575.6 4090.4 353.9 1 1.5
target K 2630.8 3950.3 350.6 1 1.5
)";
    writeScene(scene);
    jobTool({"write", root.root(), "A", "2500", "4000", "350.25", "R", "2620.4", "4130.7", "355.8", "K", "2630.8",
             "3950.3", "350.6"});
    std::string script = std::string(starterframes::PASS_LEVEL) + toTraverse(TRARUN_PANEL);
    // T3, order BS-FS (the third), one set.
    script += key("f4", TRARUN_CONFIG) + typeText("T3", TRARUN_CONFIG) + key("enter", TRARUN_CONFIG) +
              key("down", TRARUN_CONFIG) + key("down", TRARUN_CONFIG) + key("right", TRARUN_CONFIG) +
              key("right", TRARUN_CONFIG);
    // A and R from the list (newest first: K, R, A).
    script += key("f4", TRARUN_POINT) + key("f2", TRARUN_LIST) + key("down", TRARUN_LIST) + key("down", TRARUN_LIST) +
              key("enter", TRARUN_POINT) + digits("1.55", TRARUN_POINT) + key("enter", TRARUN_POINT);
    script += key("f3", TRARUN_START) + key("2", TRARUN_POINT) + key("f2", TRARUN_LIST) + key("down", TRARUN_LIST) +
              key("enter", TRARUN_POINT) + digits("1.5", TRARUN_POINT) + key("enter", TRARUN_POINT) +
              key("f3", TRARUN_BACKSIGHT);
    // The backsight's and the foresight's pages before and after the
    // distance is measured, then recorded; the main menu.
    script += "aim R\n" + pages("17550", TRARUN_BACKSIGHT, 4) + key("f2", TRARUN_BACKSIGHT) +
              pages("17550-measured", TRARUN_BACKSIGHT, 4) + key("f3", TRARUN_FORESIGHT);
    script += "aim B\n" + pages("17600", TRARUN_FORESIGHT, 4) + typeLetter('B', TRARUN_FORESIGHT, true) +
              key("enter", TRARUN_FORESIGHT) + key("f2", TRARUN_FORESIGHT) +
              pages("17600-measured", TRARUN_FORESIGHT, 4) + key("f3", TRARUN_MAIN) + shot("17080.png");
    const auto next = [&](const std::string& at) {
        return "setup " + at + "\n" + key("2", TRARUN_POINT) + digits("1.55", TRARUN_POINT) +
               key("enter", TRARUN_POINT) + key("f3", TRARUN_BACKSIGHT) +
               digits("1.5", TRARUN_BACKSIGHT) + key("enter", TRARUN_BACKSIGHT);
    };
    script += next("B") + "aim A\n" + key("f1", TRARUN_FORESIGHT) + typeLetter('C', TRARUN_FORESIGHT, false) +
              key("enter", TRARUN_FORESIGHT) + "aim C\n" + key("f1", TRARUN_MAIN);
    // Side shots at B: P and Q.
    script += key("1", TRARUN_MEASURE_POINT) + shot("17650.png") + typeLetter('P', TRARUN_MEASURE_POINT, false) +
              key("enter", TRARUN_MEASURE_POINT) + "aim P\n" + key("f1", TRARUN_MEASURE_POINT) + key("up", TRARUN_MEASURE_POINT) +
              typeLetter('Q', TRARUN_MEASURE_POINT, false) + key("enter", TRARUN_MEASURE_POINT) + "aim Q\n" +
              key("f1", TRARUN_MEASURE_POINT) + shot("17650-Q.png") + key("esc", TRARUN_MAIN);
    // At C: the check point K from the list, measured; its deviations.
    script += next("C") + "aim B\n" + key("f1", TRARUN_FORESIGHT) + typeLetter('A', TRARUN_FORESIGHT, false) +
              key("enter", TRARUN_FORESIGHT) + "aim A\n" + key("f1", TRARUN_MAIN) + key("3", TRARUN_POINT) +
              key("f2", TRARUN_LIST) + key("enter", TRARUN_POINT) +
              key("f3", TRARUN_MEASURE_POINT) + shot("17650-check.png") + "aim K\n" + key("f1", TRARUN_CHECK) +
              shot("17230.png");
    // Back on A: the backsight C, then the end softkey before any
    // foresight; closed on the end point A (from the list: K, R, A).
    script += key("f4", TRARUN_MAIN) + next("A") + "aim C\n" + key("f1", TRARUN_FORESIGHT) + key("f4", TRARUN_FORESIGHT) +
              key("f2", TRARUN_CLOSE) + key("3", TRARUN_POINT) + key("f2", TRARUN_LIST) + key("down", TRARUN_LIST) +
              key("down", TRARUN_LIST) + key("enter", TRARUN_POINT) + key("f3", TRARUN_RESULT) +
              shot("17325.png") + key("f1", TRARUN_ADJUST) + key("right", TRARUN_ADJUST) + shot("17350.png") +
              "key f4\nwaitdialog " + std::to_string(TRARUN_PROCESSING) + "\n" + shotNow("17365.png") +
              "waitdialog " + std::to_string(TRARUN_PROGRAMS) + "\nquit\n";
    run(script);
    expectPages("17550", "w151_run_measure_17550_page", 4);
    expectPages("17550-measured", "w151_run_measure_17550_measured", 4);
    expectPages("17600", "w151_run_measure_17600_page", 4);
    expectPages("17600-measured", "w151_run_measure_17600_measured", 4);
    expectGolden("17080.png", "w151_run_main_17080");
    expectGolden("17650-check.png", "w151_run_checkpoint_17650");
    expectGolden("17365.png", "w151_run_processing_17365");
    expectGolden("17650.png", "w151_run_sideshots_17650");
    expectGolden("17650-Q.png", "w151_run_sideshots_17650_after");
    expectGolden("17230.png", "w151_run_checkpoint_17230");
    expectGolden("17325.png", "w151_run_result_17325_loop");
    expectGolden("17350.png", "w151_run_adjustment_17350_transit");
    expectSoundJob();

    // The orientations one by one: at each station the backsight's target
    // with its coordinates (kind 18 where it is a fixed point; B and C as
    // computed, within 1 mm of the scene in plan and 3 mm in height, where
    // the instrument's earth curvature and refraction correction adds about
    // 1 mm a leg that the scene does not have), then the
    // result with the azimuth to it and the turn of the circle that
    // oriented it (the circle keeps the previous set-up's turn when it is
    // carried: 30 at B, 200 - 30 at C, 0 - 200 back on A); face I, one
    // target, method 2.
    constexpr double deg = 3.14159265358979 / 180.0;
    const auto azimuth = [](double fromE, double fromN, double toE, double toN) {
        const double a = std::atan2(toE - fromE, toN - fromN);
        return a < 0.0 ? a + 2.0 * 3.14159265358979 : a;
    };
    const std::vector<std::vector<std::string>> orientations = {
        {"6", "i:89", "i:5", "t:R", "t:", "i:18", hexOf(2620.4), hexOf(4130.7), hexOf(355.8), "t:", hexOf(0.0)},
        {"7", "i:89", "i:6", "t:R", near(azimuth(2500, 4000, 2620.4, 4130.7)), "i:1", "i:1", near(0.0),
         hexOf(INVALID), "i:2", hexOf(INVALID), hexOf(INVALID)},
        {"6", "i:89", "i:5", "t:A", "t:", "i:0", hexOf(2500.0), hexOf(4000.0), hexOf(350.25), "t:", hexOf(0.0)},
        {"7", "i:89", "i:6", "t:A", near(azimuth(2600, 4050, 2500, 4000)), "i:1", "i:1", near(30.0 * deg),
         hexOf(INVALID), "i:2", hexOf(INVALID), hexOf(INVALID)},
        {"6", "i:89", "i:5", "t:B", "t:", "i:0", near(2600.0, 0.001), near(4050.0, 0.001), near(352.4, 0.003), "t:", hexOf(0.0)},
        {"7", "i:89", "i:6", "t:B", near(azimuth(2590.3, 3920.6, 2600, 4050)), "i:1", "i:1", near(170.0 * deg),
         hexOf(INVALID), "i:2", hexOf(INVALID), hexOf(INVALID)},
        {"6", "i:89", "i:5", "t:C", "t:", "i:0", near(2590.3, 0.001), near(3920.6, 0.001), near(349.8, 0.003), "t:", hexOf(0.0)},
        {"7", "i:89", "i:6", "t:C", near(azimuth(2500, 4000, 2590.3, 3920.6)), "i:1", "i:1", near(160.0 * deg),
         hexOf(INVALID), "i:2", hexOf(INVALID), hexOf(INVALID)},
    };
    expectRecords(traverseRecords("6, 7"), orientations);
    // The target points: the check point K (role 4) when it was measured;
    // with the adjustment the start point A (0), the start reference R (1)
    // and the end point A (2), no end reference: each with the coordinates
    // it was known by.
    const std::vector<std::vector<std::string>> targets = {
        {"97", "i:89", "i:0", "i:4", "t:K", "t:", "i:18", hexOf(2630.8), hexOf(3950.3), hexOf(350.6), hexOf(INVALID)},
        {"97", "i:89", "i:0", "i:0", "t:A", "t:", "i:0", hexOf(2500.0), hexOf(4000.0), hexOf(350.25), hexOf(INVALID)},
        {"97", "i:89", "i:0", "i:1", "t:R", "t:", "i:18", hexOf(2620.4), hexOf(4130.7), hexOf(355.8), hexOf(INVALID)},
        {"97", "i:89", "i:0", "i:2", "t:A", "t:", "i:18", hexOf(2500.0), hexOf(4000.0), hexOf(350.25), hexOf(INVALID)},
    };
    expectRecords(traverseRecords("97"), targets);
    // Two side shots (purpose 4) and the check point's result, the
    // transit rule (method 1) with heights equal per leg.
    const std::string records = traverseRecords();
    int sideShots = 0;
    std::istringstream lines(records);
    for (std::string line; std::getline(lines, line);)
        // Purpose 4, face I, no set: the last three fields.
        if (line.rfind("10 ", 0) == 0 && line.size() > 12 && line.compare(line.size() - 12, 12, " i:4 i:1 i:0") == 0)
            ++sideShots;
    EXPECT_EQ(sideShots, 2) << records;
    const std::string job = jobFileWith(95);
    ASSERT_FALSE(job.empty()) << "no adjustment parameters";
    EXPECT_EQ(starterframes::sqlite(job, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 96;"), "1\n");
    // Computed again: the stations, the side shots and the check point
    // within 1 mm of the scene.
    EXPECT_EQ(recomputed("DEFAULT", scene, 0.001), "");
}

// One leg of a link traverse without noise, A (oriented on R) to E (closing
// on S), backsight and foresight in one set: at E the end softkey after the
// backsight, the end point E and the end reference S, the last foresight on
// S in its own dialog, each of its pages before and after its distance is
// measured; recorded, the result follows.
TEST_F(TraverseRun, TheLastForesightIsMeasuredInItsOwnDialog)
{
    const char* const scene = R"(setup A 2500 4000 350.25 1.55 0
setup E 2600 4050 352.4 1.55 30
telescope 0 90
target R 2620.4 4130.7 355.8 1 1.5
target A 2500 4000 350.25 1 1.5
target E 2600 4050 352.4 1 1.5
target S 2640.2 4180.1 353.05 1 1.5
)";
    writeScene(scene);
    jobTool({"write", root.root(), "A", "2500", "4000", "350.25", "R", "2620.4", "4130.7", "355.8", "E", "2600",
             "4050", "352.4", "S", "2640.2", "4180.1", "353.05"});
    std::string script = std::string(starterframes::PASS_LEVEL) + toTraverse(TRARUN_PANEL);
    // T4, order BS-FS (the third), one set.
    script += key("f4", TRARUN_CONFIG) + typeText("T4", TRARUN_CONFIG) + key("enter", TRARUN_CONFIG) +
              key("down", TRARUN_CONFIG) + key("down", TRARUN_CONFIG) + key("right", TRARUN_CONFIG) +
              key("right", TRARUN_CONFIG);
    // A and R from the list (newest first: S, E, R, A).
    script += key("f4", TRARUN_POINT) + key("f2", TRARUN_LIST) + key("down", TRARUN_LIST) + key("down", TRARUN_LIST) +
              key("down", TRARUN_LIST) + key("enter", TRARUN_POINT) + digits("1.55", TRARUN_POINT) +
              key("enter", TRARUN_POINT);
    script += key("f3", TRARUN_START) + key("2", TRARUN_POINT) + key("f2", TRARUN_LIST) + key("down", TRARUN_LIST) +
              key("down", TRARUN_LIST) + key("enter", TRARUN_POINT) + digits("1.5", TRARUN_POINT) +
              key("enter", TRARUN_POINT) + key("f3", TRARUN_BACKSIGHT);
    script += "aim R\n" + key("f1", TRARUN_FORESIGHT) + typeLetter('E', TRARUN_FORESIGHT, true) +
              key("enter", TRARUN_FORESIGHT) + "aim E\n" + key("f1", TRARUN_MAIN);
    // Carried to E: the backsight A, then the end softkey; the end point E
    // and the end reference S from the list.
    script += "setup E\n" + key("2", TRARUN_POINT) + digits("1.55", TRARUN_POINT) + key("enter", TRARUN_POINT) +
              key("f3", TRARUN_BACKSIGHT) + digits("1.5", TRARUN_BACKSIGHT) +
              key("enter", TRARUN_BACKSIGHT) + "aim A\n" + key("f1", TRARUN_FORESIGHT) + key("f4", TRARUN_FORESIGHT) +
              key("f2", TRARUN_CLOSE) + key("1", TRARUN_POINT) + key("f2", TRARUN_LIST) + key("down", TRARUN_LIST) +
              key("enter", TRARUN_POINT) + key("f3", TRARUN_POINT) + key("f2", TRARUN_LIST) +
              key("enter", TRARUN_POINT) + digits("1.5", TRARUN_POINT) + key("enter", TRARUN_POINT) +
              key("f3", TRARUN_LAST);
    script += "aim S\n" + pages("17500", TRARUN_LAST, 4) + key("f2", TRARUN_LAST) +
              pages("17500-measured", TRARUN_LAST, 4) + key("f3", TRARUN_RESULT) + key("f2", TRARUN_PROGRAMS) +
              "quit\n";
    run(script);
    expectPages("17500", "w151_run_measure_17500_page", 4);
    expectPages("17500-measured", "w151_run_measure_17500_measured", 4);
    expectSoundJob();
    // The last foresight on S stored once, as a foresight (purpose 2) in
    // face I of set 1; E's station closes the traverse with S ahead.
    const std::string records = traverseRecords("10");
    int onS = 0;
    std::istringstream lines(records);
    for (std::string line; std::getline(lines, line);)
        if (line.find(" t:S ") != std::string::npos)
        {
            ++onS;
            EXPECT_EQ(line.substr(line.size() - 12), " i:2 i:1 i:1") << line;
        }
    EXPECT_EQ(onS, 1) << records;
    EXPECT_NE(traverseRecords("92").find(" t:S "), std::string::npos) << traverseRecords("92");
}
