// The real instrument, headless, measuring the tip of a rod: in the survey
// user key 1 holds quick function 9 (status 204), the first-reflector
// dialog measures and records the prism the start pose aims at, the second
// the prism one key step up, the result dialog records the tip and the
// program ends with its box. The job, read with Python's sqlite3 and the
// independent record decoder, holds the two measurements of the program and
// the tip 3.000 m from the first prism along the rod. Started again, the
// rod settings take a rod of 2.5 m and show it when opened again (the new
// dialog reads system text 76 anew); after the next backups the value pool's
// user files hold the text "02500001000000100".
#include <gtest/gtest.h>

#include "StarterRunFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Station 100/200/10 with 1.5 m instrument height, circle zero north. The
// first prism stands due north at the height of the tilting axis (the start
// pose aims at it); the second one key step (5 degrees) up, 1.000 m from
// the first; the rod's tip 3.000 m from the first along the line through both.
constexpr double HIPRUN_PI = 3.141592653589793;
constexpr double HIPRUN_STEP = 5.0 * HIPRUN_PI / 180.0;
constexpr double HIPRUN_FIRST = 10.0;
constexpr double HIPRUN_SPACING = 1.0;
constexpr double HIPRUN_ROD = 3.0;
constexpr double HIPRUN_AXIS = 11.5;

constexpr int HIPRUN_SURVEY = 2600;
constexpr int HIPRUN_FIRST_DIALOG = 3200;
constexpr int HIPRUN_SECOND_DIALOG = 3201;
constexpr int HIPRUN_RESULT = 3230;
constexpr int HIPRUN_RECORDED = 3255;
constexpr int HIPRUN_ROD_DIALOG = 3270;

// The second prism's slope distance along the raised beam: |P2 - P1| = 1.
double secondDistance()
{
    // s^2 - 2 s D cos(step) + D^2 - spacing^2 = 0, the far root.
    const double b = HIPRUN_FIRST * std::cos(HIPRUN_STEP);
    return b + std::sqrt(b * b - HIPRUN_FIRST * HIPRUN_FIRST + HIPRUN_SPACING * HIPRUN_SPACING);
}

struct HipRunPointT
{
    double e, n, h;
};

HipRunPointT firstPrism()
{
    return {100.0, 200.0 + HIPRUN_FIRST, HIPRUN_AXIS};
}

HipRunPointT secondPrism()
{
    const double s = secondDistance();
    return {100.0, 200.0 + s * std::cos(HIPRUN_STEP), HIPRUN_AXIS + s * std::sin(HIPRUN_STEP)};
}

std::string hiddenPointRunScene()
{
    const HipRunPointT a = firstPrism();
    const HipRunPointT b = secondPrism();
    std::ostringstream scene;
    scene.precision(12);
    scene << "station 100 200 10 1.5\norientation 0\ntelescope 0 90\n"
          << "temperature 12\npressure 1013.25\nhumidity 42\n"
          << "target R1 " << a.e << " " << a.n << " " << a.h << " 1 0\n"
          << "target R2 " << b.e << " " << b.n << " " << b.h << " 1 0\n";
    return scene.str();
}

std::string joined(const std::vector<std::string>& record)
{
    std::string out;
    for (const std::string& field : record)
        out += field + " ";
    return out;
}

class HiddenPointRun : public starterframes::StarterRunC
{
protected:
    // System text `id` as each user file of the value pool holds it: records
    // of 32 bytes, the id a little-endian 16-bit number at byte 4, the text
    // (up to 18 bytes, zero-padded) at byte 12.
    std::vector<std::string> systemTextInUserFiles(int id) const
    {
        std::vector<std::string> texts;
        for (const char* name : {"SPLUSER1.conf", "SPLUSER2.conf"})
        {
            std::ifstream in(std::filesystem::path(root.root()) / "Internal Memory" / "System" / name,
                             std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::size_t at = 0; at + 32 <= bytes.size(); at += 32)
            {
                const int recordId = static_cast<unsigned char>(bytes[at + 4]) |
                                     (static_cast<unsigned char>(bytes[at + 5]) << 8);
                if (recordId == id)
                {
                    const std::string area = bytes.substr(at + 12, 18);
                    texts.push_back(area.substr(0, area.find('\0')));
                    break;
                }
            }
        }
        return texts;
    }
    void SetUp() override
    {
        StarterRunC::SetUp();
        if (HasFatalFailure())
            return;
        writeScene(hiddenPointRunScene());
        setPoolDefaults({{84, "100"}, {85, "200"}, {86, "10"}, {87, "1.5"}, {88, "1.5"}}, {{204, 9}});
    }
};

TEST_F(HiddenPointRun, TwoPrismsOfARodGiveItsTipInTheJob)
{
    std::string script = toPanel() + key("f4", HIPRUN_SURVEY);
    // User key 1: the first reflector; measured and recorded (All).
    script += key("f7", HIPRUN_FIRST_DIALOG) + shot("3200.png");
    script += key("f1", HIPRUN_SECOND_DIALOG) + shot("3201.png");
    // One step up to the second prism, measured and recorded: the tip.
    script += turn("i", 1) + key("f1", HIPRUN_RESULT) + shot("3230.png");
    // Recorded: the box that closes by itself, then the survey again.
    script += "key f1\nwaitdialog " + std::to_string(HIPRUN_RECORDED) + "\n" + shotNow("3255.png");
    script += "waitdialog " + std::to_string(HIPRUN_SURVEY) + "\n";
    // Again; the first reflector's settings (second level): a rod of 2.5 m
    // typed into the first field, saved, and shown so when opened again.
    script += key("f7", HIPRUN_FIRST_DIALOG) + "key f4\n" + key("f1", HIPRUN_ROD_DIALOG) + shot("3270.png");
    script += type("2.5", HIPRUN_ROD_DIALOG) + key("enter", HIPRUN_ROD_DIALOG);
    // Back on 3200, whose bar stays on the second level.
    script += key("f4", HIPRUN_FIRST_DIALOG) + key("f1", HIPRUN_ROD_DIALOG) + shot("3270-saved.png");
    script += key("f4", HIPRUN_FIRST_DIALOG) + key("esc", HIPRUN_SURVEY);
    // The value pool is written to its files by the periodic backup, after
    // the status pool's in the same beat: a distance measured only (status
    // 160 set) is traced by one backup, the next dialog clearing it by a
    // later one, by which time the text saved before both is in the files.
    script += key("f7", HIPRUN_FIRST_DIALOG) + key("f2", HIPRUN_FIRST_DIALOG) +
              "waittrace \"BACK UP id:160 value: 1\"\n";
    script += key("esc", HIPRUN_SURVEY) + key("f7", HIPRUN_FIRST_DIALOG) + "waittrace \"BACK UP id:160 value: 0\"\n";
    script += key("esc", HIPRUN_SURVEY) + "quit\n";
    starterEnvironment = {starterframes::POOL_BACKUP_ENV};
    run(script);
    expectGolden("3200.png", "w92_hidden_point_run_3200");
    expectGolden("3201.png", "w92_hidden_point_run_3201");
    expectGolden("3230.png", "w92_hidden_point_run_3230");
    expectGolden("3255.png", "w92_hidden_point_run_3255");
    expectGolden("3270.png", "w92_hidden_point_run_3270");
    expectGolden("3270-saved.png", "w92_hidden_point_run_3270_saved");
    expectSoundJob();

    const std::string db = jobFileWith(71);
    ASSERT_FALSE(db.empty()) << "no job with a hidden point";
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 71;"), "1\n");
    int measurements = 0;
    std::vector<std::vector<std::string>> tips;
    for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
    {
        ASSERT_GE(r.size(), 4u);
        // The orientation's target measurement (sub-id 5) aside.
        if (r[0] == "10" && r[2] == "98" && r[3] == "0")
            ++measurements;
        else if (r[0] == "71")
            tips.push_back(r);
    }
    EXPECT_EQ(measurements, 2);
    ASSERT_EQ(tips.size(), 1u);
    // Fields: type, time, application, sub-id, point id, code, easting,
    // northing, height.
    const std::vector<std::string>& r = tips[0];
    ASSERT_EQ(r.size(), 9u) << joined(r);
    EXPECT_EQ(r[2], "98") << joined(r);
    const HipRunPointT a = firstPrism();
    const HipRunPointT b = secondPrism();
    const double k = HIPRUN_ROD / HIPRUN_SPACING;
    EXPECT_NEAR(std::stod(r[6]), a.e + k * (b.e - a.e), 0.001) << joined(r);
    EXPECT_NEAR(std::stod(r[7]), a.n + k * (b.n - a.n), 0.001) << joined(r);
    EXPECT_NEAR(std::stod(r[8]), a.h + k * (b.h - a.h), 0.001) << joined(r);

    // The saved rod as the value pool's files hold it: rod 2.5, spacing 1.0,
    // tolerance 0.01 in units of 0.1 mm.
    const std::vector<std::string> texts = systemTextInUserFiles(76);
    ASSERT_FALSE(texts.empty()) << "no user file of the value pool holds text 76";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "02500001000000100"), texts.end())
        << texts[0] << " " << (texts.size() > 1 ? texts[1] : std::string());
    // For the exports of the program's records (a later CTest entry).
    leaveJobFilesFor("ORLA_HIDDEN_POINT_RUN_JOB");
}
} // namespace
