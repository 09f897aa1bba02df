// The real instrument, headless, importing point files of other writers
// from the stick through the menus (as ImportRun does), where what the file
// holds used to be lost or changed while the done box reported success: a
// LandXML document on one line (cut by the import's line buffer), points
// inside comments, GSI lines without a blank after their last word, words
// without a value, a unit digit the format does not define, a line too long,
// CR-only line ends after an empty first line, an append of a document
// cut short, whose failure box tells the points the append kept, and ASCII
// files written with decimal commas.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "StarterRunFixture.h"

namespace importtruthrun
{
namespace fs = std::filesystem;

constexpr int MAIN = starterframes::MAIN_MENU;
constexpr int MENU = 14500;
constexpr int IMPORT = 14510;
constexpr int PICKER = 14050;
constexpr int TARGET = 14520;
constexpr int DONE = 14935;
constexpr int FILE_FAULT = 6745;
constexpr int LAYOUT = 15300;
constexpr int DXF_OPTIONS = 14760;
constexpr int JOB_EXISTS = 14870;
constexpr int FIXED_POINT_ITEM = 18;

const std::string WRITER = "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/integration/python/import_truth_files.py ";
const std::string CHECKER = "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/integration/python/import_points.py ";
const std::string COUNT = "SELECT count(*) FROM fs_main WHERE fs_itemtype = 18;";

std::string word8(const std::string& head, const std::string& data)
{
    std::string padded = data;
    if (padded.size() < 8)
        padded.insert(0, 8 - padded.size(), '0');
    return head + "+" + padded + " ";
}

class ImportTruthRun : public starterframes::StarterRunC
{
protected:
    void SetUp() override
    {
        starterframes::StarterRunC::SetUp();
        fs::create_directories(root.host("Hard Disk/Jobs"));
    }
    // A document of the outside writer in Jobs; its points' file.
    std::string writeOutside(const std::string& kind, const std::string& name, const std::string& count = "") const
    {
        const std::string path = root.host("Hard Disk/Jobs/" + name);
        const std::string out = starterframes::commandOutput(WRITER + kind + " '" + path + "' " + count);
        EXPECT_TRUE(fs::exists(path + ".points")) << out;
        const std::string points = file(name + ".points");
        fs::rename(path + ".points", points);
        return points;
    }
    void expectPointsOfFile(const std::string& db, const std::string& points) const
    {
        const std::string out = starterframes::commandOutput(CHECKER + "compare '" + db + "' '" + points + "' '" +
                                                             file("records") + "'; echo status $?");
        EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
        EXPECT_NE(out.find(" 0 failures\nstatus 0\n"), std::string::npos) << out;
    }
    // The script up to the target-name dialog on the first file of Jobs.
    static std::string toTargetName(bool afterRun = false)
    {
        std::string s = afterRun ? "waitdialog 6520\nkey f4\n" : "";
        s += starterframes::PASS_LEVEL;
        s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
        s += key("f4", IMPORT) + key("f4", PICKER) + key("down", PICKER);
        return s + key("f4", PICKER) + key("f3", TARGET);
    }
    // A spreadsheet's export written with decimal commas, its fields apart by
    // the separator of the setting (status 327) and a title line: four
    // points (one with decimal points) and six lines whose value is
    // ambiguous or no number (a thousands point, a range, a second point,
    // a fraction, two commas, no digit before the comma). Every point
    // arrives as the file writes it; the done box counts the six from line 3.
    void importDecimalComma(int setting, char separator, const std::string& name, const std::string& golden)
    {
        const std::string s(1, separator);
        const std::string rows[] = {"Id" + s + "Easting" + s + "Northing" + s + "Height",
                                    "P1" + s + "2000,125" + s + "1000,5" + s + "50,25",
                                    "R1" + s + "1.000,5" + s + "1" + s + "2",
                                    "P2" + s + "-0,1" + s + "5432109,8765" + s + "0",
                                    "R2" + s + "1-2" + s + "1" + s + "2",
                                    "P3" + s + "340429,672693" + s + "5430003,141593" + s + "399,937499",
                                    "R3" + s + "1.2.3" + s + "1" + s + "2",
                                    "R4" + s + "1000/2" + s + "1" + s + "2",
                                    "R5" + s + "1" + s + "1,,5" + s + "2",
                                    "R6" + s + "1" + s + "2" + s + ",5",
                                    "P4" + s + "1000.5" + s + "20.25" + s + "3"};
        {
            std::ofstream out(root.host("Hard Disk/Jobs/" + name), std::ios::binary);
            for (const std::string& row : rows)
                out << row << "\r\n";
        }
        std::ofstream(file("decimal.points"))
            << "P1\t2000.125\t1000.5\t50.25\t\nP2\t-0.1\t5432109.8765\t0\t\n"
               "P3\t340429.672693\t5430003.141593\t399.937499\t\nP4\t1000.5\t20.25\t3\t\n";
        setDefaultStatus({{41, 0}, {326, 2}, {327, setting}, {328, 1}, {329, 2}, {330, 3}, {331, 4}});
        const std::string out = run(toTargetName() + key("f4", LAYOUT) + key("f4", DONE) + shot("done.png") +
                                    key("f1", PICKER) + "quit\n");
        expectSoundJob();
        const std::string db = jobFileWith(FIXED_POINT_ITEM);
        ASSERT_FALSE(db.empty()) << out;
        expectPointsOfFile(db, file("decimal.points"));
        expectGolden("done.png", golden);
    }
    // Imported into a new job: the done box shot, the job file.
    std::string importNew(const std::string& doneShot)
    {
        const std::string out = run(toTargetName() + key("f4", DONE) + shot(doneShot) + key("f1", PICKER) + "quit\n");
        expectSoundJob();
        const std::string db = jobFileWith(FIXED_POINT_ITEM);
        EXPECT_FALSE(db.empty()) << out;
        return db;
    }
};

// 149 points with codes on the document's one line (12 kB: the import reads
// it in pieces of 1,023 bytes): every point, to the file's last digit, and
// the done box counts 149.
TEST_F(ImportTruthRun, ALandXmlDocumentOnOneLineComesWhole)
{
    const std::string points = writeOutside("one-line", "LINE.XML", "149");
    const std::string db = importNew("done.png");
    ASSERT_FALSE(db.empty());
    EXPECT_EQ(starterframes::sqlite(db, COUNT), "149\n");
    expectPointsOfFile(db, points);
    expectGolden("done.png", "import_truth_done_149");
}

// 20 of 50 points stand inside comments: the 30 others are the job.
TEST_F(ImportTruthRun, PointsInsideCommentsAreNoPoints)
{
    const std::string points = writeOutside("comments", "NOTES.XML");
    const std::string db = importNew("done.png");
    ASSERT_FALSE(db.empty());
    EXPECT_EQ(starterframes::sqlite(db, COUNT), "30\n");
    expectPointsOfFile(db, points);
}

// GSI8 lines with CR-only line ends after an empty first line: the point
// lines' last words without a blank after them (odd points end with their
// height, even ones with the northing), a height in dashes, a line of an
// easting in unit 9 and a line of 1,154 bytes. 48 points stored, each word
// read, the two bad lines refused and the done box names the first.
TEST_F(ImportTruthRun, GsiLinesKeepEveryWordAndRefuseWhatTheyCannotHold)
{
    // The points expected, as import_points.py compares them (the largest
    // double is "no height").
    const std::string points = file("EDGE.points");
    {
        std::ofstream expected(points);
        std::ofstream out(root.host("Hard Disk/Jobs/EDGE.GSI"), std::ios::binary);
        out << "\r";
        for (int i = 1, line = 2; i <= 48; ++line)
        {
            std::string text;
            if (line == 10)
                text = word8("11....", "BAD9") + word8("81...9", "1000") + word8("82...0", "2000");
            else if (line == 30)
            {
                text = word8("11....", "LONG");
                while (text.size() + 16 <= 1154)
                    text += word8("71....", "REMARK");
                text += std::string(1154 - text.size(), '7');
            }
            else
            {
                text = word8("11....", "P" + std::to_string(i)) + word8("81...0", std::to_string(100000 + i)) +
                       word8("82...0", std::to_string(200000 + i));
                std::string height = "1.7976931348623157e308";
                if (i == 5)
                    text += "83...0+-------- ";
                else if (i % 2 == 1)
                {
                    text += word8("83...0", std::to_string(10000 + i));
                    height = std::to_string(10 + i / 1000) + "." + std::to_string(1000 + i % 1000).substr(1);
                }
                const auto metres = [](int mm) {
                    return std::to_string(mm / 1000) + "." + std::to_string(1000 + mm % 1000).substr(1);
                };
                expected << "P" << i << "\t" << metres(100000 + i) << "\t" << metres(200000 + i) << "\t" << height
                         << "\t\n";
                text.pop_back(); // no blank before the line end
                ++i;
            }
            out << text << "\r";
        }
    }
    const std::string db = importNew("done.png");
    ASSERT_FALSE(db.empty());
    EXPECT_EQ(starterframes::sqlite(db, COUNT), "48\n");
    // Every point's easting and northing; heights where the line ends with
    // one, none where it ends with the northing or holds dashes.
    expectPointsOfFile(db, points);
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 18 AND fs_textid IN "
                                        "('BAD9', 'LONG');"),
              "0\n");
    expectGolden("done.png", "import_truth_done_refused");
}
// A field-book program's GSI8 file: each of 12 points after a station line
// (84 to 86) with a word short, and one point line damaged (its easting word
// short). The station lines are no point lines and pass over; the done box
// counts the one damaged point line, by its line.
TEST_F(ImportTruthRun, StationLinesWithAShortWordPassOverAndADamagedPointIsCounted)
{
    {
        std::ofstream out(root.host("Hard Disk/Jobs/FIELD.GSI"), std::ios::binary);
        for (int i = 1; i <= 12; ++i)
        {
            out << word8("11....", "ST" + std::to_string(i)) << "84...0+1000 " << word8("85...0", "2000")
                << word8("86...0", "100") << "\r\n";
            if (i == 7)
                out << word8("11....", "F7") << "81...0+7000 " << word8("82...0", "8000") << "\r\n";
            else
                out << word8("11....", "F" + std::to_string(i)) << word8("81...0", std::to_string(1000 * i))
                    << word8("82...0", std::to_string(2000 * i)) << "\r\n";
        }
    }
    const std::string db = importNew("done.png");
    ASSERT_FALSE(db.empty());
    EXPECT_EQ(starterframes::sqlite(db, COUNT), "11\n");
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 18 AND fs_textid = 'F7';"),
              "0\n");
    expectGolden("done.png", "import_truth_done_field_book");
}

// A CSV file of 7 lines by the layout id, easting, northing, height: a
// word for a number, too few values, a value of 10,000 characters, NUL
// bytes and 1e400 are refused; the two sound points are the job, and the
// done box counts the five with the first one's line.
TEST_F(ImportTruthRun, AsciiLinesThatCannotBeReadAreCounted)
{
    {
        std::ofstream out(root.host("Hard Disk/Jobs/MIXED.CSV"), std::ios::binary);
        out << "A1,10.5,20.25,1.0\r\nB1,ten,20.0,1.0\r\nB2,11.0\r\nB3,11.0," << std::string(10000, '7')
            << ",1.0\r\n" << std::string("B4,1.0\0\0,2.0,3.0", 17) << "\r\nB5,1e400,2.0,3.0\r\nA2,12.5,22.75,3.0\r\n";
    }
    setDefaultStatus({{41, 0}, {326, 1}, {327, 0}, {328, 1}, {329, 2}, {330, 3}, {331, 4}});
    const std::string out = run(toTargetName() + key("f4", LAYOUT) + key("f4", DONE) + shot("done.png") +
                                key("f1", PICKER) + "quit\n");
    expectSoundJob();
    const std::string db = jobFileWith(FIXED_POINT_ITEM);
    ASSERT_FALSE(db.empty()) << out;
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_textid FROM fs_main WHERE fs_itemtype = 18 ORDER BY fs_textid;"),
              "A1\nA2\n");
    expectGolden("done.png", "import_truth_done_ascii_refused");
}

// Decimal commas in a file separated by semicolons, and in one separated by
// tabs (the two forms spreadsheets save in most of Europe).
TEST_F(ImportTruthRun, DecimalCommasImportWhereSemicolonsSeparateTheFields)
{
    importDecimalComma(3, ';', "COMMA.CSV", "import_truth_done_decimal_semicolon");
}

TEST_F(ImportTruthRun, DecimalCommasImportWhereTabsSeparateTheFields)
{
    importDecimalComma(2, '\t', "COMMA.TXT", "import_truth_done_decimal_tab");
}

// A LandXML document in UTF-16 (little-endian, with its byte-order mark, as
// Windows programs save "Unicode" text) passes the picker and is imported
// as the same document in UTF-8.
TEST_F(ImportTruthRun, ALandXmlDocumentInUtf16IsImported)
{
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<LandXML>\r\n<CgPoints>\r\n"
                            "<CgPoint name=\"U1\">2000.125 1000.5 50.25</CgPoint>\r\n"
                            "<CgPoint name=\"U2\">2001.75 1001.0</CgPoint>\r\n</CgPoints>\r\n</LandXML>\r\n";
    {
        std::ofstream out(root.host("Hard Disk/Jobs/UNICODE.XML"), std::ios::binary);
        out << "\xFF\xFE";
        for (char c : xml)
            out << c << '\0';
    }
    const std::string db = importNew("done.png");
    ASSERT_FALSE(db.empty());
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_textid FROM fs_main WHERE fs_itemtype = 18 ORDER BY fs_textid;"),
              "U1\nU2\n");
}

// A drawing whose points hold "-inf", "abc", "1e400" and an empty value
// among sound ones: those four are refused and counted (the first by its
// value's line), the sound points are the job to the file's last digit.
TEST_F(ImportTruthRun, DrawingPointsWithoutANumberAreRefusedAndCounted)
{
    {
        std::ofstream out(root.host("Hard Disk/Jobs/VALUES.DXF"), std::ios::binary);
        auto point = [&](const std::string& x, const std::string& y, const std::string& z) {
            out << "0\r\nPOINT\r\n8\r\nSURVEY\r\n10\r\n" << x << "\r\n20\r\n" << y << "\r\n30\r\n" << z << "\r\n";
        };
        out << "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
        point("1000.125", "2000.25", "10.5");
        point("-inf", "2001.0", "11.0");
        point("1002.0", "abc", "12.0");
        point("1003.5", "2003.75", "13.25");
        point("1e400", "2004.0", "14.0");
        point("1005.0", "2005.0", "");
        out << "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    }
    // The drawing has one layer: the options go straight to the import.
    const std::string out = run(toTargetName() + key("f4", DXF_OPTIONS) + key("f4", DONE) + shot("done.png") +
                                key("f1", PICKER) + "quit\n");
    expectSoundJob();
    const std::string db = jobFileWith(FIXED_POINT_ITEM);
    ASSERT_FALSE(db.empty()) << out;
    const std::string points = starterframes::commandOutput(
        "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/integration/python/job_points.py '" + db + "' 2>&1");
    EXPECT_EQ(points, "DXF1 1000.125 2000.250\nDXF2 1003.500 2003.750\n");
    expectGolden("done.png", "import_truth_done_drawing_refused");
}

// An empty file picked for import is refused at the picker with a box that
// names it and says it is empty; the picker stays, nothing is imported.
TEST_F(ImportTruthRun, AnEmptyFileIsNamedAsEmptyAtThePicker)
{
    std::ofstream(root.host("Hard Disk/Jobs/EMPTY.XML"), std::ios::binary).flush();
    std::string s = starterframes::PASS_LEVEL;
    s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
    s += key("f4", IMPORT) + key("f4", PICKER) + key("down", PICKER);
    s += key("f4", PICKER) + key("f3", FILE_FAULT) + shot("empty.png") + key("f1", PICKER) + "quit\n";
    const std::string out = run(s);
    EXPECT_TRUE(jobFileWith(FIXED_POINT_ITEM).empty()) << out;
    expectGolden("empty.png", "import_truth_picker_empty");
}

// An append into CUT (10 points) of a LandXML document of 120 points cut
// in the middle of its last point: the import fails, nothing of it was
// committed, and the box names the file, that it is cut short and the
// line; the job is sound and holds its own 10.
TEST_F(ImportTruthRun, AnAppendOfACutDocumentTellsThePointsItKept)
{
    {
        std::ofstream out(root.host("Hard Disk/Jobs/CUT.GSI"), std::ios::binary);
        for (int i = 1; i <= 10; ++i)
            out << word8("11....", "G" + std::to_string(i)) << word8("81...0", std::to_string(1000 + i))
                << word8("82...0", std::to_string(2000 + i)) << "\r\n";
    }
    run(toTargetName() + key("f4", DONE) + key("f1", PICKER) + "quit\n");
    const std::string db = jobFileWith(FIXED_POINT_ITEM);
    ASSERT_FALSE(db.empty());
    ASSERT_EQ(starterframes::sqlite(db, COUNT), "10\n");

    fs::remove(root.host("Hard Disk/Jobs/CUT.GSI"));
    writeOutside("cut", "CUT.XML", "120");
    // 14870 answered with Add (the second softkey: into the job).
    const std::string out = run(toTargetName(true) + key("f4", JOB_EXISTS) + key("f2", FILE_FAULT) +
                                shot("failed.png") + key("f1", PICKER) + "quit\n");
    expectSoundJob();
    ASSERT_EQ(jobFileWith(FIXED_POINT_ITEM), db) << out;
    // A commit waits for 500 points and a second: the 120 points stored
    // before the cut were never committed, so the job keeps its own 10 and
    // the box says none were kept (the points committed before a failure
    // are counted by the import dialog's own test, on the test clock).
    EXPECT_EQ(starterframes::sqlite(db, COUNT), "10\n");
    expectGolden("failed.png", "import_truth_append_kept");
}
// A field book's GSI16 file of 12 points whose third line lost the index of
// its point-id word ("*0003+...", the coordinates whole): that line is
// counted as refused by its line, the other 11 points are the job exact.
TEST_F(ImportTruthRun, APointLineWithADamagedIdWordIsCounted)
{
    const std::string points = file("BOOK.points");
    {
        std::ofstream expected(points);
        std::ofstream out(root.host("Hard Disk/Jobs/BOOK.GSI"), std::ios::binary);
        auto word16 = [](const std::string& head, const std::string& data) {
            return head + "+" + std::string(16 - data.size(), '0') + data + " ";
        };
        for (int i = 1; i <= 12; ++i)
        {
            const std::string e = std::to_string(1000000 + 1250 * i);
            const std::string n = std::to_string(2000000 + 375 * i);
            // Line 3's id word lost its "11" index.
            const std::string id = i == 3 ? "*0003+0000000000000003 " : "*" + word16("11....", std::to_string(i));
            out << id << word16("81..10", e) << word16("82..10", n) << word16("83..10", "1500") << "\r\n";
            if (i != 3)
                expected << i << "\t" << e.substr(0, e.size() - 3) << "." << e.substr(e.size() - 3) << "\t"
                         << n.substr(0, n.size() - 3) << "." << n.substr(n.size() - 3) << "\t1.500\t\n";
        }
    }
    const std::string db = importNew("done.png");
    ASSERT_FALSE(db.empty());
    EXPECT_EQ(starterframes::sqlite(db, COUNT), "11\n");
    expectPointsOfFile(db, points);
    expectGolden("done.png", "import_truth_done_damaged_id");
}

// A GSI file of which every point line is refused (a damaged id word, a unit
// the format does not define, a word cut short; a station line passes): the
// import into a new job names the file, that no point could be read, the
// count and the first refused line, and leaves no job.
TEST_F(ImportTruthRun, AFileOfRefusedPointsIsNamedWithTheCountAndTheLine)
{
    {
        std::ofstream out(root.host("Hard Disk/Jobs/REFUSED.GSI"), std::ios::binary);
        out << word8("11....", "STN1") << "84...0+1000 " << word8("85...0", "2000") << "\r\n"
            << "*0003+0000000000000003 81..10+0000000000001000 82..10+0000000000002000 \r\n"
            << word8("11....", "R3") << word8("81...9", "1000") << word8("82...0", "2000") << "\r\n"
            << word8("11....", "R4") << "81...0+0001 " << word8("82...0", "2000") << "\r\n";
    }
    const std::string out =
        run(toTargetName() + key("f4", FILE_FAULT) + shot("refused.png") + key("f1", PICKER) + "quit\n");
    EXPECT_TRUE(jobFileWith(FIXED_POINT_ITEM).empty()) << out;
    expectGolden("refused.png", "import_truth_refused_all");
}

// The same file appended to a job of 10 points: the done box counts
// "0 records" beside the refused line, and the job keeps its own 10.
TEST_F(ImportTruthRun, AnAppendOfRefusedPointsCountsNoRecords)
{
    {
        std::ofstream out(root.host("Hard Disk/Jobs/ADD.GSI"), std::ios::binary);
        for (int i = 1; i <= 10; ++i)
            out << word8("11....", "G" + std::to_string(i)) << word8("81...0", std::to_string(1000 + i))
                << word8("82...0", std::to_string(2000 + i)) << "\r\n";
    }
    run(toTargetName() + key("f4", DONE) + key("f1", PICKER) + "quit\n");
    const std::string db = jobFileWith(FIXED_POINT_ITEM);
    ASSERT_FALSE(db.empty());
    ASSERT_EQ(starterframes::sqlite(db, COUNT), "10\n");
    {
        std::ofstream out(root.host("Hard Disk/Jobs/ADD.GSI"), std::ios::binary);
        out << word8("11....", "R1") << word8("81...9", "1000") << word8("82...0", "2000") << "\r\n"
            << word8("11....", "R2") << "81...0+0001 " << word8("82...0", "2000") << "\r\n";
    }
    const std::string out = run(toTargetName(true) + key("f4", JOB_EXISTS) + key("f2", DONE) + shot("done.png") +
                                key("f1", PICKER) + "quit\n");
    expectSoundJob();
    EXPECT_EQ(starterframes::sqlite(db, COUNT), "10\n") << out;
    expectGolden("done.png", "import_truth_append_refused");
}

// A LandXML document in UTF-16 without its byte-order mark: the box names
// the encoding; nothing is imported and no job is left.
TEST_F(ImportTruthRun, AUtf16DocumentWithoutItsMarkIsNamed)
{
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<LandXML>\r\n<CgPoints>\r\n"
                            "<CgPoint name=\"U1\">2000.125 1000.5 50.25</CgPoint>\r\n</CgPoints>\r\n</LandXML>\r\n";
    {
        std::ofstream out(root.host("Hard Disk/Jobs/NOMARK.XML"), std::ios::binary);
        for (char c : xml)
            out << c << '\0';
    }
    const std::string out =
        run(toTargetName() + key("f4", FILE_FAULT) + shot("nomark.png") + key("f1", PICKER) + "quit\n");
    EXPECT_TRUE(jobFileWith(FIXED_POINT_ITEM).empty()) << out;
    expectGolden("nomark.png", "import_truth_utf16_no_mark");
}

// A drawing of a current CAD program with a header value of 1,668
// characters in its line 32: no point depends on it, so every point is
// imported and the done box names nothing refused.
TEST_F(ImportTruthRun, ADrawingWithALongHeaderLineImportsEveryPoint)
{
    {
        std::ofstream out(root.host("Hard Disk/Jobs/HEADER.DXF"), std::ios::binary);
        out << "0\r\nSECTION\r\n2\r\nHEADER\r\n";
        for (int i = 0; i < 6; ++i)
            out << "9\r\n$VAR" << i << "\r\n1\r\nVALUE\r\n";
        out << "9\r\n$PROJECTNAME\r\n1\r\n" << std::string(1668, 'H') << "\r\n0\r\nENDSEC\r\n";
        out << "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
        for (int i = 1; i <= 5; ++i)
            out << "0\r\nPOINT\r\n8\r\nSURVEY\r\n10\r\n" << 1000 + i << ".125\r\n20\r\n" << 2000 + i
                << ".5\r\n30\r\n" << 10 + i << ".25\r\n";
        out << "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    }
    const std::string out = run(toTargetName() + key("f4", DXF_OPTIONS) + key("f4", DONE) + shot("done.png") +
                                key("f1", PICKER) + "quit\n");
    expectSoundJob();
    const std::string db = jobFileWith(FIXED_POINT_ITEM);
    ASSERT_FALSE(db.empty()) << out;
    const std::string points = starterframes::commandOutput(
        "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/integration/python/job_points.py '" + db + "' 2>&1");
    EXPECT_EQ(points, "DXF1 1001.125 2001.500\nDXF2 1002.125 2002.500\nDXF3 1003.125 2003.500\n"
                      "DXF4 1004.125 2004.500\nDXF5 1005.125 2005.500\n");
    expectGolden("done.png", "import_truth_done_long_header");
}
} // namespace importtruthrun
