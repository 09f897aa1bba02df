// The IDEX writer on real job files under a fresh root: the header forms,
// the code list, the rows of every table, the units, the step results and
// a failing output, each written through the output channel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "IdexWriterFixture.h"
#include "app/exchange/idex/IdexJobSections.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/interface/TSCOMStrEventC.h"
#include "support/FileSizeLimitC.h"

namespace
{
using namespace idexwritertest;

// Rows are split by values(), so the indexes used in the tests follow this column order: 0 is
// PointNo, 2 is East, 5 is Code and 7 is CLASS. The leading tab belongs to the line, as it is
// compared whole.
const char* const POINTS_START = "\tPOINTS (PointNo, PointID, East, North, Elevation, Code, Date, CLASS)";
// Eleven columns: index 2 is CfgNo, which ties a row to a CONFIGS row, and index 10 is Flags.
const char* const SLOPE_START =
    "\tSLOPE (TgtNo, TgtID, CfgNo, Hz, Vz, SDist, RefHt, Date, Ppm, ApplType, Flags)";

// Gives the text the writer is expected to put in a cell, six decimals, so a test can compare
// strings: 1013.25 / 1.3332 becomes "760.013501".
std::string real(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

class IdexWriterTest : public IdexWriterFixture
{
protected:
    // The mode selects the form: 5 gives the short header, 0 the long one with UNITS and PROJECT.
    std::vector<std::string> header(std::int32_t mode)
    {
        return blockLines([&] { EXPECT_EQ(idexWriteBlock(0, mode, 1, 1), 0); });
    }
    // The SLOPE rows of every station, after the configurations.
    std::vector<std::string> slopeRows()
    {
        // Both blocks go into one file, the configurations first, as in a whole export, where
        // CONFIGS stands before SETUP and SLOPE.
        const auto lines = blockLines([] {
            idexWriteBlock(41, 0, 1, 0);
            idexWriteBlock(43, 0, 0, 1);
        });
        std::vector<std::string> rows;
        bool in = false;
        for (const std::string& line : lines)
        {
            // The start line switches collecting on and the end line switches it off, and neither
            // becomes a row. This gathers the tables of several stations in file order, while
            // rowsOf() stops after the first table it finds.
            if (line == SLOPE_START || line == "\tEND SLOPE")
                in = line == SLOPE_START;
            else if (in)
                rows.push_back(line);
        }
        return rows;
    }
};

TEST_F(IdexWriterTest, TheShortAndTheLongHeader)
{
    EXPECT_EQ(header(5), (std::vector<std::string>{"HEADER", "\tVERSION 1.20", "\tSYSTEM\t\"TS-07\"", "END HEADER"}));
    // The job record's name, creator and creation time; an unknown job has
    // the empty statements and no date.
    FSJobC job;
    job.setName("DATED");
    job.setCreator("ANNA");
    // The date is written day first, in line with TIME DMY in the UNITS lines: 5 March 2021, 14:07
    // becomes 05-03-2021/14:07:00.0.
    job.setCreationTime(TimeStampT::fromDate(2021, 3, 5, 14, 7, 0));
    ASSERT_TRUE(job.setContentType(FS_CONTENT_MEASUREMENT));
    ASSERT_TRUE(job.store());
    ASSERT_EQ(devSetSysAscii(913, "DATED"), 0);
    const std::vector<std::string> units = {"\tUNITS",         "\t\tANGULAR GRADS", "\t\tLINEAR  METRE",
                                            "\t\tTEMP    CELSIUS", "\t\tPRESS   HPA",   "\t\tTIME    DMY",
                                            "\tEND UNITS"};
    // The long form has a tab after the version number and the short form has none. The lines are
    // compared exactly, so the two must not be unified.
    std::vector<std::string> dated = {"HEADER", "\tVERSION 1.20\t", "\tSYSTEM\t\"TS-07\""};
    dated.insert(dated.end(), units.begin(), units.end());
    // The copy has to be taken here, before the PROJECT lines of the dated job are appended,
    // because both expectations share just the lines up to END UNITS.
    std::vector<std::string> unknown = dated;
    dated.insert(dated.end(), {"\tPROJECT", "\t\tNAME\t\"DATED\"", "\t\tOPERATOR\t\"ANNA\"",
                               "\t\tCREATION_DATE\t05-03-2021/14:07:00.0", "\tEND PROJECT", "END HEADER"});
    EXPECT_EQ(header(0), dated);
    // No job of this name was stored. NAME and OPERATOR still appear with empty quotes, but the
    // CREATION_DATE line is missing altogether.
    ASSERT_EQ(devSetSysAscii(913, "NOJOB"), 0);
    unknown.insert(unknown.end(), {"\tPROJECT", "\t\tNAME\t\"\"", "\t\tOPERATOR\t\"\"", "\tEND PROJECT", "END HEADER"});
    EXPECT_EQ(header(0), unknown);
    // The short mode lasts for its call only.
    EXPECT_EQ(idexGetHeaderMode(), 0);
}

TEST_F(IdexWriterTest, QuotesAreEscapedThenCut)
{
    // The size counts the terminator, so 17 keeps at most 16 characters and 3 turns abc" into ab.
    // The row of quotes ends as eight whole escaped pairs, exactly 16 characters. A size of 50 is
    // refused with result 2, and the text stays as it was.
    struct CaseT
    {
        const char* text;
        std::size_t size;
        const char* expected;
        short result;
    } const cases[] = {
        {"plain", 17, "plain", 0},
        {"a\"b", 17, "a\\\"b", 0},
        {"\"\"\"\"\"\"\"\"\"", 17, "\\\"\\\"\\\"\\\"\\\"\\\"\\\"\\\"", 0},
        {"abc\"", 3, "ab", 0},
        {"x\"", 50, "x\"", 2},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The function changes the text in place, so each case gets a fresh zeroed buffer, with
        // room for the added backslashes.
        char text[100] = {};
        std::snprintf(text, sizeof text, "%s", c.text);
        EXPECT_EQ(idexEscapeQuotes(text, c.size), c.result);
        EXPECT_STREQ(text, c.expected);
    }
    // A 16-character instrument name with quotes: cut to 16 after escaping,
    // in the header and the INSTRUMENTS row alike.
    m_values->model = "\"TS\"-07 Premium1";
    // The model has 16 characters, and its two backslashes make 18. The cut back to 16 therefore
    // drops the final "m1".
    const std::string name = "\\\"TS\\\"-07 Premiu";
    EXPECT_EQ(header(5)[2], "\tSYSTEM\t\"" + name + "\"");
    const auto lines = blockLines([] { idexWriteBlock(40, 0, 1, 1); });
    EXPECT_EQ(lines, (std::vector<std::string>{"THEODOLITE", "\tINSTRUMENTS (Name, TheoNo, EDMNo, V_TYPE)",
                                               "\t\t\"" + name + "\",\t" +
                                                   std::to_string(static_cast<int>(devGetSysValueOr(12, 0.0))) +
                                                   ",\t0,\tZENITH;",
                                               "\tEND INSTRUMENTS", "END THEODOLITE"}));
}

TEST_F(IdexWriterTest, AnEmptyCodeListIsAShortHeaderAndEmptyTables)
{
    // A code list export uses the short header, so DEFINITIONS starts at index 4. With no codes
    // stored, the default layer row is still written, and CODES and ATTRIBUTES keep their start
    // and end lines.
    const auto lines = exportLines(IdexWriterC::KIND_CODE_LIST);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "HEADER", "\tVERSION 1.20", "\tSYSTEM\t\"TS-07\"", "END HEADER", "DEFINITIONS",
                         "\tLAYERS (LayerNo, Name)", "\t  1,\t\"Default\";", "\tEND LAYERS", "\tCODELIST",
                         "\t\tNAME\t\"\"", "\t\tCODES (Code, Name, OBJTYPE, LayerNo, Shortcut)", "\t\tEND CODES",
                         "\t\tATTRIBUTES (Attribute, Code, Default, DATATYPE, MANDATORY, HIDDEN)",
                         "\t\tEND ATTRIBUTES", "\tEND CODELIST", "END DEFINITIONS"}));
    // Two steps return 0 to ask for another call, and the third returns 29, the result for a
    // completed file.
    EXPECT_EQ(results, (std::vector<short>{0, 0, 29}));
}

TEST_F(IdexWriterTest, CodeRowsAndAttributeRows)
{
    FSCodelistNameC name;
    name.setName("Roads");
    ASSERT_TRUE(name.store());
    // This value is the active list number and comes out as TEMPLATE_ID 3. The fixture sets it to
    // 0 for each test.
    ASSERT_EQ(devSetSysValue(427, 3.0, false), 0);
    // Each tuple is name, type, value, flag. Types 1, 2 and 3 become INT, REAL and TEXT; flag 2
    // sets MANDATORY and flag 1 HIDDEN. "Species" holds 12 and is still quoted, so the type
    // decides on quotes and not the content. The attribute of type 0 and the one without a name
    // get no row, yet "Count" after them does, so a gap does not end the list.
    code("TREE", "Tree \"old\"", 5, 1,
         {{"Height", 2, "12", 2}, {"Species", 3, "12", 1}, {"Zero", 0, "x", 0}, {"", 1, "7", 0}, {"Count", 1, "7", 0}});
    // A code number of -1 leaves the Shortcut cell empty, and object type 5 leaves OBJTYPE empty.
    // The next code shows that number 0 is a real value and is written as 0.
    code("KERB", "Kerb", -1, 5, {});
    code("AREA", "Area", 0, 3, {});
    const auto lines = exportLines(IdexWriterC::KIND_CODE_LIST);
    ASSERT_GE(lines.size(), 11u);
    // With a list name there are two tabs before the value, but one tab when the list has no name,
    // as the empty list test expects.
    EXPECT_EQ(lines[9], "\t\tNAME\t\t\"Roads\"");
    EXPECT_EQ(lines[10], "\t\tTEMPLATE_ID\t3");
    EXPECT_EQ(rowsOf(lines, "CODES ("), (std::vector<std::string>{"\t\t  \"TREE\",\t\"Tree \\\"old\\\"\",\tPOINT,\t1,\t5;",
                                                                 "\t\t  \"KERB\",\t\"Kerb\",\t,\t1,\t;",
                                                                 "\t\t  \"AREA\",\t\"Area\",\tPOLYGON,\t1,\t0;"}));
    EXPECT_EQ(rowsOf(lines, "ATTRIBUTES ("),
              (std::vector<std::string>{"\t\t  \"Height\",\t\"TREE\",\t12,\tREAL,\tYES,\tNO;",
                                        "\t\t  \"Species\",\t\"TREE\",\t\"12\",\tTEXT,\tNO,\tYES;",
                                        "\t\t  \"Count\",\t\"TREE\",\t7,\tINT,\tNO,\tNO;"}));
    // One count per code of the attribute pass.
    EXPECT_EQ(written, 3);
    // The serial interface's DEFINITIONS block holds the same lines.
    const auto block = blockLines([] { EXPECT_EQ(idexWriteBlock(4, 0, 0, 0), 0); });
    // The first four lines of the export are the short header, which the block does not write, so
    // the comparison starts behind them.
    EXPECT_EQ(block, std::vector<std::string>(lines.begin() + 4, lines.end()));
    // Active list 0: no TEMPLATE_ID line.
    ASSERT_EQ(devSetSysValue(427, 0.0, false), 0);
    EXPECT_EQ(exportLines(IdexWriterC::KIND_CODE_LIST)[10], "\t\tCODES (Code, Name, OBJTYPE, LayerNo, Shortcut)");
}

TEST_F(IdexWriterTest, AMeasurementJobWithOneStationAndOnePoint)
{
    // The records are stored in the order of a survey: corrections, then the station, then its
    // measurement. The METEO row and the CONFIGS row come from this sequence.
    corrections();
    const FSRecordRefT st = station("ST1");
    observation("P1", 1.0, 1.5707963267948966, 25.0);
    // The header lines are taken from the header block itself, so this test depends on the rest of
    // the file and also shows that both ways write the same header.
    const auto head = header(0);
    const auto lines = exportLines(IdexWriterC::KIND_MEASUREMENTS);
    std::vector<std::string> expected = head;
    expected.insert(expected.end(),
                    {"DATABASE", POINTS_START, "<row>", "<row>",
                     "\t\tTHEMINFO (PointNo, PointID, Attribute, Value)", "\t\tEND THEMINFO",
                     "\t\tANNOTATIONS (PointNo, PointID, Annotation)", "\t\tEND ANNOTATIONS", "\tEND POINTS",
                     "END DATABASE", "METEO", "\tELEMENTS (StnNo, StnID, Date, DryTemp, AtmPress, RefCoeff)", "<row>",
                     "\tEND ELEMENTS", "END METEO", "THEODOLITE", "\tINSTRUMENTS (Name, TheoNo, EDMNo, V_TYPE)",
                     "<row>", "\tEND INSTRUMENTS", "\tCONFIGS (CfgNo, InstrName, Date, AddConst)", "<row>",
                     "\tEND CONFIGS", "\tSETUP", "\t\tSTN_NO\t" + key(st), "\t\tSTN_ID\t\"ST1\"",
                     "\t\tINST_HT\t1.500000;", "\tEND SETUP", SLOPE_START, "<row>", "\tEND SLOPE",
                     "END THEODOLITE"});
    // With the rows masked, this checks the order and nesting of the tables, and the values are
    // checked separately below. The INST_HT line ends in ';' too but starts with a letter, so
    // shape() leaves it as it is.
    EXPECT_EQ(shape(lines), expected);
    const auto points = rowsOf(lines, "POINTS (");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(values(points[0]).back(), "MEAS");
    // Measured points come before stations, so the station is the second row. Its date cell keeps
    // a trailing tab, because the row has a tab before the ",\t" separator at which values()
    // splits.
    EXPECT_EQ(values(points[1]), (std::vector<std::string>{key(st), "\"ST1\"", "100.000000", "200.000000",
                                                           "10.000000", "\"\"", "04-05-2026/03:02:01.0\t", "FIX"}));
    // Only the last step completes the file.
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.back(), 29);
    // Each step before the last must return 0, so an error in the middle of the export would show
    // up here.
    EXPECT_EQ(std::count(results.begin(), results.end(), 0), static_cast<long>(results.size()) - 1);
    // Two POINTS rows and the two counts of the station's setup.
    EXPECT_EQ(written, 4);
}

TEST_F(IdexWriterTest, PointRowsKeepEveryColumn)
{
    // A measured point without a station has no coordinates; a stake-out
    // point without easting and height is left out.
    const FSRecordRefT lone = observation("LONE", 1.0, 1.5, 10.0);
    FSStakeoutGivenPointC stake;
    stake.setPointId("S1");
    stake.setEasting(INVALID_DOUBLE);
    // The northing is valid on purpose: one horizontal coordinate without the other does not make
    // a row.
    stake.setNorthing(5.0);
    stake.setHeight(INVALID_DOUBLE);
    store(stake);
    const auto measured = rowsOf(blockLines([] { idexWriteBlock(29, 1, 1, 1); }), "POINTS (");
    // Missing coordinates of a measured point are written as ", , , ," with blanks instead of
    // tabs. values() would not split these cells, so the whole row is compared.
    EXPECT_EQ(measured, (std::vector<std::string>{"\t\t" + key(lone) + ",\t\"LONE\", , , ,\"\",\t04-05-2026/03:02:01.0\t,\tMEAS;"}));
    EXPECT_TRUE(rowsOf(blockLines([] { idexWriteBlock(29, 9, 1, 1); }), "POINTS (").empty());

    // Fixed points, exported by name: that job becomes the current one.
    makeJob(FIXED_JOB, FS_CONTENT_FIXPOINT);
    // The four points cover the combinations: complete, no height, height alone, and nothing. F2
    // and H3 keep empty cells so that the later columns stay in place, and N4 gets no row, which
    // leaves three.
    fixedPoint(FIXED_JOB, "F1", 1000.125, 2000.5, 101.25);
    fixedPoint(FIXED_JOB, "F2", 1010.0, 2010.0, INVALID_DOUBLE);
    fixedPoint(FIXED_JOB, "H3", INVALID_DOUBLE, INVALID_DOUBLE, 99.5);
    fixedPoint(FIXED_JOB, "N4", INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE);
    const auto lines = exportLines(IdexWriterC::KIND_FIXED_POINTS, u"FIX");
    char current[18] = {};
    devGetSysAscii(913, current);
    EXPECT_STREQ(current, FIXED_JOB);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "\t\tNAME\t\"FIX\""), lines.end());
    const auto rows = rowsOf(lines, "POINTS (");
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::vector<std::string>> expected = {
        {"\"F1\"", "1000.125000", "2000.500000", "101.250000", "\"\"", "\t", "FIX"},
        {"\"F2\"", "1010.000000", "2010.000000", "", "\"\"", "\t", "FIX"},
        {"\"H3\"", "", "", "99.500000", "\"\"", "\t", "FIX"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        auto v = values(rows[i]);
        // PointNo is a key derived from the record and not known here, so it is removed before
        // comparing. The date cell of these points holds just the tab.
        v.erase(v.begin());
        EXPECT_EQ(v, expected[i]) << rows[i];
    }
    // The fixed-point layout: THEODOLITE holds only INSTRUMENTS.
    ASSERT_GE(lines.size(), 8u);
    // The last eight lines begin with the final point row, which shows that no THEMINFO or
    // ANNOTATIONS table follows it in this layout.
    const std::vector<std::string> tail(lines.end() - 8, lines.end());
    EXPECT_EQ(shape(tail), (std::vector<std::string>{"<row>", "\tEND POINTS", "END DATABASE", "THEODOLITE",
                                                     "\tINSTRUMENTS (Name, TheoNo, EDMNo, V_TYPE)", "<row>",
                                                     "\tEND INSTRUMENTS", "END THEODOLITE"}));
}

TEST_F(IdexWriterTest, ObservationValuesAndFlags)
{
    const double pi = 3.141592653589793;
    struct CaseT
    {
        const char* what;
        double hz, v, distance;
        bool hzRight;
        const char* hzText;
        const char* vText;
        const char* distanceText;
        // Angles are in radians and come out in grads: 1.0 is 63.661977, and counterclockwise it
        // is 400 - 63.661977 = 336.338023 with the seventh flag set. The last two cases print the
        // same 200.000000 but differ in the eighth flag, so that flag is decided on the stored
        // angle and not on the rounded text.
        const char* flags;
    } const cases[] = {
        {"clockwise", 1.0, pi / 2, 25.0, true, "63.661977", "100.000000", "25.000000", "00000000"},
        {"counterclockwise", 1.0, pi / 2, 25.0, false, "336.338023", "100.000000", "25.000000", "00000010"},
        {"no distance", 1.0, pi / 2, 0.0, true, "63.661977", "100.000000", "0.000000", "00000000"},
        {"V exactly pi", 1.0, pi, 25.0, true, "63.661977", "200.000000", "25.000000", "00000001"},
        {"V below limit", 1.0, 3.1415926535, 25.0, true, "63.661977", "200.000000", "25.000000",
         "00000000"},
    };
    const FSRecordRefT c = corrections();
    station("ST1");
    for (const CaseT& k : cases)
        observation(k.what, k.hz, k.v, k.distance, false, k.hzRight);
    const auto rows = slopeRows();
    // Rows are matched to cases by position, so the counts must agree before the loop. The point
    // IDs checked below confirm the order.
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const CaseT& k = cases[i];
        SCOPED_TRACE(k.what);
        const auto v = values(rows[i]);
        ASSERT_EQ(v.size(), 11u) << rows[i];
        EXPECT_EQ(v[1], "\"" + std::string(k.what) + "\"");
        // One corrections record and one reflector constant give a single configuration, so the
        // rows all refer to number 1.
        EXPECT_EQ(v[2], "1");
        EXPECT_EQ(v[3], k.hzText);
        EXPECT_EQ(v[4], k.vText);
        EXPECT_EQ(v[5], k.distanceText);
        EXPECT_EQ(v[6], "1.500000");
        EXPECT_EQ(v[7], "04-05-2026/03:02:01.0");
        EXPECT_EQ(v[9], "107");
        EXPECT_EQ(v[10], k.flags);
    }
    (void)c;
}

TEST_F(IdexWriterTest, StationsSharingACorrectionsRecord)
{
    corrections();
    const FSRecordRefT a = station("A");
    observation("A1", 1.0, 1.5, 10.0);
    const FSRecordRefT b = station("B");
    observation("B1", 1.0, 1.5, 10.0);
    const auto lines = exportLines(IdexWriterC::KIND_MEASUREMENTS);
    const auto elements = rowsOf(lines, "ELEMENTS (");
    // Both stations use the same corrections record, so it gets one ELEMENTS row, under the first
    // station, and one CONFIGS row. B has no row of its own.
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(values(elements[0]),
              (std::vector<std::string>{key(a), "\"A\"", "04-05-2026/03:02:01.0", "12.000000", "1013.250000",
                                        "0.130000"}));
    EXPECT_EQ(rowsOf(lines, "CONFIGS (").size(), 1u);
    const auto slope = rowsOf(lines, "SLOPE (");
    int tables = 0;
    // The lines are walked directly because rowsOf() returns just the first SLOPE table. The row
    // after each start line must refer to configuration 1, so the number does not start again or
    // move on with the second station.
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i] != SLOPE_START)
            continue;
        ++tables;
        ASSERT_LT(i + 1, lines.size());
        EXPECT_EQ(values(lines[i + 1])[2], "1") << lines[i + 1];
    }
    EXPECT_EQ(tables, 2);
    (void)b;
    (void)slope;
}

TEST_F(IdexWriterTest, StationCodesAreAnnotations)
{
    codedStation("PLAIN", "");
    const FSRecordRefT coded = codedStation("CODED", "WALL");
    // The station with an empty code gets no row. ANNOTATIONS is nested in POINTS, so its rows
    // have three tabs.
    const auto rows = rowsOf(blockLines([] { idexWriteBlock(29, 4, 0, 0); }), "ANNOTATIONS (");
    EXPECT_EQ(rows, (std::vector<std::string>{"\t\t\t" + key(coded) + ",\t\"CODED\",\t\"WALL\";"}));
}

TEST_F(IdexWriterTest, AFlaggedMeasurementCountsOnlyForItsCorrectionsRecord)
{
    // The scheme holds the attribute names and a coding record holds the values, paired by index.
    // The scheme is stored first because each coding needs its reference.
    FSCodingSchemeC scheme;
    scheme.setAttributeName(0, "Height");
    scheme.setAttributeName(1, "Kind");
    const FSRecordRefT schemeRef = store(scheme);
    auto coding = [&](const char* id) {
        FSThematicCodingValueC value;
        value.setCode("TREE");
        value.setPointId(id);
        value.setAttributeValue(0, "12.5");
        value.setAttributeType(0, 2);
        value.setAttributeValue(1, "Oak");
        value.setAttributeType(1, 3);
        value.setCodingSchemeRef(schemeRef);
        return store(value);
    };
    // The order decides the result: HIDDEN falls under the first corrections record and KEPT under
    // the second.
    const FSRecordRefT c1 = corrections();
    const FSRecordRefT st = station("ST1");
    {
        FSMeasurementC m;
        m.setPointId("HIDDEN");
        m.setFlag(true);
        m.setLinkedRef(coding("HIDDEN"));
        // This constant serves as a marker: it returns as AddConst 0.010000 in the first CONFIGS
        // row, which shows that the flagged measurement still produced a configuration.
        m.setReflectorConstant(0.01);
        store(m);
    }
    corrections();
    FSMeasurementC kept;
    kept.setPointId("KEPT");
    kept.setHasDistance(true);
    kept.setSlopeDistance(10.0);
    kept.setV(1.5);
    kept.setLinkedRef(coding("KEPT"));
    const FSRecordRefT keptRef = store(kept);
    const auto lines = exportLines(IdexWriterC::KIND_MEASUREMENTS);

    const auto points = rowsOf(lines, "POINTS (");
    // The two rows are KEPT and the station. HIDDEN is absent here, and its coding is absent from
    // THEMINFO.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(values(points[0])[1], "\"KEPT\"");
    EXPECT_EQ(values(points[0])[5], "\"TREE\"");
    EXPECT_EQ(rowsOf(lines, "THEMINFO ("),
              (std::vector<std::string>{"\t\t\t" + key(keptRef) + ",\t\"KEPT\",\t\"Height\",\t12.5;",
                                        "\t\t\t" + key(keptRef) + ",\t\"KEPT\",\t\"Kind\",\t\"Oak\";"}));
    // The flagged measurement's corrections record opens the ELEMENTS row
    // of the station and the first configuration.
    const auto elements = rowsOf(lines, "ELEMENTS (");
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(values(elements[0])[0], key(st));
    const auto configs = rowsOf(lines, "CONFIGS (");
    ASSERT_EQ(configs.size(), 2u);
    EXPECT_EQ(values(configs[0])[3], "0.010000");
    const auto slope = rowsOf(lines, "SLOPE (");
    ASSERT_EQ(slope.size(), 1u);
    EXPECT_EQ(values(slope[0])[1], "\"KEPT\"");
    // KEPT refers to configuration 2: the numbers are not closed up when the measurement behind
    // configuration 1 is left out of SLOPE.
    EXPECT_EQ(values(slope[0])[2], "2");
    (void)c1;
}

TEST_F(IdexWriterTest, UnitLinesAndTheValuesUnderThem)
{
    struct CaseT
    {
        short angle, distance, temperature, pressure;
        const char* angular;
        const char* linear;
        const char* temp;
        const char* press;
        // These are the factor for lengths and the finished values for the other two. Under case
        // two, 100 m becomes about 328.083990, 1013.25 hPa becomes 760.013501, and 12 degrees
        // Celsius becomes 12 * 1.8 + 32 = 53.6.
        double lengthFactor, pressureValue, temperatureValue;
    } const cases[] = {
        {0, 0, 0, 0, "ANGULAR GRADS", "LINEAR  METRE", "TEMP    CELSIUS", "PRESS   HPA", 1.0, 1013.25, 12.0},
        {1, 1, 1, 1, "ANGULAR DEGS", "LINEAR  US_SURVEY_FEET", "TEMP    FAHRENHEIT", "PRESS   MMHG", 1 / 0.3048,
         1013.25 / 1.3332, 53.6},
        {2, 2, 0, 4, "ANGULAR DMS", "LINEAR  INT_FEET", "TEMP    CELSIUS", "PRESS   INHG", 1 / 0.3048,
         1013.25 / 33.8638, 12.0},
        // Feet and inches are written in metres; the pressure units without
        // a word of the format in hPa.
        {3, 7, 0, 2, "ANGULAR USER 16.000", "LINEAR  METRE", "TEMP    CELSIUS", "PRESS   HPA", 1.0, 1013.25, 12.0},
        {0, 0, 0, 3, "ANGULAR GRADS", "LINEAR  METRE", "TEMP    CELSIUS", "PRESS   HPA", 1.0, 1013.25, 12.0},
        {0, 0, 0, 5, "ANGULAR GRADS", "LINEAR  METRE", "TEMP    CELSIUS", "PRESS   HPA", 1.0, 1013.25, 12.0},
        {0, 0, 0, 6, "ANGULAR GRADS", "LINEAR  METRE", "TEMP    CELSIUS", "PRESS   HPA", 1.0, 1013.25, 12.0},
    };
    // The records are stored once, before the loop. Just the settings change between cases, so
    // differences in the files come from the conversion at writing.
    corrections();
    station("ST1", 100.0, 200.0, 10.0);
    observation("P1", 1.0, 1.5, 10.0);
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(std::string(c.linear) + " " + c.press);
        ASSERT_EQ(devSetStatus(40, c.angle), 0);
        ASSERT_EQ(devSetStatus(41, c.distance), 0);
        ASSERT_EQ(devSetStatus(42, c.temperature), 0);
        ASSERT_EQ(devSetStatus(43, c.pressure), 0);
        const auto lines = exportLines(IdexWriterC::KIND_MEASUREMENTS);
        ASSERT_GT(lines.size(), 8u);
        // HEADER, VERSION, SYSTEM and UNITS take indexes 0 to 3, so the four unit lines follow at
        // 4 to 7.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 8),
                  (std::vector<std::string>{std::string("\t\t") + c.angular, std::string("\t\t") + c.linear,
                                            std::string("\t\t") + c.temp, std::string("\t\t") + c.press}));
        // The station is the last POINTS row, and its easting was set to exactly 100 m, while the
        // measured point's coordinates are computed.
        const auto stationRow = values(rowsOf(lines, "POINTS (").back());
        EXPECT_NEAR(std::stod(stationRow[2]), 100.0 * c.lengthFactor, 1e-6);
        const auto element = values(rowsOf(lines, "ELEMENTS (").front());
        EXPECT_EQ(element[3], real(c.temperatureValue));
        EXPECT_EQ(element[4], real(c.pressureValue));
        // The refraction coefficient has no unit and must stay the same under each setting.
        EXPECT_EQ(element[5], "0.130000");
    }
}

// A peer that acknowledges every line with "?" but the one it refuses.
class RefusingLineD : public ComChannelHolderIC
{
public:
    short send(const char* text) override
    {
        sent.push_back(text);
        // This message gets no answer and is not counted, so refuse counts just the lines of the
        // export.
        if (sent.back() == "@W127")
            return 0;
        ++lines;
        EventMgrC::getInstance()->SendEvent(TSCOMStrEventC(lines == refuse ? "x" : "?"));
        return 0;
    }
    std::vector<std::string> sent;
    int lines = 0;
    // The count is raised before the comparison and starts at 1, so 0 means that no line is
    // refused.
    int refuse = 0;
};

TEST_F(IdexWriterTest, AnOutputFailingAfterThePointsStartEndsTheExport)
{
    corrections();
    station("ST1");
    observation("P1", 1.0, 1.5, 10.0);
    // Counted before the peer is installed, since header() writes through a file of its own.
    const std::size_t headerLines = header(0).size();
    RefusingLineD line;
    // The line after the DATABASE and POINTS start lines.
    line.refuse = static_cast<int>(headerLines) + 3;
    ComChannelHolderIC::install(&line);
    {
        IdexWriterC writer(nullptr, IdexWriterC::KIND_MEASUREMENTS);
        setLineAcknowledgement(true);
        EXPECT_EQ(writer.step(), 0);
        EXPECT_EQ(writer.step(), 26);
        // A further step repeats the error and sends nothing. The size check below proves it: the
        // header, two start lines, the refused row and "@W127" make headerLines + 4.
        EXPECT_EQ(writer.step(), 26);
    }
    // The holder was given a pointer to a local object, so the fixture's line is put back before
    // that object goes out of scope.
    ComChannelHolderIC::install(&m_line);
    ASSERT_EQ(line.sent.size(), headerLines + 4);
    EXPECT_EQ(line.sent[headerLines + 1], POINTS_START);
    EXPECT_EQ(line.sent.back(), "@W127");
    EXPECT_EQ(getOutputStatus(), 23);

    // A stick that fills up: the export ends with 26, not as complete.
    setOutputStatus(0);
    setLineAcknowledgement(false);
    FileSizeLimitC disk(300);
    results.clear();
    exportLines(IdexWriterC::KIND_MEASUREMENTS);
    EXPECT_EQ(results.back(), 26);
}

TEST_F(IdexWriterTest, AFixedPointJobAndTheCodeListReadBackThroughTheImport)
{
    makeJob(FIXED_JOB, FS_CONTENT_FIXPOINT);
    fixedPoint(FIXED_JOB, "F1", 1000.125, 2000.5, 101.25);
    // The quote in the ID has to be escaped on writing and restored on reading for the comparison
    // to hold.
    fixedPoint(FIXED_JOB, "F\"2", 1010.0, 2010.0, INVALID_DOUBLE);
    fixedPoint(FIXED_JOB, "H3", INVALID_DOUBLE, INVALID_DOUBLE, 99.5);
    code("TREE", "Tree \"old\"", 5, 1, {{"Height", 2, "12.5", 2}, {"Species", 3, "Oak", 1}});
    code("KERB", "Kerb", -1, 2, {});
    exportLines(IdexWriterC::KIND_CODE_LIST);
    ASSERT_EQ(results.back(), 29);
    // Taken now because the fixed point exports below write to the same out.idx.
    const std::string codeFile = fileBytes("Internal Memory/out.idx");

    auto import = [&](const std::string& text, std::uint16_t mask) {
        const std::string path = m_root.host("Internal Memory/in.idx");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the file is opened for reading.
        std::ofstream(path, std::ios::binary) << text;
        std::FILE* file = std::fopen(path.c_str(), "r");
        std::uint16_t r = 0;
        {
            IdexReaderC reader(file, true);
            // The import fills a code table that outlives the reader, so it is emptied before a
            // code list is read.
            if (mask == IDEX_MASK_CODE_LIST)
                idexResetCodeTable();
            // Any result other than 0 ends the loop, the regular end of input included. The limit
            // keeps a reader that makes no progress from hanging the test.
            for (int i = 0; i < 1000 && r == 0; ++i)
                r = idexImportStep(reader, mask);
        }
        // The reader works on this file, so its block ends before the file is closed.
        std::fclose(file);
        return r;
    };
    struct PointT
    {
        std::string id;
        double e, n, h;
    };
    auto points = [](const char* job) {
        std::vector<PointT> out;
        FSFixedPointIteratorC it;
        it.setWrapAround(false);
        // The loop below reads a record before it tests for the end, so a missing or empty job
        // must return here with no points.
        if (!it.open(job) || it.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSFixedPointC p;
            if (p.load(ref))
                out.push_back({p.getPointId(), p.getEasting(), p.getNorthing(), p.getHeight()});
        } while (!it.isLast() && it.next());
        return out;
    };
    const auto before = points(FIXED_JOB);
    // Under each length and angle setting: the HEADER's LINEAR unit of a
    // feet file holds for its POINTS rows, read in a later step.
    struct UnitCaseT
    {
        short angle, distance;
        const char* linear;
        // Each case imports into a job of its own, so points from an earlier case cannot add to
        // the count.
        const char* back;
    } const unitCases[] = {
        {0, 0, "LINEAR  METRE", "BACK"},
        {1, 1, "LINEAR  US_SURVEY_FEET", "BACKUS"},
        {2, 2, "LINEAR  INT_FEET", "BACKINT"},
    };
    for (const UnitCaseT& u : unitCases)
    {
        SCOPED_TRACE(u.linear);
        ASSERT_EQ(devSetStatus(40, u.angle), 0);
        ASSERT_EQ(devSetStatus(41, u.distance), 0);
        exportLines(IdexWriterC::KIND_FIXED_POINTS, u"FIX");
        ASSERT_EQ(results.back(), 29);
        const std::string fixedFile = fileBytes("Internal Memory/out.idx");
        ASSERT_NE(fixedFile.find(u.linear), std::string::npos) << fixedFile;
        // The import writes to the current job. This must come after the export, because exporting
        // by name makes the exported job current.
        ASSERT_EQ(devSetSysAscii(913, u.back), 0);
        EXPECT_EQ(import(fixedFile, IDEX_MASK_COORDINATES), IDEX_RC_INPUT_END);
        const auto after = points(u.back);
        std::string ids;
        for (const PointT& p : after)
            ids += p.id + " ";
        ASSERT_EQ(after.size(), before.size()) << ids << "\n" << fixedFile;
        for (std::size_t i = 0; i < before.size(); ++i)
        {
            SCOPED_TRACE(before[i].id);
            EXPECT_EQ(after[i].id, before[i].id);
            for (const auto& [got, want] : {std::pair{after[i].e, before[i].e}, std::pair{after[i].n, before[i].n},
                                            std::pair{after[i].h, before[i].h}})
            {
                if (isValidDouble(want))
                    EXPECT_NEAR(got, want, 1e-6);
                else
                    EXPECT_FALSE(isValidDouble(got));
            }
        }
    }
    ASSERT_EQ(devSetStatus(40, 0), 0);
    ASSERT_EQ(devSetStatus(41, 0), 0);

    // The stored codes are deleted first, so that what is found afterwards can come just from the
    // import.
    ASSERT_TRUE(deleteCodeList());
    EXPECT_EQ(import(codeFile, IDEX_MASK_CODE_LIST), IDEX_RC_INPUT_END);
    // The import dialog stores the table the import filled.
    ASSERT_EQ(idexGetCodeCount(), 2);
    ASSERT_EQ(idexStoreCodeTable(), IDEX_TABLE_OK);
    FSCodelistIteratorC codes;
    codes.setWrapAround(false);
    ASSERT_TRUE(codes.start(false));
    std::vector<std::string> stored;
    do
    {
        FSRecordRefT ref;
        codes.getCurrentRef(ref);
        FSCodelistC c;
        ASSERT_TRUE(c.load(ref));
        stored.push_back(std::string(c.getCode()) + "|" + c.getDescription() + "|" + c.getAttributeName(0) + "|" +
                         c.getAttributeName(1));
    } while (!codes.isLast() && codes.next());
    // The order of the codes is kept and the quotes are unescaped. KERB has no attributes, so its
    // two names are empty and the text ends in two bars.
    EXPECT_EQ(stored, (std::vector<std::string>{"TREE|Tree \"old\"|Height|Species", "KERB|Kerb||"}));
}
} // namespace
