// The real instrument, headless, building a horizontal alignment and a
// profile with the road 3D editors. The job holds one fixed point (50); the
// scene a prism (P) on the end of the planned arc. Programs -> Road 3D ->
// 2400 -> 12140 -> New -> 12160 "T1", horizontal -> 12120: the start point
// typed (id, easting, northing), chainage 1000 -> a straight to the fixed
// point found by the point search -> 12650 -> a curve whose end point is
// measured in 12630 on the prism, its radius typed -> a full spiral leaving
// the curve by its parameter -> the end (12822, 12520) -> 12140 shows
// ALN_T1. New -> "T1", vertical -> 12240: 1000, 50.0 -> a straight by
// grade and length -> a parabola by grades and length -> the end -> 12140
// shows PRF_T1; ALN_T1 reviewed through its three elements. Every step
// waits on its dialog. The job is then read independently (sqlite3 and the
// storage tests' record reader): ALN_T1 with its head (kind 0, chainage
// 1000), line, curve, spiral and end record, the point names as typed,
// found and measured; PRF_T1 with "xxx" points. reference_alignment.py
// recomputes the curve's length from its chord and radius and the spiral's
// length from the parameter typed, within 1e-6 m.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
constexpr int R3DEDITRUN_SELECTION = 12140;
constexpr int R3DEDITRUN_CREATOR = 12160;
constexpr int R3DEDITRUN_START = 12120;
constexpr int R3DEDITRUN_NEXT = 12650;
constexpr int R3DEDITRUN_STRAIGHT = 12000;
constexpr int R3DEDITRUN_CURVE = 12060;
constexpr int R3DEDITRUN_SPIRAL = 12180;
constexpr int R3DEDITRUN_MEASURE = 12630;
constexpr int R3DEDITRUN_END_QUESTION = 12520;
constexpr int R3DEDITRUN_PROFILE = 12240;
constexpr int R3DEDITRUN_GRADE = 12250;
constexpr int R3DEDITRUN_PARABOLA = 12320;
constexpr int R3DEDITRUN_PROFILE_END = 12525;
constexpr int R3DEDITRUN_SEARCH_LIST = 8300;

// The arc: from the fixed point 50 (1100, 5000) heading east, radius 300
// turning right, 100 long; its end carries the prism.
constexpr double R3DEDITRUN_RADIUS = 300.0;
constexpr double R3DEDITRUN_ARC = 100.0;
// The spiral leaving it: A 150, so L = A^2 / R = 75.
constexpr double R3DEDITRUN_PARAMETER = 150.0;

std::string r3dEditRunNumber(double value)
{
    char text[32] = {};
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

class Road3DEditorRun : public starterframes::StarterRunC
{
protected:
    static std::string digits(const std::string& text, int dialog)
    {
        std::string out;
        for (char c : text)
            out += std::string("key ") + (c == '.' ? std::string("point") : std::string(1, c)) + "\n";
        return out + "waitdialog " + std::to_string(dialog) + "\n";
    }
    // Typing into the focused field and taking it.
    static std::string enter(const std::string& text, int dialog)
    {
        return digits(text, dialog) + key("enter", dialog);
    }
    static std::string down(int times, int dialog)
    {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += key("down", dialog);
        return out;
    }
    // Letters by multi-tap in alphanumeric entry (the entry-mode icon
    // tapped), digits in numeric entry; each step drawn before the next.
    static std::string typeText(const std::string& text, int dialog)
    {
        static const char* const rows[] = {"1STU", "7ABC"};
        static const char* const keys[] = {"1", "7"};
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
    // The records of the alignment jobs, one line each, by the storage
    // tests' reader of the record layouts: "JOB TYPE FIELDS...".
    std::string readAlignments()
    {
        const std::string script = file("read_alignments.py");
        std::ofstream(script) << "import os, sqlite3, sys\n"
                                 "sys.path.insert(0, sys.argv[2])\n"
                                 "import read_records\n"
                                 "out = []\n"
                                 "for name in sorted(os.listdir(sys.argv[1])):\n"
                                 "    if not name.endswith('.db'):\n"
                                 "        continue\n"
                                 "    db = sqlite3.connect('file:%s?mode=ro' % os.path.join(sys.argv[1], name), uri=True)\n"
                                 "    info = dict(db.execute('SELECT fs_key, fs_value FROM fs_info'))\n"
                                 "    if int(info['fscontenttype']) != 4:\n"
                                 "        continue\n"
                                 "    for (blob,) in db.execute('SELECT fs_object FROM fs_main ORDER BY fs_recid'):\n"
                                 "        t, tokens = read_records.decode(bytes(blob))\n"
                                 "        out.append(' '.join([info['fsjobname'], str(t)] + tokens))\n"
                                 "print('\\n'.join(out))\n";
        const std::string out = file("alignments.txt");
        const std::string command = "/usr/bin/python3 -B " + script + " '" + root.root() + "/Internal Memory/DB' " +
                                    std::string(ORLA_SOURCE_DIR) + "/tests/app/storage/python > " + out + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << starterframes::readText(out);
        return starterframes::readText(out);
    }
    static std::vector<std::vector<std::string>> recordsOf(const std::string& text, const std::string& job)
    {
        std::vector<std::vector<std::string>> out;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
        {
            std::istringstream words(line);
            std::vector<std::string> fields;
            std::string word;
            while (words >> word)
                fields.push_back(word);
            if (!fields.empty() && fields[0] == job)
                out.push_back(fields);
        }
        return out;
    }
    static double number(const std::string& token)
    {
        if (token.rfind("d:", 0) != 0)
            return NAN;
        std::uint64_t bits = std::strtoull(token.c_str() + 2, nullptr, 16);
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
};

TEST_F(Road3DEditorRun, AnAlignmentAndAProfileAreBuiltStoredAndReviewed)
{
    // Station south of the road, its circle oriented to north.
    setPoolDefaults({{84, "1150"}, {85, "4900"}, {86, "100"}, {88, "1.5"}, {87, "1.5"}}, {});
    const double theta = R3DEDITRUN_ARC / R3DEDITRUN_RADIUS;
    const double arcEndE = 1100.0 + R3DEDITRUN_RADIUS * std::sin(theta);
    const double arcEndN = 5000.0 - R3DEDITRUN_RADIUS + R3DEDITRUN_RADIUS * std::cos(theta);
    {
        std::ostringstream scene;
        scene.precision(12);
        scene << "station 1150 4900 100 1.5\norientation 0\ntelescope 0 90\ntemperature 12\n"
              << "target P " << arcEndE << " " << arcEndN << " 101 1 1.5\n";
        writeScene(scene.str());
    }
    jobTool({"write", root.root(), "50", "1100", "5000", "100"});
    // The spiral's end: the clothoid leaving the arc's end along its
    // direction there, its curvature falling from 1/R to 0 over L.
    const double length = R3DEDITRUN_PARAMETER * R3DEDITRUN_PARAMETER / R3DEDITRUN_RADIUS;
    double x = 0.0;
    double y = 0.0;
    const int steps = 20000;
    for (int i = 0; i < steps; ++i)
    {
        const double s = (i + 0.5) * length / steps;
        // Turning right: the heading falls from the arc's end direction.
        const double heading = -theta - (s / R3DEDITRUN_RADIUS - s * s / (2.0 * R3DEDITRUN_RADIUS * length));
        x += std::cos(heading) * length / steps;
        y += std::sin(heading) * length / steps;
    }
    const double spiralEndE = arcEndE + x;
    const double spiralEndN = arcEndN + y;

    // Programs, page 3: COGO, projection, road 2D, road 3D.
    std::string script = std::string(starterframes::PASS_LEVEL) + key("enter", PROGRAMS_MENU) +
                         key("?", PROGRAMS_MENU) + key("?", PROGRAMS_MENU) + key("right", PROGRAMS_MENU) +
                         key("right", PROGRAMS_MENU) + key("right", PROGRAMS_MENU);
    script += key("enter", SETUP_PANEL) + key("f4", R3DEDITRUN_SELECTION);
    // New: "T1", horizontal.
    script += key("f2", R3DEDITRUN_CREATOR) + typeText("T1", R3DEDITRUN_CREATOR) + key("enter", R3DEDITRUN_CREATOR) +
              key("f4", R3DEDITRUN_START);
    // The start (ENTER takes a field and goes to the next): chainage 1000,
    // id 1, easting 1000, northing 5000.
    script += enter("1000", R3DEDITRUN_START) + enter("1", R3DEDITRUN_START) + enter("1000", R3DEDITRUN_START) +
              enter("5000", R3DEDITRUN_START) + shot("12120.png");
    // Continue with a straight; its end point 50 searched in the job and
    // accepted from the list.
    script += key("f3", R3DEDITRUN_STRAIGHT) + enter("50", R3DEDITRUN_STRAIGHT) + key("f1", R3DEDITRUN_SEARCH_LIST) +
              key("f1", R3DEDITRUN_STRAIGHT) + shot("12000.png") + key("f3", R3DEDITRUN_NEXT) + shot("12650.png");
    // A curve: its end measured on the prism, its radius typed.
    script += down(4, R3DEDITRUN_NEXT) + key("right", R3DEDITRUN_NEXT) + key("f3", R3DEDITRUN_CURVE) +
              key("f2", R3DEDITRUN_MEASURE) + "aim P\n" + shot("12630.png") + key("f1", R3DEDITRUN_CURVE) +
              shot("12060-measured.png");
    script += down(3, R3DEDITRUN_CURVE) + enter("300", R3DEDITRUN_CURVE) + shot("12060.png") +
              key("f3", R3DEDITRUN_NEXT);
    // A full spiral leaving the curve, by its parameter: its end typed, the
    // spiral page ("?"): parameter 150, radius 300, leaving.
    script += down(4, R3DEDITRUN_NEXT) + key("right", R3DEDITRUN_NEXT) + key("right", R3DEDITRUN_NEXT) +
              key("f3", R3DEDITRUN_SPIRAL) + down(1, R3DEDITRUN_SPIRAL) +
              enter(r3dEditRunNumber(spiralEndE), R3DEDITRUN_SPIRAL) +
              enter(r3dEditRunNumber(spiralEndN), R3DEDITRUN_SPIRAL) + key("?", R3DEDITRUN_SPIRAL) +
              down(1, R3DEDITRUN_SPIRAL) + enter("150", R3DEDITRUN_SPIRAL) + enter("300", R3DEDITRUN_SPIRAL) +
              down(1, R3DEDITRUN_SPIRAL) + key("right", R3DEDITRUN_SPIRAL) + shot("12180.png") +
              key("f3", R3DEDITRUN_NEXT);
    // The end: stored, the selection.
    script += down(4, R3DEDITRUN_NEXT) + key("left", R3DEDITRUN_NEXT) + key("f3", R3DEDITRUN_END_QUESTION) +
              key("f1", R3DEDITRUN_SELECTION) + shot("12140-aln.png");
    // New: "T1", vertical.
    script += key("f2", R3DEDITRUN_CREATOR) + typeText("T1", R3DEDITRUN_CREATOR) + key("enter", R3DEDITRUN_CREATOR) +
              key("right", R3DEDITRUN_CREATOR) + key("f4", R3DEDITRUN_PROFILE);
    // The profile's start 1000, 50.0; a straight by 2 % over 100.
    script += enter("1000", R3DEDITRUN_PROFILE) + enter("50.0", R3DEDITRUN_PROFILE) + shot("12240.png") +
              key("f4", R3DEDITRUN_GRADE) + key("right", R3DEDITRUN_GRADE) + shot("12250-a.png");
    // ENTER passes the fields the choice locked.
    script += key("enter", R3DEDITRUN_GRADE) + shot("12250-b.png") + enter("2", R3DEDITRUN_GRADE) +
              enter("100", R3DEDITRUN_GRADE) + shot("12250.png") + key("f4", R3DEDITRUN_PROFILE) +
              shot("12240-next.png");
    // A parabola by its grades (2 % to 5 %) over 150.
    script += key("right", R3DEDITRUN_PROFILE) + key("right", R3DEDITRUN_PROFILE) + key("f4", R3DEDITRUN_PARABOLA) +
              key("right", R3DEDITRUN_PARABOLA) + key("enter", R3DEDITRUN_PARABOLA) + enter("2", R3DEDITRUN_PARABOLA) +
              enter("5", R3DEDITRUN_PARABOLA) + enter("150", R3DEDITRUN_PARABOLA) + shot("12320.png") +
              key("f4", R3DEDITRUN_PROFILE);
    // The end: stored, the selection.
    script += key("left", R3DEDITRUN_PROFILE) + key("f4", R3DEDITRUN_PROFILE_END) + key("f1", R3DEDITRUN_SELECTION) +
              shot("12140-prf.png");
    // ALN_T1 reviewed: its straight, curve and spiral.
    script += key("up", R3DEDITRUN_SELECTION) + key("f3", 12030) + shot("12030.png") + key("right", 12090) +
              shot("12090.png") + key("right", 12210) + shot("12210.png") + key("esc", R3DEDITRUN_SELECTION);
    script += "quit\n";
    run(script);

    expectGolden("12120.png", "w171_run_12120");
    expectGolden("12000.png", "w171_run_12000");
    expectGolden("12650.png", "w171_run_12650");
    expectGolden("12630.png", "w171_run_12630");
    expectGolden("12060.png", "w171_run_12060");
    expectGolden("12180.png", "w171_run_12180");
    expectGolden("12140-aln.png", "w171_run_12140_aln");
    expectGolden("12240.png", "w171_run_12240");
    expectGolden("12250.png", "w171_run_12250");
    expectGolden("12320.png", "w171_run_12320");
    expectGolden("12140-prf.png", "w171_run_12140_prf");
    expectGolden("12030.png", "w171_run_12030");
    expectGolden("12090.png", "w171_run_12090");
    expectGolden("12210.png", "w171_run_12210");
    expectSoundJob();

    const std::string text = readAlignments();
    const auto aln = recordsOf(text, "ALN_T1");
    ASSERT_EQ(aln.size(), 5u) << text;
    std::vector<std::string> types;
    for (const auto& r : aln)
        types.push_back(r[1]);
    EXPECT_EQ(types, (std::vector<std::string>{"75", "77", "78", "79", "76"})) << text;
    // The head: kind 0, start chainage 1000.
    EXPECT_EQ(aln[0][2], "i:0");
    EXPECT_EQ(number(aln[0][3]), 1000.0);
    // The straight from the typed start 1 to the found fixed point 50.
    EXPECT_EQ(aln[1][2], "t:1");
    EXPECT_EQ(number(aln[1][3]), 1000.0);
    EXPECT_EQ(number(aln[1][4]), 5000.0);
    EXPECT_EQ(aln[1][5], "t:50");
    EXPECT_EQ(number(aln[1][6]), 1100.0);
    EXPECT_EQ(number(aln[1][7]), 5000.0);
    EXPECT_NEAR(number(aln[1][8]), 100.0, 1e-9);
    // The curve to the measured prism (the id the measure dialog gave),
    // radius 300 turning right.
    EXPECT_EQ(aln[2][2], "t:50");
    const std::string measured = aln[2][5];
    EXPECT_EQ(measured.rfind("t:", 0), 0u);
    EXPECT_GT(measured.size(), 2u);
    EXPECT_NEAR(number(aln[2][6]), arcEndE, 0.003);
    EXPECT_NEAR(number(aln[2][7]), arcEndN, 0.003);
    EXPECT_EQ(number(aln[2][9]), R3DEDITRUN_RADIUS);
    // The spiral from there to its typed end, leaving the radius (the end
    // typed to the millimetre its field holds).
    EXPECT_EQ(aln[3][2], measured);
    EXPECT_NEAR(number(aln[3][6]), spiralEndE, 0.001);
    EXPECT_NEAR(number(aln[3][7]), spiralEndN, 0.001);
    EXPECT_EQ(number(aln[3][9]), R3DEDITRUN_RADIUS);
    EXPECT_EQ(aln[3][10], "d:7fefffffffffffff");
    EXPECT_EQ(aln[4][2], "d:4089780000000000");
    // The profile: head (kind 1, 1000), the grade, the parabola, the end.
    const auto prf = recordsOf(text, "PRF_T1");
    ASSERT_EQ(prf.size(), 4u) << text;
    EXPECT_EQ(prf[0][1], "75");
    EXPECT_EQ(prf[0][2], "i:1");
    EXPECT_EQ(number(prf[0][3]), 1000.0);
    EXPECT_EQ(prf[1][1], "77");
    EXPECT_EQ(prf[2][1], "80");
    EXPECT_EQ(prf[3][1], "76");
    for (int i : {1, 2})
    {
        EXPECT_EQ(prf[i][2], "t:xxx");
        EXPECT_EQ(prf[i][5], "t:xxx");
    }
    EXPECT_EQ(number(prf[1][6]), 1100.0);
    EXPECT_NEAR(number(prf[1][7]), 52.0, 1e-9);
    EXPECT_EQ(number(prf[2][6]), 1250.0);
    EXPECT_NEAR(number(prf[2][7]), 52.0 + 150.0 * (0.02 + 0.05) / 2.0, 1e-9);
    EXPECT_NEAR(number(prf[2][9]), 150.0 / 0.03, 1e-6);

    // The lengths recomputed independently.
    const std::string check = "/usr/bin/python3 -B '" + std::string(ORLA_SOURCE_DIR) +
                              "/tests/app/programs/roads/reference_alignment.py' editor '" + file("alignments.txt") +
                              "' ALN_T1 " + std::to_string(R3DEDITRUN_PARAMETER) + " > " + file("editor.txt") +
                              " 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << starterframes::readText(file("editor.txt"));
    EXPECT_NE(starterframes::readText(file("editor.txt")).find("checked 2 elements, 0 failures"), std::string::npos)
        << starterframes::readText(file("editor.txt"));
}
} // namespace
