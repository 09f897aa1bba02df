// The second traverse as the operator meets it: the menu, the station
// dialogs, the result, the adjusted points and the export, with the keys
// each answers and what a stop keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TrvFixture.h"
#include "app/programs/orientation/PointSearchDouble.h"
#include "app/framework/KeyCodes.h"
#include "app/menus/FncDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvAdjustmentDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvExportDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvFirstStDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvLastStDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvMenuDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvReport.h"
#include "app/programs/traverse/secondtraverse/TrvResultDlgC.h"

namespace trvtest
{
namespace
{
// Plays the operator: the tests store a traverse, start the program, press keys and then check
// which dialog is on top, what its fields hold and what was stored. first() and last() reach into
// the station dialogs, toResult() is the common way to a computed traverse, and boxesOf() collects
// the ids of the boxes a step raises. The dialogs read their lists from the job, so records are
// put in or taken out before the step that is to see them. Work data and stored records are
// checked beside the screen, since a dialog can show a result that was not stored.
class TrvProgramTest : public TrvFixture
{
protected:
    // The cast gives null unless this dialog is on top at that moment, so a step that changes
    // dialogs is best confirmed with topId() before the pointer is used. Looking it up on every
    // call also avoids holding a pointer to a dialog that has since been left.
    TrvFirstStDlgC* first() const { return dynamic_cast<TrvFirstStDlgC*>(top()); }
    TrvLastStDlgC* last() const { return dynamic_cast<TrvLastStDlgC*>(top()); }
    // The buffer starts zeroed, so the result is an empty string if nothing is written to it.
    std::string str(const FixStringT& s) const
    {
        char out[64] = {};
        s.toNarrow(out, sizeof out);
        return out;
    }
    // Read in binary so that the line ends CR LF arrive as they were written. A file that cannot
    // be opened gives an empty string, not a failure.
    std::string stickFile(const std::string& name)
    {
        std::ifstream in(m_root.host("Hard Disk/Traverse/" + name), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // From the menu through both station dialogs of the connecting
    // traverse to its result.
    void toResult()
    {
        startTrv();
        ASSERT_TRUE(pressSoftkey(TrvMenuDlgC::KEY_TRAVERSE));
        ASSERT_EQ(topId(), TrvFirstStDlgC::DIALOG_ID);
        EXPECT_EQ(str(first()->stationId()), "A");
        EXPECT_EQ(str(first()->targetId()), "R");
        ASSERT_TRUE(pressSoftkey(TrvFirstStDlgC::KEY_CONTINUE));
        ASSERT_EQ(topId(), TrvLastStDlgC::DIALOG_ID);
        EXPECT_EQ(str(last()->stationId()), "D");
        EXPECT_EQ(str(last()->targetId()), "Y");
        // The foresight one back from the last result: S.
        ASSERT_TRUE(focus(TrvLastStDlgC::FORESIGHT_LIST));
        deliverKey(KEY_LEFT);
        EXPECT_EQ(str(last()->targetId()), "S");
        // INVALID_DOUBLE marks a missing value: anything below it is a real azimuth, anything from
        // it upwards means there is none. The tests use both comparisons in this sense.
        EXPECT_LT(last()->azimuth(), INVALID_DOUBLE);
        ASSERT_TRUE(pressSoftkey(TrvLastStDlgC::KEY_COMPUTE));
        ASSERT_EQ(topId(), TrvResultDlgC::DIALOG_ID);
    }
};

TEST_F(TrvProgramTest, TheMenuRefusesTheUserKeysAndAsksBeforeLeaving)
{
    startTrv();
    ASSERT_EQ(topId(), TrvMenuDlgC::DIALOG_ID);
    for (std::int32_t key : {KEY_USER1, KEY_USER2, KEY_SYSTEM})
    {
        // Refused means silently: no box comes up and the menu stays on top.
        EXPECT_TRUE(boxesOf([&] { deliverKey(key); }, 0).empty()) << key;
        EXPECT_EQ(topId(), TrvMenuDlgC::DIALOG_ID) << key;
    }
    // Escape asks; no keeps the menu.
    const std::vector<int> shown = boxesOf([&] { deliverKey(KEY_ESC); }, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], 6320);
    // The program must still be running, which the dialog id alone would not tell as clearly.
    ASSERT_NE(trv(), nullptr);
    EXPECT_EQ(topId(), TrvMenuDlgC::DIALOG_ID);
    // The export line and back.
    ASSERT_TRUE(pressSoftkey(TrvMenuDlgC::KEY_EXPORT));
    ASSERT_EQ(topId(), TrvExportDlgC::DIALOG_ID);
    // One job in the registry: left and right change nothing.
    auto* exporter = dynamic_cast<TrvExportDlgC*>(top());
    ASSERT_NE(exporter, nullptr);
    deliverKey(KEY_RIGHT);
    deliverKey(KEY_LEFT);
    EXPECT_EQ(str(exporter->getJobName()), "SITE");
    for (std::int32_t key : {KEY_USER1, KEY_SYSTEM})
    {
        deliverKey(key);
        EXPECT_EQ(topId(), TrvExportDlgC::DIALOG_ID) << key;
    }
    ASSERT_TRUE(pressSoftkey(TrvExportDlgC::KEY_BACK));
    EXPECT_EQ(topId(), TrvMenuDlgC::DIALOG_ID);
}

TEST_F(TrvProgramTest, AJobWithoutResultsLeavesTheFieldsEmptyAndContinueRefused)
{
    startTrv();
    ASSERT_TRUE(pressSoftkey(TrvMenuDlgC::KEY_TRAVERSE));
    ASSERT_EQ(topId(), TrvFirstStDlgC::DIALOG_ID);
    EXPECT_EQ(str(first()->jobName()), "SITE");
    EXPECT_TRUE(first()->stationId().isEmpty());
    EXPECT_TRUE(first()->targetId().isEmpty());
    EXPECT_GE(first()->azimuth(), INVALID_DOUBLE);
    // pressSoftkey() returns true although the dialog refuses to go on, so only the dialog id
    // checked next proves the refusal.
    ASSERT_TRUE(pressSoftkey(TrvFirstStDlgC::KEY_CONTINUE));
    EXPECT_EQ(topId(), TrvFirstStDlgC::DIALOG_ID);
    // One job in the registry: left and right change nothing.
    ASSERT_TRUE(isFocused(TrvFirstStDlgC::JOB_LIST));
    deliverKey(KEY_RIGHT);
    deliverKey(KEY_LEFT);
    EXPECT_EQ(str(first()->jobName()), "SITE");
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), TrvMenuDlgC::DIALOG_ID);
}

TEST_F(TrvProgramTest, ABacksightThatIsNoFixedPointNeedsItsAzimuthTyped)
{
    ASSERT_NO_FATAL_FAILURE(connectingTraverse());
    // R goes before the program starts, so the dialog opens on a backsight it has a name for but
    // no coordinates to compute an azimuth from.
    for (FSFixedPointC& r : fixedPoints("R"))
        r.deleteStored();
    startTrv();
    ASSERT_TRUE(pressSoftkey(TrvMenuDlgC::KEY_TRAVERSE));
    ASSERT_EQ(topId(), TrvFirstStDlgC::DIALOG_ID);
    EXPECT_EQ(str(first()->targetId()), "R");
    EXPECT_GE(first()->azimuth(), INVALID_DOUBLE);
    ASSERT_TRUE(pressSoftkey(TrvFirstStDlgC::KEY_CONTINUE));
    EXPECT_EQ(topId(), TrvFirstStDlgC::DIALOG_ID);
    // azimuth() returns a reference to the field, so the assignment stands in for typing the
    // value.
    first()->azimuth() = 3.4;
    ASSERT_TRUE(pressSoftkey(TrvFirstStDlgC::KEY_CONTINUE));
    ASSERT_EQ(topId(), TrvLastStDlgC::DIALOG_ID);
    // Continue hands the first station over to the work data. The typed azimuth and A's coordinate
    // must arrive unchanged, hence the exact comparison.
    const FSTrvInfoC& info = trv()->getWorkData().info;
    EXPECT_STREQ(info.getFirstStation(), "A");
    EXPECT_EQ(info.getFirstBacksightValue(), 3.4);
    EXPECT_EQ(info.getFirstStationCoordinate1(), scene().at("A").n);
}

TEST_F(TrvProgramTest, StationAndTargetListsStepThroughTheResults)
{
    ASSERT_NO_FATAL_FAILURE(connectingTraverse());
    startTrv();
    ASSERT_TRUE(pressSoftkey(TrvMenuDlgC::KEY_TRAVERSE));
    ASSERT_TRUE(focus(TrvFirstStDlgC::STATION_LIST));
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(str(first()->stationId()), "B");
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(str(first()->stationId()), "C");
    deliverKey(KEY_LEFT);
    EXPECT_EQ(str(first()->stationId()), "B");
    // B is no fixed point: no azimuth.
    EXPECT_GE(first()->azimuth(), INVALID_DOUBLE);
    // From B the first left reaches A; the second finds nothing before it and stays there, so the
    // list does not wrap round.
    deliverKey(KEY_LEFT);
    deliverKey(KEY_LEFT);
    EXPECT_EQ(str(first()->stationId()), "A");
    // Back on A the azimuth is computed again from the fixed points A and R. The small tolerance
    // is for floating-point rounding.
    EXPECT_NEAR(first()->azimuth(), sceneAzimuth(scene().at("A"), scene().at("R")), 1e-12);
    ASSERT_TRUE(focus(TrvFirstStDlgC::BACKSIGHT_LIST));
    // The targets belong to the chosen station: from A they are R and then B.
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(str(first()->targetId()), "B");
    deliverKey(KEY_LEFT);
    EXPECT_EQ(str(first()->targetId()), "R");
}

TEST_F(TrvProgramTest, FromTheDefinitionToTheAdjustedPointsAndBack)
{
    ASSERT_NO_FATAL_FAILURE(connectingTraverse({{"C", 10.0}}));
    ASSERT_NO_FATAL_FAILURE(toResult());
    auto* result = dynamic_cast<TrvResultDlgC*>(top());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(str(result->getKindText()), "Connecting");
    FixStringT plan;
    FixStringT height;
    // The expected text comes from the same function the dialog is compared with, so the check for
    // the leading 1/ is needed to rule out that both are empty.
    TrvResultDlgC::ratioTexts(trv()->getWorkData().result, plan, height);
    EXPECT_EQ(str(result->getPlanRatio()), str(plan));
    EXPECT_EQ(str(plan).rfind("1/", 0), 0u);
    ASSERT_TRUE(pressSoftkey(TrvResultDlgC::KEY_POINTS));
    auto* points = dynamic_cast<TrvAdjustmentDlgC*>(top());
    ASSERT_NE(points, nullptr);
    // The five points are A, B, X, C and D, in the order in which the keys step through them.
    EXPECT_EQ(points->getCount(), 5);
    EXPECT_EQ(str(points->getPointId()), "A");
    // D stands twice because the fifth right is pressed on the last point and must leave it there.
    for (const char* id : {"B", "X", "C", "D", "D"})
    {
        deliverKey(KEY_RIGHT);
        EXPECT_EQ(str(points->getPointId()), id);
    }
    // One left reaches C at once, so the extra right at the end was not counted.
    deliverKey(KEY_LEFT);
    EXPECT_EQ(str(points->getPointId()), "C");
    // Escape goes back one dialog at a time.
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), TrvResultDlgC::DIALOG_ID);
    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), TrvLastStDlgC::DIALOG_ID);
    // A typed closing azimuth is replaced by the computed one.
    last()->azimuth() = 1.0;
    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), TrvFirstStDlgC::DIALOG_ID);
    EXPECT_EQ(str(first()->stationId()), "A");
    ASSERT_TRUE(pressSoftkey(TrvFirstStDlgC::KEY_CONTINUE));
    ASSERT_EQ(topId(), TrvLastStDlgC::DIALOG_ID);
    // The foresight chosen before is kept across the first station dialog; the list does not fall
    // back to Y, where it opened at first.
    EXPECT_EQ(str(last()->targetId()), "S");
    EXPECT_NEAR(last()->azimuth(), sceneAzimuth(scene().at("D"), scene().at("S")), 1e-12);
    // ... or cleared when the foresight is no fixed point.
    for (FSFixedPointC& s : fixedPoints("S"))
        s.deleteStored();
    // The dialog still holds the azimuth from before S was deleted. It is looked up again when the
    // dialog comes back from the result, and only then is it missing.
    ASSERT_TRUE(pressSoftkey(TrvLastStDlgC::KEY_COMPUTE));
    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), TrvLastStDlgC::DIALOG_ID);
    EXPECT_GE(last()->azimuth(), INVALID_DOUBLE);
    // The menu from the points.
    ASSERT_TRUE(pressSoftkey(TrvLastStDlgC::KEY_COMPUTE));
    ASSERT_TRUE(pressSoftkey(TrvResultDlgC::KEY_POINTS));
    ASSERT_TRUE(pressSoftkey(TrvAdjustmentDlgC::KEY_MENU));
    EXPECT_EQ(topId(), TrvMenuDlgC::DIALOG_ID);
}

TEST_F(TrvProgramTest, NoTraverseShowsItsBoxAndTheDialogKeepsItsEntries)
{
    ASSERT_NO_FATAL_FAILURE(connectingTraverse());
    startTrv();
    ASSERT_TRUE(pressSoftkey(TrvMenuDlgC::KEY_TRAVERSE));
    ASSERT_TRUE(pressSoftkey(TrvFirstStDlgC::KEY_CONTINUE));
    ASSERT_EQ(topId(), TrvLastStDlgC::DIALOG_ID);
    // B and D's side shot Y: the chain stops at B, no traverse ends at Y.
    last()->stationId().assignNarrow("B");
    last()->targetId().assignNarrow("Y");
    // 2.5 is a value that D's or B's coordinates would not give by themselves, so finding it again
    // later shows that the dialog was not filled anew.
    last()->azimuth() = 2.5;
    // An ASSERT inside the lambda leaves only the lambda; the count of boxes checked after it is
    // what ends the test.
    const std::vector<int> shown = boxesOf([&] { ASSERT_TRUE(pressSoftkey(TrvLastStDlgC::KEY_COMPUTE)); }, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], 31058);
    ASSERT_EQ(topId(), TrvLastStDlgC::DIALOG_ID);
    EXPECT_EQ(str(last()->targetId()), "Y");
    EXPECT_EQ(last()->azimuth(), 2.5);
    // Nothing may have been stored for a traverse that was not found.
    EXPECT_TRUE(adjusted().empty());
}

TEST_F(TrvProgramTest, AFullMemoryAtComputeKeepsTheEarlierAdjustmentWhole)
{
    ASSERT_NO_FATAL_FAILURE(connectingTraverse({{"C", 10.0}}));
    ASSERT_NO_FATAL_FAILURE(toResult());
    // Taken after the first computation, so the rows include its adjustment and can show whether
    // it survives the second.
    const std::vector<std::string> before = jobRows();
    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), TrvLastStDlgC::DIALOG_ID);
    // The earlier records are deleted before the first new one fails: all
    // of it undone, one memory box, the result shown from memory.
    FSStorageC::getInstance()->setMemoryFull(true);
    const std::vector<int> shown = boxesOf([&] { ASSERT_TRUE(pressSoftkey(TrvLastStDlgC::KEY_COMPUTE)); }, 1);
    // The storage is one shared instance, so the full state is taken back at once, before the
    // checks that may end the test early.
    FSStorageC::getInstance()->setMemoryFull(false);
    // The memory box, then the result dialog.
    EXPECT_EQ(shown, (std::vector<int>{BOX_MEMORY, TrvResultDlgC::DIALOG_ID}));
    EXPECT_EQ(topId(), TrvResultDlgC::DIALOG_ID);
    EXPECT_EQ(trv()->getWorkData().result.getResult(), 1);
    // Comparing the rows as a whole catches both a lost old record and a leftover new one.
    EXPECT_EQ(jobRows(), before);
    ASSERT_TRUE(pressSoftkey(TrvResultDlgC::KEY_POINTS));
    auto* points = dynamic_cast<TrvAdjustmentDlgC*>(top());
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->getCount(), 5);
}

TEST_F(TrvProgramTest, ResultKindsAndTheirRatios)
{
    FSTrvResultC r;
    // Value 5 is the length that the misclosures are set against, here 1000.
    r.setValue5(1000.0);
    struct CaseT
    {
        double fN;
        double fE;
        double fH;
        const char* plan;
        const char* height;
    } cases[] = {
        {0.03, 0.04, -0.02, "1/20000", "1/50000"},
        {INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, "", ""},
        {0.0, 0.0, 0.0, "", ""},
        {0.0, 0.001, INVALID_DOUBLE, "1/1000000", ""},
    };
    // The first case gives a plan misclosure of 0.05 from 0.03 and 0.04, and 1000 / 0.05 is 20000;
    // the height gives 1000 / 0.02 = 50000, its sign dropped. A missing misclosure has no ratio,
    // and neither has one of zero, which would divide by zero. In the last case 1000 / 0.001 gives
    // 1000000 for the plan while the missing height stays empty.
    for (const CaseT& c : cases)
    {
        r.setValue1(c.fN);
        r.setValue2(c.fE);
        r.setValue3(c.fH);
        FixStringT plan;
        FixStringT height;
        TrvResultDlgC::ratioTexts(r, plan, height);
        EXPECT_EQ(str(plan), c.plan) << c.fN;
        EXPECT_EQ(str(height), c.height) << c.fN;
    }
}

TEST_F(TrvProgramTest, AStopKeepsTheDialogButNeverTheFunctionMenu)
{
    ASSERT_NO_FATAL_FAILURE(connectingTraverse());
    TrvApplC& appl = startTrv();
    ASSERT_TRUE(pressSoftkey(TrvMenuDlgC::KEY_TRAVERSE));
    ASSERT_TRUE(focus(TrvFirstStDlgC::STATION_LIST));
    // B is chosen because a newly opened dialog would show A; only a dialog that was really kept
    // can show B after the restart.
    deliverKey(KEY_RIGHT);
    ASSERT_EQ(str(first()->stationId()), "B");
    deliverKey(KEY_SYSTEM);
    ASSERT_EQ(topId(), TrvApplC::FNC_DIALOG);
    // The stop comes with the function menu on top. That menu is dropped and the station dialog
    // below it is the one kept, so the operator does not return to a menu opened in passing.
    EXPECT_TRUE(appl.stop());
    EXPECT_EQ(appl.getTopDialog(), nullptr);
    ASSERT_NE(appl.getKeptDialog(), nullptr);
    EXPECT_EQ(appl.getKeptDialog()->getId(), TrvFirstStDlgC::DIALOG_ID);
    EXPECT_TRUE(appl.start());
    ASSERT_EQ(topId(), TrvFirstStDlgC::DIALOG_ID);
    EXPECT_EQ(str(first()->stationId()), "B");
}

TEST_F(TrvProgramTest, ThePointSearchFillsTheFocusedFieldOnce)
{
    orientationtest::PointSearchD search;
    // The double takes the place of the real point search, so the test decides which point is
    // found.
    PointSearchIC::install(&search);
    ASSERT_NO_FATAL_FAILURE(connectingTraverse());
    startTrv();
    ASSERT_TRUE(pressSoftkey(TrvMenuDlgC::KEY_TRAVERSE));
    ASSERT_TRUE(pressSoftkey(TrvFirstStDlgC::KEY_CONTINUE));
    ASSERT_EQ(topId(), TrvLastStDlgC::DIALOG_ID);
    ASSERT_TRUE(focus(TrvLastStDlgC::FORESIGHT_LIST));
    ASSERT_EQ(str(last()->targetId()), "Y");
    search.answerId = "S";
    // The answer carries the record of the fixed point as well as its name, both for S.
    search.answerRef = fixedPoints("S").at(0).getRecordRef();
    ASSERT_TRUE(pressSoftkey(TrvLastStDlgC::KEY_SEARCH));
    ASSERT_EQ(trv(), nullptr) << "the search runs above the program";
    // The search is opened with the text of the focused field, here the foresight Y.
    EXPECT_EQ(search.texts.back(), "Y");
    // Ending the search brings the traverse back on top, with the answer now in the foresight
    // field and the azimuth computed for it.
    m_quill->endApplication();
    draw();
    ASSERT_EQ(topId(), TrvLastStDlgC::DIALOG_ID);
    EXPECT_EQ(str(last()->targetId()), "S");
    EXPECT_NEAR(last()->azimuth(), sceneAzimuth(scene().at("D"), scene().at("S")), 1e-12);
    // What the operator steps to afterwards stays when the dialog comes
    // back from the function-key menu.
    deliverKey(KEY_LEFT);
    deliverKey(KEY_LEFT);
    ASSERT_EQ(str(last()->targetId()), "C");
    deliverKey(KEY_SYSTEM);
    ASSERT_EQ(topId(), TrvApplC::FNC_DIALOG);
    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), TrvLastStDlgC::DIALOG_ID);
    // If the answer of the search were taken a second time on this return, S would stand here
    // again.
    EXPECT_EQ(str(last()->targetId()), "C");
    PointSearchIC::install(nullptr);
}

TEST_F(TrvProgramTest, AJobStepMakesThatJobCurrentWithItsFirstResult)
{
    // SITE without results, OTHER with the traverse.
    ASSERT_NO_FATAL_FAILURE(useJob("OTHER"));
    ASSERT_NO_FATAL_FAILURE(connectingTraverse());
    setText(913, "SITE");
    startTrv();
    ASSERT_TRUE(pressSoftkey(TrvMenuDlgC::KEY_TRAVERSE));
    ASSERT_EQ(str(first()->jobName()), "SITE");
    EXPECT_TRUE(first()->stationId().isEmpty());
    ASSERT_TRUE(isFocused(TrvFirstStDlgC::JOB_LIST));
    deliverKey(KEY_RIGHT);
    // The test does not rely on the place of SITE in the job list: if one step still shows SITE,
    // it takes another.
    if (str(first()->jobName()) == "SITE")
        deliverKey(KEY_RIGHT);
    ASSERT_EQ(str(first()->jobName()), "OTHER");
    // The step changes the current job itself, not only the name in the dialog, and the lists are
    // filled again from the new job.
    EXPECT_EQ(job(), "OTHER");
    EXPECT_EQ(str(first()->stationId()), "A");
    EXPECT_EQ(str(first()->targetId()), "R");
    EXPECT_LT(first()->azimuth(), INVALID_DOUBLE);
    ASSERT_TRUE(pressSoftkey(TrvFirstStDlgC::KEY_CONTINUE));
    ASSERT_EQ(topId(), TrvLastStDlgC::DIALOG_ID);
    EXPECT_EQ(str(trv()->getWorkData().jobName), "OTHER");
}

TEST_F(TrvProgramTest, TheResultOfAnOpenTraverseAndOfOneClosingOnAKnownPoint)
{
    ASSERT_NO_FATAL_FAILURE(connectingTraverse({{"C", 10.0}}));
    // S known 20 mm higher: a height misclosure.
    for (FSFixedPointC& s : fixedPoints("S"))
        s.deleteStored();
    // As the old record is deleted first, S exists only once, with the raised height.
    ScenePointT s = scene().at("S");
    s.h += 0.02;
    ASSERT_NO_FATAL_FAILURE(storeFixed("S", s));
    startTrv();
    ASSERT_TRUE(pressSoftkey(TrvMenuDlgC::KEY_TRAVERSE));
    ASSERT_TRUE(pressSoftkey(TrvFirstStDlgC::KEY_CONTINUE));
    ASSERT_TRUE(focus(TrvLastStDlgC::FORESIGHT_LIST));
    deliverKey(KEY_LEFT);
    ASSERT_EQ(str(last()->targetId()), "S");
    // No closing azimuth, S known: kind 4, both ratios, no angle.
    last()->azimuth() = INVALID_DOUBLE;
    ASSERT_TRUE(pressSoftkey(TrvLastStDlgC::KEY_COMPUTE));
    auto* result = dynamic_cast<TrvResultDlgC*>(top());
    ASSERT_NE(result, nullptr);
    // The missing azimuth decides the kind: with it this would be a connecting traverse, without
    // it S still serves as a known point for position and height.
    EXPECT_EQ(str(result->getKindText()), "To known point");
    EXPECT_EQ(str(result->getPlanRatio()).rfind("1/", 0), 0u);
    EXPECT_EQ(str(result->getHeightRatio()).rfind("1/", 0), 0u);
    // Value 4 is the angular misclosure, which cannot exist without a closing azimuth.
    EXPECT_GE(trv()->getWorkData().result.getValue4(), INVALID_DOUBLE);
    // S no fixed point: the open traverse, no ratios.
    for (FSFixedPointC& known : fixedPoints("S"))
        known.deleteStored();
    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), TrvLastStDlgC::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(TrvLastStDlgC::KEY_COMPUTE));
    // The result dialog is a new one after the escape, so the pointer has to be fetched again.
    result = dynamic_cast<TrvResultDlgC*>(top());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(str(result->getKindText()), "Open");
    EXPECT_TRUE(result->getPlanRatio().isEmpty());
    EXPECT_TRUE(result->getHeightRatio().isEmpty());
}

TEST_F(TrvProgramTest, TheExportWritesTheReportOrKeepsTheOlderOne)
{
    ASSERT_NO_FATAL_FAILURE(connectingTraverse());
    ASSERT_NO_FATAL_FAILURE(toResult());
    ASSERT_TRUE(pressSoftkey(TrvResultDlgC::KEY_POINTS));
    ASSERT_TRUE(pressSoftkey(TrvAdjustmentDlgC::KEY_MENU));
    ASSERT_TRUE(pressSoftkey(TrvMenuDlgC::KEY_EXPORT));
    ASSERT_EQ(topId(), TrvExportDlgC::DIALOG_ID);
    std::filesystem::create_directories(m_root.host("Hard Disk"));
    // The export waits 10 s for a serial line before it reports its end.
    const std::uint64_t start = m_clock.nowMs();
    std::vector<int> shown;
    {
        // The pump moves m_clock on while the export waits, and the time is measured on that same
        // clock.
        entry::ClockPumpC pump(m_clock, 250);
        shown = boxesOf([&] { ASSERT_TRUE(pressSoftkey(TrvExportDlgC::KEY_EXPORT)); }, 1);
    }
    EXPECT_GE(m_clock.nowMs() - start, 10000u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], 31062);
    const std::string report = stickFile("SITE_Adjustment.txt");
    bool any = false;
    // Each line ends in CR LF, the last one too, and the file has to match the report lines byte
    // for byte.
    std::string expected;
    for (const std::string& line : trvReportLines("SITE", any))
        expected += line + "\r\n";
    EXPECT_EQ(report, expected);
    EXPECT_EQ(report.rfind("Adjust Point: A,1\r\n", 0), 0u);
    // A full stick: the box of no room, the older report as it was.
    std::filesystem::create_directories(m_root.host("sim"));
    // This file tells the simulated stick its capacity, which is set too small for the report.
    std::ofstream(m_root.host("sim/stick.txt")) << "capacity 8\n";
    shown = boxesOf([&] { ASSERT_TRUE(pressSoftkey(TrvExportDlgC::KEY_EXPORT)); }, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], 6460);
    EXPECT_EQ(stickFile("SITE_Adjustment.txt"), report);
    // The limit goes before the next export, so that its box can come only from the empty job and
    // not from a full stick.
    std::filesystem::remove(m_root.host("sim/stick.txt"));
    // A job without traverse records: nothing to export.
    ASSERT_NO_FATAL_FAILURE(useJob("EMPTY"));
    // The dialog is left and opened again so that it starts on the job that was just made current.
    deliverKey(KEY_ESC);
    ASSERT_TRUE(pressSoftkey(TrvMenuDlgC::KEY_EXPORT));
    shown = boxesOf([&] { ASSERT_TRUE(pressSoftkey(TrvExportDlgC::KEY_EXPORT)); }, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], 31055);
}
} // namespace
} // namespace trvtest
