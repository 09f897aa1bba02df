// The fixed-point exchange on a real fixed-point job of a fresh root: GSI8
// and GSI16 lines read into the pool and stored with the conflict modes,
// the shared resolver and the import transaction, and the export of the
// job as GSI lines through the output channel into a file of the root.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FormatterFixture.h"
#include "app/exchange/fixpoints/FixC.h"
#include "app/exchange/fixpoints/ImportConflict.h"
#include "app/exchange/fixpoints/ImportTransactionC.h"
#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "platform/CoreTypes.h"

namespace fixpointstest
{
const char* const FIXED = "FIXJOB";

class FixPointsTest : public formattertest::FormatterFixture
{
protected:
    void SetUp() override
    {
        FormatterFixture::SetUp();
        ASSERT_EQ(devSetStatus(136, 0), 0);
        FSJobC job;
        job.setName(FIXED);
        ASSERT_TRUE(job.setContentType(FS_CONTENT_FIXPOINT));
        ASSERT_TRUE(job.store());
    }
    static void storePoint(const char* id, double e = 1.0, double n = 2.0, double h = 3.0)
    {
        FSFixedPointC point;
        point.setJobName(FIXED);
        point.setPointId(id);
        point.setEasting(e);
        point.setNorthing(n);
        point.setHeight(h);
        ASSERT_TRUE(point.store()) << id;
    }
    static void storeExtended(const char* id, double second)
    {
        FSUgtFixedPointC point;
        point.setJobName(FIXED);
        point.setPointId(id);
        point.setEasting(1.0);
        point.setNorthing(2.0);
        point.setHeight(3.0);
        point.setSecondHeight(second);
        ASSERT_TRUE(point.store()) << id;
    }
    // The ids of the job in storage order.
    static std::vector<std::string> ids()
    {
        std::vector<std::string> out;
        FSFixedPointIteratorC it;
        it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
        if (!it.open(FIXED) || it.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            std::string id;
            FSStorageC::getInstance()->getTextId(ref, id);
            out.push_back(id);
        } while (!it.isLast() && it.next());
        return out;
    }
    static std::unique_ptr<FSFixedPointC> point(const char* id) { return loadFixedPoint(id, FIXED); }
    // One line scanned and stored: -1 when the scan found no point.
    static short import(const std::string& line, std::int32_t& mode, char* conflict = nullptr)
    {
        FixC fix(FIXED, false, true);
        fix.prepareImport();
        if (!fix.scanImportLine(line.c_str()))
            return -1;
        return fix.storeImportedPoint(mode, conflict);
    }
};

// A GSI8 word of the index's layout: index, info, unit digit, sign, data.
std::string word8(const std::string& head, const std::string& data)
{
    std::string padded = data;
    if (padded.size() < 8)
        padded.insert(0, 8 - padded.size(), '0');
    return head + "+" + padded + " ";
}

TEST_F(FixPointsTest, GsiLinesGiveAPointOnlyWithIdAndAPositionOrAHeight)
{
    const std::string id = word8("11....", "PT01");
    const std::string e = word8("81...0", "1000");
    const std::string n = word8("82...0", "2000");
    const std::string h = word8("83...0", "3500");
    struct CaseT
    {
        const char* what;
        std::string line;
        bool point;
    } const cases[] = {
        {"id, easting, northing", id + e + n, true},
        // The line end closes the last word as a blank does.
        {"no blank after the last word", id + e + n.substr(0, 15), true},
        {"id and height", id + h, true},
        {"id and easting", id + e, false},
        {"block number in the id word", word8("110001", "PT01") + e + n, true},
        {"GSI16", "*11....+000000000000PT01 81...0+0000000000001000 82...0+0000000000002000 ", true},
        {"a word reaching 26 characters", id + "81...0+00000000000000000000 " + n, false},
        {"no id", e + n, false},
    };
    for (const CaseT& c : cases)
    {
        std::int32_t mode = 0;
        const short r = import(c.line, mode);
        EXPECT_EQ(r == 0, c.point) << c.what << " " << r;
    }
    auto pt = point("PT01");
    ASSERT_NE(pt, nullptr);
    EXPECT_NEAR(pt->getEasting(), 1.0, 1e-9);
    EXPECT_NEAR(pt->getNorthing(), 2.0, 1e-9);
    // Lines without a point stored nothing: only the five good ones are in.
    EXPECT_EQ(ids().size(), 5u);
}

// The coordinate words by their unit digit: a value written as dashes (or
// blanks) is missing, never 0; a unit digit the format does not define, data
// that are no number and a value past what a job holds refuse the line.
TEST_F(FixPointsTest, GsiCoordinatesAreReadByTheirUnitOrRefused)
{
    const std::string e = word8("81...0", "1000");
    const std::string n = word8("82...0", "2000");
    struct CaseT
    {
        const char* what;
        std::string words; // after the id word
        bool refused;
        double east, north, height; // INVALID_DOUBLE: none; east 0: no point
    } const cases[] = {
        {"GSI16 height in dashes", "81..10+0000000000001000 82..10+0000000000002000 83..10+00000000000----- ", false,
         1.0, 2.0, INVALID_DOUBLE},
        {"GSI8 height in dashes, last word", e + n + "83...0+--------", false, 1.0, 2.0, INVALID_DOUBLE},
        {"height in blanks", e + n + "83...0+         ", false, 1.0, 2.0, INVALID_DOUBLE},
        {"ends with the northing", e + n.substr(0, 15), false, 1.0, 2.0, INVALID_DOUBLE},
        {"feet", word8("81...1", "1000") + word8("82...7", "20000") + "83...8-00350000 ", false,
         0.3048, 0.6096, -3.5},
        {"unit digit 9", word8("81...9", "1000") + n, true, 0, 0, 0},
        {"unit digit 2", e + n + word8("83...2", "1"), true, 0, 0, 0},
        {"unit digit 5 of the second height", e + n + word8("831..5", "1"), true, 0, 0, 0},
        {"letters", e + word8("82...0", "12AB"), true, 0, 0, 0},
        {"GSI16 past the coordinate fields", "81..10+9990000000000000 82..10+0000000000002000 ", true, 0, 0, 0},
    };
    int n16 = 0;
    for (const CaseT& c : cases)
    {
        const std::string pid = "U" + std::to_string(++n16);
        const bool gsi16 = c.words.find("..10+") != std::string::npos;
        const std::string line =
            gsi16 ? "*11....+" + std::string(16 - pid.size(), '0') + pid + " " + c.words : word8("11....", pid) + c.words;
        FixC fix(FIXED, false, true);
        fix.prepareImport();
        const bool scanned = fix.scanImportLine(line.c_str());
        EXPECT_EQ(fix.isLineRefused(), c.refused) << c.what;
        EXPECT_EQ(scanned, !c.refused) << c.what;
        if (!scanned)
            continue;
        std::int32_t mode = 0;
        ASSERT_EQ(fix.storeImportedPoint(mode, nullptr), 0) << c.what;
        auto p = point(pid.c_str());
        ASSERT_NE(p, nullptr) << c.what;
        EXPECT_NEAR(p->getEasting(), c.east, 1e-9) << c.what;
        EXPECT_NEAR(p->getNorthing(), c.north, 1e-9) << c.what;
        if (c.height == INVALID_DOUBLE)
            EXPECT_FALSE(isValidDouble(p->getHeight())) << c.what;
        else
            EXPECT_NEAR(p->getHeight(), c.height, 1e-9) << c.what;
    }
    // Only the readable lines' points.
    EXPECT_EQ(ids().size(), 5u);
}

// Lines of a damaged or cut file are damaged (the file import counts them as
// refused with the first line), never passed over as no point: a word cut short, in the
// middle or at the line's end, the id word's among them; a word without its
// index; half a position (one of easting and northing in dashes or missing)
// beside a height. The end-of-text mark of a serial
// transfer and a line without id stay no point line, not refused.
TEST_F(FixPointsTest, DamagedGsiLinesAreRefusedNotPassedOver)
{
    const std::string id = word8("11....", "R1");
    const std::string e = word8("81...0", "1000");
    const std::string n = word8("82...0", "2000");
    const std::string h = word8("83...0", "3500");
    struct CaseT
    {
        const char* what;
        std::string line;
        bool refused;
        bool point;
    } const cases[] = {
        {"a middle word cut short", id + "81...0+001000 " + n + h, true, false},
        {"the last word cut short", id + e + n + "83...0+0003", true, false},
        {"the id word cut short", "11....+0000R " + e + n, true, false},
        {"GSI16 last word cut short", "*11....+00000000000000R1 81..10+0000000000001000 82..10+00000000000", true,
         false},
        {"easting in dashes, northing and height", id + "81...0+-------- " + n + h, true, false},
        {"northing in dashes, easting and height", id + e + "82...0+-------- " + h, true, false},
        {"easting alone", id + e, true, false},
        {"northing and height, no easting", id + n + h, true, false},
        {"both in dashes, a height", id + "81...0+-------- 82...0+-------- " + h, false, true},
        // The id word damaged, the coordinates whole: still a point line
        // (a field book's "*0003+..." that lost its "11" index).
        {"GSI16 id word without its index", "*0003+0000000000000003 81..10+0000000000001000 82..10+0000000000002000 "
         "83..10+0000000000000300 ", true, false},
        {"GSI8 id word without its index", "....+000000R1 " + e + n, true, false},
        {"an id word whose index is no number", "?1....+000000R1 " + e + n + h, true, false},
        {"a coordinate word whose index is no number", id + e + n + "8?...0+00003500", true, false},
        {"the end-of-text mark", "\x1A", false, false},
        {"no id", e + n, false, false},
        // A field-book program's station lines (84 to 86, no point words)
        // with a word short: never a line the import takes, passed over.
        {"a station line, a middle word short", id + "84...0+1000 " + word8("85...0", "2000") + word8("86...0", "300"),
         false, false},
        {"a station line, the last word short", id + word8("84...0", "1000") + word8("85...0", "2000") + "87...0+15",
         false, false},
        {"a GSI16 station line, a word short",
         "*11....+0000000000000ST1 84..10+00000001000 85..10+0000000000002000 ", false, false},
        {"a station line, the id word without its index", "....+00000ST1 " + word8("84...0", "1000") +
         word8("85...0", "2000"), false, false},
        {"a measurement line, a word short", id + "21.324+1234567 " + word8("22.324", "9000000") +
         word8("31...0", "12345"), false, false},
        {"a measurement line, a word without index", id + "?1.324+12345670 " + word8("22.324", "9000000"), false,
         false},
        {"whole", id + e + n + h, false, true},
    };
    for (const CaseT& c : cases)
    {
        FixC fix(FIXED, false, true);
        fix.prepareImport();
        EXPECT_EQ(fix.scanImportLine(c.line.c_str()), c.point) << c.what;
        EXPECT_EQ(fix.isLineDamaged(), c.refused) << c.what;
        // Not the refusal of a value, which ends a serial receive.
        EXPECT_FALSE(fix.isLineRefused()) << c.what;
    }
}

TEST_F(FixPointsTest, SecondHeightAndRemarkMakeAnExtendedPoint)
{
    std::int32_t mode = 0;
    ASSERT_EQ(import(word8("11....", "X1") + word8("83...0", "1000") + word8("831..0", "123"), mode), 0);
    ASSERT_EQ(import(word8("11....", "X2") + word8("83...0", "1000") + word8("71....", "WALL"), mode), 0);
    auto x1 = loadUgtFixedPoint("X1", FIXED);
    ASSERT_NE(x1, nullptr);
    EXPECT_NEAR(x1->getSecondHeight(), 0.123, 1e-9);
    auto x2 = loadUgtFixedPoint("X2", FIXED);
    ASSERT_NE(x2, nullptr);
    EXPECT_STREQ(x2->getRemark(), "WALL");
}

TEST_F(FixPointsTest, ConflictModes)
{
    const std::string a = word8("11....", "A") + word8("83...0", "9000");
    storePoint("A");
    storePoint("A_1");
    storePoint("A_2");
    std::int32_t mode = IMPORT_RENAME_ONE;
    EXPECT_EQ(import(a, mode), IMPORT_STORED);
    EXPECT_EQ(mode, IMPORT_ASK);
    EXPECT_NE(point("A_3"), nullptr);

    char conflict[17] = {};
    EXPECT_EQ(import(a, mode, conflict), IMPORT_CONFLICT);
    EXPECT_STREQ(conflict, "A");

    mode = IMPORT_SKIP_ONE;
    EXPECT_EQ(import(a, mode), IMPORT_SKIPPED);
    EXPECT_EQ(mode, IMPORT_ASK);
    mode = IMPORT_SKIP_ALL;
    EXPECT_EQ(import(a, mode), IMPORT_SKIPPED);
    EXPECT_EQ(mode, IMPORT_SKIP_ALL);

    mode = IMPORT_OVERWRITE_ONE;
    EXPECT_EQ(import(a, mode), IMPORT_STORED);
    EXPECT_EQ(mode, IMPORT_ASK);
    EXPECT_NEAR(point("A")->getHeight(), 9.0, 1e-9);
    EXPECT_EQ(ids().size(), 4u);

    // A plain point is not overwritten by an extended one.
    mode = IMPORT_OVERWRITE_ALL;
    EXPECT_EQ(import(word8("11....", "A") + word8("83...0", "1000") + word8("831..0", "5"), mode),
              IMPORT_STORE_FAILED);
}

TEST_F(FixPointsTest, RenameCandidatesAndTheirEnd)
{
    char out[17] = {};
    renamedPointId("ABCDEFGHIJKLMNOP", 1, out);
    EXPECT_STREQ(out, "CDEFGHIJKLMNOP_1");
    renamedPointId("P1", 11, out);
    EXPECT_STREQ(out, "P1_11");

    storePoint("P1");
    for (int n = 1; n <= 11; ++n)
        storePoint(("P1_" + std::to_string(n)).c_str());
    std::int32_t mode = IMPORT_RENAME_ALL;
    EXPECT_EQ(import(word8("11....", "P1") + word8("83...0", "1000"), mode), IMPORT_REFUSED);
    EXPECT_EQ(ids().size(), 12u);
}

TEST_F(FixPointsTest, ImportedIdsAreLookedUpLiterally)
{
    storePoint("P1");
    storePoint("P2");
    FSFixedPointC star;
    star.setJobName(FIXED);
    star.setPointId("*");
    star.setHeight(7.0);
    std::int32_t mode = IMPORT_OVERWRITE_ALL;
    EXPECT_EQ(storeImportedFixedPoint(star, FIXED, mode, nullptr), IMPORT_STORED);
    EXPECT_EQ(ids(), (std::vector<std::string>{"P1", "P2", "*"}));
    EXPECT_NEAR(point("P1")->getHeight(), 3.0, 1e-9);
}

TEST_F(FixPointsTest, TransactionRollsBackUnlessCommitted)
{
    {
        ImportTransactionC transaction;
        ASSERT_TRUE(transaction.isOpen());
        storePoint("GONE");
    }
    EXPECT_TRUE(ids().empty());
    {
        ImportTransactionC transaction;
        storePoint("KEPT");
        EXPECT_TRUE(transaction.commit());
    }
    EXPECT_EQ(ids(), (std::vector<std::string>{"KEPT"}));
}

TEST_F(FixPointsTest, GsiExportReadsBackAsTheSamePoints)
{
    storePoint("PT1", 1.234, 5.678, 9.012);
    storeExtended("UG1", 0.5);
    storePoint("H1", INVALID_DOUBLE, INVALID_DOUBLE, 4.0);
    toFile(u"\\Internal Memory\\fix.gsi");
    std::vector<short> results;
    {
        FixC fix(FIXED, false, true);
        fix.prepareExport();
        ASSERT_TRUE(fix.startJob());
        for (int i = 0; i < 20; ++i)
        {
            results.push_back(fix.step());
            if (results.back() == FixC::STEP_DONE || results.back() == FixC::STEP_ERROR)
                break;
        }
    }
    GsiPrintfOutputHelperC::CleanUp();
    EXPECT_EQ(results, (std::vector<short>{12, 12, 12, 13}));
    const std::string bytes = fileBytes("Internal Memory/fix.gsi");
    // Into a second job, line by line, with the extended point's words.
    FSJobC job;
    job.setName("BACK");
    ASSERT_TRUE(job.setContentType(FS_CONTENT_FIXPOINT));
    ASSERT_TRUE(job.store());
    std::size_t at = 0;
    int stored = 0;
    while (at < bytes.size())
    {
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(at, end - at) + " ";
        at = end + 2;
        FixC fix("BACK", false, true);
        std::int32_t mode = 0;
        if (fix.scanImportLine(line.c_str()) && fix.storeImportedPoint(mode, nullptr) == 0)
            ++stored;
    }
    EXPECT_EQ(stored, 3) << bytes;
    auto pt1 = loadFixedPoint("PT1", "BACK");
    ASSERT_NE(pt1, nullptr);
    EXPECT_NEAR(pt1->getEasting(), 1.234, 1e-9);
    EXPECT_NEAR(pt1->getNorthing(), 5.678, 1e-9);
    auto ug1 = loadUgtFixedPoint("UG1", "BACK");
    ASSERT_NE(ug1, nullptr) << bytes;
    EXPECT_NEAR(ug1->getSecondHeight(), 0.5, 1e-9);
}

TEST_F(FixPointsTest, EmptyJobGivesNoGsiLine)
{
    toFile(u"\\Internal Memory\\empty.gsi");
    FixC fix(FIXED, false, true);
    ASSERT_TRUE(fix.startJob());
    EXPECT_EQ(fix.step(), FixC::STEP_DONE);
}
// User formats: an empty job gives the file header and footer only; a
// format without a coordinates line gives, with sendSyn, a line of the SYN
// byte for each point.
TEST_F(FixPointsTest, UserFormatEmptyJobAndSynLines)
{
    std::filesystem::create_directories(m_root.host("Internal Memory/Formats"));
    std::ofstream(m_root.host("Internal Memory/Formats/05-fix.frt"), std::ios::binary)
        << "@frt_orig\r\n%N Fix\r\n@BA\"HEAD\"\r\n$F \"%s\"011\r\n@BE\"FOOT\"\r\n";
    std::ofstream(m_root.host("Internal Memory/Formats/06-nofix.frt"), std::ios::binary)
        << "@frt_orig\r\n%N NoFix\r\n$M \"%s\"011\r\n";
    struct CaseT
    {
        const char* what;
        std::int32_t format;
        bool sendSyn;
        const char* id;
        std::string bytes;
    } const cases[] = {
        {"empty job", 5, false, nullptr, "HEAD\r\nFOOT\r\n"},
        {"a point, its line", 5, false, "P1", "HEAD\r\nP1\r\nFOOT\r\n"},
        {"no coordinates line, SYN", 6, true, nullptr, "\x16\r\n"},
        {"two points, SYN for each", 6, true, "P2", "\x16\r\n\x16\r\n"},
        {"no coordinates line, no SYN", 6, false, nullptr, ""},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.id != nullptr)
            storePoint(c.id);
        FormatListC list(false);
        ASSERT_EQ(list.selectFormat(c.format), 1);
        std::error_code ec;
        std::filesystem::remove(m_root.host("Internal Memory/user.txt"), ec);
        toFile(u"\\Internal Memory\\user.txt");
        std::string steps;
        short last = -1;
        {
            FixC fix(FIXED, c.sendSyn, true);
            fix.prepareExport();
            ASSERT_TRUE(fix.startJob());
            for (int i = 0; i < 20; ++i)
            {
                last = fix.step();
                steps += std::to_string(last) + " ";
                if (last == FixC::STEP_DONE || last == FixC::STEP_ERROR)
                    break;
            }
        }
        GsiPrintfOutputHelperC::CleanUp();
        EXPECT_EQ(last, FixC::STEP_DONE) << steps;
        EXPECT_EQ(fileBytes("Internal Memory/user.txt"), c.bytes) << steps;
    }
    CFormat::instance().reset();
}

// A height the point does not have (a COGO point computed in plan) prints
// what the format says for a value not held ("@Df" of the first format
// version, an empty text included), and the documented "0" where the format
// says nothing (the second version has no such directive): stored formats
// feed readers that want a number in every column. A height of 0 is a value
// and prints as one. The shipped DXF format states 0 itself (a drawing's
// coordinate group cannot be empty).
TEST_F(FixPointsTest, AHeightThePointDoesNotHavePrintsTheFormatsMissingText)
{
    const std::string v1 = "@t:FRT\n@i:CSV\n\n\n\n\n\n\n%N Vone\n\n";
    const std::string v1Line = "$1714000\"%s,%.3f,%.3f,%.3f\"01100000011208000000812080000008220800000083\n";
    std::filesystem::create_directories(m_root.host("Internal Memory/Formats"));
    std::filesystem::create_directories(m_root.host("Application Data"));
    std::filesystem::copy_file(std::filesystem::path(ORLA_RESOURCE_DIR) / "Application Data" / "DXF.FRT",
                               m_root.host("Application Data/DXF.FRT"),
                               std::filesystem::copy_options::overwrite_existing);
    struct CaseT
    {
        const char* what;
        const char* file; // "": DXF.FRT
        std::string text;
        std::int32_t position;
        std::string bytes;
    } const cases[] = {
        {"second version", "05-vtwo.frt", "@frt_orig\r\n%N Vtwo\r\n$F \"%s,%.3f,%.3f,%.3f\"011081082083\r\n", 5,
         "C1,1.500,2.500,0\r\nZ0,1.000,2.000,0.000\r\n"},
        {"first version without @Df", "06-vone.frt", v1 + v1Line, 6,
         "C1,1.500,2.500,0\r\nZ0,1.000,2.000,0.000\r\n"},
        {"first version, @Df empty", "07-vempty.frt", v1 + "@Df\n" + v1Line, 7,
         "C1,1.500,2.500,\r\nZ0,1.000,2.000,0.000\r\n"},
        {"first version, @Df-", "08-vdash.frt", v1 + "@Df-\n" + v1Line, 8,
         "C1,1.500,2.500,-\r\nZ0,1.000,2.000,0.000\r\n"},
        {"DXF", "", "", 4,
         "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1009\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\n"
         "ENTITIES\r\n"
         "0\r\nPOINT\r\n8\r\nPOINTS\r\n10\r\n1.5000\r\n20\r\n2.5000\r\n30\r\n0\r\n0\r\nTEXT\r\n8\r\nPOINTS\r\n10\r\n"
         "1.5000\r\n20\r\n2.5000\r\n30\r\n0\r\n40\r\n0.2\r\n1\r\nC1\r\n"
         "0\r\nPOINT\r\n8\r\nPOINTS\r\n10\r\n1.0000\r\n20\r\n2.0000\r\n30\r\n0.0000\r\n0\r\nTEXT\r\n8\r\nPOINTS\r\n10\r\n"
         "1.0000\r\n20\r\n2.0000\r\n30\r\n0.0000\r\n40\r\n0.2\r\n1\r\nZ0\r\n"
         "0\r\nENDSEC\r\n0\r\nEOF\r\n"},
    };
    for (const CaseT& c : cases)
        if (c.file[0] != '\0')
            std::ofstream(m_root.host(std::string("Internal Memory/Formats/") + c.file), std::ios::binary) << c.text;
    storePoint("C1", 1.5, 2.5, INVALID_DOUBLE);
    storePoint("Z0", 1.0, 2.0, 0.0);
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        FormatListC list(false);
        ASSERT_EQ(list.selectFormat(c.position), 1);
        std::error_code ec;
        std::filesystem::remove(m_root.host("Internal Memory/user.txt"), ec);
        toFile(u"\\Internal Memory\\user.txt");
        short last = -1;
        {
            FixC fix(FIXED, false, true);
            fix.prepareExport();
            ASSERT_TRUE(fix.startJob());
            for (int i = 0; i < 20 && last != FixC::STEP_DONE && last != FixC::STEP_ERROR; ++i)
                last = fix.step();
        }
        GsiPrintfOutputHelperC::CleanUp();
        EXPECT_EQ(last, FixC::STEP_DONE);
        EXPECT_EQ(fileBytes("Internal Memory/user.txt"), c.bytes);
    }
    CFormat::instance().reset();
}
} // namespace fixpointstest

