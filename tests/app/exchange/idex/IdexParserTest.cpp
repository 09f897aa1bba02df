// The parser over small files that each show one rule: what it hands to the
// callback, what it counts (number@line) and what the parse answers.
#include <gtest/gtest.h>

#include <functional>

#include "IdexFixture.h"

using namespace idextest;

namespace
{
using CheckT = std::function<void(const std::vector<RecordedT>&)>;

// One row of the table below. The cases name the members they set, and such initialisers must keep
// the order of declaration, so moving a member means moving it in the cases as well.
struct ParseCaseT
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> lines;
    short result;
    // Errors and warnings together, in the order they were reported; the same entry may occur
    // twice, as 2051@3 does.
    std::vector<std::string> messages;
    // The record types in the order of the callbacks. The list of ids comes ahead of the records
    // it describes: 24 and then one 34 for each point, or 2 before 6 for the units.
    std::vector<short> types;
    // Looks into the records by index, so it is run after the types have been found as expected.
    CheckT check = nullptr;
    // The file's last line has no line end.
    bool openEnd = false;
    // The record type that the callback answers with IDEX_RC_ABORTED; 0 matches no record of these
    // cases.
    short refuse = 0;
};

// DATABASE with one POINTS table: the rows start at line 3.
std::vector<std::string> points(const std::string& columns, const std::vector<std::string>& rows,
                                 const std::vector<std::string>& before = {})
{
    std::vector<std::string> lines = before;
    lines.push_back("DATABASE");
    lines.push_back("\tPOINTS (" + columns + ")");
    for (const std::string& r : rows)
        lines.push_back("\t\t" + r);
    lines.push_back("\tEND POINTS");
    lines.push_back("END DATABASE");
    return lines;
}

// Returns the point at index i, counting points alone, so that a check need not know how many
// lists or headers came before it.
IdexPointRecordT point(const std::vector<RecordedT>& records, std::size_t i)
{
    std::vector<RecordedT> pts;
    for (const RecordedT& r : records)
        if (r.type == IDEX_REC_POINT)
            pts.push_back(r);
    if (i >= pts.size())
    {
        // A fatal assertion cannot be used in a function that returns a value. The failure is
        // recorded and a zeroed record returned, so the check ends without reading past the
        // vector.
        ADD_FAILURE() << "no point " << i;
        return IdexPointRecordT{};
    }
    return pts[i].as<IdexPointRecordT>();
}

std::vector<std::string> unitsHeader(const std::string& linear)
{
    return {"HEADER", "\tUNITS", "\t\tLINEAR  " + linear, "\tEND UNITS", "END HEADER"};
}

// One line as a list, so that cat can join it to other lines.
std::vector<std::string> longLine(std::size_t length)
{
    return {std::string(length, 'x')};
}

// The first list is taken by value, so the caller's own list stays unchanged and calls can be
// nested.
std::vector<std::string> cat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Unknown fields and columns are warnings and leave the result 0, while an error gives
// IDEX_RC_PARSE_ERRORS and the parser still goes on to later records. IDEX_RC_ABORTED comes from a
// refused code or a code list cut short; a refused point is passed over. In the two cases about
// the line limit, the SYSTEM text before the blanks has 12 characters, so IDEX_LINE_LENGTH - 12
// blanks fill the line exactly and one more makes it too long.
const std::vector<ParseCaseT> CASES = {
    {.name = "OnlyAHeader",
     .lines = {"HEADER", "\tVERSION 1.20", "\tSYSTEM\t\"TS\"", "END HEADER"},
     .result = 0, .messages = {}, .types = {1, 5}},
    {.name = "LastLineWithoutLineEnd",
     .lines = {"HEADER", "\tSYSTEM\t\"TS\"", "END HEADER"},
     .result = 0, .messages = {}, .types = {1, 5}, .openEnd = true},
    {.name = "UnknownFieldsAreWarnedAndTheBlockGoesOn",
     .lines = {"HEADER", "\tUNITS", "\t\tANGULAR GRADS", "\t\tLINEAR  INT_FEET", "\t\tANGULAR DEGS", "\tEND UNITS",
               "\tPROJECT", "\t\tOPERATOR\t\"ANNA\"", "\t\tNAME\t\"J1\"", "\tEND PROJECT", "END HEADER"},
     .result = 0, .messages = {"7010@3", "7010@5", "7010@8"}, .types = {2, 6, 4, 8},
     .check = [](const auto& r) {
         // The two ANGULAR lines leave no trace in the list of fields; LINEAR alone is listed, as
         // 15.
         EXPECT_EQ(idsOf(r[0]), (std::vector<uint32_t>{15}));
         EXPECT_EQ(r[1].template as<IdexUnitsRecordT>().linear, IDEX_UNIT_INT_FEET);
         // NAME follows the unknown OPERATOR in the same block, so J1 shows that the block was
         // read on.
         EXPECT_STREQ(r[3].template as<IdexProjectRecordT>().name, "J1");
     }},
    {.name = "EndOfAnotherBlockInsidePointsIsIgnored",
     .lines = points("PointID, East", {"\"A\", 1;", "END CODES", "\"B\", 2;"}),
     .result = IDEX_RC_PARSE_ERRORS, .messages = {"2150@4"}, .types = {24, 34, 34}},
    {.name = "TextBeforeTheFirstBlock",
     .lines = {"hello", "world;", "HEADER", "\tSYSTEM\t\"TS\"", "END HEADER", "END"},
     .result = IDEX_RC_PARSE_ERRORS, .messages = {"2500@1", "2500@2", "2150@6"}, .types = {1, 5}},
    {.name = "TerminatorInApostrophesIsOneStatement",
     .lines = {"HEADER", "\tTERMINATOR ';'", "END HEADER"},
     .result = 0, .messages = {}, .types = {1, 5},
     .check = [](const auto& r) {
         // The semicolon inside the apostrophes is the value of the field. Taken as the end of the
         // statement, it would cut the line in two.
         EXPECT_EQ(idsOf(r[0]), (std::vector<uint32_t>{4}));
         EXPECT_EQ(r[1].template as<IdexHeaderRecordT>().terminator, ';');
     }},
    {.name = "AnApostropheInANameLetsASemicolonEndTheStatement",
     .lines = {"HEADER", "\tPROJECT", "\t\tNAME\t\"O'Neil;Hill\"", "\tEND PROJECT", "END HEADER"},
     .result = IDEX_RC_PARSE_ERRORS, .messages = {"2500@3"}, .types = {}},
    {.name = "ColumnListOverTwoLines",
     .lines = {"DATABASE", "\tPOINTS (PointNo, PointID,", "\t\tEast, North)", "\t\t7, \"P\", 1.5, 2.5;",
               "\tEND POINTS", "END DATABASE"},
     .result = 0, .messages = {}, .types = {24, 34},
     .check = [](const auto& r) {
         // Both lines of the column list end up in one list record, in file order, and the row
         // that follows is matched to all four columns.
         EXPECT_EQ(idsOf(r[0]), (std::vector<uint32_t>{41, 42, 45, 46}));
         EXPECT_EQ(point(r, 0).pointNo, 7u);
         EXPECT_DOUBLE_EQ(point(r, 0).north, 2.5);
     }},
    {.name = "BlankBeforeTheClosingParenthesisLeavesTheListOpen",
     .lines = points("PointID, East )", {"\"P1\", 1;", "\"P2\", 2;"}),
     .result = IDEX_RC_PARSE_ERRORS,
     .messages = {"7012@3", "7012@3", "7012@4", "7012@4", "2011@5"}, .types = {}},
    {.name = "PointIdOfSeventeenIsDroppedOfSixteenTaken",
     .lines = points("PointID, East", {"\"ABCDEFGHIJKLMNOPQ\", 1;", "\"ABCDEFGHIJKLMNOP\", 2;"}),
     .result = IDEX_RC_PARSE_ERRORS, .messages = {"2001@3"}, .types = {24, 34},
     .check = [](const auto& r) { EXPECT_STREQ(point(r, 0).pointId, "ABCDEFGHIJKLMNOP"); }},
    {.name = "SysOutOfRangeAndSigned",
     .lines = points("PointID, SYS", {"\"A\", 300;", "\"B\", -1;", "\"C\", 255;", "\"D\", 1 2;"}),
     .result = IDEX_RC_PARSE_ERRORS, .messages = {"2001@3", "2500@4", "2500@6"}, .types = {24, 34},
     .check = [](const auto& r) { EXPECT_EQ(point(r, 0).sys, 255); }},
    {.name = "SignApartFromTheNumberAndCommaAsSeparator",
     .lines = points("PointID, East, North", {"\"A\", - 12.5, 1;", "\"B\", 12,5;"}),
     .result = 0, .messages = {}, .types = {24, 34, 34},
     .check = [](const auto& r) {
         // The blank between the sign and the digits is accepted, so "- 12.5" gives -12.5.
         EXPECT_DOUBLE_EQ(point(r, 0).east, -12.5);
         // The comma parts values and is no decimal sign: 12,5 fills East with 12 and North with
         // 5.
         EXPECT_DOUBLE_EQ(point(r, 1).east, 12.0);
         EXPECT_DOUBLE_EQ(point(r, 1).north, 5.0);
     }},
    {.name = "RowWithoutTerminatorIsDroppedShortRowFilledEmpty",
     .lines = points("PointNo, PointID, East, North, Elevation", {"1, \"A\", 1, 2, 3", "2, \"B\";"}),
     .result = IDEX_RC_PARSE_ERRORS, .messages = {"2051@3", "2051@3"}, .types = {24, 34},
     .check = [](const auto& r) {
         // The first row ends without a comma or a terminator and is dropped, so point 0 is B.
         EXPECT_STREQ(point(r, 0).pointId, "B");
         EXPECT_EQ(point(r, 0).flags, 0xFF);
         // B gives two of five values. The row is still accepted without a message, and the
         // missing East reads 0.
         EXPECT_DOUBLE_EQ(point(r, 0).east, 0.0);
     }},
    {.name = "RowContinuedOnTheNextLine",
     .lines = points("PointNo, PointID, East, North", {"1, \"A\",", "10.5, 20.5;", "2, \"B\", 1,", "END POINTS"}),
     // The END POINTS that ends the continued row closes the table; the
     // file's own END POINTS after it is an END of another block.
     .result = IDEX_RC_PARSE_ERRORS, .messages = {"2051@6", "2051@6", "2150@7"}, .types = {24, 34},
     .check = [](const auto& r) {
         // The first line of this row ends in a comma, which lets it go on; East and North are
         // then taken from the next line. A row ending without that comma is dropped, as the case
         // before shows.
         EXPECT_DOUBLE_EQ(point(r, 0).east, 10.5);
         EXPECT_DOUBLE_EQ(point(r, 0).north, 20.5);
     }},
    {.name = "UserUnitFactor",
     .lines = points("PointID, East", {"\"A\", 10;"}, unitsHeader("USER 0.5")),
     .result = 0, .messages = {}, .types = {2, 6, 24, 34},
     .check = [](const auto& r) {
         EXPECT_EQ(r[1].template as<IdexUnitsRecordT>().linear, IDEX_UNIT_LINEAR_USER);
         // The value is divided by the user's factor: 10 / 0.5 = 20. A multiplication would give
         // 5.
         EXPECT_DOUBLE_EQ(point(r, 0).east, 20.0);
     }},
    {.name = "UserUnitWithoutFactorIsDropped",
     .lines = points("PointID, East", {"\"A\", 10;"}, unitsHeader("USER 0")),
     .result = IDEX_RC_PARSE_ERRORS, .messages = {"2500@3"}, .types = {24, 34},
     .check = [](const auto& r) { EXPECT_DOUBLE_EQ(point(r, 0).east, 10.0); }},
    {.name = "UsSurveyFeetByTheInstrumentsFoot",
     .lines = points("PointID, East, North, Elevation", {"\"A\", 1000.0, -1000.0, 10;"}, unitsHeader("US_SURVEY_FEET")),
     .result = 0, .messages = {}, .types = {2, 6, 24, 34},
     .check = [](const auto& r) {
         // The factor is 0.3048, as for the international foot. The survey foot of 1200/3937 m
         // would give about 304.8006 and fail the comparison.
         EXPECT_DOUBLE_EQ(point(r, 0).east, 304.8);
         EXPECT_DOUBLE_EQ(point(r, 0).north, -304.8);
         EXPECT_DOUBLE_EQ(point(r, 0).elevation, 3.048);
     }},
    {.name = "LinksAndOffsets",
     .lines = points("PointID, East, North, Elevation", {"\"A\", 100, 0, 0;"},
                     {"HEADER", "\tUNITS", "\t\tLINEAR  LINKS", "\tEND UNITS", "\tOFFSETS", "\t\tEAST\t10",
                      "\t\tELEVATION\t-1", "\tEND OFFSETS", "END HEADER"}),
     .result = 0, .messages = {}, .types = {2, 6, 3, 7, 24, 34},
     .check = [](const auto& r) {
         // The offsets use the same ids as the point columns, 45 for East and 47 for Elevation.
         // North was not given and is not listed.
         EXPECT_EQ(idsOf(r[2]), (std::vector<uint32_t>{45, 47}));
         // A link is 0.66 feet, or 0.201168 m, so the record holds the offset already in metres:
         // 10 links are 2.01168.
         EXPECT_DOUBLE_EQ(r[3].template as<IdexOffsetsRecordT>().east, 10 * 0.66 * 0.3048);
         // The offset is added to the coordinate: 100 + 10 = 110 links, or 22.12848 m. If the
         // offset were left unconverted, the sum would be wrong.
         EXPECT_DOUBLE_EQ(point(r, 0).east, 110 * 0.66 * 0.3048);
         EXPECT_DOUBLE_EQ(point(r, 0).north, 0.0);
         // A coordinate of 0 still receives its offset, here minus one link, while North without
         // an offset stays 0.
         EXPECT_DOUBLE_EQ(point(r, 0).elevation, -0.66 * 0.3048);
     }},
    {.name = "DatesWithAndWithoutTheFraction",
     .lines = points("PointID, Date", {"\"A\", 05-03-2021/14:07:00.0;", "\"B\", 05-03-2021/14:07:00;"}),
     .result = IDEX_RC_PARSE_ERRORS, .messages = {"2500@4"}, .types = {24, 34},
     .check = [](const auto& r) {
         // Without a TIME unit the day comes first, so 05-03-2021 is the 5th of March. The second
         // row lacks the fraction and is dropped with an error, which is why the types hold a
         // single point.
         const IdexDateTimeT d = point(r, 0).date;
         EXPECT_EQ((std::vector<int>{d.year, d.month, d.day, d.hour, d.minute, d.second, d.fraction}),
                   (std::vector<int>{2021, 3, 5, 14, 7, 0, 0}));
     }},
    {.name = "DateFormatsMdyYmdMjd",
     .lines = cat(cat({"HEADER", "\tUNITS", "\t\tTIME    MDY", "\tEND UNITS", "END HEADER"},
                      points("PointID, Date", {"\"A\", 03-05-2021/14:07:00.5;"})),
                  cat({"HEADER", "\tUNITS", "\t\tTIME    YMD", "\tEND UNITS", "END HEADER"},
                      cat(points("PointID, Date", {"\"B\", 2021-03-05/14:07:09.1;"}),
                          cat({"HEADER", "\tUNITS", "\t\tTIME    MJD", "\tEND UNITS", "END HEADER"},
                              points("PointID, Date", {"\"C\", 51544.5;", "\"D\", 0;"}))))),
     .result = 0, .messages = {},
     .types = {2, 6, 24, 34, 2, 6, 24, 34, 2, 6, 24, 34, 34},
     .check = [](const auto& r) {
         // Flattens a date into a vector, so that one comparison covers the seven fields and a
         // failure prints them together.
         auto fields = [](const IdexDateTimeT& d) {
             return std::vector<int>{d.year, d.month, d.day, d.hour, d.minute, d.second, d.fraction};
         };
         // The fraction is kept in hundredths: .5 becomes 50 here and .1 becomes 10 in the next
         // date. The month leads in MDY, so 03-05 is again the 5th of March.
         EXPECT_EQ(fields(point(r, 0).date), (std::vector<int>{2021, 3, 5, 14, 7, 0, 50}));
         // The second header's TIME replaces the first one's for the table after it, so a later
         // header counts in the middle of a file.
         EXPECT_EQ(fields(point(r, 1).date), (std::vector<int>{2021, 3, 5, 14, 7, 9, 10}));
         // Modified Julian Date 51544 is the 1st of January 2000, and the half day gives 12:00.
         EXPECT_EQ(fields(point(r, 2).date), (std::vector<int>{2000, 1, 1, 12, 0, 0, 0}));
         // A day number of 0 is read as no date, with seven zeros, and not as the day in 1858 from
         // which the count starts.
         EXPECT_EQ(fields(point(r, 3).date), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
     }},
    {.name = "LongRowReadLineTooLongSkipped",
     .lines = points("PointID, Code, East", {"\"" + std::string(16, 'P') + "\", \"CODE\", " + std::string(170, '1') + ".5;"},
                     cat(longLine(3000), {"HEADER", "\tSYSTEM\t\"TS\"", "END HEADER"})),
     .result = IDEX_RC_PARSE_ERRORS, .messages = {"2000@1"}, .types = {1, 5, 24, 34},
     .check = [](const auto& r) { EXPECT_GT(point(r, 0).east, 1e169); }},
    // 2,047 characters fill the line buffer (its CR not counted); one more is
    // too long.
    {.name = "LineOfTheLimitIsRead",
     .lines = {"HEADER", "\tSYSTEM\t\"TS\"" + std::string(IDEX_LINE_LENGTH - 12, ' '), "END HEADER"},
     .result = 0, .messages = {}, .types = {1, 5}},
    {.name = "LineAboveTheLimitIsSkipped",
     .lines = {"HEADER", "\tSYSTEM\t\"TS\"" + std::string(IDEX_LINE_LENGTH - 11, ' '), "END HEADER"},
     .result = IDEX_RC_PARSE_ERRORS, .messages = {"2000@2"}, .types = {}},
    {.name = "MoreThanThirtyNineFieldsListsTheFirst",
     .lines = cat(cat({"HEADER"}, std::vector<std::string>(45, "\tVERSION 1.5")), {"\tSYSTEM\t\"TS\"", "END HEADER"}),
     .result = 0, .messages = {}, .types = {1, 5},
     .check = [](const auto& r) {
         // The header has 46 fields, but the list stops at 39. SYSTEM is the last of them, so it
         // is missing from the list while its value still arrives in the record.
         EXPECT_EQ(idsOf(r[0]), std::vector<uint32_t>(39, 1));
         EXPECT_STREQ(r[1].template as<IdexHeaderRecordT>().system, "TS");
     }},
    {.name = "UnitNotAllowedKeepsThePreviousRowsValue",
     .lines = points("PointID, CLASS", {"\"A\", FIX;", "\"B\", YES;", "\"C\", SOMETHING;", "\"D\", ;"},
                     {"HEADER", "\tUNITS", "\t\tLINEAR  YES", "\t\tTIME    CELSIUS", "\tEND UNITS", "END HEADER"}),
     .result = IDEX_RC_PARSE_ERRORS,
     .messages = {"2050@3", "2050@4", "2050@10", "7014@11"}, .types = {24, 34, 34, 34, 34},
     .check = [](const auto& r) {
         EXPECT_EQ(point(r, 0).classId, IDEX_UNIT_FIX);
         // YES is a known word that is not allowed for this column. It is reported as 2050@10, the
         // row is kept, and the class stays at FIX from row A.
         EXPECT_EQ(point(r, 1).classId, IDEX_UNIT_FIX);
         // A word the parser does not know replaces the previous value by IDEX_UNIT_UNKNOWN.
         EXPECT_EQ(point(r, 2).classId, IDEX_UNIT_UNKNOWN);
         // An empty value clears the class to 0; it does not take over that of the row before.
         EXPECT_EQ(point(r, 3).classId, 0u);
     }},
    {.name = "UnknownColumnIsReadRaw",
     .lines = points("PointID, Colour, East", {"\"A\", red and blue, 1;"}),
     .result = 0, .messages = {"7012@2"}, .types = {24, 34},
     .check = [](const auto& r) {
         // An unknown column keeps its place as 0, unlike an unknown field, which is left out. The
         // values of a row are matched by position, so without the 0 East would be taken from the
         // wrong column.
         EXPECT_EQ(idsOf(r[0]), (std::vector<uint32_t>{42, 0, 45}));
         // The raw text has blanks and no quotes, yet it is passed over up to the comma and East
         // still gets its 1.
         EXPECT_DOUBLE_EQ(point(r, 0).east, 1.0);
     }},
    {.name = "KeywordInAWrongPlaceIsSkipped",
     .lines = {"DATABASE", "\tCODES (Code)", "\t\t\"A\";", "\tEND CODES", "END DATABASE", "TRAILER", "HEADER",
               "\tSYSTEM\t\"TS\"", "END HEADER"},
     .result = IDEX_RC_PARSE_ERRORS, .messages = {"2104@5", "7000@5", "7011@7", "7000@7"}, .types = {1, 5}},
    {.name = "RefusedPointIsPassedOver",
     .lines = points("PointID", {"\"A\";", "\"B\";"}),
     .result = 0, .messages = {}, .types = {24, 34, 34}, .refuse = IDEX_REC_POINT},
    {.name = "RefusedCodeAbortsTheParse",
     .lines = {"DEFINITIONS", "\tCODELIST", "\t\tCODES (Code)", "\t\t\"A\";", "\t\t\"B\";", "\t\tEND CODES",
               "\tEND CODELIST", "END DEFINITIONS", "HEADER", "\tSYSTEM\t\"TS\"", "END HEADER"},
     .result = IDEX_RC_ABORTED, .messages = {}, .types = {14, 21}, .refuse = IDEX_REC_CODE},
    {.name = "CodeListCutShortInsideCodes",
     .lines = {"DEFINITIONS", "\tCODELIST", "\t\tNAME\t\"L\"", "\t\tCODES (Code)", "\t\t\"A\";"},
     .result = IDEX_RC_ABORTED, .messages = {"2012@5"}, .types = {14, 21}},
    {.name = "AttributeDefaultsAndRanges",
     .lines = {"DEFINITIONS", "\tCODELIST", "\t\tATTRIBUTES (Attribute, Default, RangeLow, RangeHigh)",
               "\t\t  \"a\",\t\"t\",\t1,\t;", "\t\t  \"b\",\t2.5,\t,\t-1;", "\t\t  \"c\",\t,\t,\t;",
               "\t\tEND ATTRIBUTES", "\tEND CODELIST", "END DEFINITIONS"},
     .result = 0, .messages = {}, .types = {15, 22, 22, 22},
     .check = [](const auto& r) {
         // An attribute's default may be a text or a number, and each kind has its own member: row
         // a fills defaultText, row b defaultNumber, and b's text stays empty.
         const auto a = r[1].template as<IdexAttributeRecordT>();
         EXPECT_STREQ(a.defaultText, "t");
         EXPECT_DOUBLE_EQ(a.rangeLow, 1.0);
         // Row a gives a default and the lower bound, row b a default and the upper one, and both
         // end with the two low bits clear. One bound is enough for that; row c gives neither
         // default nor bound and keeps 0xFF.
         EXPECT_EQ(a.flags, 0xFC);
         const auto b = r[2].template as<IdexAttributeRecordT>();
         EXPECT_DOUBLE_EQ(b.defaultNumber, 2.5);
         EXPECT_STREQ(b.defaultText, "");
         EXPECT_DOUBLE_EQ(b.rangeHigh, -1.0);
         EXPECT_EQ(b.flags, 0xFC);
         EXPECT_EQ(r[3].template as<IdexAttributeRecordT>().flags, 0xFF);
     }},
    {.name = "BadTextsAndCharacters",
     .lines = {"HEADER", "\tSYSTEM\tTS", "\tSYSTEM\t\"TS", "\tSEPARATOR ',,'", "\tSYSTEM\t\"A\" trailing",
               "\tVERSION 1.2x", "END HEADER"},
     .result = IDEX_RC_PARSE_ERRORS, .messages = {"2500@2", "2500@3", "2500@4", "2500@5", "2500@6"}, .types = {}},
};

// Joins the file and recorder handling of the fixture with the case handed in as parameter.
class IdexParseCases : public IdexFixture, public ::testing::WithParamInterface<ParseCaseT>
{
};
}

TEST_P(IdexParseCases, RecordsMessagesAndResult)
{
    const ParseCaseT& c = GetParam();
    // Set before the parse, which clears the records but leaves this alone. SetUp resets the
    // recorder, so the refusal does not reach the next case.
    g_recorder.refuseType = c.refuse;
    std::string text = joined(c.lines, "\r\n");
    // Cuts the CR and LF that joined() puts after the last line too.
    if (c.openEnd)
        text.resize(text.size() - 2);
    const ParseResultT r = parse(text);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(messages(), c.messages);
    EXPECT_EQ(types(), c.types);
    // Counts the errors again from the stored messages, so that the two counters of the parse are
    // held against the messages themselves; what is not an error must be a warning.
    uint16_t errors = 0;
    for (const IdexMessageT& m : idexParserState().messages)
        errors = static_cast<uint16_t>(errors + (m.warning ? 0 : 1));
    EXPECT_EQ(r.errors, errors);
    EXPECT_EQ(r.warnings, idexParserState().messages.size() - errors);
    // The checks index the records directly, so a wrong list of types, already reported above,
    // must not reach them.
    if (c.check && types() == c.types)
        c.check(g_recorder.records);
}

INSTANTIATE_TEST_SUITE_P(Files, IdexParseCases, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });
