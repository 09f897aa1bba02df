// The viewers of points, program results, corrections, traverse, mining and
// road records: every bound line against the record the storage wrote, the
// same viewer stepping onto a record of its class whose values are unset,
// the cases a user meets (unset and out-of-range values, missing links,
// unknown codes) and the frames of each viewer.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataManagerFixture.h"
#include "CogoViewerRows.h"
#include "RecordViewerRows.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/GradeAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/services/RecordLabels.h"
#include "app/storage/FSStakeoutGivenPointC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "platform/CoreTypes.h"

namespace dam
{
namespace
{
using namespace viewerrows;

// A language text as the viewer loads it ("#17001"), else the text itself.
std::string resolve(const std::string& text)
{
    // An empty text comes back as it is, which is the expectation for a blank line. With '#' in
    // front the rest must be a decimal number: "#17001" loses its first character and std::stoi
    // turns "17001" into the text id. A '#' followed by anything but a number makes std::stoi
    // throw.
    if (text.empty() || text[0] != '#')
        return text;
    // The text comes from the language loaded at this moment, so an expectation has to be resolved
    // while the viewer's language is still the loaded one.
    FixStringT loaded;
    loaded.loadText(static_cast<TEXT_ID>(std::stoi(text.substr(1))));
    return viewerrows::narrow(loaded);
}

// Drives the viewers through the manager as an operator would. showKey opens a viewer on a stored
// record and stepRight moves it on, expectLines compares the viewer's own members, and display,
// editState and dashes read the line objects found by id in the registry.
class RecordViewerTest : public DataManagerFixture
{
protected:
    // The list of the job opened on every record, standing on the record.
    DamEvd3XDlgC& showKey(const FSRecordRefT& ref, const char* job = "SITE")
    {
        // Records can be stored before any manager runs; the first show starts one if the test has
        // not.
        if (manager() == nullptr)
            startManager();
        // Job and both filters are set again on each call, before the list is opened, so a job
        // shown earlier in the same test leaves no narrower selection behind.
        manager()->setJobName(wide(job));
        manager()->setStationFilter(wide("*"));
        manager()->setPointFilter(wide("*"));
        EXPECT_TRUE(manager()->openRecordList(false));
        // The list has to be open before it can be positioned, and positioned before the current
        // record is shown. The show hands back a command, and the viewer is looked up only after
        // that command has run.
        EXPECT_TRUE(manager()->getRecordList().seekKey(ref.key));
        CommandC* command = nullptr;
        EXPECT_TRUE(manager()->showCurrentRecord(command));
        run(command);
        DamEvd3XDlgC* open = viewer();
        // gtest's ASSERT macros return without a value, so they cannot be used in a function that
        // returns a reference. The exception ends the test instead of letting a null viewer be
        // dereferenced.
        if (open == nullptr)
            throw std::runtime_error("no viewer");
        return *open;
    }
    // Right on the position line, as the operator steps.
    DamEvd3XDlgC* stepRight()
    {
        // Same pattern as showKey: the step yields a command, and running it brings the viewer up
        // to date. Callers compare the returned pointer with the viewer they had, which also
        // catches a null.
        CommandC* command = nullptr;
        EXPECT_TRUE(manager()->stepToMatchingRecord(command, false));
        run(command);
        return viewer();
    }
    // Compares the text and value members of the viewer by position, not the drawn lines; expected
    // texts go through resolve, so "#" ids may be used.
    static void expectLines(const DamEvd3XDlgC& open, const LinesT& lines)
    {
        // Both counts must agree before anything is indexed, so a viewer with fewer members is not
        // read past its end. A failure here leaves this helper only; the calling test carries on
        // with its next statement.
        ASSERT_EQ(open.getLineTextCount(), static_cast<int>(lines.texts.size()));
        ASSERT_EQ(open.getLineValueCount(), static_cast<int>(lines.values.size()));
        for (std::size_t i = 0; i < lines.texts.size(); ++i)
            EXPECT_EQ(str(open.getLineText(static_cast<int>(i))), resolve(lines.texts[i])) << "text " << i;
        for (std::size_t i = 0; i < lines.values.size(); ++i)
        {
            const double shown = open.getLineValue(static_cast<int>(i));
            // The unset mark has to match exactly. Other values go through EXPECT_DOUBLE_EQ, which
            // tolerates four units in the last place, enough for a value that went through
            // arithmetic or storage.
            if (lines.values[i] == NONE)
                EXPECT_EQ(shown, NONE) << "value " << i;
            else
                EXPECT_DOUBLE_EQ(shown, lines.values[i]) << "value " << i;
        }
    }
    // What the line shows on the display (dashes for a value out of range).
    static std::string display(std::int16_t lineId)
    {
        // dynamic_cast of a null pointer is null, so a line that is not registered and one of
        // another type end in the same "(no line)" result, which none of the expected texts
        // equals.
        auto* line = dynamic_cast<LeafAdgC*>(RegistryC::getInstance()->findAdget(lineId));
        if (line == nullptr || line->getDisplayText() == nullptr)
            return "(no line)";
        std::string text = msgbox::narrow(*line->getDisplayText());
        // Right-aligned in the field: the value without its padding.
        text.erase(0, text.find_first_not_of(' '));
        // If the field holds blanks only, the search returns npos and erase removes the whole
        // text, so a blank line reads as "".
        return text;
    }
    // The cases expect states 0 and 1, so the -1 for a missing line cannot pass as either of them.
    static int editState(std::int16_t lineId)
    {
        auto* line = dynamic_cast<LeafAdgC*>(RegistryC::getInstance()->findAdget(lineId));
        return line != nullptr ? line->getEditState() : -1;
    }
    // "dashes" for a value shown as unset (dashes in the value's own form,
    // its unit kept), else what the line shows.
    static std::string dashes(std::int16_t lineId)
    {
        const std::string shown = display(lineId);
        // A minus sign alone is not enough: "-999" contains digits and is returned as shown, while
        // a text with a dash and no digit, such as "--.--- m", counts as unset. The "(no line)"
        // answer of display has no dash and comes back unchanged.
        const bool dashed = shown.find('-') != std::string::npos && shown.find_first_of("0123456789") == std::string::npos;
        return dashed ? "dashes" : shown;
    }
};

// Each row of the table is checked twice with its full record, once in a job shared by all rows
// and once in its own job, and then with its unset record after one step to the right.
TEST_F(RecordViewerTest, EveryLineShowsItsFieldAndTheNextRecordOfTheClassRewritesEveryLine)
{
    std::vector<RowT> table = viewerRows();
    for (RowT& row : cogoViewerRows())
        table.push_back(std::move(row));
    // Both lists run parallel to the table: entry i belongs to row i, and the loop over the table
    // further down relies on that.
    std::vector<FSRecordRefT> fullRefs;
    std::vector<FSRecordRefT> stepRefs;
    for (const RowT& row : table)
    {
        // Rows that depend on other records have a prepare function; it has to run before store so
        // that its records come first in the job. For the other rows the function is empty and
        // must not be called.
        if (row.prepare)
            row.prepare("SITE");
        fullRefs.push_back(row.store(true, "SITE"));
    }
    // The job number is the size of stepRefs before the push, so row 0 gets "STEP0" and row i
    // "STEP" plus i. The checking loop rebuilds the same names from its index.
    for (const RowT& row : table)
    {
        // A job of its own per class: the full record, then the unset one.
        const std::string job = "STEP" + std::to_string(stepRefs.size());
        if (row.prepare)
            row.prepare(job.c_str());
        stepRefs.push_back(row.store(true, job.c_str()));
        // Stored directly after the full record, so that one step to the right lands on it. Its
        // reference is not kept; the checks read it from the list after the step.
        row.store(false, job.c_str());
    }
    startManager();
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        const RowT& row = table[i];
        SCOPED_TRACE(row.name);
        DamEvd3XDlgC& open = showKey(fullRefs[i]);
        // Stops the test on a wrong dialog, because comparing the lines of another viewer would
        // only bury the cause under further failures.
        ASSERT_EQ(open.getId(), row.dialogId);
        EXPECT_TRUE(open.isUsable());
        expectLines(open, row.expect(true, fullRefs[i]));

        const std::string job = "STEP" + std::to_string(i);
        // The reference stays useful after the step: the address of this viewer is compared with
        // the one the step returns.
        DamEvd3XDlgC& first = showKey(stepRefs[i], job.c_str());
        expectLines(first, row.expect(true, stepRefs[i]));
        DamEvd3XDlgC* next = stepRight();
        // The same viewer object, refreshed for the next record of its class.
        ASSERT_EQ(next, &first);
        // The list itself tells where the step ended. The row id must be one above that of the
        // full record, which shows that the unset record was reached and nothing was skipped.
        FSRecordRefT unsetRef;
        manager()->getRecordList().getCurrentRef(unsetRef);
        EXPECT_EQ(unsetRef.rowId(), stepRefs[i].rowId() + 1);
        // The viewer has just shown the full record, so a line that is not rewritten still holds
        // the old text or value and fails here.
        expectLines(*next, row.expect(false, unsetRef));
    }
}

// One case a user meets: the records written, the record shown first, the
// lines then, and after steps to the right the lines again.
struct CheckT
{
    // 'T' text member, 'V' value member, 'D' display of a line id, 'P' the
    // header's program-name line, 'E' the edit state (value) of a line id
    char kind;
    // For 'T' and 'V' this is the position among the viewer's text or value members, for 'D' and
    // 'E' the id of a line, and for 'P' it is not used.
    int index;
    // Compared for 'T', 'P' and 'D'. 'T' and 'P' pass it through resolve, 'D' compares it as
    // written, with "dashes" standing for an unset display.
    std::string text;
    // Compared for 'V' and 'E' only; the other kinds carry a 0 here that is not looked at.
    double value;
};
struct CaseT
{
    const char* name;
    // Writes every record of the case into the given job and returns the reference of the one to
    // show first. Records for the step have to be stored after that one.
    std::function<FSRecordRefT(const char* job)> store;
    std::int16_t dialogId;
    std::vector<CheckT> before;
    // Left empty when the case makes no step; the test then stops after the first set of checks.
    std::vector<CheckT> after;
};

// The lambdas at the top build store functions from a few parameters. They capture by value
// because the returned function outlives the call that made it, and the captured char pointers
// refer to string literals, which stay valid.
std::vector<CaseT> cases()
{
    // The fifth value of the viewer is expected to be height over horizontal distance: 1.0 / 20.0
    // = 0.05. With a horizontal distance of 0.0 or an unset one there is no quotient, and the
    // value must be unset.
    auto tie = [](double horizontal, double height) {
        return [horizontal, height](const char* job) {
            FSTieDistanceResultC record;
            record.setFromPointId("A");
            record.setToPointId("B");
            record.setHorizontalDistance(horizontal);
            record.setHeightDifference(height);
            return keep(record, job);
        };
    };
    // The measurement is stored first because the viewer's further values depend on it. Only when
    // its id equals that of the remote height do the stored 0.5 and 0.25 appear as values 1 and 2;
    // "rh" against "RH" does not count as equal. The height 7.5 is expected in either case.
    auto remote = [](const char* measured, const char* remoteId) {
        return [measured, remoteId](const char* job) {
            measurementRecord(measured, job);
            FSRemoteHeightResultC record;
            record.setPointId(remoteId);
            record.setRemoteHeight(7.5);
            record.setDeltaEasting(0.5);
            record.setDeltaNorthing(0.25);
            return keep(record, job);
        };
    };
    // The angle is always stored as 0.25, so a clear flag has something to hide: value 1 must then
    // be unset, while flag 1 shows 0.25. A count of 4 is displayed and 101 gives dashes; method 1
    // has a text and method 3 a blank.
    auto config = [](std::uint8_t flag, std::int16_t method, std::int16_t count) {
        return [flag, method, count](const char* job) {
            FSTraConfigC record;
            record.setAngle(0.25);
            record.setSwitch(flag);
            record.setMeasurementOrder(method);
            record.setNumberOfSets(count);
            return keep(record, job);
        };
    };
    // Settings 1 and 0 each have a text of their own; 2 stands for a code without one and must
    // leave the line blank.
    auto adjustment = [](std::int16_t method) {
        return [method](const char* job) {
            FSTraAdjParametersC record;
            record.setAdjustmentMethod(method);
            return keep(record, job);
        };
    };
    // Kind 1 is the one with a name here, and 0 and 4 lie on either side of it with a blank. The
    // count 7 has to appear as text even when the kind has no name.
    auto tolerance = [](std::int16_t kind) {
        return [kind](const char* job) {
            FSTolTraverseC record;
            record.setOptionSetting(kind);
            record.setCountSetting(7);
            return keep(record, job);
        };
    };
    // Tests the edges of the displayed number: 6 is shown, 0 and 7 turn into dashes.
    auto residual = [](std::int16_t number) {
        return [number](const char* job) {
            FSUgtResidualC record;
            record.setShortValue(number);
            return keep(record, job);
        };
    };
    // Tests the edges of the displayed number: -999 and 999 are shown as they are, and -1000 gives
    // dashes.
    auto grade = [](std::int16_t number) {
        return [number](const char* job) {
            FSGradeResultC record;
            record.setShortValue(number);
            return keep(record, job);
        };
    };
    // With 2 both stations are written, "FAR" first and "NEAR" right before the target, and the
    // viewer must name the later one. With 0 the job has no station and the name stays blank.
    auto target = [](int stations) {
        return [stations](const char* job) {
            if (stations > 0)
                stationRecord("FAR", job);
            if (stations > 1)
                stationRecord("NEAR", job);
            FSUgtTargetPointC record;
            record.setPointId("U9");
            return keep(record, job);
        };
    };
    auto side = [](std::uint8_t code) {
        return [code](const char* job) {
            // As the road stake-out stores it: values 2 and 4 unset.
            FSR3dStakeCheckResultC record;
            // Code 1 has a text and code 3 a blank. The two unset values are checked through their
            // lines, which must show dashes.
            record.setSecondMode(code);
            record.setValue(2, NONE);
            record.setValue(4, NONE);
            return keep(record, job);
        };
    };
    // Kind 0 has a text; 4 and 5 must leave the line blank instead of keeping or inventing one.
    auto r3dKind = [](std::int16_t kind) {
        return [kind](const char* job) {
            FSR3dEnterC record;
            record.setMode(kind);
            return keep(record, job);
        };
    };
    // The first character alone decides between the two forms, so "+000010+000020" is stored as a
    // grid point with 10.0 and 20.0 and "A+01" as a segment point although it contains a plus. For
    // "" the character read is the terminating zero, which makes it a segment point too.
    auto targetPoint = [](const char* pointId) {
        return [pointId](const char* job) {
            // As the reference line stores them: a grid point without segment
            // values, a segment point without grid values.
            const bool grid = pointId[0] == '+' || pointId[0] == '-';
            FSRefLineTargetPointC record;
            // The id under test goes into the label; the point id and the second id hold the
            // segment's own names, which are empty for a grid point.
            record.setLabel(pointId);
            record.setPointId(grid ? "" : "SEG");
            record.setSecondId(grid ? "" : "METH");
            record.setValue4(grid ? 10.0 : NONE);
            record.setValue5(grid ? 20.0 : NONE);
            record.setValue6(grid ? NONE : 5.5);
            record.setValue7(40.0);
            record.setValue8(grid ? NONE : 2.5);
            return keep(record, job);
        };
    };
    // Two records of one class that differ only in the origin word. The reference of the first is
    // returned, so the second is reached by the step and its text must replace the first one.
    auto arcOrigins = [](const char* first, const char* second) {
        return [first, second](const char* job) {
            FSRefArcStkChordC record;
            record.setSecondId(first);
            const FSRecordRefT firstRef = keep(record, job);
            FSRefArcStkChordC next;
            next.setSecondId(second);
            keep(next, job);
            return firstRef;
        };
    };
    auto bearingDistance = [](double distance) {
        return [distance](const char* job) {
            FSBDEntC record;
            record.setPointId1("BD1");
            record.setPointId2("BD2");
            record.setAzimuth(1.0);
            record.setDistance(distance);
            return keep(record, job);
        };
    };
    // Each entry gives name, store function, dialog id, the checks on the first record and the
    // checks after one step. Records of different classes may follow each other in a case when the
    // same viewer serves both, since the test demands the same viewer object after the step.
    return {
        {"design point, then an orientation target",
         [](const char* job) {
             // The design point leaves code, remark and second height without a value, and the
             // orientation target stored after it fills them. The step therefore checks that blank
             // lines get filled, the reverse of the case below.
             const FSRecordRefT design = point<FSStakeoutGivenPointC>(job, "D1");
             FSOrientationTargetPointC record;
             record.setPointId("BS");
             record.setCode("PEG");
             record.setRemark("AUX");
             record.setSecondHeight(2.5);
             keep(record, job);
             return design;
         },
         7220,
         {{'T', 2, "", 0}, {'T', 3, "", 0}, {'V', 3, "", NONE}, {'D', 7236, "dashes", 0}},
         {{'T', 2, "PEG", 0}, {'T', 3, "AUX", 0}, {'V', 3, "", 2.5}}},
        {"orientation target without an auxiliary value, then a reference-line point",
         [](const char* job) {
             // The mining recorder stores an unset auxiliary value as the no-value mark.
             FSOrientationTargetPointC record;
             record.setPointId("BS");
             record.setRemark("AUX");
             record.setSecondHeight(NONE);
             const FSRecordRefT first = keep(record, job);
             // The second record has no text for the line that just showed "AUX", so the step
             // proves that the viewer clears it and does not carry the old text over.
             point<FSRefLineGivenPointC>(job, "RL");
             return first;
         },
         7220,
         {{'T', 3, "AUX", 0}, {'V', 3, "", NONE}, {'D', 7236, "dashes", 0}},
         {{'T', 3, "", 0}, {'V', 3, "", NONE}, {'D', 7236, "dashes", 0}, {'T', 0, "#7906", 0}}},
        {"projection given point shares the reference-line title",
         [](const char* job) { return point<FSProjectionGivenPointC>(job, "PG"); }, 7220,
         {{'T', 0, "#7906", 0}}, {}},
        {"tie of two points one above the other", tie(0.0, 3.0), 7465, {{'V', 4, "", NONE}}, {}},
        {"tie of 20 m and 1 m", tie(20.0, 1.0), 7465, {{'V', 4, "", 0.05}}, {}},
        {"tie with an unset horizontal distance", tie(NONE, 1.0), 7465, {{'V', 4, "", NONE}}, {}},
        {"remote height after a measurement of another id", remote("OTHER", "RH"), 7440,
         {{'V', 0, "", 7.5}, {'V', 1, "", NONE}, {'V', 2, "", NONE}, {'V', 3, "", NONE}, {'V', 4, "", NONE},
          {'V', 5, "", NONE}},
         {}},
        {"remote height whose id differs in case only", remote("rh", "RH"), 7440,
         {{'V', 0, "", 7.5}, {'V', 1, "", NONE}, {'V', 3, "", NONE}}, {}},
        {"remote height after its measurement", remote("RH", "RH"), 7440, {{'V', 1, "", 0.5}, {'V', 2, "", 0.25}},
         {}},
        {"area with an unset volume height",
         [](const char* job) {
             FSAreaResultC record;
             record.setPointCount(3);
             record.setArea(100.0);
             // The unset height must blank texts 5 and 7, while the number of points is still
             // shown as "3".
             record.setVolumeHeight(NONE);
             record.setAreaWithHeights(110.0);
             return keep(record, job);
         },
         7410, {{'T', 1, "3", 0}, {'T', 5, "", 0}, {'T', 7, "", 0}}, {}},
        {"stake-out result whose design point was deleted",
         [](const char* job) {
             // The design point exists while the result is stored and is deleted only afterwards.
             // The viewer then finds no point to name and leaves that text blank, but the result's
             // own three differences must still be shown.
             const FSRecordRefT design = point<FSStakeoutGivenPointC>(job, "GONE");
             FSStakeoutResultC record;
             record.setDeltaEasting(0.01);
             record.setDeltaNorthing(0.02);
             record.setDeltaHeight(0.03);
             const FSRecordRefT result = keep(record, job);
             EXPECT_TRUE(FSStorageC::getInstance()->deleteRow(design, design.type));
             return result;
         },
         7390, {{'T', 1, "", 0}, {'V', 0, "", 0.01}, {'V', 1, "", 0.02}, {'V', 2, "", 0.03}}, {}},
        {"corrections with an unset humidity",
         [](const char* job) {
             FSCorrectionsC record;
             // Text 2 is the sum of the two parts: 12.0 + (-3.0) = 9. The three quantities set to
             // the unset mark below must give blank texts, not a formatted mark.
             record.setProjectionPpm(12.0);
             record.setHeightReductionPpm(-3.0);
             record.setRelativeHumidity(NONE);
             record.setRefractionCoefficient(NONE);
             record.setScaleFactorCentralMeridian(NONE);
             return keep(record, job);
         },
         7250, {{'T', 2, "9", 0}, {'T', 9, "", 0}, {'T', 10, "", 0}, {'T', 13, "", 0}}, {}},
        {"calculation result with its ratios set, then unset",
         [](const char* job) {
             FSTraCalcResultC record;
             // Ratios are written as "1/" and the number with four decimals: 2500.0 gives
             // "1/2500.0000", and 12345.678901 is rounded to "1/12345.6789". The unset record
             // after it must leave both texts blank, without a lone "1/".
             record.setHeightPrecision(2500.0);
             record.setPlanPrecision(12345.678901);
             const FSRecordRefT first = keep(record, job);
             FSTraCalcResultC unset;
             unset.setHeightPrecision(NONE);
             unset.setPlanPrecision(NONE);
             unset.setRatio(100.5);
             keep(unset, job);
             return first;
         },
         15000, {{'T', 4, "1/2500.0000", 0}, {'T', 5, "1/12345.6789", 0}},
         {{'T', 4, "", 0}, {'T', 5, "", 0}, {'D', 15019, "dashes", 0}}},
        {"configuration with the flag clear", config(0, 1, 4), 14960,
         {{'T', 5, "#17002", 0}, {'V', 1, "", NONE}, {'T', 4, "#17004", 0}, {'D', 14974, "4", 0}}, {}},
        {"configuration with method 3 and 101 sets", config(1, 3, 101), 14960,
         {{'T', 4, "", 0}, {'D', 14974, "dashes", 0}, {'V', 1, "", 0.25}, {'T', 5, "#17001", 0}}, {}},
        {"tolerance with the flag clear",
         [](const char* job) {
             FSTraToleranceC record;
             // Two tolerances are stored although the flag is clear. All five values must read as
             // unset, so the stored 0.1 and 0.5 may not come through.
             record.setSwitch(0);
             record.setValue1(0.1);
             record.setValue5(0.5);
             return keep(record, job);
         },
         14941,
         {{'T', 1, "#17002", 0}, {'V', 0, "", NONE}, {'V', 1, "", NONE}, {'V', 2, "", NONE}, {'V', 3, "", NONE},
          {'V', 4, "", NONE}},
         {}},
        {"adjustment setting 1", adjustment(1), 15030, {{'T', 1, "#17026", 0}}, {}},
        {"adjustment setting 0", adjustment(0), 15030, {{'T', 1, "#17027", 0}}, {}},
        {"adjustment setting 2", adjustment(2), 15030, {{'T', 1, "", 0}}, {}},
        {"mining target without a station", target(0), 10800, {{'T', 3, "", 0}}, {}},
        {"mining target after two stations", target(2), 10800, {{'T', 3, "NEAR", 0}}, {}},
        {"tolerance kind 0", tolerance(0), 10820, {{'T', 2, "", 0}, {'T', 1, "7", 0}}, {}},
        {"tolerance kind 4", tolerance(4), 10820, {{'T', 2, "", 0}}, {}},
        {"tolerance kind 1", tolerance(1), 10820, {{'T', 2, "#19380", 0}}, {}},
        {"residual number 0", residual(0), 10840, {{'D', 10859, "dashes", 0}}, {}},
        {"residual number 7", residual(7), 10840, {{'D', 10859, "dashes", 0}}, {}},
        {"residual number 6", residual(6), 10840, {{'D', 10859, "6", 0}}, {}},
        {"grade number -1000", grade(-1000), 10880, {{'D', 10893, "dashes", 0}}, {}},
        {"grade number -999", grade(-999), 10880, {{'D', 10893, "-999", 0}}, {}},
        {"grade number 999", grade(999), 10880, {{'D', 10893, "999", 0}}, {}},
        {"road 3D side 1", side(1), 10460,
         {{'T', 2, "#12801", 0}, {'D', 10472, "dashes", 0}, {'D', 10473, "dashes", 0}}, {}},
        {"road 3D side 3", side(3), 10460, {{'T', 2, "", 0}}, {}},
        {"road 3D entry of kind 4", r3dKind(4), 10440, {{'T', 3, "", 0}}, {}},
        {"road 3D entry of kind 5", r3dKind(5), 10440, {{'T', 3, "", 0}}, {}},
        {"road 3D entry of kind 0", r3dKind(0), 10440, {{'T', 3, "#12825", 0}}, {}},
        {"bearing-distance entry", bearingDistance(44.5), 10607,
         {{'D', 10619, "BD2", 0}, {'D', 10617, "BD1", 0}, {'P', 0, "#7989", 0}}, {}},
        {"bearing-distance entry with an unset distance", bearingDistance(NONE), 10607,
         {{'D', 10620, "dashes", 0}, {'V', 0, "", 1.0}}, {}},
        {"plane-offset entry, then its result",
         [](const char* job) {
             // Entry and result are different classes with a viewer each and different titles, but
             // the same program line. The result is stored behind the entry without being stepped
             // to, as this case has no second set of checks.
             FSCogoPlaneOffsetEnterC entry;
             entry.setPointId("PO");
             const FSRecordRefT first = keep(entry, job);
             FSCogoPlaneOffsetResultC result;
             result.setPointId("PO");
             keep(result, job);
             return first;
         },
         15400, {{'P', 0, "#7995", 0}, {'T', 0, "#7986", 0}}, {}},
        {"plane-offset result",
         [](const char* job) {
             FSCogoPlaneOffsetResultC result;
             result.setPointId("PO");
             return keep(result, job);
         },
         15110, {{'P', 0, "#7995", 0}, {'T', 0, "#7984", 0}}, {}},
        {"inverse",
         [](const char* job) {
             FSInvResultC record;
             record.setFromPointId("A");
             return keep(record, job);
         },
         10500, {{'P', 0, "#7996", 0}}, {}},
        {"distance-offset result",
         [](const char* job) {
             FSDOResultC record;
             record.setPointId("B");
             return keep(record, job);
         },
         10548, {{'P', 0, "#7992", 0}}, {}},
        {"point whose task name is none of the COGO names",
         [](const char* job) {
             FSXYResultC record;
             // A label that is not a known task name is shown just as stored, in contrast to
             // "DIST-DIST" in the next case, which is replaced by a language text.
             record.setTaskLabel("MY TASK");
             return keep(record, job);
         },
         10517, {{'T', 1, "MY TASK", 0}}, {}},
        {"two points of the last task name compared",
         [](const char* job) {
             FSXXYYResultC record;
             record.setTaskLabel("DIST-DIST");
             return keep(record, job);
         },
         10531, {{'T', 1, "#7990", 0}}, {}},
        {"stake-out result stored by the reference-plane program",
         [](const char* job) {
             FSCOGOStoResultC record;
             // Title and program line are expected to follow from these two numbers, not from the
             // class of the record alone, so both have to be set.
             record.setAppId(115);
             record.setAppSubId(4);
             record.setPointId("RPS");
             return keep(record, job);
         },
         10563, {{'T', 0, "#7985", 0}, {'P', 0, "#280", 0}, {'T', 1, "RPS", 0}}, {}},
        {"projection result with V6 unset",
         [](const char* job) {
             FSProjectionResultC record;
             // The viewer lists northing before easting: value 0 is 2000.0 and value 1 is 1000.0.
             // Two different numbers make an exchange visible.
             record.setFootEasting(1000.0);
             record.setFootNorthing(2000.0);
             record.setHeightDifference(NONE);
             return keep(record, job);
         },
         22170, {{'D', 22186, "dashes", 0}, {'V', 0, "", 2000.0}, {'V', 1, "", 1000.0}}, {}},
        {"reference-plane result with V6 unset",
         [](const char* job) {
             FSRefPlaneResultC record;
             // The order is reversed in the viewer: value 3 shows the stored fifth value and value
             // 4 the stored fourth.
             record.setValue4(4.0);
             record.setValue5(5.0);
             record.setValue6(NONE);
             return keep(record, job);
         },
         15090, {{'D', 15106, "dashes", 0}, {'V', 3, "", 5.0}, {'V', 4, "", 4.0}}, {}},
        {"grid point, then a segment point",
         [targetPoint](const char* job) {
             const FSRecordRefT first = targetPoint("+000010+000020")(job);
             targetPoint("00001,000010.000")(job);
             return first;
         },
         15060,
         {{'T', 0, "#7974", 0}, {'V', 3, "", 10.0}, {'V', 4, "", 20.0}, {'E', 15074, "", 0}, {'E', 15075, "", 0},
          {'E', 15078, "", 0}, {'E', 15076, "", 1}, {'E', 15077, "", 1}, {'E', 15079, "", 1}, {'E', 15080, "", 1},
          {'D', 15077, "dashes", 0}},
         {{'T', 0, "#7975", 0}, {'T', 2, "SEG", 0}, {'T', 3, "METH", 0}, {'E', 15074, "", 1}, {'E', 15075, "", 1},
          {'E', 15078, "", 0}, {'E', 15076, "", 0}, {'E', 15077, "", 0}, {'E', 15079, "", 0}, {'E', 15080, "", 0},
          {'D', 15074, "dashes", 0}}},
        {"grid point of a negative along value", targetPoint("-000010+000020"), 15060, {{'T', 0, "#7974", 0}}, {}},
        {"target point whose id begins with a blank", targetPoint(" 0001"), 15060,
         {{'T', 0, "#7975", 0}, {'E', 15074, "", 1}}, {}},
        {"target point whose id begins with a letter", targetPoint("A+01"), 15060,
         {{'T', 0, "#7975", 0}, {'E', 15076, "", 0}}, {}},
        {"target point without an id", targetPoint(""), 15060, {{'T', 0, "#7975", 0}, {'E', 15075, "", 1}}, {}},
        {"projection stake-out, then a reference-line result",
         [](const char* job) {
             // Both classes are shown by viewer 7583 under different titles. The second record
             // marks its second result as unset, so value 0 must be unset while value 3 changes
             // from 1.5 to 2.5.
             FSProjectionStoResultC projection;
             projection.setPointId("P115");
             projection.setStakeValue1(1.5);
             const FSRecordRefT first = keep(projection, job);
             FSRefLineResultC line;
             line.setPointId("L35");
             line.setResult1(2.5);
             line.setResult2(NONE);
             keep(line, job);
             return first;
         },
         7583, {{'T', 0, "#14790", 0}, {'T', 1, "P115", 0}, {'V', 3, "", 1.5}},
         {{'T', 0, "#7909", 0}, {'T', 1, "L35", 0}, {'V', 3, "", 2.5}, {'V', 0, "", NONE}}},
        {"origins STARTEND, then START", arcOrigins("STARTEND", "START"), 10740, {{'T', 2, "#177", 0}},
         {{'T', 2, "#175", 0}}},
        {"origin END, then an unknown word", arcOrigins("END", "SIDEWAYS"), 10740, {{'T', 2, "#174", 0}},
         {{'T', 2, "", 0}}},
    };
}

TEST_F(RecordViewerTest, TheCasesAUserMeets)
{
    startManager();
    // Each case gets a job of its own. What lies before or after the shown record, such as the
    // last measurement or the next point, then comes from this case alone.
    int number = 0;
    for (const CaseT& c : cases())
    {
        SCOPED_TRACE(c.name);
        const std::string job = "CASE" + std::to_string(number++);
        const FSRecordRefT ref = c.store(job.c_str());
        DamEvd3XDlgC* open = &showKey(ref, job.c_str());
        ASSERT_EQ(open->getId(), c.dialogId);
        // Captures by reference, so the checks read the viewer that is open when the lambda is
        // called; the same lambda serves before and after the step.
        auto expect = [&](const std::vector<CheckT>& checks) {
            for (const CheckT& check : checks)
            {
                // The order of the branches matters: a 'V' whose value is the unset mark is caught
                // before the general 'V', and whatever is left is taken as 'D'. A new kind needs
                // its own branch above the last one.
                if (check.kind == 'T')
                    EXPECT_EQ(str(open->getLineText(check.index)), resolve(check.text)) << "text " << check.index;
                else if (check.kind == 'P')
                    EXPECT_EQ(str(open->getProgramText()), resolve(check.text)) << "program line";
                else if (check.kind == 'E')
                    EXPECT_EQ(editState(static_cast<std::int16_t>(check.index)), static_cast<int>(check.value))
                        << "line " << check.index;
                else if (check.kind == 'V' && check.value == NONE)
                    EXPECT_EQ(open->getLineValue(check.index), NONE) << "value " << check.index;
                else if (check.kind == 'V')
                    EXPECT_DOUBLE_EQ(open->getLineValue(check.index), check.value) << "value " << check.index;
                else
                    EXPECT_EQ(dashes(static_cast<std::int16_t>(check.index)), check.text) << "line " << check.index;
            }
        };
        expect(c.before);
        if (!c.after.empty())
        {
            // The step has to keep the viewer object. That is asserted before the second checks
            // because they still go through the old pointer.
            DamEvd3XDlgC* next = stepRight();
            ASSERT_EQ(next, open);
            expect(c.after);
        }
    }
}

// A point's record shows its id on the page its viewer opens on (the
// header), as on its values page.
TEST_F(RecordViewerTest, APointsRecordShowsItsIdOnTheHeaderPage)
{
    startManager();
    // This local array hides the function cases() inside the test. Each entry names the line id
    // under which the header has to show the point id.
    const struct
    {
        const char* name;
        std::function<FSRecordRefT(const char* job)> store;
        std::int16_t dialogId;
        std::int16_t idLine;
    } cases[] = {
        {"station", [](const char* job) { return stationRecord("PT7", job); }, 7520, 7530},
        {"measurement", [](const char* job) { return measurementRecord("PT7", job); }, 7280, 7290},
        {"code",
         [](const char* job) {
             FSThematicCodingValueC record;
             record.setPointId("PT7");
             record.setCode("TREE");
             return keep(record, job);
         },
         7310, 7322},
        {"design point", [](const char* job) { return point<FSStakeoutGivenPointC>(job, "PT7"); }, 7220, 7230},
    };
    int number = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string job = "HEAD" + std::to_string(number++);
        DamEvd3XDlgC& open = showKey(c.store(job.c_str()), job.c_str());
        ASSERT_EQ(open.getId(), c.dialogId);
        auto* tree = dynamic_cast<DialogWdgC*>(open.getWidget());
        ASSERT_NE(tree, nullptr);
        // Selects the header explicitly, so the test does not depend on which page the dialog
        // opened with.
        tree->selectPage(0);
        std::int16_t index = -1;
        // Looks for the line among the children of page 0 itself. The registry finds a line on
        // whatever page it sits, so the display check alone would not prove that the id is on the
        // header.
        EXPECT_TRUE(tree->getPage(0)->findChildByAdgetId(c.idLine, index));
        draw();
        EXPECT_EQ(display(c.idLine), "PT7");
        // One frame stands for the header layout; the other viewers are checked by their text
        // alone.
        if (c.dialogId == 7280)
            expectGoldenFrame("dam_viewer_7280_page1");
    }
}

// The tabs of every viewer are named for their lines, each its own name
// (every values tab read "Values"): the viewers of a station, measurement,
// code and design point, then every viewer of the rows by its layout; in
// German every name fits its tab (seven characters) and none is "Werte".
TEST_F(RecordViewerTest, TheTabsOfEveryViewerAreNamedForTheirLines)
{
    startManager();
    const struct
    {
        std::function<FSRecordRefT(const char* job)> store;
        std::int16_t dialogId;
        std::vector<std::string> tabs;
    } cases[] = {
        {[](const char* job) { return stationRecord("PT7", job); }, 7520, {"Record", "Coords", "More"}},
        {[](const char* job) { return measurementRecord("PT7", job); }, 7280,
         {"Record", "Angles", "Dist.", "Coords", "EDM"}},
        {[](const char* job) {
             FSThematicCodingValueC record;
             record.setCode("TREE");
             return keep(record, job);
         },
         7310, {"Record", "Code", "Attr1-4", "Attr5-8"}},
        {[](const char* job) { return point<FSStakeoutGivenPointC>(job, "PT7"); }, 7220, {"Record", "Coords", "More"}},
    };
    int number = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dialogId);
        const std::string job = "TABS" + std::to_string(number++);
        DamEvd3XDlgC& open = showKey(c.store(job.c_str()), job.c_str());
        ASSERT_EQ(open.getId(), c.dialogId);
        auto* tree = dynamic_cast<DialogWdgC*>(open.getWidget());
        ASSERT_NE(tree, nullptr);
        // The captions are gathered in page order and compared as a whole list, so a missing,
        // extra or exchanged tab fails as well as a wrong name.
        std::vector<std::string> tabs;
        for (int page = 0; page < tree->countPages(); ++page)
            tabs.push_back(str(tree->getPage(page)->getCaption()));
        EXPECT_EQ(tabs, c.tabs);
    }

    // The values tabs of the viewers of the rows, by layout id.
    const std::vector<std::string> entry = {"Entry"};
    const std::vector<std::string> result = {"Result"};
    // Keyed by dialog id and without the leading "Record" tab, which is added when the lists are
    // compared. Every viewer in the row tables needs an entry here, otherwise the lookup below
    // stops the test.
    const std::map<std::int16_t, std::vector<std::string>> named = {
        {7220, {"Coords", "More"}},
        {7250, {"ppm", "Air", "Scale"}},
        {7390, result},
        {7410, {"Area", "Volume"}},
        {7440, {"Result", "Coords"}},
        {7465, {"Dist.", "Azimuth"}},
        // traverse
        {14960, {"Trav.", "Angles"}},
        {14941, {"Toler.", "Dist."}},
        {14980, {"Check", "Dist."}},
        {15000, {"Trav.", "Closure", "Corr."}},
        {15030, {"Adjust."}},
        // mining
        {10820, {"Toler.", "Name"}},
        {10800, {"Coords", "More"}},
        {10840, {"Angles", "Dist."}},
        {10860, {"Result", "Dist."}},
        {10880, {"Grade"}},
        {10920, {"Meas.", "Offsets"}},
        // road 2D and 3D
        {14600, {"Chain."}},
        {14620, {"Result", "More"}},
        {14640, entry},
        {14660, {"Result", "Height"}},
        {14680, {"Curve"}},
        {14700, {"Spiral"}},
        {10440, {"Entry", "Grade"}},
        {10460, {"Result", "Chain.", "Side"}},
        {10419, {"Result", "Chain.", "Side"}},
        // COGO entries and results, plane offset
        {10579, entry},
        {10593, entry},
        {10607, entry},
        {10621, entry},
        {10635, {"Points", "More"}},
        {10652, entry},
        {10665, entry},
        {10680, entry},
        {15400, entry},
        {15110, result},
        {10500, {"Result", "Height"}},
        {10517, result},
        {10531, {"Result", "More"}},
        {10548, result},
        {10563, {"Result", "Height"}},
        // projection, reference plane, reference line and arc
        {22170, {"Coords", "Offsets"}},
        {15090, {"Result", "Coords"}},
        {15060, {"Coords", "Line", "Segment"}},
        {7583, result},
        {7569, {"Offsets"}},
        {7555, {"Shift"}},
        {7730, {"Radius"}},
        {10695, {"Points", "Dist."}},
        {10711, result},
        {10725, result},
        {10740, result},
        {10755, result},
    };
    std::vector<RowT> table = viewerRows();
    for (RowT& row : cogoViewerRows())
        table.push_back(std::move(row));
    // All rows go into one job here; every record is found again by its key, so neighbours do not
    // matter. The references are used a second time for the German pass.
    std::vector<FSRecordRefT> refs;
    for (const RowT& row : table)
    {
        if (row.prepare)
            row.prepare("TABROWS");
        refs.push_back(row.store(true, "TABROWS"));
    }
    // Shows a record and returns copies of its captions, so the result can be kept while other
    // viewers open. It checks with EXPECT because a lambda that returns a list cannot use ASSERT.
    const auto captions = [this](const FSRecordRefT& ref, std::int16_t dialogId) {
        std::vector<FixStringT> shown;
        DamEvd3XDlgC& open = showKey(ref, "TABROWS");
        EXPECT_EQ(open.getId(), dialogId);
        auto* tree = dynamic_cast<DialogWdgC*>(open.getWidget());
        // If the widget is not a dialog the list stays empty, which fails the comparison in the
        // caller, since at least "Record" is expected there.
        if (tree != nullptr)
            for (int page = 0; page < tree->countPages(); ++page)
                shown.push_back(tree->getPage(page)->getCaption());
        return shown;
    };
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE(table[i].name);
        const auto expected = named.find(table[i].dialogId);
        // Asserted before expected->second is used. It also guards the German pass, where the same
        // ids are looked up with at().
        ASSERT_NE(expected, named.end()) << table[i].dialogId << " has no tab names here";
        std::vector<std::string> tabs;
        for (const FixStringT& caption : captions(refs[i], table[i].dialogId))
            tabs.push_back(str(caption));
        std::vector<std::string> want = {"Record"};
        want.insert(want.end(), expected->second.begin(), expected->second.end());
        EXPECT_EQ(tabs, want);
    }

    // This buffer has to live until the first language is loaded again at the end of the test,
    // because dialogs and texts point into it.
    std::vector<std::uint8_t> german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(german.empty());
    // The manager goes first and is started anew after the load, so that the viewers are built
    // from the German data and none built from the old data survives the change.
    m_quill.reset();
    QuillIC::install(nullptr);
    loadUiResources(german.data(), static_cast<std::uint32_t>(german.size()));
    startManager();
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE(table[i].name);
        const std::vector<FixStringT> shown = captions(refs[i], table[i].dialogId);
        // One more than the named tabs, for the "Record" page in front.
        ASSERT_EQ(shown.size(), named.at(table[i].dialogId).size() + 1);
        // A new set for each viewer: names may repeat between viewers, for instance "Result", but
        // not inside one.
        std::set<std::string> distinct;
        // Starts at page 1, as the header tab is the same for every viewer and not part of this
        // check.
        for (std::size_t page = 1; page < shown.size(); ++page)
        {
            const std::string tab = str(shown[page]);
            EXPECT_GE(shown[page].length(), 1u) << "page " << page + 1;
            EXPECT_LE(shown[page].length(), 7u) << tab;
            EXPECT_NE(tab, "Werte");
            EXPECT_TRUE(distinct.insert(tab).second) << tab << " twice";
        }
    }
    // The dialogs go before the language data they point into.
    m_quill.reset();
    QuillIC::install(nullptr);
    // Puts the fixture's own language back while the German buffer still exists; that buffer is
    // freed when the test returns.
    loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
}

TEST_F(RecordViewerTest, AViewerWhoseRecordDoesNotLoadKeepsItsValuesAtConstruction)
{
    // The fill of another type's reference: the entry viewer's offsets stay
    // 0, the configuration's count 1, the residual's number 0 (dashes).
    FSR3dEnterC entry;
    // Every record here gets a value that differs from what its viewer holds at construction, so a
    // viewer that simply kept the last record would be noticed.
    entry.setMode(1);
    const FSRecordRefT entryRef = keep(entry, "SITE");
    FSTraConfigC config;
    config.setNumberOfSets(5);
    const FSRecordRefT configRef = keep(config, "SITE");
    FSUgtResidualC residual;
    residual.setShortValue(3);
    const FSRecordRefT residualRef = keep(residual, "SITE");
    FSTraToleranceC tolerance;
    tolerance.setSwitch(1);
    tolerance.setValue1(0.5);
    const FSRecordRefT toleranceRef = keep(tolerance, "SITE");
    const FSRecordRefT other = stationRecord("X", "SITE");
    startManager();

    // showKey first fills the viewer from a matching record; showRecord then hands it a station.
    // Loading that fails, and the lines must fall back to their starting values and not stay on
    // the entry.
    DamEvd3XDlgC& road = showKey(entryRef);
    road.showRecord(other);
    EXPECT_EQ(road.getLineValue(0), 0.0);
    EXPECT_EQ(road.getLineValue(1), 0.0);
    EXPECT_EQ(road.getLineValue(2), 0.0);
    EXPECT_EQ(road.getLineValue(3), NONE);
    EXPECT_EQ(road.getLineValue(4), NONE);
    EXPECT_EQ(dashes(10455), "dashes");
    EXPECT_EQ(dashes(10457), "dashes");
    EXPECT_EQ(str(road.getLineText(3)), "");

    DamEvd3XDlgC& traverse = showKey(configRef);
    // Confirms that the stored 5 was really loaded; only then does the 1 after the failed load
    // prove a reset.
    EXPECT_EQ(traverse.getLineValue(0), 5.0);
    traverse.showRecord(other);
    EXPECT_EQ(traverse.getLineValue(0), 1.0);
    EXPECT_EQ(str(traverse.getLineText(5)), "");

    DamEvd3XDlgC& mining = showKey(residualRef);
    mining.showRecord(other);
    // The stored 3 gives way to 0, and 0 is outside the displayed range, so the line shows dashes.
    EXPECT_EQ(mining.getLineValue(7), 0.0);
    EXPECT_EQ(dashes(10859), "dashes");

    // The tolerance keeps its title and shows the flag clear.
    DamEvd3XDlgC& tolerances = showKey(toleranceRef);
    tolerances.showRecord(other);
    // The record had its flag set and a first value of 0.5. After the failed load the flag text
    // changes to the clear one and the value is unset, while the title is still there.
    EXPECT_EQ(str(tolerances.getLineText(0)), resolve("#7965"));
    EXPECT_EQ(str(tolerances.getLineText(1)), resolve("#17002"));
    EXPECT_EQ(tolerances.getLineValue(0), NONE);
}

TEST_F(RecordViewerTest, LinesOfTheRoadViewersUseTheirValueFormats)
{
    // Empty records are enough, since only the class of the line object is examined and not its
    // value.
    FSR2dStakeResultC stake;
    const FSRecordRefT stakeRef = keep(stake, "SITE");
    FSR2dMerEnterC measured;
    const FSRecordRefT measuredRef = keep(measured, "SITE");
    startManager();
    showKey(stakeRef);
    // A line that is missing from the registry gives a null pointer as well, so this check fails
    // for a wrong type and for no line at all.
    EXPECT_NE(dynamic_cast<AngleDifferenceAdgC*>(RegistryC::getInstance()->findAdget(14673)), nullptr);
    showKey(measuredRef);
    EXPECT_NE(dynamic_cast<CoordinateAdgC*>(RegistryC::getInstance()->findAdget(14632)), nullptr);
}

// Two records hold the same task name, one in English and one in German. In each language exactly
// one of them must be recognised and replaced by text 7988, and the other shown as stored.
TEST_F(RecordViewerTest, ACogoTaskNameIsShownInTheCurrentLanguageOnlyWhenItWasStoredInIt)
{
    FSXYResultC english;
    english.setTaskLabel(COGO_BRG_BRG);
    const FSRecordRefT englishRef = keep(english, "SITE");
    FSXYResultC german;
    german.setTaskLabel("RI-RI");
    const FSRecordRefT germanRef = keep(german, "SITE");
    startManager();
    EXPECT_EQ(str(showKey(englishRef).getLineText(1)), resolve("#7988"));
    // Makes the check before it meaningful: the language text differs from the stored name, so a
    // viewer that merely printed the label would have failed.
    EXPECT_NE(resolve("#7988"), COGO_BRG_BRG);
    EXPECT_EQ(str(showKey(germanRef).getLineText(1)), "RI-RI");

    // After a change of language the English name is no longer a task name.
    m_quill.reset();
    QuillIC::install(nullptr);
    std::vector<std::uint8_t> deutsch = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(deutsch.empty());
    loadUiResources(deutsch.data(), static_cast<std::uint32_t>(deutsch.size()));
    // The viewers are built again under the German data. The references from before stay usable
    // because the records lie in the storage and not in the manager.
    startManager();
    EXPECT_EQ(str(showKey(englishRef).getLineText(1)), COGO_BRG_BRG);
    EXPECT_EQ(str(showKey(germanRef).getLineText(1)), resolve("#7988"));
    // The same guard for German: the shown text must differ from the stored "RI-RI", or the
    // previous line would prove nothing.
    EXPECT_NE(resolve("#7988"), "RI-RI");
    m_quill.reset();
    QuillIC::install(nullptr);
    loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
}

TEST_F(RecordViewerTest, AnEntryThatDoesNotLoadLeavesTheProgramLineAsTheBaseWroteIt)
{
    FSBDEntC entry;
    entry.setPointId1("BD1");
    entry.setDistance(12.5);
    const FSRecordRefT entryRef = keep(entry, "SITE");
    const FSRecordRefT other = stationRecord("X", "SITE");
    startManager();
    DamEvd3XDlgC& open = showKey(entryRef);
    // Establishes the starting point, so that the different program line further down is a change
    // made by the refresh.
    EXPECT_EQ(str(open.getProgramText()), resolve("#7989"));

    // The list on a record of another class: the base writes that record's
    // program, the entry's fill fails.
    ASSERT_TRUE(manager()->getRecordList().seekKey(other.key));
    // refresh takes the record from the list's current position, so moving the list is enough to
    // present the wrong class; no new viewer is opened.
    open.refresh();
    FSStationC station;
    ASSERT_TRUE(station.load(other));
    // The expected text is derived from the station itself with getProgramNameText, so the test
    // does not fix the name of any program.
    FixStringT program;
    getProgramNameText(&station, program);
    EXPECT_EQ(str(open.getProgramText()), str(program));
    // Rules out that the station happens to have the same program text as the entry, in which case
    // the comparison above could pass without any change.
    EXPECT_NE(str(open.getProgramText()), resolve("#7989"));
    // The entry stored "BD1" and a distance of 12.5; after the failed fill both ids must be blank
    // and the distance unset.
    EXPECT_EQ(str(open.getLineText(0)), "");
    EXPECT_EQ(str(open.getLineText(1)), "");
    EXPECT_EQ(open.getLineValue(1), NONE);
}

TEST_F(RecordViewerTest, LinesOfTheCogoAndReferenceViewersUseTheirValueForms)
{
    // Pairs a stored record with the line ids to examine and a letter for the expected class: S
    // plain text, P point id, C coordinate, D distance, A angle, F angle difference, G grade.
    std::vector<std::pair<FSRecordRefT, std::vector<std::pair<std::int16_t, char>>>> shown;
    for (const RowT& row : cogoViewerRows())
    {
        // Only rows of the listed dialogs are stored; the other rows are passed over without a
        // check.
        if (row.dialogId == 22170)
            shown.push_back({row.store(true, "SITE"), {{22181, 'C'}, {22184, 'D'}, {22186, 'D'}, {22180, 'S'}}});
        if (row.dialogId == 15090)
            shown.push_back({row.store(true, "SITE"), {{15101, 'D'}, {15104, 'C'}, {15106, 'C'}}});
        if (row.dialogId == 10500)
            shown.push_back({row.store(true, "SITE"), {{10510, 'S'}, {10512, 'A'}, {10514, 'D'}, {10516, 'G'}}});
        if (row.dialogId == 10563)
            shown.push_back({row.store(true, "SITE"), {{10574, 'D'}, {10575, 'C'}, {10576, 'F'}}});
        if (row.dialogId == 15060)
            shown.push_back({row.store(true, "SITE"), {{15070, 'P'}, {15074, 'C'}, {15075, 'D'}}});
        if (row.dialogId == 10755)
            shown.push_back({row.store(true, "SITE"), {{10765, 'P'}, {10767, 'A'}, {10768, 'D'}}});
    }
    startManager();
    for (const auto& [ref, lines] : shown)
    {
        showKey(ref);
        for (const auto& [lineId, form] : lines)
        {
            SCOPED_TRACE(lineId);
            // The line is fetched after showKey for this record, because it belongs to the viewer
            // that is now open.
            AdgetC* line = RegistryC::getInstance()->findAdget(lineId);
            // Point ids of the COGO records are plain texts, those of the
            // reference line and arc point-id lines.
            if (form == 'S')
                EXPECT_TRUE(dynamic_cast<StringAdgC*>(line) != nullptr && dynamic_cast<PointNoAdgC*>(line) == nullptr);
            else if (form == 'P')
                EXPECT_NE(dynamic_cast<PointNoAdgC*>(line), nullptr);
            else if (form == 'C')
                EXPECT_NE(dynamic_cast<CoordinateAdgC*>(line), nullptr);
            else if (form == 'D')
                EXPECT_NE(dynamic_cast<DistanceAdgC*>(line), nullptr);
            else if (form == 'A')
                EXPECT_NE(dynamic_cast<AngleAdgC*>(line), nullptr);
            else if (form == 'F')
                EXPECT_NE(dynamic_cast<AngleDifferenceAdgC*>(line), nullptr);
            else
                EXPECT_NE(dynamic_cast<GradeAdgC*>(line), nullptr);
        }
    }
}

TEST_F(RecordViewerTest, GermanFramesOfTheLongestViewers)
{
    // The values pages; the header page shows the record's time.
    std::vector<std::pair<FSRecordRefT, std::int16_t>> shownRefs;
    // Picks the rows by dialog. A row of 7390 is taken only while nothing else has been picked, so
    // at most one of them gets frames.
    for (const RowT& row : viewerRows())
        if (row.dialogId == 7250 || row.dialogId == 15000 || row.dialogId == 10460 || row.dialogId == 10920 ||
            (row.dialogId == 7390 && shownRefs.empty()))
        {
            if (row.prepare)
                row.prepare("SITE");
            shownRefs.emplace_back(row.store(true, "SITE"), row.dialogId);
        }
    std::vector<std::uint8_t> german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(german.empty());
    // The manager is started after this load, so all viewers of the test are built with German
    // texts. The buffer must stay alive until the fixture's language is loaded again.
    loadUiResources(german.data(), static_cast<std::uint32_t>(german.size()));
    startManager();
    for (const auto& [ref, dialogId] : shownRefs)
    {
        DamEvd3XDlgC& open = showKey(ref);
        ASSERT_EQ(open.getId(), dialogId);
        auto* tree = dynamic_cast<DialogWdgC*>(open.getWidget());
        ASSERT_NE(tree, nullptr);
        // Runs from the last page down to page 1 and leaves out the header, whose time would
        // change the frame from run to run. File names count from 1, so page index 1 is compared
        // with the frame ending in "_de_page2".
        for (int page = tree->countPages() - 1; page >= 1; --page)
        {
            tree->selectPage(page);
            expectGoldenFrame("dam_viewer_" + std::to_string(dialogId) + "_de_page" + std::to_string(page + 1));
        }
        // Goes back to the header before the next record is shown, so no viewer is left on a
        // values page.
        tree->selectPage(0);
    }
    // The dialogs go before the language data they point into.
    m_quill.reset();
    QuillIC::install(nullptr);
    // Loads the fixture's language while the German buffer is still in scope, so nothing keeps
    // pointing at freed data when the test returns.
    loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
}

} // namespace
} // namespace dam
