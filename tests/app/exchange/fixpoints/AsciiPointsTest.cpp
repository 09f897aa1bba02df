// The ASCII point files on real jobs of a fresh root: export lines by the
// operator's layout (status values) into a file, import lines into a
// fixed-point job with the shared conflict modes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FormatterFixture.h"
#include "app/exchange/ascii/AsciiExportC.h"
#include "app/exchange/ascii/AsciiImportC.h"
#include "app/exchange/fixpoints/ImportConflict.h"
#include "app/storage/FSCodingSchemeC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "platform/CoreTypes.h"

namespace asciipointstest
{
// The exports spell the same name as a u"" literal, so a change here must be made there too.
const char* const FIXED = "ASCJOB";

class AsciiPointsTest : public formattertest::FormatterFixture
{
protected:
    void SetUp() override
    {
        FormatterFixture::SetUp();
        FSJobC job;
        job.setName(FIXED);
        ASSERT_TRUE(job.setContentType(FS_CONTENT_FIXPOINT));
        ASSERT_TRUE(job.store());
        // Clears the header, the delimiter and every column, so no test starts with an earlier
        // layout.
        layout(0, 0, {});
    }
    // The export layout in the status values.
    static void layout(short header, short delimiter, std::vector<short> columns)
    {
        ASSERT_EQ(devSetStatus(ACI::STATUS_HEADER, header), 0);
        ASSERT_EQ(devSetStatus(ACI::STATUS_DELIMITER, delimiter), 0);
        // Columns that are not given become 0. All of them are written, so a short layout leaves
        // nothing of a longer one before it.
        columns.resize(ACI::EXPORT_COLUMNS, 0);
        for (int i = 0; i < ACI::EXPORT_COLUMNS; ++i)
            ASSERT_EQ(devSetStatus(static_cast<unsigned short>(ACI::STATUS_FIRST_COLUMN + i), columns[i]), 0);
    }
    static void storePoint(const char* id, double e, double n, double h)
    {
        FSFixedPointC point;
        point.setJobName(FIXED);
        point.setPointId(id);
        point.setEasting(e);
        point.setNorthing(n);
        point.setHeight(h);
        ASSERT_TRUE(point.store());
    }
    // Steps the exporter until it answers something other than 0, then returns the file's lines
    // without their CR LF. The flag tells a fixed-point job (true) from a measurement job (false).
    std::vector<std::string> exportLines(const char16_t* job, bool fixed)
    {
        std::vector<short> results;
        {
            // The inner block destroys the exporter before the file is read.
            ACI::AsciiExportC exporter(u"\\Internal Memory\\points.txt", job, fixed);
            // Bounds an exporter that never ends: at most 49 steps may answer 0, otherwise the
            // last result is not EXPORT_END and the check fails.
            for (int i = 0; i < 50; ++i)
            {
                results.push_back(exporter.writeNextLine());
                if (results.back() != 0)
                    break;
            }
            EXPECT_EQ(results.back(), ACI::AsciiExportC::EXPORT_END);
        }
        const std::string bytes = fileBytes("Internal Memory/points.txt");
        std::vector<std::string> lines;
        std::size_t at = 0;
        while (at < bytes.size())
        {
            std::size_t end = bytes.find("\r\n", at);
            // A last line without CR LF still counts, while a closing CR LF adds no empty line:
            // for "A\r\nB\r\n" the position goes 0, 3, 6 and stops at the size.
            if (end == std::string::npos)
                end = bytes.size();
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
};

TEST_F(AsciiPointsTest, ExportLinesFollowTheLayout)
{
    storePoint("P1", 10.5, 20.25, 3.0);
    layout(0, 0, {1, 2, 3, 4});
    EXPECT_EQ(exportLines(u"ASCJOB", true), (std::vector<std::string>{"P1,10.5000,20.2500,3.0000"}));
    // A column of 0 before used ones still takes a field, hence the leading semicolon; the unused
    // columns after the last one write nothing. The single expected line also shows that the
    // second export replaces the file of the first.
    layout(0, 3, {0, 1, 2});
    EXPECT_EQ(exportLines(u"ASCJOB", true), (std::vector<std::string>{";P1;10.5000"}));
    layout(1, 0, {1, 2, 3, 4});
    const auto lines = exportLines(u"ASCJOB", true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "PtID,Easting,Northing,Height");
    // The attribute column is eight fields in every row: the header names
    // each of them, so a reader keyed by the header finds every value.
    layout(1, 3, {1, 2, 5, 6, 3});
    const auto coded = exportLines(u"ASCJOB", true);
    ASSERT_EQ(coded.size(), 2u);
    EXPECT_EQ(coded[0], "PtID;Easting;Code;Info1;Info2;Info3;Info4;Info5;Info6;Info7;Info8;Northing");
    // Easting and northing stand ten semicolons apart: nine empty fields, one for the code and
    // eight for the attributes. With the one after the id that makes eleven, as in the header of
    // twelve names.
    EXPECT_EQ(coded[1], "P1;10.5000;;;;;;;;;;20.2500");
}

TEST_F(AsciiPointsTest, MeasurementJobRowsAndStationsWithMeasurementsOnly)
{
    // ST0 is followed directly by another station, so it has no measurement of its own and must
    // give no row. M1 is stored after ST1, which therefore gets one.
    FSStationC lonely;
    lonely.setPointId("ST0");
    stored(lonely);
    FSStationC station;
    station.setPointId("ST1");
    stored(station);
    FSMeasurementC m;
    m.setPointId("M1");
    m.setHz(0.5);
    m.setV(1.5);
    m.setSlopeDistance(12.5);
    m.setHasDistance(true);
    stored(m, 103);
    layout(0, 0, {1, 5, 6});
    const auto lines = exportLines(u"FMTJOB", false);
    ASSERT_EQ(lines.size(), 2u) << (lines.empty() ? "" : lines[0]);
    // Id, an empty code and eight empty attributes: nine delimiters.
    EXPECT_EQ(lines[0].substr(0, 3), "ST1");
    EXPECT_EQ(lines[1], "M1" + std::string(9, ','));
}

struct ImportCaseT
{
    // The case's label, printed when a check fails.
    const char* what;
    char16_t delimiter;
    std::vector<int> columns;
    std::u16string line;
    short result;
    // Compared only when the result is 0; refused lines carry zeros here.
    double e, n;
};

TEST_F(AsciiPointsTest, ImportLines)
{
    const std::u16string longField(64, u'A');
    const ImportCaseT cases[] = {
        {"semicolon", u';', {1, 2, 3}, u"P1;10.5;20.25", 0, 10.5, 20.25},
        {"blank runs", u' ', {1, 2, 3}, u"P2   10.5    20.25\n", 0, 10.5, 20.25},
        // The empty field counts as its column (the height); a northing
        // alone is no valid fixed point, so the easting comes last.
        {"empty column", u',', {1, 4, 3, 2}, u"P3,,10.5,20", 0, 20.0, 10.5},
        {"trailing blank in a number", u',', {1, 2, 3}, u"P4,10.5 ,20.25", 2, 0, 0},
        {"a 64-character field", u',', {1, 2, 3}, u"P5," + longField + u",1", 2, 0, 0},
        {"a code column with a value", u',', {1, 5}, u"P6,TREE", 2, 0, 0},
        {"a lone sign", u',', {1, 2, 3}, u"P7,-,1", 2, 0, 0},
        {"an empty line", u',', {1, 2, 3}, u"\n", 20, 0, 0},
    };
    for (const ImportCaseT& c : cases)
    {
        ACI::AsciiImportDefT def;
        std::strcpy(def.jobName, FIXED);
        def.delimiter = c.delimiter;
        def.columns = c.columns;
        // A new importer for each case, so no line count or state passes from one case to the
        // next.
        auto importer = ACI::AsciiImportC::create(&def);
        std::int32_t mode = IMPORT_ASK;
        EXPECT_EQ(importer->parseLine(c.line.c_str(), mode, nullptr), c.result) << c.what;
        if (c.result != 0)
            continue;
        // Rebuilds the id from the line's second character, so an accepted line must begin with P
        // and a single digit: "P2   10.5" gives "P2".
        char id[4] = {'P', static_cast<char>(c.line[1]), 0, 0};
        auto point = loadFixedPoint(id, FIXED);
        ASSERT_NE(point, nullptr) << c.what;
        if (c.e < INVALID_DOUBLE)
            EXPECT_NEAR(point->getEasting(), c.e, 1e-9) << c.what;
        EXPECT_NEAR(point->getNorthing(), c.n, 1e-9) << c.what;
    }
}

// Where the fields are not separated by commas, a file may write its numbers
// with a decimal comma (the usual form in most of Europe): a single comma
// between digits is the decimal mark, and the number arrives as exactly the
// one written with a point. What could be two numbers or none stays refused.
// In a comma file "1000,5" is two fields, as it always was.
TEST_F(AsciiPointsTest, ADecimalCommaIsReadWhereTheSeparatorIsNotAComma)
{
    // Marks the texts that must be refused; no real value in the table equals it.
    const double refused = INVALID_DOUBLE;
    const struct
    {
        const char16_t* text;
        double value;
    } numbers[] = {
        {u"1000,5", 1000.5},
        {u"-0,75", -0.75},
        {u"+12,125", 12.125},
        {u"5432109,8765", 5432109.8765},
        {u"0,1", 0.1},
        {u"1000.5", 1000.5},
        {u"1000", 1000.0},
        {u"1.000,5", refused},
        {u"1,000.5", refused},
        {u"1-2", refused},
        {u"1.2.3", refused},
        {u"1000/2", refused},
        {u"1,,5", refused},
        {u",5", refused},
        {u"5,", refused},
        {u"1,5,5", refused},
        {u"-,5", refused},
        {u"1,5*", refused},
    };
    // Each of the 4 times 18 combinations gets its own id, D0 to D71. No line meets a conflict,
    // and a refused line can be shown to have left no point.
    int count = 0;
    for (const char16_t separator : {u';', u'\t', u' ', u'|'})
        for (const auto& number : numbers)
        {
            const std::string id = "D" + std::to_string(count++);
            std::u16string line(id.begin(), id.end());
            line += separator;
            line += number.text;
            line += separator;
            // The northing has a decimal comma too, so the first line reads "D0;1000,5;20,25" and
            // each accepted line tests two numbers.
            line += u"20,25";
            // The separator is traced as a number because a tab or a blank would not show in the
            // message.
            SCOPED_TRACE(std::string(id) + " separator " + std::to_string(static_cast<int>(separator)));
            ACI::AsciiImportDefT def;
            std::strcpy(def.jobName, FIXED);
            def.delimiter = separator;
            def.columns = {1, 2, 3};
            auto importer = ACI::AsciiImportC::create(&def);
            std::int32_t mode = IMPORT_ASK;
            const short result = importer->parseLine(line.c_str(), mode, nullptr);
            auto point = loadFixedPoint(id.c_str(), FIXED);
            if (number.value == refused)
            {
                EXPECT_EQ(result, 2);
                EXPECT_EQ(importer->refusal(), ACI::AsciiImportImplC::REFUSAL_VALUE);
                // One bad number refuses the whole line, although its id and northing are valid.
                EXPECT_EQ(point, nullptr);
                continue;
            }
            EXPECT_EQ(result, IMPORT_STORED);
            ASSERT_NE(point, nullptr);
            // Compared exactly: the comma form must give the very same double as the literal with
            // a point, and a tolerance would hide a lost digit.
            EXPECT_EQ(point->getEasting(), number.value);
            EXPECT_EQ(point->getNorthing(), 20.25);
        }

    // The comma file: a comma always ends the field.
    const struct
    {
        const char* id;
        const char16_t* line;
        short result;
        double e, n, h;
    } commaLines[] = {
        {"K1", u"K1,1000,5,20", IMPORT_STORED, 1000.0, 5.0, 20.0},
        {"K2", u"K2,1000.5,20.25,3", IMPORT_STORED, 1000.5, 20.25, 3.0},
        {"K3", u"K3,1-2,5,20", 2, 0, 0, 0},
        {"K4", u"K4,1.2.3,5,20", 2, 0, 0, 0},
        {"K5", u"K5,1000/2,5,20", 2, 0, 0, 0},
    };
    for (const auto& c : commaLines)
    {
        SCOPED_TRACE(c.id);
        ACI::AsciiImportDefT def;
        std::strcpy(def.jobName, FIXED);
        // The delimiter stays at the default of the definition, which separates at commas. K1
        // therefore splits into K1, 1000, 5 and 20, and the 5 is the northing, not a decimal part.
        def.columns = {1, 2, 3, 4};
        auto importer = ACI::AsciiImportC::create(&def);
        std::int32_t mode = IMPORT_ASK;
        EXPECT_EQ(importer->parseLine(c.line, mode, nullptr), c.result);
        auto point = loadFixedPoint(c.id, FIXED);
        if (c.result != IMPORT_STORED)
        {
            EXPECT_EQ(point, nullptr);
            continue;
        }
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->getEasting(), c.e);
        EXPECT_EQ(point->getNorthing(), c.n);
        EXPECT_EQ(point->getHeight(), c.h);
    }
}

TEST_F(AsciiPointsTest, FirstLineSkipsEarlierLinesAndConflictsAsk)
{
    ACI::AsciiImportDefT def;
    std::strcpy(def.jobName, FIXED);
    // The first two calls are skipped whatever they hold, and the third is the first to be read.
    def.firstLine = 3;
    // Id and height alone make a valid fixed point.
    def.columns = {1, 4};
    // One importer serves all the calls below, since it counts the lines passed to it.
    auto importer = ACI::AsciiImportC::create(&def);
    std::int32_t mode = IMPORT_ASK;
    EXPECT_EQ(importer->parseLine(u"Id,H", mode, nullptr), IMPORT_SKIPPED);
    EXPECT_EQ(importer->parseLine(u"--", mode, nullptr), IMPORT_SKIPPED);
    EXPECT_EQ(importer->parseLine(u"Q1,5", mode, nullptr), IMPORT_STORED);
    // Room for an id of 16 characters and its terminator.
    char conflict[17] = {};
    // The id is taken, so in the asking mode the line is not stored and the id is handed back for
    // the question to the operator.
    EXPECT_EQ(importer->parseLine(u"Q1,6", mode, conflict), IMPORT_CONFLICT);
    EXPECT_STREQ(conflict, "Q1");
    // The answer is given by passing the same line again with another mode; the point then goes in
    // under the id with "_1" added.
    mode = IMPORT_RENAME_ONE;
    EXPECT_EQ(importer->parseLine(u"Q1,6", mode, nullptr), IMPORT_STORED);
    EXPECT_NE(loadFixedPoint("Q1_1", FIXED), nullptr);
}
} // namespace asciipointstest
