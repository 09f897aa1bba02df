// The real instrument, headless, with a stick holding "Jobs\SURVEY.GSI"
// (2,000 fixed points as GSI8 lines with CR LF, written by an outside
// writer from the format's description): main menu -> Data transfer
// (14500) -> Import (14510) -> continue: the file manager (14050) ->
// SURVEY.GSI selected -> the target-name dialog (14520) -> Import -> the
// import status dialog (14740) -> the done box (14935) answered 1 -> the
// file manager again. Read back: the job file holds the file's points, each
// field compared by the independent record reader, and the import marker
// (system text 1011) is empty again in the pool files. The same way a
// LandXML document "Jobs\PTS.XML" becomes a job, and a format file
// "Formats\07-Mine.FRT" takes position 7 of the format list. Beside the
// outside writer's files, a SURVEY.GSI and a PTS.XML that this system's own
// GSI16 and LandXML exports wrote from a seeded job (a CTest fixture step)
// come back through the same menus as the seeded job's points.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace importrun
{
namespace fs = std::filesystem;

constexpr int MAIN = starterframes::MAIN_MENU;
constexpr int MENU = 14500;
constexpr int IMPORT = 14510;
constexpr int PICKER = 14050;
constexpr int TARGET = 14520;
constexpr int DONE = 14935;
constexpr int POINTS = 2000;
constexpr int FIXED_POINT_ITEM = 18;

std::string word8(const std::string& head, const std::string& data)
{
    std::string padded = data;
    if (padded.size() < 8)
        padded.insert(0, 8 - padded.size(), '0');
    return head + "+" + padded + " ";
}

// The outside writer and checker of point files (Debian's python3).
const std::string POINT_FILES = "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/integration/python/import_points.py ";

class ImportRun : public starterframes::StarterRunC
{
protected:
    // A point file of another system on the stick, by the outside writer;
    // the points it holds go to <file>.points in the work folder.
    std::string writeOutside(const std::string& kind, const std::string& relative, const std::string& count = "") const
    {
        const std::string path = root.host("Hard Disk/" + relative);
        const std::string points = file(fs::path(relative).filename().string() + ".points");
        const std::string out = starterframes::commandOutput(POINT_FILES + kind + " '" + path + "' " + count +
                                                             " && mv '" + path + ".points' '" + points + "'");
        EXPECT_TRUE(fs::exists(path) && fs::exists(points)) << out;
        return points;
    }
    // The job's fixed points against the file's, point by point and field
    // by field (ids, coordinates, codes), read by the outside checker.
    void expectPointsOfFile(const std::string& db, const std::string& points) const
    {
        const std::string out = starterframes::commandOutput(POINT_FILES + "compare '" + db + "' '" + points + "' '" +
                                                             file("records") + "'; echo status $?");
        EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
        EXPECT_NE(out.find(" 0 failures\nstatus 0\n"), std::string::npos) << out;
    }
    // A point file of Jobs on the stick imported into a new job named
    // after it: 14520, Import, the done box answered, the file manager
    // again; shots of 14520 and the done box when named. The job file.
    std::string importPointFile(const std::string& targetShot = "", const std::string& doneShot = "")
    {
        std::string s = toTargetName() + (targetShot.empty() ? "" : shot(targetShot));
        s += key("f4", DONE) + (doneShot.empty() ? "" : shot(doneShot)) + key("f1", PICKER) + "quit\n";
        const std::string out = run(s);
        expectSoundJob();
        const std::string db = jobFileWith(FIXED_POINT_ITEM);
        EXPECT_FALSE(db.empty()) << out;
        return db;
    }
    // A file the system's own writers exported from a seeded job (the
    // fixture step app_exchange_fixpoints_tests.RunStickFiles leaves it in
    // ORLA_OWN_STICK_FILES with the seeded points) imported through the
    // menus; the job's points against the seeded ones, field by field
    // within the file's last digit, by the outside checker.
    void importOwnWritersFile(const std::string& name)
    {
        const char* folder = std::getenv("ORLA_OWN_STICK_FILES");
        ASSERT_TRUE(folder != nullptr && *folder != '\0') << "run through CTest: its fixture writes the files";
        fs::create_directories(root.host("Hard Disk/Jobs"));
        const std::string stick = root.host("Hard Disk/Jobs/" + name);
        fs::copy_file(fs::path(folder) / name, stick);
        const std::string db = importPointFile();
        ASSERT_FALSE(db.empty());
        EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_value FROM fs_info WHERE fs_key = 'fsjobname';"),
                  fs::path(name).stem().string() + "\n");
        const std::string out = starterframes::commandOutput(POINT_FILES + "compare-seeded '" + db + "' '" +
                                                             (fs::path(folder) / "seeded.points").string() +
                                                             "' '" + stick + "'; echo status $?");
        EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
        EXPECT_NE(out.find("2000 points compared"), std::string::npos) << out;
        EXPECT_NE(out.find(" 0 failures\nstatus 0\n"), std::string::npos) << out;
    }
    void writeGsi(const std::string& name, int points, const std::string& prefix = "P") const
    {
        std::ofstream out(root.host("Hard Disk/Jobs/" + name), std::ios::binary);
        for (int i = 1; i <= points; ++i)
            out << word8("11....", prefix + std::to_string(i)) << word8("81...0", std::to_string(100000 + i))
                << word8("82...0", std::to_string(200000 + i)) << word8("83...0", "10000") << "\r\n";
    }
    // The value a system text has in the user file of the system values
    // written last (the two files take turns): its 32-byte record (unit 0
    // marks a text, the id at byte 4, the text from byte 12, 18 bytes).
    std::vector<std::string> textInUserFiles(int id) const
    {
        std::vector<std::string> values;
        const fs::path folder = fs::path(root.root()) / "Internal Memory" / "System";
        std::error_code ec;
        const auto time1 = fs::last_write_time(folder / "SPLUSER1.conf", ec);
        const bool has1 = !ec;
        const auto time2 = fs::last_write_time(folder / "SPLUSER2.conf", ec);
        const bool has2 = !ec;
        if (!has1 && !has2)
            return values;
        const char* newest = !has2 || (has1 && time1 >= time2) ? "SPLUSER1.conf" : "SPLUSER2.conf";
        {
            std::ifstream in(folder / newest, std::ios::binary);
            const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::size_t at = 0; at + 32 <= file.size(); at += 32)
                if (file.compare(at, 4, std::string(4, '\0')) == 0 &&
                    static_cast<unsigned char>(file[at + 4]) == (id & 0xff) &&
                    static_cast<unsigned char>(file[at + 5]) == (id >> 8))
                {
                    const std::string value = file.substr(at + 12, 18);
                    values.push_back(value.substr(0, value.find('\0')));
                }
        }
        return values;
    }
    bool markerInPoolFile(const std::string& name) const
    {
        for (const std::string& value : textInUserFiles(1011))
            if (value == name)
                return true;
        return false;
    }
    // The script up to the target-name dialog on the file.
    // afterRun: a run on the root before, which ended without switching
    // off: the start tells of it first (6520).
    static std::string toTargetName(bool afterRun = false)
    {
        std::string s = afterRun ? "waitdialog 6520\nkey f4\n" : "";
        s += starterframes::PASS_LEVEL;
        // Data transfer is below the data manager's button.
        s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
        s += key("f4", IMPORT) + key("f4", PICKER) + key("down", PICKER);
        // Select is the third softkey of the bar's second level.
        return s + key("f4", PICKER) + key("f3", TARGET);
    }
};

TEST_F(ImportRun, AGsiFileFromTheStickBecomesAJob)
{
    fs::create_directories(root.host("Hard Disk/Jobs"));
    const std::string points = writeOutside("gsi", "Jobs/SURVEY.GSI", std::to_string(POINTS));
    const std::string db = importPointFile("14520.png", "14935.png");

    expectGolden("14520.png", "w105_import_14520");
    expectGolden("14935.png", "w105_import_14935");
    ASSERT_FALSE(db.empty());
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 18;"), std::to_string(POINTS) + "\n");
    expectPointsOfFile(db, points);
    // The marker went with the finish, into the pool file too.
    EXPECT_FALSE(markerInPoolFile("SURVEY"));
}

// An append into SURVEY of a file whose points are all in the job already,
// with other coordinates: 14870 answered Add, the point-id question (15250)
// answered "Repl. all" (15255, first softkey of the second level) at the
// first point and not asked again. Read back: as many points as before, and
// no point record left as the first import stored it.
TEST_F(ImportRun, AnAppendReplacesAllConflictingPointsOnOneAnswer)
{
    constexpr int COUNT = 20;
    constexpr int POINT_ID = 15250;
    constexpr int JOB_EXISTS = 14870;
    fs::create_directories(root.host("Hard Disk/Jobs"));
    writeGsi("SURVEY.GSI", COUNT);
    run(toTargetName() + key("f4", DONE) + key("f1", PICKER) + "quit\n");
    const std::string db = jobFileWith(FIXED_POINT_ITEM);
    ASSERT_FALSE(db.empty());
    const std::string records = "SELECT hex(fs_object) FROM fs_main WHERE fs_itemtype = 18 ORDER BY 1;";
    const std::string before = starterframes::sqlite(db, records);

    // The same ids, each 5 m further east and north.
    {
        std::ofstream out(root.host("Hard Disk/Jobs/SURVEY.GSI"), std::ios::binary);
        for (int i = 1; i <= COUNT; ++i)
            out << word8("11....", "P" + std::to_string(i)) << word8("81...0", std::to_string(105000 + i))
                << word8("82...0", std::to_string(205000 + i)) << word8("83...0", "10000") << "\r\n";
    }
    std::string s = toTargetName(true) + key("f4", JOB_EXISTS) + key("f2", POINT_ID) + shot("15250.png");
    s += key("f4", POINT_ID) + key("f1", DONE) + key("f1", PICKER) + "quit\n";
    const std::string out = run(s);

    expectGolden("15250.png", "w105_import_15250");
    expectSoundJob();
    ASSERT_EQ(jobFileWith(FIXED_POINT_ITEM), db) << out;
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 18;"),
              std::to_string(COUNT) + "\n");
    const std::string after = starterframes::sqlite(db, records);
    std::vector<std::string> old;
    for (std::size_t at = 0, end = 0; (end = before.find('\n', at)) != std::string::npos; at = end + 1)
        old.push_back(before.substr(at, end - at));
    ASSERT_EQ(old.size(), static_cast<std::size_t>(COUNT));
    for (const std::string& record : old)
        EXPECT_EQ(after.find(record + "\n"), std::string::npos) << "kept as first stored: " << record;
}

// "Jobs\\ALN_Road1.GSI" (an alignment of four straights and its end) from
// the stick: 14520 offers the road name, the import ends with the done box,
// and the alignment job's file holds the elements.
TEST_F(ImportRun, ARoadFileFromTheStickBecomesAnAlignmentJob)
{
    fs::create_directories(root.host("Hard Disk/Jobs"));
    {
        std::ofstream out(root.host("Hard Disk/Jobs/ALN_Road1.GSI"), std::ios::binary);
        out << word8("41....", "ROAD1") << word8("42....", "HZALIGNM") << word8("43....", "STACOORD") << "\r\n";
        for (int i = 0; i <= 4; ++i)
            out << word8("11...0", std::to_string(i * 1000)) << word8("71....", i < 4 ? "STRAIGHT" : "EOP")
                << word8("72....", "NON") << word8("81...0", std::to_string(1000000 + i * 1000))
                << word8("82...0", "1000") << "\r\n";
    }
    const std::string out = run(toTargetName() + key("f4", DONE) + key("f1", PICKER) + "quit\n");
    expectSoundJob();
    std::string db;
    for (const std::string& file : jobFiles())
        if (starterframes::sqlite(file, "SELECT fs_value FROM fs_info WHERE fs_key = 'fsjobname';") == "ALN_Road1\n")
            db = file;
    ASSERT_FALSE(db.empty()) << out;
    // The alignment record, the four elements, the end record; nothing else.
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_itemtype, count(*) FROM fs_main GROUP BY 1 ORDER BY 1;"),
              "75|1\n76|1\n77|4\n");
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_value FROM fs_info WHERE fs_key = 'fscontenttype';"), "4\n");
    // The reader's marker of the alignment job it made is gone with the finish.
    for (const std::string& value : textInUserFiles(1012))
        EXPECT_NE(value, "ALN_Road1");
}

// "Codes\\CODES.CLS" from the stick (LF line ends: the file manager accepts
// a .CLS file by "CODELIST" and LF in its first bytes): from Jobs up to the
// stick and into Codes, 14520, Import, the code-list question (14890)
// answered 1, the done box.
TEST_F(ImportRun, ACodeListFromTheStickReplacesTheCodes)
{
    fs::create_directories(root.host("Hard Disk/Jobs"));
    fs::create_directories(root.host("Hard Disk/Codes"));
    {
        std::ofstream out(root.host("Hard Disk/Codes/CODES.CLS"), std::ios::binary);
        out << "HEADER\n\tVERSION 1.20\nEND HEADER\nDEFINITIONS\n\tCODELIST\n"
               "\t\tNAME\t\t\"Roads\"\n\t\tTEMPLATE_ID\t3\n"
               "\t\tCODES (Code, Name, OBJTYPE, LayerNo, Shortcut)\n";
        for (const char* code : {"KERB", "TREE", "WALL"})
            out << "\t\t  \"" << code << "\",\t\"D " << code << "\",\tPOINT,\t1,\t;\n";
        out << "\t\tEND CODES\n\tEND CODELIST\nEND DEFINITIONS\n";
    }
    std::string s = std::string(starterframes::PASS_LEVEL);
    s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
    s += key("f4", IMPORT) + key("f4", PICKER) + key("enter", PICKER) + key("enter", PICKER) + key("down", PICKER);
    s += key("f4", PICKER) + key("f3", TARGET) + key("f4", 14890) + shot("14890.png");
    s += key("f1", DONE) + key("f1", PICKER) + "quit\n";
    const std::string out = run(s);

    expectGolden("14890.png", "w105_import_14890");
    expectSoundJob();
    std::string db;
    for (const std::string& f : jobFiles())
        if (starterframes::sqlite(f, "SELECT fs_value FROM fs_info WHERE fs_key = 'fscontenttype';") == "3\n")
            db = f;
    ASSERT_FALSE(db.empty()) << out;
    // The list's name record and its three codes, nothing of another list.
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_itemtype, count(*) FROM fs_main GROUP BY 1 ORDER BY 1;"),
              "19|1\n20|3\n");
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_textid FROM fs_main WHERE fs_itemtype = 20 ORDER BY 1;"),
              "KERB\nTREE\nWALL\n");
}

// "Jobs\\PTS.XML", a metric LandXML document of 120 points (some without a
// code) pretty-printed by python3-lxml: 14520 offers the job PTS, the import
// ends with the done box, and the job's points are the document's, field by
// field.
TEST_F(ImportRun, ALandXmlDocumentFromTheStickBecomesAJob)
{
    fs::create_directories(root.host("Hard Disk/Jobs"));
    const std::string points = writeOutside("landxml", "Jobs/PTS.XML");
    const std::string db = importPointFile("14520-xml.png", "14935-xml.png");

    expectGolden("14520-xml.png", "w105_import_14520_xml");
    expectGolden("14935-xml.png", "w105_import_14935_xml");
    ASSERT_FALSE(db.empty());
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_value FROM fs_info WHERE fs_key = 'fsjobname';"), "PTS\n");
    expectPointsOfFile(db, points);
    EXPECT_FALSE(markerInPoolFile("PTS"));
}

// "Jobs\\SURVEY.GSI" as the fixed-point GSI16 export wrote it from a seeded
// job of 2,000 points (ids of up to 16 characters, large and negative
// coordinates, points without height and of a height alone): imported
// through the menus, the job holds the seeded points.
TEST_F(ImportRun, AGsiFileOfTheOwnWriterComesBackAsTheSeededJob)
{
    importOwnWritersFile("SURVEY.GSI");
}

// "Jobs\\PTS.XML" as the LandXML export wrote the same seeded job: ids and
// codes with XML's special characters come back as they were.
TEST_F(ImportRun, ALandXmlDocumentOfTheOwnExportComesBackAsTheSeededJob)
{
    importOwnWritersFile("PTS.XML");
}

// "Formats\\07-Mine.FRT" from the stick, beside the formats 06-Six and
// 08-Eight of the internal memory: from Jobs up to the stick and into
// Formats, 14520, Import, the done box. The file reaches the formats folder
// byte for byte, and at the next start the format manager (14770) steps
// from Six to Mine to Eight: Mine took position 7.
TEST_F(ImportRun, AFormatFileFromTheStickTakesItsPositionInTheFormatList)
{
    constexpr int FORMATS = 14770;
    fs::create_directories(root.host("Hard Disk/Jobs"));
    fs::create_directories(root.host("Hard Disk/Formats"));
    fs::create_directories(root.host("Internal Memory/Formats"));
    const auto definition = [](const std::string& name) {
        return "@t:FRT\r\n@i:Orla TS\r\n\r\n\r\n\r\n\r\n\r\n\r\n%N " + name +
               "\r\n\r\n$1110000\"%.3f\"200000081\r\n";
    };
    const std::string mine = definition("Mine");
    std::ofstream(root.host("Hard Disk/Formats/07-Mine.FRT"), std::ios::binary) << mine;
    std::ofstream(root.host("Internal Memory/Formats/06-Six.FRT"), std::ios::binary) << definition("Six");
    std::ofstream(root.host("Internal Memory/Formats/08-Eight.FRT"), std::ios::binary) << definition("Eight");

    std::string s = std::string(starterframes::PASS_LEVEL);
    s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
    s += key("f4", IMPORT) + key("f4", PICKER) + key("enter", PICKER) + key("enter", PICKER) + key("down", PICKER);
    s += key("f4", PICKER) + key("f3", TARGET) + shot("14520-format.png");
    s += key("f4", DONE) + shot("14935-format.png") + key("f1", PICKER) + "quit\n";
    const std::string out = run(s);
    const std::string copied = starterframes::readText(root.host("Internal Memory/Formats/07-Mine.FRT"));
    EXPECT_EQ(copied, mine) << out;

    // The data manager is right of the main menu's first button; its
    // formats are the fifth entry.
    s = "waitdialog 6520\nkey f4\n" + std::string(starterframes::PASS_LEVEL);
    s += key("right", MAIN) + key("enter", 7880) + key("5", FORMATS) + shot("14770-six.png");
    s += key("right", FORMATS) + shot("14770-mine.png") + key("right", FORMATS) + shot("14770-eight.png");
    s += "quit\n";
    run(s);

    expectGolden("14520-format.png", "w105_import_14520_format");
    expectGolden("14935-format.png", "w105_import_14935_format");
    expectGolden("14770-six.png", "w105_import_14770_six");
    expectGolden("14770-mine.png", "w105_import_14770_mine");
    expectGolden("14770-eight.png", "w105_import_14770_eight");
}

// A GSI file that passes the picker's look at its first bytes but holds no
// point (its first line is binary): the import into a new job fails (14930)
// and takes the job it made with it. Before, an empty job named like the
// file stayed and passed for an import that worked.
TEST_F(ImportRun, AFailedImportIntoANewJobLeavesNoJob)
{
    fs::create_directories(root.host("Hard Disk/Jobs"));
    std::ofstream(root.host("Hard Disk/Jobs/BROKEN.GSI"), std::ios::binary)
        << std::string("11\x01\x02\xff\xfe\x80\x00\x7f\r\n", 11);
    const std::string out = run(toTargetName() + key("f4", 14930) + key("f4", PICKER) + "quit\n");
    for (const std::string& db : jobFiles())
        EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_info WHERE fs_key = 'fsjobname' AND "
                                            "fs_value = 'BROKEN';"),
                  "0\n")
            << db << "\n"
            << out;
    EXPECT_FALSE(markerInPoolFile("BROKEN"));
}

// The starter killed (SIGKILL) while a 100,000-point import into a new job
// runs, once the job's name is in the pool file and a batch is committed:
// the next start deletes the half-imported job.
TEST_F(ImportRun, AnImportCutByACrashLeavesNoJobBehind)
{
    fs::create_directories(root.host("Hard Disk/Jobs"));
    writeGsi("BIG.GSI", 100000);
    // Made ahead of the start, so its changes can be watched from the first.
    fs::create_directories(root.host("Internal Memory/DB"));
    std::ofstream(file("script.txt")) << toTargetName() << "key f4\nwaitdialog 14935\nquit\n";
    {
        plat::ProcessC starter;
        starter.setOutputFile(file("out.txt"));
        // The instrument in the starter's own process: the kill is its crash.
        ASSERT_TRUE(starter.start(starterframes::STARTER, {"--root", root.root(), "--headless", "--scale", "1",
                                                           "--no-supervisor", "--script", file("script.txt")},
                                  {}));
        // Looked at again whenever the job files' folder changes: the batches
        // keep writing there after the marker reached the pool file.
        const bool cut = starterframes::waitInFolder(
                             root.host("Internal Memory/DB"),
                             [&] { return markerInPoolFile("BIG") && !jobFileWith(18).empty(); }, 170000) &&
                         starter.kill();
        int code = -1;
        starter.wait(30000, code);
        ASSERT_TRUE(cut) << starterframes::readText(file("out.txt"));
    }
    EXPECT_TRUE(markerInPoolFile("BIG"));
    // The next start tells of the crash (6520) and rolls the import back.
    run("waitdialog 6520\nkey f4\n" + std::string(starterframes::PASS_LEVEL) + "quit\n");
    EXPECT_TRUE(jobFileWith(18).empty());
    EXPECT_FALSE(markerInPoolFile("BIG"));
}
// The same kill during an append into a job of the operator's: the job is
// never named for the roll-back, so it stays with its earlier points and
// the batches committed before the kill, each whole: the points of the file
// from its first on, in order, every one with its coordinates (no point
// left out or half there), and the job file passes sqlite3's
// integrity check straight after the kill and after the next start. Once
// for a GSI file and once for a LandXML document.
class ImportCutRun : public ImportRun
{
protected:
    static constexpr int BIG = 100000;
    // Point Qi of the big file: E (100,000 + i) mm, N (200,000 + i) mm.
    void writeBigLandXml(const std::string& name) const
    {
        std::ofstream out(root.host("Hard Disk/Jobs/" + name), std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\">\n"
               "<Units><Metric linearUnit=\"meter\"/></Units>\n<CgPoints>\n";
        char line[128];
        for (int i = 1; i <= BIG; ++i)
        {
            std::snprintf(line, sizeof line, "<CgPoint name=\"Q%d\">%d.%03d %d.%03d 10.000</CgPoint>\n", i,
                          (200000 + i) / 1000, (200000 + i) % 1000, (100000 + i) / 1000, (100000 + i) % 1000);
            out << line;
        }
        out << "</CgPoints>\n</LandXML>\n";
    }
    void appendCutByACrash(const std::string& bigFile)
    {
        fs::create_directories(root.host("Hard Disk/Jobs"));
        writeGsi("KEEP.GSI", 10);
        run(toTargetName() + key("f4", DONE) + key("f1", PICKER) + "quit\n");
        const std::string first = jobFileWith(18);
        ASSERT_FALSE(first.empty());
        ASSERT_EQ(starterframes::sqlite(first, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 18;"), "10\n");

        fs::remove(root.host("Hard Disk/Jobs/KEEP.GSI"));
        if (fs::path(bigFile).extension() == ".XML")
            writeBigLandXml(bigFile);
        else
            writeGsi(bigFile, BIG, "Q");
        // 14870 answered with Add (the second softkey: into the job).
        std::ofstream(file("script.txt")) << toTargetName(true)
                                          << "key f4\nwaitdialog 14870\nkey f2\nwaitdialog 14935\nquit\n";
        {
            plat::ProcessC starter;
            starter.setOutputFile(file("out.txt"));
            ASSERT_TRUE(starter.start(starterframes::STARTER, {"--root", root.root(), "--headless", "--scale", "1",
                                                               "--no-supervisor", "--script", file("script.txt")},
                                      {}));
            const std::string count = "SELECT count(*) FROM fs_main WHERE fs_itemtype = 18;";
            const bool cut = starterframes::waitInFolder(
                                 root.host("Internal Memory/DB"),
                                 [&] {
                                     const std::string db = jobFileWith(18);
                                     const std::string n = db.empty() ? "" : starterframes::sqlite(db, count);
                                     // A count only: the tool's error while the
                                     // starter writes (a locked file) is no batch.
                                     return n.size() > 1 &&
                                            n.find_first_not_of("0123456789\n") == std::string::npos &&
                                            std::stoi(n) > 10;
                                 },
                                 120000) &&
                             starter.kill();
            int code = -1;
            starter.wait(30000, code);
            ASSERT_TRUE(cut) << starterframes::readText(file("out.txt"));
        }
        expectSoundJob();
        EXPECT_FALSE(markerInPoolFile("KEEP"));
        run("waitdialog 6520\nkey f4\n" + std::string(starterframes::PASS_LEVEL) + "quit\n");
        const std::string db = jobFileWith(18);
        ASSERT_FALSE(db.empty());
        expectSoundJob();
        // The ten points from before, then the file's from Q1 on, whole.
        const std::string points = starterframes::commandOutput(
            "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/integration/python/job_points.py '" + db + "' 2>&1");
        std::istringstream in(points);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        ASSERT_GT(lines.size(), 10u) << points.substr(0, 2000);
        const int kept = static_cast<int>(lines.size()) - 10;
        EXPECT_LT(kept, BIG);
        for (int i = 1; i <= kept; ++i)
        {
            char want[96];
            std::snprintf(want, sizeof want, "Q%d %d.%03d %d.%03d", i, (100000 + i) / 1000, (100000 + i) % 1000,
                          (200000 + i) / 1000, (200000 + i) % 1000);
            if (lines[static_cast<std::size_t>(9 + i)] != want)
            {
                ADD_FAILURE() << "point " << i << ": " << lines[static_cast<std::size_t>(9 + i)] << ", wanted " << want;
                break;
            }
        }
    }
};

TEST_F(ImportCutRun, AGsiAppendCutByACrashKeepsTheJobAndWholeBatches)
{
    appendCutByACrash("KEEP.GSI");
}

TEST_F(ImportCutRun, ALandXmlAppendCutByACrashKeepsTheJobAndWholeBatches)
{
    appendCutByACrash("KEEP.XML");
}
} // namespace importrun
