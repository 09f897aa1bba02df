// The files the instrument's own IDEX writer produces read back field by
// field, with CR LF and with LF line ends.
#include <gtest/gtest.h>

#include "IdexFixture.h"
#include "IdexWriterLines.h"

using namespace idextest;

namespace
{
// The parameter is the line end that joins the lines. Every test runs once per line end and
// expects the same records and the same line numbers in messages.
class IdexWriterFiles : public IdexFixture, public ::testing::WithParamInterface<const char*>
{
};

void expectDate(const IdexDateTimeT& d, int year, int month, int day, int hour, int minute, int second)
{
    EXPECT_EQ(d.year, year);
    EXPECT_EQ(d.month, month);
    EXPECT_EQ(d.day, day);
    EXPECT_EQ(d.hour, hour);
    EXPECT_EQ(d.minute, minute);
    EXPECT_EQ(d.second, second);
    // The dates in these files end in ".0", so the fraction has to be zero as well.
    EXPECT_EQ(d.fraction, 0);
}

// The long header: the units and project records before the header's own.
void expectLongHeader(const std::vector<RecordedT>& records)
{
    // Keeps the indexes 0 to 5 below within the list when a parse delivers too little.
    ASSERT_GE(records.size(), 6u);
    // Only LINEAR (15) and TIME (19) leave an id; the fields that are not known are missing from
    // the list.
    EXPECT_EQ(idsOf(records[0]), (std::vector<uint32_t>{15, 19}));
    const auto units = records[1].as<IdexUnitsRecordT>();
    EXPECT_EQ(units.linear, IDEX_UNIT_METRE);
    EXPECT_EQ(units.time, IDEX_UNIT_DMY);
    EXPECT_EQ(idsOf(records[2]), (std::vector<uint32_t>{5, 19}));
    const auto project = records[3].as<IdexProjectRecordT>();
    EXPECT_STREQ(project.name, "FIXJOB");
    // OPERATOR is not taken as the creator, so this field stays empty.
    EXPECT_STREQ(project.creator, "");
    // The file has 05-03-2021 and its units say TIME DMY: the day comes first, so this is 5 March.
    expectDate(project.creationDate, 2021, 3, 5, 14, 7, 0);
    EXPECT_EQ(idsOf(records[4]), (std::vector<uint32_t>{1, 2}));
    const auto header = records[5].as<IdexHeaderRecordT>();
    EXPECT_FLOAT_EQ(header.version, 1.2f);
    EXPECT_STREQ(header.system, "TS-07");
}
}

TEST_P(IdexWriterFiles, CodeListReadsEveryCodeAndAttribute)
{
    const ParseResultT r = parse(joined(CODE_LIST_FILE, GetParam()));
    EXPECT_EQ(r.result, IDEX_RC_OK);
    EXPECT_EQ(r.errors, 0);
    // LAYERS is passed over: its first word is no keyword.
    EXPECT_EQ(messages(), (std::vector<std::string>{"7011@9", "7000@9"}));
    // Each id list comes before its rows: 14 before three codes, 15 before three attributes. The
    // list's own pair, 13 and 20, comes last although NAME stands before CODES in the file.
    EXPECT_EQ(types(), (std::vector<short>{1, 5, 14, 21, 21, 21, 15, 22, 22, 22, 13, 20}));
    const auto& rec = g_recorder.records;
    // The file has a backslash before each inner quote; the value read back has the quotes alone.
    EXPECT_STREQ(rec[1].as<IdexHeaderRecordT>().system, "TS-07 \"A\"");
    EXPECT_EQ(idsOf(rec[2]), (std::vector<uint32_t>{28, 29, 30, 23, 187}));

    const auto tree = rec[3].as<IdexCodeRecordT>();
    EXPECT_STREQ(tree.code, "TREE");
    EXPECT_STREQ(tree.name, "Tree \"old\"");
    EXPECT_EQ(tree.objType, IDEX_UNIT_POINT);
    EXPECT_EQ(tree.layerNo, 1);
    EXPECT_EQ(tree.shortcut, 5);
    // An empty Shortcut also reads as 0, so only this flag tells "none" from a real 0. TREE has 5
    // and the flag clear; KERB_LEFT_EDGE16 has 0 and the flag set.
    EXPECT_EQ(tree.flags & IDEX_CODE_NO_SHORTCUT, 0);
    EXPECT_EQ(tree.codeNo, 0);
    // A code of the instrument's full 16 characters reads back.
    const auto kerb = rec[4].as<IdexCodeRecordT>();
    EXPECT_STREQ(kerb.code, "KERB_LEFT_EDGE16");
    EXPECT_EQ(kerb.objType, IDEX_UNIT_LINE);
    EXPECT_EQ(kerb.shortcut, 0);
    EXPECT_NE(kerb.flags & IDEX_CODE_NO_SHORTCUT, 0);
    EXPECT_EQ(rec[5].as<IdexCodeRecordT>().objType, IDEX_UNIT_POLYGON);

    // Ids follow the order of the columns in the file, not their numeric order: Default (34)
    // stands before DATATYPE (32).
    EXPECT_EQ(idsOf(rec[6]), (std::vector<uint32_t>{31, 28, 34, 32, 33, 207}));
    const auto height = rec[7].as<IdexAttributeRecordT>();
    EXPECT_STREQ(height.attribute, "Height");
    EXPECT_STREQ(height.code, "TREE");
    EXPECT_DOUBLE_EQ(height.defaultNumber, 12.5);
    EXPECT_STREQ(height.defaultText, "");
    EXPECT_EQ(height.dataType, IDEX_UNIT_REAL);
    EXPECT_EQ(height.mandatory, IDEX_UNIT_YES);
    EXPECT_EQ(height.hidden, IDEX_UNIT_NO);
    EXPECT_EQ(height.hideAlways, 0u);
    // Every bit of the low byte is set except the one for a missing default, as this row has 12.5.
    EXPECT_EQ(height.flags, 0xFF & ~IDEX_ATTR_NO_DEFAULT);
    // The Default column reads text after a number and a number after text.
    const auto species = rec[8].as<IdexAttributeRecordT>();
    EXPECT_STREQ(species.defaultText, "Oak");
    EXPECT_EQ(species.dataType, IDEX_UNIT_TEXT);
    EXPECT_EQ(species.hidden, IDEX_UNIT_YES);
    const auto count = rec[9].as<IdexAttributeRecordT>();
    EXPECT_DOUBLE_EQ(count.defaultNumber, 7.0);
    EXPECT_STREQ(count.code, "KERB_LEFT_EDGE16");
    EXPECT_EQ(count.dataType, IDEX_UNIT_INT);

    EXPECT_EQ(idsOf(rec[10]), (std::vector<uint32_t>{20, 204}));
    const auto list = rec[11].as<IdexCodeListRecordT>();
    EXPECT_STREQ(list.name, "Roads");
    EXPECT_EQ(list.templateId, 3);
}

TEST_P(IdexWriterFiles, FixedPointJobReadsThePointsAndSkipsTheInstrument)
{
    const ParseResultT r = parse(joined(fixedPointFile(), GetParam()));
    EXPECT_EQ(r.result, IDEX_RC_OK);
    // ANGULAR, TEMP, PRESS and OPERATOR are fields this reader does not know;
    // THEODOLITE runs to the end of the file (no warning there).
    EXPECT_EQ(messages(), (std::vector<std::string>{"7010@5", "7010@7", "7010@8", "7010@13"}));
    // The three rows of POINTS end the list: THEODOLITE adds no record.
    EXPECT_EQ(types(), (std::vector<short>{2, 6, 4, 8, 1, 5, 24, 34, 34, 34}));
    const auto& rec = g_recorder.records;
    expectLongHeader(rec);
    EXPECT_EQ(idsOf(rec[6]), (std::vector<uint32_t>{41, 42, 45, 46, 47, 28, 19, 44}));
    const auto a1 = rec[7].as<IdexPointRecordT>();
    EXPECT_EQ(a1.pointNo, 8388609u);
    EXPECT_STREQ(a1.pointId, "A1");
    EXPECT_DOUBLE_EQ(a1.east, 1234.5);
    EXPECT_DOUBLE_EQ(a1.north, 5678.25);
    EXPECT_DOUBLE_EQ(a1.elevation, 101.125);
    EXPECT_STREQ(a1.code, "TREE");
    expectDate(a1.date, 2021, 3, 5, 14, 7, 0);
    EXPECT_EQ(a1.classId, IDEX_UNIT_FIX);
    EXPECT_EQ(a1.sys, 0);
    // A cleared bit means the value is there: bit 0 for east and north, bit 1 for the elevation.
    // A1 has all three (0xFC), A2 no elevation (0xFE), A3 only the elevation (0xFD).
    EXPECT_EQ(a1.flags, 0xFC);
    const auto a2 = rec[8].as<IdexPointRecordT>();
    EXPECT_DOUBLE_EQ(a2.north, -2000.0);
    // An empty elevation reads as 0.0, the same as a real zero; the flags on the next line make
    // the difference.
    EXPECT_DOUBLE_EQ(a2.elevation, 0.0);
    EXPECT_EQ(a2.flags, 0xFE);
    EXPECT_STREQ(a2.code, "");
    // An empty Date field leaves the year at 0.
    EXPECT_EQ(a2.date.year, 0);
    const auto a3 = rec[9].as<IdexPointRecordT>();
    EXPECT_DOUBLE_EQ(a3.elevation, 55.5);
    EXPECT_EQ(a3.flags, 0xFD);
}

TEST_P(IdexWriterFiles, MeasurementJobReadsItsPointsAndPassesOverTheRest)
{
    const ParseResultT r = parse(joined(measurementFile(), GetParam()));
    EXPECT_EQ(r.result, IDEX_RC_OK);
    // THEMINFO and ANNOTATIONS end the rows of POINTS (lines 21 to 26).
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"7010@5", "7010@7", "7010@8", "7010@13", "7000@27"}));
    EXPECT_EQ(std::string(idexParserState().messages.back().text), "21-26");
    // Two points only: the rows inside THEMINFO and ANNOTATIONS are not taken for points, and
    // METEO and THEODOLITE add neither records nor messages.
    EXPECT_EQ(types(), (std::vector<short>{2, 6, 4, 8, 1, 5, 24, 34, 34}));
    const auto p100 = g_recorder.records[7].as<IdexPointRecordT>();
    EXPECT_STREQ(p100.pointId, "P100");
    // P100 has blanks for all three coordinates, so both bits stay set.
    EXPECT_EQ(p100.flags, 0xFF);
    EXPECT_STREQ(p100.code, "WALL");
    EXPECT_EQ(p100.classId, IDEX_UNIT_MEAS);
    const auto st1 = g_recorder.records[8].as<IdexPointRecordT>();
    EXPECT_DOUBLE_EQ(st1.elevation, 10.0);
    EXPECT_EQ(st1.flags, 0xFC);
}

// Test names may hold only letters, digits and underscores, so the line ends get readable names
// instead of their own characters.
INSTANTIATE_TEST_SUITE_P(LineEnds, IdexWriterFiles, ::testing::Values("\r\n", "\n"),
                         [](const auto& info) { return std::string(info.param[0] == '\r' ? "CrLf" : "Lf"); });
