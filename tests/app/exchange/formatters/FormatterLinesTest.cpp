// What the road, traverse and underground formatters send out, as whole
// lines: one record of each kind, a distinct value in every field, exported
// in a user format that prints every row of the record, and in GSI-8 and
// GSI-16. A value written to the wrong row moves a column of the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FormatterFixture.h"
#include "app/exchange/export/JobMeasC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/storage/FSCOGOStoResultC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSDOResultC.h"
#include "app/storage/FSInvResultC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSR2dStakeResultC.h"
#include "app/storage/FSRefLineOffsetC.h"
#include "app/storage/FSRefLineResultC.h"
#include "app/storage/FSRefLineShiftC.h"
#include "app/storage/FSRefLineTargetPointC.h"
#include "app/storage/FSRefPlaneResultC.h"
#include "app/storage/FSRemoteHeightResultC.h"
#include "app/storage/FSR3dSlopeResultC.h"
#include "app/storage/FSR3dStakeCheckResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStationResidualC.h"
#include "app/storage/FSStationResultC.h"
#include "app/storage/FSTieDistanceResultC.h"
#include "app/storage/FSTolTraverseC.h"
#include "app/storage/FSTraCalcResultC.h"
#include "app/storage/FSTraTargetPointC.h"
#include "app/storage/FSUgtOffsetC.h"
#include "app/storage/FSUgtResidualC.h"
#include "app/storage/FSUgtResultC.h"
#include "app/storage/FSUgtTargetPointC.h"
#include "app/storage/FSXXYYResultC.h"

namespace formatterlines
{
namespace fs = std::filesystem;
using namespace formattertest;

// The program the records are stored for.
constexpr int PROGRAM = 89;

// A row of the user format's line: its pool id, printed as a text or as a
// number with four decimals (no unit conversion).
struct RowT
{
    // The pool entry whose value the column shows. It is printed into a four-digit field of the
    // format, so an id of up to 9999 keeps the field's width.
    unsigned short id;
    bool text = false;
};
// Makes a row that useFormat prints with %s. It is also used where a formatter writes a figure as
// a finished text, such as the 1/12500.0000 of a traverse result.
RowT t(unsigned short id)
{
    return {id, true};
}
// Makes a row that useFormat prints with %.4f. The expected lines therefore carry four decimals
// even for whole numbers: a station count of 7 reads 7.0000.
RowT n(unsigned short id)
{
    return {id, false};
}

// One record kind with the way to store it and the three exports expected from it. The check
// method runs a case in a job of its own, so the expected lines are the whole export and not an
// extract.
struct CaseT
{
    // Names the case in the failure messages and has no part in the export.
    const char* what;
    // The record kind's line code in the format (two digits or letter and
    // digit), and the rows the line prints, "|" between them.
    const char* code;
    // The order here is the order of the columns, and it need not be the order of the record's
    // setters. The expected user line must be changed together with it.
    std::vector<RowT> rows;
    // Stores the record into the job.
    std::function<void(const char* job)> store;
    // Empty: no line (a kind above 1035 has no code in the format).
    std::vector<std::string> userLines;
    // The whole GSI export under mask 2: no line for a kind without a GSI
    // word list.
    std::vector<std::string> gsi8;
    // The same words as in gsi8 with values of sixteen characters instead of eight, and a line
    // that begins with an asterisk. Both lists are empty or filled together.
    std::vector<std::string> gsi16;
};

// Turns a CaseT into a format file, a job with one record and three exports. The selected format
// is process-wide state, so it is reset around each test and written anew for each case.
class FormatterLinesTest : public FormatterFixture
{
protected:
    // The base fixture has to run first because it provides the fresh root in which the two
    // folders are made. The reset then drops a format that an earlier test in the same process may
    // have left selected.
    void SetUp() override
    {
        FormatterFixture::SetUp();
        fs::create_directories(m_root.host("Internal Memory/Formats"));
        fs::create_directories(m_root.host("Application Data"));
        CFormat::instance().reset();
    }
    // The reset comes before the base fixture's teardown, so the selected format is dropped while
    // the fixture still stands.
    void TearDown() override
    {
        CFormat::instance().reset();
        FormatterFixture::TearDown();
    }

    // The format of the one line as the selected one (position 5).
    void useFormat(const CaseT& c)
    {
        // The text starts with the opening quote alone. A size above 1 therefore means that a row
        // has already been added, which is how the loop puts the bar between rows and not before
        // the first one.
        std::string text = "\"";
        std::string fields;
        for (const RowT& row : c.rows)
        {
            // The format string and the field list grow in step, one conversion and one descriptor
            // for each row. For t(11), n(21) the text becomes "%s|%.4f and the fields become
            // 0110000001100800000021.
            text += std::string(text.size() > 1 ? "|" : "") + (row.text ? "%s" : "%.4f");
            // Unit class 0, value kind 11 text or 8 double, unit 0, flags 0, the id.
            char field[16];
            std::snprintf(field, sizeof field, "0%02d0000%04u", row.text ? 11 : 8, row.id);
            fields += field;
        }
        // The line serves the records of the one program.
        char item[8];
        // Program 89 becomes 00089. It has to be the application id that keep gives the records,
        // otherwise the line would not serve them.
        std::snprintf(item, sizeof item, "%05d", PROGRAM);
        const std::string format = "@t:FRT\n@i:Another make\n\n\n\n\n\n\n%N Lines\n\n@Df---\n$11" +
                                   std::string(c.code) + "000" + text + "\"" + fields + ";" + item + "\n";
        // The loaded format is process-wide: an unreadable one loaded first
        // makes the list read the file anew.
        for (const auto& entry : fs::directory_iterator(m_root.host("Internal Memory/Formats")))
            fs::remove(entry.path());
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the list below looks for it.
        std::ofstream(m_root.host("Internal Memory/Formats/zz-unreadable.frt"), std::ios::binary) << "@bad header\n";
        {
            // The list lives in a block of its own and is gone before its file is removed. The
            // result of the load is not looked at, because the step is there to make another file
            // than 05-lines.frt the last one loaded.
            FormatListC list(false);
            std::int32_t position = -1;
            if (list.findFormatByName(position, "zz-unreadable") == 1)
                list.loadFormat(position);
        }
        fs::remove(m_root.host("Internal Memory/Formats/zz-unreadable.frt"));
        // Binary mode keeps the line ends of the format as they are written here on every
        // platform. This temporary stream too is closed before the next list is made.
        std::ofstream(m_root.host("Internal Memory/Formats/05-lines.frt"), std::ios::binary) << format;
        // A new list is made after the file has been written, so that it is built from the folder
        // with 05-lines.frt in it. The message prints the whole format, which shows at once what
        // was refused.
        FormatListC list(false);
        ASSERT_EQ(list.selectFormat(5), 1) << format;
    }

    // The job exported as the export dialogs drive it; its lines.
    std::vector<std::string> exportJob(const char* job)
    {
        // A case exports three times to the same name. Removing the old file keeps the lines of
        // the pass before out of this one, and the error code form does not throw if the removal
        // fails.
        std::error_code ec;
        fs::remove(m_root.host("Internal Memory/export.txt"), ec);
        toFile(u"\\Internal Memory\\export.txt");
        {
            // The block ends the exporter's life before the cleanup and before the file is read,
            // so nothing it still holds at its end can be missed.
            JobMeasC exporter(job, false, true, true);
            EXPECT_EQ(exporter.startJob(), 1);
            short r = 0;
            // The export advances one step for each call. The limit of 500 turns an export that
            // never finishes into a failed expectation below instead of a test that hangs.
            for (int i = 0; i < 500 && r != JobMeasC::STEP_DONE && r != JobMeasC::STEP_ERROR; ++i)
                r = exporter.step();
            EXPECT_EQ(r, JobMeasC::STEP_DONE);
        }
        // Comes after the exporter is gone and before the file is read. Keep this order, since the
        // bytes are taken from the disk in the next statement.
        GsiPrintfOutputHelperC::CleanUp();
        const std::string bytes = fileBytes("Internal Memory/export.txt");
        std::vector<std::string> lines;
        // The position moves on inside the loop. An empty file gives no lines at all, which is
        // what an empty expected list stands for.
        for (std::string::size_type at = 0; at < bytes.size();)
        {
            // Splits at CR LF. For "AB", CR LF, "C" the first piece ends at 2 and the next starts
            // at 4; no further end is found there, so "C" runs to the size 5. A final CR LF adds
            // no empty line, while an empty line in the middle is kept.
            std::string::size_type end = bytes.find("\r\n", at);
            if (end == std::string::npos)
                end = bytes.size();
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    // Stores the record once and exports it three times, so the three results differ by the
    // settings alone. The number makes the job's name; two cases of one test must not share it, or
    // the second export would hold both records.
    void check(const CaseT& c, int number)
    {
        const std::string job = "LINES" + std::to_string(number);
        // The job record comes first, since the record stored next refers to this job by its name.
        FSJobC record;
        record.setName(job.c_str());
        ASSERT_TRUE(record.store());
        c.store(job.c_str());

        // The format has to be in place before the first export. Status 136 then chooses the
        // output: 5 is the position selected in useFormat, 0 gives the GSI lines.
        useFormat(c);
        ASSERT_EQ(devSetStatus(136, 5), 0);
        // The exports are compared with EXPECT, so a wrong user line does not hide the result of
        // the two GSI exports after it.
        EXPECT_EQ(exportJob(job.c_str()), c.userLines) << c.what << " user format";

        ASSERT_EQ(devSetStatus(136, 0), 0);
        // The GSI expectations hold for mask 2 alone. Status 137 is the word size: 0 for the
        // eight-character values, 1 for the sixteen-character ones.
        ASSERT_EQ(devSetStatus(135, 2), 0);
        ASSERT_EQ(devSetStatus(137, 0), 0);
        EXPECT_EQ(exportJob(job.c_str()), c.gsi8) << c.what << " GSI-8";
        ASSERT_EQ(devSetStatus(137, 1), 0);
        EXPECT_EQ(exportJob(job.c_str()), c.gsi16) << c.what << " GSI-16";
        // Puts back the short words and the user format, so that the next case does not start with
        // the settings of the GSI-16 export.
        ASSERT_EQ(devSetStatus(137, 0), 0);
        ASSERT_EQ(devSetStatus(136, 5), 0);
    }
};

// Gives a record what the export needs to find and print it, and stores it. The sub-id keeps the
// record's own default, unlike in the fixture's stored. The time is fixed, so no result depends on
// the clock.
template <class RecordT>
void keep(RecordT& record, const char* job)
{
    record.setJobName(job);
    record.setAppId(PROGRAM);
    record.setTimeStamp(TimeStampT::fromDate(2008, 11, 12, 13, 14, 15));
    EXPECT_TRUE(record.store());
}

// The angles here are in radians and are followed by their split into degrees, minutes and
// seconds. The split is rounded to whole seconds and carries a hundredth, hence the .01 at the end
// of most seconds columns.
TEST_F(FormatterLinesTest, TraverseAndUndergroundRecordsWriteEachValueToItsOwnRow)
{
    const CaseT cases[] = {
        {"traverse result", "BI",
         {t(79), n(1502), n(20), t(1504), t(1503), n(778), n(1505), n(2088), n(2089), n(2090), n(27), n(28), n(26),
          n(1349)},
         [](const char* job) {
             // The precisions are stored as plain numbers and leave as texts with 1/ before them.
             // Row 1504, the height's, stands before row 1503, the plan's; the different values
             // 12500 and 30000 would show the two exchanged.
             FSTraCalcResultC r;
             r.setText3("TRV");
             r.setLength(1502.5);
             r.setStationCount(7);
             r.setHeightPrecision(12500.0);
             r.setPlanPrecision(30000.0);
             r.setLinearMisclosure(0.0778);
             // 0.001505 rad is 0 degrees 5 minutes 10.4 seconds, so rows 2088 to 2090 read 0, 5
             // and 10.01, while row 1505 before them shows the radians cut to 0.0015.
             r.setAngularMisclosure(0.001505);
             r.setEastingCorrection(0.027);
             r.setNorthingCorrection(-0.028);
             r.setHeightCorrection(0.026);
             r.setRatio(13.49);
             keep(r, job);
         },
         {"TRV|1502.5000|7.0000|1/12500.0000|1/30000.0000|0.0778|0.0015|0.0000|5.0000|10.0100|0.0270|-0.0280|0.0260|"
         "13.4900"},
         {},
         {}},
        {"underground residual", "32",
         {t(215), t(216), n(217), n(218), n(219), n(220), n(221), n(222), n(223), n(224), n(225), n(226), n(227),
          n(228), n(229), n(230), n(231), n(232), n(247)},
         [](const char* job) {
             // The first three values are angles, and each is printed whole and then split: 1.0
             // rad is 57 degrees 17 minutes 44.8 seconds and reads 57, 17, 45.01.
             FSUgtResidualC r;
             r.setFirstText("R215");
             r.setSecondText("R216");
             r.setValue1(0.5);
             r.setValue2(1.0);
             r.setValue3(1.5);
             // From here on the digits of a value repeat the id of its row, 0.229 for row 229 and
             // 231.5 for row 231. A value in the wrong column can be told by sight.
             r.setValue4(0.229);
             r.setValue5(0.230);
             r.setValue6(231.5);
             r.setValue7(232.5);
             r.setShortValue(247);
             keep(r, job);
         },
         {"R215|R216|0.5000|28.0000|38.0000|52.0100|1.0000|57.0000|17.0000|45.0100|1.5000|85.0000|56.0000|37.0100|"
          "0.2290|0.2300|231.5000|232.5000|247.0000"},
         {},
         {}},
        {"underground result", "20",
         {t(215), t(216), n(235), n(236), n(237), n(238), n(239), n(240), n(241), n(242)},
         [](const char* job) {
             // Value 1 is the one angle of this record: 0.75 rad fills row 235 and, as 42, 58 and
             // 19.01, rows 236 to 238. The other values follow without a split.
             FSUgtResultC r;
             r.setFirstText("U215");
             r.setSecondText("U216");
             r.setValue1(0.75);
             r.setValue2(2.39);
             r.setValue3(2.40);
             r.setValue4(241.5);
             r.setValue5(242.5);
             keep(r, job);
         },
         {"U215|U216|0.7500|42.0000|58.0000|19.0100|2.3900|2.4000|241.5000|242.5000"},
         {},
         {}},
        {"underground offset", "10",
         {t(11), n(21), n(911), n(912), n(913), n(22), n(914), n(915), n(916), n(31), n(32), n(81), n(82), n(83),
          n(249)},
         [](const char* job) {
             // The rows do not follow the numbering of the values: 6, 7 and 8 are the coordinates
             // in rows 81 to 83 and are printed before value 5 in row 249.
             FSUgtOffsetC r;
             r.setPointId("OFF1");
             r.setValue1(0.25);
             r.setValue2(1.25);
             r.setValue3(31.5);
             r.setValue4(32.5);
             r.setValue5(249.5);
             r.setValue6(181.5);
             r.setValue7(182.5);
             r.setValue8(183.5);
             keep(r, job);
         },
         {"OFF1|0.2500|14.0000|19.0000|26.0100|1.2500|71.0000|37.0000|11.0100|31.5000|32.5000|181.5000|182.5000|"
          "183.5000|249.5000"},
         // Printed as a measurement: angles in gon, the words it has no value for 0.
         {"110001+0000OFF1 21.002+01591549 22.002+07957747 31...0+00031500 51....+00000000 87...0+00000000 "
          "81...0+00181500 82...0+00182500 83...0+00183500 "},
         {"*110001+000000000000OFF1 21.002+0000000001591549 22.002+0000000007957747 31...0+0000000000031500 "
          "51....+0000000000000000 87...0+0000000000000000 81...0+0000000000181500 82...0+0000000000182500 "
          "83...0+0000000000183500 "}},
        {"traverse tolerance", "31",
         {n(200), n(208), n(209), n(210), n(201), n(202), n(203), t(205)},
         [](const char* job) {
             // The first tolerance is an angle: 0.002 rad is 6 minutes 52.5 seconds and reads 0,
             // 6, 53.01. The other two tolerances are printed as they are, and the count setting
             // reads 3.0000.
             FSTolTraverseC r;
             r.setFirstTolerance(0.002);
             r.setSecondTolerance(0.201);
             r.setThirdTolerance(0.202);
             r.setCountSetting(3);
             r.setName("TOL");
             keep(r, job);
         },
         {"0.0020|0.0000|6.0000|53.0100|0.2010|0.2020|3.0000|TOL"},
         {},
         {}},
        {"traverse target", "99",
         {t(666), n(667), n(668), n(669)},
         [](const char* job) {
             // A format is built for this kind too, with 99 as its code, but no user line may come
             // of it. The coordinates show in the GSI lines alone, 667.25 as 00667250 in word 81.
             FSTraTargetPointC r("TGT7", 667.25, 668.5, 669.75, 0, FSTraTargetPointC::ROLE_CHECK_POINT);
             keep(r, job);
         },
         {},
         {"110001+0000TGT7 81...0+00667250 82...0+00668500 83...0+00669750 "},
         {"*110001+000000000000TGT7 81...0+0000000000667250 82...0+0000000000668500 83...0+0000000000669750 "}},
    };
    // The number is raised before use, so the jobs are LINES1 to LINES6. The other tests start at
    // 10, 20 and so on, and the job's name tells the test: LINES13 is the third road case.
    int number = 0;
    for (const CaseT& c : cases)
        check(c, ++number);
}
// The roads' numbered values are spread over the rows in an order of their own. They are mostly
// multiples of 1.1, so that a printed figure leads back to the number of its value.
TEST_F(FormatterLinesTest, RoadResultsWriteEachValueToItsOwnRow)
{
    const CaseT cases[] = {
        // By meaning, the words of the COGO stake-out result: the reflector
        // height, the angle difference (split), the distance difference and
        // the height difference; values 2 and 5 are not printed.
        {"road stake result", "A3",
         {t(11), n(89), n(90), n(911), n(912), n(913), n(94), n(33)},
         [](const char* job) {
             // Value 3 is the angle, 0.3 rad or 17 degrees 11 minutes 19.4 seconds. Value 5 would
             // make an angle as well, 0.6 rad, so printing it in place of value 3 would change
             // four columns.
             FSR2dStakeResultC r;
             r.setPointId("ST1");
             r.setResultValue1(1.5);
             r.setResultValue2(2.5);
             r.setResultValue3(0.3);
             r.setResultValue4(4.5);
             r.setResultValue5(0.6);
             r.setResultValue6(-0.65);
             keep(r, job);
         },
         {"ST1|1.5000|0.3000|17.0000|11.0000|19.0100|4.5000|-0.6500"},
         {},
         {}},
        {"road 3D stake check", "BC",
         {t(11), n(89), n(1518), n(580), n(678), n(75), n(578), n(579), n(90), n(911), n(912), n(913), n(581), n(582),
          n(583), t(592), t(593), n(576)},
         [](const char* job) {
             // All twelve values are printed. Value 11 is the angle: 0.11 rad fills row 90 and is
             // split into 6, 18 and 9.01. Value 7 comes last, after the two texts.
             FSR3dStakeCheckResultC r;
             r.setName("SC1");
             r.setFirstMode(0);
             r.setSecondMode(2);
             const double values[] = {1.1, 2.2, 3.3, 4.4, 5.5, 6.6, 7.7, 8.8, 9.9, 10.1, 0.11, 12.12};
             // The setters count from 1 and the array from 0, so values[10] is value 11.
             for (int i = 0; i < 12; ++i)
                 r.setValue(i + 1, values[i]);
             keep(r, job);
         },
         {"SC1|1.1000|4.4000|6.6000|3.3000|2.2000|5.5000|12.1200|0.1100|6.0000|18.0000|9.0100|9.9000|10.1000|"
          "8.8000|RIGHT|STAKE|7.7000"},
         {},
         {}},
        {"road 3D slope result", "BD",
         {t(11), n(89), n(1518), n(580), n(594), n(578), n(590), n(595), n(591), n(589), n(1445), n(587), n(588),
          n(586), n(83), t(592), t(593), n(576)},
         [](const char* job) {
             // Of the twelve common values 3, 9, 10, 11 and 12 have no column in this line. The
             // eight slope values are mixed in between the others, beginning with 13.13 in row
             // 594.
             FSR3dSlopeResultC r;
             r.setName("SL1");
             r.setSecondMode(0);
             const double values[] = {1.1, 2.2, 3.3, 4.4, 5.5, 6.6, 7.7, 8.8, 9.9, 10.1, 0.11, 12.12};
             for (int i = 0; i < 12; ++i)
                 r.setValue(i + 1, values[i]);
             // The sixth slope value is stored as a ratio and printed as a percentage: 0.0418
             // reads 4.1800 in row 588. The other seven are printed unchanged.
             const double own[] = {13.13, 14.14, 15.15, 16.16, 17.17, 0.0418, 19.19, 20.2};
             for (int i = 0; i < 8; ++i)
                 r.setSlopeValue(i + 1, own[i]);
             keep(r, job);
         },
         // The record keeps neither the kind (read back as 4) nor value 7.
         {"SL1|1.1000|4.4000|6.6000|13.1300|5.5000|8.8000|14.1400|15.1500|2.2000|16.1600|17.1700|4.1800|19.1900|"
          "20.2000|LEFT|CHECK SLOPE|0.0000"},
         {},
         {}},
    };
    int number = 10;
    for (const CaseT& c : cases)
        check(c, ++number);
}
TEST_F(FormatterLinesTest, StationRecordsWriteEachValueToItsOwnRow)
{
    const CaseT cases[] = {
        {"station", "11",
         {t(16), n(84), n(85), n(86), n(88), t(620), n(245), t(246)},
         [](const char* job) {
             // The second height, the code and the remark reach the user line but have no word in
             // the GSI lines. There 1084.25 becomes 01084250, and the point id is filled up with
             // zeros on the left.
             FSStationC r;
             r.setPointId("STN");
             r.setEasting(1084.25);
             r.setNorthing(2085.5);
             r.setHeight(86.75);
             r.setInstrumentHeight(1.625);
             r.setCode("PIN");
             r.setSecondHeight(245.5);
             r.setRemark("REM");
             keep(r, job);
         },
         {"STN|1084.2500|2085.5000|86.7500|1.6250|PIN|245.5000|REM"},
         // Station lines carry no line number.
         {"11....+00000STN 84...0+01084250 85...0+02085500 86...0+00086750 88...0+00001625 "},
         {"*11....+0000000000000STN 84...0+0000000001084250 85...0+0000000002085500 86...0+0000000000086750 "
          "88...0+0000000000001625 "}},
        {"station result", "20",
         {n(613), n(614), n(615), n(617)},
         [](const char* job) {
             // Height stands between easting and northing in rows 613 to 615, and the setters
             // follow that order. The line code 20 serves other kinds as well; this does no harm,
             // because a format here has one line and a job one record.
             FSStationResultC r;
             r.setSigmaEasting(0.0613);
             r.setSigmaHeight(0.0614);
             r.setSigmaNorthing(0.0615);
             r.setSigmaPosition(0.0617);
             keep(r, job);
         },
         {"0.0613|0.0614|0.0615|0.0617"},
         {},
         {}},
        {"station residual", "15",
         {t(628), n(607), n(608), n(609), n(624), n(625), n(626), n(610), n(611), n(612)},
         [](const char* job) {
             // The Hz residual is an angle and is split, 0.6 rad into 34, 22 and 39.01. The sixth
             // value has row 611 and the fifth row 612, so 6.11 is printed before 6.12.
             FSStationResidualC r;
             r.setPointId("T1");
             r.setDistanceResidual(0.0607);
             r.setHeightResidual(0.0608);
             r.setHzResidual(0.6);
             r.setFourthValue(6.1);
             r.setSixthValue(6.11);
             r.setFifthValue(6.12);
             keep(r, job);
         },
         {"T1|0.0607|0.0608|0.6000|34.0000|22.0000|39.0100|6.1000|6.1100|6.1200"},
         {},
         {}},
        {"corrections", "18",
         {n(59), n(535), n(531), n(534), n(532), n(627), n(629), n(524), n(523), n(536), n(538), n(522), n(1365),
          n(654)},
         [](const char* job) {
             // The parts are chosen so that the sums differ from them: 13 + 22 gives 35 in row 59,
             // and -24 - 2 gives -26 in row 629. The parts are printed too, in rows 1365, 522, 524
             // and 523.
             FSCorrectionsC r;
             r.setIndividualPpm(13.0);
             r.setAtmosphericPpm(22.0);
             r.setOffsetCentralMeridian(535.0);
             r.setPressure(1013.0);
             r.setReductionHeight(534.0);
             r.setDryTemperature(12.5);
             r.setPressureHeight(627.0);
             r.setProjectionPpm(-24.0);
             r.setHeightReductionPpm(-2.0);
             r.setScaleFactorCentralMeridian(0.9996);
             r.setRefractionCoefficient(0.13);
             r.setRelativeHumidity(65.0);
             keep(r, job);
         },
         // 59 and 629 are the sums of the individual and atmospheric, and of
         // the projection and height-reduction parts.
         {"35.0000|535.0000|1013.0000|534.0000|12.5000|627.0000|-26.0000|-24.0000|-2.0000|0.9996|0.1300|22.0000|"
          "13.0000|65.0000"},
         {},
         {}},
    };
    int number = 20;
    for (const CaseT& c : cases)
        check(c, ++number);
}
TEST_F(FormatterLinesTest, CogoResultsWriteEachValueToItsOwnRow)
{
    const CaseT cases[] = {
        {"inverse", "87",
         {t(59), t(60), n(61), n(62), n(63), n(64), n(32), n(31), n(33), t(539)},
         [](const char* job) {
             // The slope distance is printed as stored. 40 and 2 would give about 40.05, so the
             // 40.5000 in the line shows that it is not worked out again. The grade, 2 / 40, is
             // written as a text, hence t(539).
             FSInvResultC r;
             r.setFromPointId("FROM");
             r.setToPointId("TO");
             r.setAzimuth(0.3);
             r.setHorizontalDistance(40.0);
             r.setSlopeDistance(40.5);
             r.setHeightDifference(2.0);
             keep(r, job);
         },
         // The grade is the height difference over the horizontal distance.
         {"FROM|TO|0.3000|17.0000|11.0000|19.0100|40.0000|40.5000|2.0000|0.0500"},
         {},
         {}},
        {"two points", "85",
         {t(274), t(68), t(71), n(69), n(70), n(72), n(73)},
         [](const char* job) {
             // Both point ids stand before the coordinates, although the ids of the rows run in
             // pairs: 68 to 70 for the first point and 71 to 73 for the second.
             FSXXYYResultC r;
             r.setTaskLabel("TASK");
             r.setPointId1("P1");
             r.setPointId2("P2");
             r.setEasting1(169.5);
             r.setNorthing1(170.5);
             r.setEasting2(172.5);
             r.setNorthing2(173.5);
             keep(r, job);
         },
         {"TASK|P1|P2|169.5000|170.5000|172.5000|173.5000"},
         {},
         {}},
        {"distance offset", "84",
         {t(65), n(66), n(67), n(74), n(75)},
         [](const char* job) {
             // The offset is negative, so the line also shows that the sign is kept.
             FSDOResultC r;
             r.setPointId("DO1");
             r.setEasting(166.5);
             r.setNorthing(167.5);
             r.setDistance(74.5);
             r.setOffset(-7.5);
             keep(r, job);
         },
         {"DO1|166.5000|167.5000|74.5000|-7.5000"},
         {},
         {}},
        {"COGO stake-out result", "83",
         {t(11), n(89), n(39), n(90), n(91), n(92), n(93), n(94), n(95)},
         [](const char* job) {
             // The split of the angle goes to rows 91 to 93 here, not to rows 911 to 913 as in the
             // road stake result. 0.6 rad reads 34, 22 and 39.01.
             FSCOGOStoResultC r;
             r.setPointId("CS1");
             r.setTargetHeight(1.75);
             r.setDesignHeight(39.5);
             r.setAngleDifference(0.6);
             r.setDistanceDifference(0.94);
             r.setHeightDifference(-0.95);
             keep(r, job);
         },
         {"CS1|1.7500|39.5000|0.6000|34.0000|22.0000|39.0100|0.9400|-0.9500"},
         {},
         {}},
    };
    int number = 30;
    for (const CaseT& c : cases)
        check(c, ++number);
}
TEST_F(FormatterLinesTest, ProgramResultsWriteEachValueToItsOwnRow)
{
    const CaseT cases[] = {
        {"tie distance", "20",
         {t(539), n(659), n(660), n(636), t(637), t(638), n(655), n(671), n(672), n(673)},
         [](const char* job) {
             // Row 539 is the grade again, -5 / 50 = -0.1, but this formatter writes it as a
             // number, so the row is n and not t as in the inverse case.
             FSTieDistanceResultC r;
             r.setFromPointId("A");
             r.setToPointId("B");
             r.setSlopeDistance(50.5);
             r.setHorizontalDistance(50.0);
             r.setHeightDifference(-5.0);
             r.setAzimuth(0.6);
             keep(r, job);
         },
         {"-0.1000|50.5000|50.0000|-5.0000|A|B|0.6000|34.0000|22.0000|39.0100"},
         {},
         {}},
        // Without a measurement before it the measured point's rows are not
        // written; the line leaves them out.
        {"remote height", "BO",
         {t(2116), t(2117), n(2118), n(2119), n(2120), n(2124), n(2125), n(2126)},
         [](const char* job) {
             // The base point's coordinates and the remote height are told apart by values built
             // from their rows, 2118.5 for row 2118 and 21.24 for row 2124. The two deltas have
             // opposite signs, which would show them exchanged.
             FSRemoteHeightResultC r;
             r.setPointId("TOP");
             r.setBasePointId("BASE");
             r.setBaseEasting(2118.5);
             r.setBaseNorthing(2119.5);
             r.setBaseHeight(212.5);
             r.setRemoteHeight(21.24);
             r.setDeltaEasting(0.2125);
             r.setDeltaNorthing(-0.2126);
             keep(r, job);
         },
         {"TOP|BASE|2118.5000|2119.5000|212.5000|21.2400|0.2125|-0.2126"},
         {},
         {}},
        {"reference plane", "BM",
         {t(693), n(694), n(698), n(679), n(695), n(696), n(697)},
         [](const char* job) {
             // Value 2 goes to row 694 and value 1 to row 698, so the second is printed before the
             // first. The decimals of the first three values name their rows.
             FSRefPlaneResultC r;
             r.setPointId("PL1");
             r.setValue1(1.698);
             r.setValue2(2.694);
             r.setValue3(3.679);
             r.setValue4(695.5);
             r.setValue5(696.5);
             r.setValue6(697.5);
             keep(r, job);
         },
         {"PL1|2.6940|1.6980|3.6790|695.5000|696.5000|697.5000"},
         {},
         {}},
    };
    int number = 40;
    for (const CaseT& c : cases)
        check(c, ++number);
}
TEST_F(FormatterLinesTest, ReferenceLineRecordsWriteEachValueToItsOwnRow)
{
    const CaseT cases[] = {
        {"reference line shift", "29",
         {n(674), n(675), n(676), n(683), n(684), n(685), n(686)},
         [](const char* job) {
             // Shift 1 is the angle and goes to row 683, after the three lengths in rows 674 to
             // 676. Its 0.3 rad is split into 17, 11 and 19.01.
             FSRefLineShiftC r;
             r.setShift1(0.3);
             r.setShift2(6.74);
             r.setShift3(6.75);
             r.setShift4(6.76);
             keep(r, job);
         },
         {"6.7400|6.7500|6.7600|0.3000|17.0000|11.0000|19.0100"},
         {},
         {}},
        {"reference line offset", "30",
         {t(11), n(687), n(688), n(689)},
         [](const char* job) {
             FSRefLineOffsetC r;
             r.setPointId("OF1");
             r.setValue1(6.87);
             r.setValue2(6.88);
             r.setValue3(6.89);
             keep(r, job);
         },
         {"OF1|6.8700|6.8800|6.8900"},
         {},
         {}},
        {"reference line result", "20",
         {t(691), n(692), n(677), n(678), n(679), n(90), n(911), n(912), n(913), n(579)},
         [](const char* job) {
             // Result 5 is the angle, 0.6 rad in row 90 with its split in rows 911 to 913. Result
             // 6 follows after the split, in row 579.
             FSRefLineResultC r;
             r.setPointId("RL1");
             r.setResult1(6.92);
             r.setResult2(677.5);
             r.setResult3(678.5);
             r.setResult4(679.5);
             r.setResult5(0.6);
             r.setResult6(5.79);
             keep(r, job);
         },
         {"RL1|6.9200|677.5000|678.5000|679.5000|0.6000|34.0000|22.0000|39.0100|5.7900"},
         {},
         {}},
        {"reference line target", "BJ",
         {t(277), n(785), n(786), n(787), n(578), n(788), t(790), n(791), n(789), t(1729), n(1768)},
         [](const char* job) {
             // Three texts are among the rows: the label, the point id and the second id. Value 6
             // goes to row 791 and value 7 to row 789, so 7.91 is printed before 7.89.
             FSRefLineTargetPointC r;
             r.setLabel("LBL");
             r.setEasting(785.5);
             r.setNorthing(786.5);
             r.setHeight(787.5);
             r.setValue4(5.78);
             r.setValue5(7.88);
             r.setPointId("PT");
             r.setValue6(7.91);
             r.setValue7(7.89);
             r.setSecondId("SEC");
             r.setValue8(17.68);
             keep(r, job);
         },
         {"LBL|785.5000|786.5000|787.5000|5.7800|7.8800|PT|7.9100|7.8900|SEC|17.6800"},
         {},
         {}},
    };
    int number = 50;
    for (const CaseT& c : cases)
        check(c, ++number);
}
} // namespace formatterlines
