// The point projection program through the real main object, dialogs,
// softkeys, boxes, pools and job files: the set-up first, the line typed,
// measured or picked, the refusals that keep the dialog, the last line of an
// earlier run, the two result views and their one record, and the function-
// key menu over the program.
#include <gtest/gtest.h>

#include "ProjectionFixture.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/menus/FncDlgC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSStorageC.h"

namespace
{
using namespace projectiontest;

class ProjectionProgramTest : public ProjectionFixture
{
protected:
    // The record softkey's state in the result view on top.
    std::int32_t recordKeyState()
    {
        ProResultDlgC* view = resultDialog();
        if (view == nullptr)
            return -1;
        const std::int16_t key = static_cast<std::int16_t>(topId() + ProResultDlgC::KEY_RECORD);
        const SoftkeysAdgC::EntryT* entry = view->getSoftkeys().findEntry(key);
        return entry != nullptr ? entry->state : -1;
    }
    void deliverMeasurement()
    {
        draw();
        deliver(new MeasurementEvtC());
    }
};

TEST_F(ProjectionProgramTest, FirstStartShowsTheSetupAndTheMenuAsksBeforeProjectingOnAKeptLine)
{
    startProjection();
    EXPECT_EQ(topId(), ProApplC::SETUP_DIALOG);
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    ASSERT_EQ(topId(), ProSelectDlgC::DIALOG_ID);
    // Nothing ever kept: box 22160, the menu stays.
    EXPECT_EQ(boxesOnly(boxesOf([&] { ASSERT_TRUE(pressSoftkey(ProSelectDlgC::PROJECT_SOFTKEY)); })),
              std::vector<int>{22160});
    EXPECT_EQ(topId(), ProSelectDlgC::DIALOG_ID);

    // A line kept by an earlier run: the question; No keeps the menu.
    const double line[6] = {100, 100, 10, 200, 100, 12};
    for (unsigned short i = 0; i < 6; ++i)
        ASSERT_EQ(devSetSysValue(static_cast<unsigned short>(6000 + i), line[i], false), 0);
    setText(6051, "K1");
    setText(6052, "K2");
    pushKey(KEY_SOFT4);
    EXPECT_EQ(boxesOnly(boxesOf([&] { ASSERT_TRUE(pressSoftkey(ProSelectDlgC::PROJECT_SOFTKEY)); })),
              std::vector<int>{22110});
    EXPECT_EQ(topId(), ProSelectDlgC::DIALOG_ID);
    EXPECT_EQ(data().getBasePoint1().east, INVALID_DOUBLE);
    // Yes: the line loaded, the point to project asked for.
    pushKey(KEY_SOFT1);
    EXPECT_EQ(boxesOnly(boxesOf([&] { ASSERT_TRUE(pressSoftkey(ProSelectDlgC::PROJECT_SOFTKEY)); })),
              std::vector<int>{22110});
    ASSERT_EQ(topId(), ProPointDlgC::PROJECT_POINT);
    EXPECT_EQ(narrow(data().getBasePoint2().id), "K2");
    EXPECT_EQ(data().getBasePoint2().north, 200.0);
    ASSERT_TRUE(typePoint("100", 150.0, 103.0, 20.0).empty());
    ASSERT_EQ(topId(), 22070);
    EXPECT_NEAR(resultDialog()->getValue(0), 150.0, 1e-9);
}

TEST_F(ProjectionProgramTest, ALineDefinedInThisRunIsUsedWithoutAQuestionAndOnlyMeasuredPointsAreRecorded)
{
    setText(11, "1");
    toMenu();
    // The menu's first line by its number.
    deliverKey(KEY_0 + 1);
    ASSERT_EQ(topId(), ProPointDlgC::BASE_POINT_1);
    // Typed: no measurement of its id, the next dialog proposes the next id.
    ASSERT_TRUE(typePoint("1", 100.0, 100.0, 10.0).empty());
    ASSERT_EQ(topId(), ProPointDlgC::BASE_POINT_2);
    EXPECT_EQ(narrow(pointDialog()->getPointId()), "2");
    EXPECT_TRUE(projectionMeasurementIds().empty());
    // Measured in the dialog: its measurement, code 127, under its id.
    aimAt({100.0, 200.0, 12.0});
    ASSERT_TRUE(pressSoftkey(ProPointDlgC::BASE_POINT_2 + ProPointDlgC::KEY_MEASURE));
    EXPECT_EQ(pointDialog()->getNorth(), 200.0);
    EXPECT_TRUE(pointDialog()->isMeasuredHere());
    const std::int16_t accept = ProPointDlgC::BASE_POINT_2 + ProPointDlgC::KEY_ACCEPT;
    ASSERT_TRUE(boxesOnly(boxesOf([&] { ASSERT_TRUE(pressSoftkey(accept)); })).empty());
    ASSERT_EQ(topId(), ProSelectDlgC::DIALOG_ID);
    EXPECT_EQ(projectionMeasurementIds(), std::vector<std::string>{"2"});
    EXPECT_EQ(text(11), "3");
    const std::vector<double> kept = {100, 100, 10, 200, 100, 12};
    EXPECT_EQ(lastLine(), kept);
    EXPECT_EQ(text(6051), "1");
    EXPECT_EQ(text(6052), "2");
    // No question now.
    EXPECT_TRUE(boxesOnly(boxesOf([&] { ASSERT_TRUE(pressSoftkey(ProSelectDlgC::PROJECT_SOFTKEY)); })).empty());
    ASSERT_EQ(topId(), ProPointDlgC::PROJECT_POINT);
    // An aborted measurement leaves the last distance current: its point is
    // not shown as this one's, nothing is taken as measured.
    m_tmc.waits.push_back(8);
    ASSERT_TRUE(pressSoftkey(ProPointDlgC::PROJECT_POINT + ProPointDlgC::KEY_MEASURE));
    EXPECT_EQ(pointDialog()->getNorth(), INVALID_DOUBLE);
    EXPECT_FALSE(pointDialog()->isMeasuredHere());
    // Measured, then typed over: the typed point is not measured.
    aimAt({103.0, 150.0, 20.0});
    ASSERT_TRUE(pressSoftkey(ProPointDlgC::PROJECT_POINT + ProPointDlgC::KEY_MEASURE));
    ASSERT_TRUE(typePoint("100", 150.0, 97.0, 11.0).empty());
    ASSERT_EQ(topId(), 22070);
    EXPECT_EQ(projectionMeasurementIds(), std::vector<std::string>{"2"});
    // Point 100: the result proposed as 101 in both views.
    EXPECT_EQ(narrow(resultDialog()->getPointId()), "101");
    EXPECT_NEAR(resultDialog()->getValue(0), 150.0, 1e-9);
    EXPECT_NEAR(resultDialog()->getValue(1), 100.0, 1e-9);
    EXPECT_NEAR(resultDialog()->getValue(2), 11.0, 1e-9);
    ASSERT_TRUE(pressSoftkey(22076));
    ASSERT_EQ(topId(), 22080);
    EXPECT_EQ(narrow(resultDialog()->getPointId()), "101");
    EXPECT_NEAR(resultDialog()->getValue(0), 50.0, 1e-9);
    EXPECT_NEAR(resultDialog()->getValue(1), -3.0, 1e-9);
    EXPECT_NEAR(resultDialog()->getValue(2), 0.0, 1e-9);

    // Recorded in the offset view: once, the id moves on, text 11 holds it.
    EXPECT_EQ(recordKeyState(), 0);
    ASSERT_TRUE(pressSoftkey(22087));
    EXPECT_EQ(recordKeyState(), 2);
    EXPECT_EQ(narrow(resultDialog()->getPointId()), "102");
    EXPECT_EQ(text(11), "102");
    auto results = records<FSProjectionResultC>(114);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_STREQ(results[0].getPointId(), "101");
    EXPECT_EQ(results[0].getAppId(), 127);
    EXPECT_NEAR(results[0].getFootNorthing(), 150.0, 1e-9);
    EXPECT_NEAR(results[0].getFootEasting(), 100.0, 1e-9);
    EXPECT_NEAR(results[0].getFootHeight(), 11.0, 1e-9);
    EXPECT_NEAR(results[0].getAlong(), 50.0, 1e-9);
    EXPECT_NEAR(results[0].getOffset(), -3.0, 1e-9);
    EXPECT_NEAR(results[0].getHeightDifference(), 0.0, 1e-9);
    // The coordinate view: its record softkey blank, a record stores nothing.
    ASSERT_TRUE(pressSoftkey(22086));
    ASSERT_EQ(topId(), 22070);
    EXPECT_EQ(recordKeyState(), 2);
    EXPECT_FALSE(resultDialog()->record());
    EXPECT_EQ(records<FSProjectionResultC>(114).size(), 1u);
}

TEST_F(ProjectionProgramTest, RefusedInputsShowTheirBoxAndKeepTheDialog)
{
    setText(11, "1");
    toMenu();
    ASSERT_TRUE(pressSoftkey(ProSelectDlgC::NEW_LINE_SOFTKEY));
    // Without northing: 6110, the values kept, nothing stored.
    const std::size_t before = rows().size();
    EXPECT_EQ(typePoint("1", INVALID_DOUBLE, 100.0, 10.0), std::vector<int>{6110});
    ASSERT_EQ(topId(), ProPointDlgC::BASE_POINT_1);
    EXPECT_EQ(pointDialog()->getEast(), 100.0);
    EXPECT_EQ(pointDialog()->getHeight(), 10.0);
    EXPECT_EQ(rows().size(), before);
    // Base point 1 absolute, base point 2 typed without height (relative):
    // refused with 6110, the id not advanced, nothing kept.
    ASSERT_TRUE(typePoint("1", 100.0, 100.0, 10.0).empty());
    ASSERT_EQ(topId(), ProPointDlgC::BASE_POINT_2);
    m_observation->values[33] = 1.5;
    EXPECT_EQ(typePoint("2", 200.0, 100.0, INVALID_DOUBLE), std::vector<int>{6110});
    ASSERT_EQ(topId(), ProPointDlgC::BASE_POINT_2);
    EXPECT_EQ(narrow(pointDialog()->getPointId()), "2");
    EXPECT_EQ(text(11), "2");
    EXPECT_EQ(lastLine(), std::vector<double>(6, 0.0));
    EXPECT_EQ(records<FSProjectionGivenPointC>(112).size(), 1u);
    // Base points 0.005 apart: 6530, the dialog stays, nothing kept.
    EXPECT_EQ(typePoint("2", 100.003, 100.004, 10.0), std::vector<int>{6530});
    ASSERT_EQ(topId(), ProPointDlgC::BASE_POINT_2);
    EXPECT_EQ(lastLine(), std::vector<double>(6, 0.0));
    EXPECT_FALSE(data().isBaseLineDefined());
}

TEST_F(ProjectionProgramTest, ATypedPointWithoutHeightTakesTheHeightDifferenceFromTheLastStation)
{
    setText(11, "1");
    // A station in the job first: the measurement recording writes one.
    recordIds({"S0"});
    const FSRecordRefT station = getLastStationRef(nullptr);
    ASSERT_TRUE(station.isValid());
    toMenu();
    ASSERT_TRUE(pressSoftkey(ProSelectDlgC::NEW_LINE_SOFTKEY));
    m_observation->values[33] = 1.25;
    ASSERT_TRUE(typePoint("1", 100.0, 100.0, INVALID_DOUBLE).empty());
    EXPECT_EQ(data().getBasePoint1().height, 1.25);
    EXPECT_EQ(data().getBasePoint1().relativeHeight, 1);
    EXPECT_EQ(data().getBasePoint1().stationRef.key, station.key);
    // Base point 2 of the same kind from the same station: the line stands.
    m_observation->values[33] = 2.25;
    ASSERT_TRUE(typePoint("2", 200.0, 100.0, INVALID_DOUBLE).empty());
    EXPECT_EQ(topId(), ProSelectDlgC::DIALOG_ID);
    EXPECT_EQ(value(6005), 2.25);
}

TEST_F(ProjectionProgramTest, PickedPointsAreTakenByTheirRecordOnce)
{
    setText(11, "1");
    // A measurement without height (no station height) and a fixed point
    // without height in the job.
    // (a station without height after the job's first, whose unset values
    // are stored as 0.0).
    recordIds({"M0"});
    ASSERT_EQ(devSetSysValue(86, INVALID_DOUBLE, false), 0);
    recordIds({"M1"});
    FSRecordRefT measured;
    for (const RecordingRowT& row : rows())
        if (row.type == 10)
            measured = refOf(row);
    ASSERT_TRUE(measured.isValid());
    const FSRecordRefT flat = recordFixedPoint("F0", "SITE", 300.0, 300.0, INVALID_DOUBLE, "");
    const FSRecordRefT fixed = recordFixedPoint("F1", "SITE", 100.0, 200.0, 12.0, "");
    ASSERT_TRUE(flat.isValid());
    ASSERT_TRUE(fixed.isValid());
    toMenu();
    ASSERT_TRUE(pressSoftkey(ProSelectDlgC::NEW_LINE_SOFTKEY));

    // A fixed point without height: 6060, nothing taken.
    m_search.answerId = "F0";
    m_search.answerRef = flat;
    ASSERT_TRUE(pressSoftkey(ProPointDlgC::BASE_POINT_1 + ProPointDlgC::KEY_SEARCH));
    EXPECT_EQ(boxesOnly(boxesOf([&] { m_quill->endApplication(); })), std::vector<int>{6060});
    ASSERT_EQ(topId(), ProPointDlgC::BASE_POINT_1);
    EXPECT_EQ(data().getBasePoint1().east, INVALID_DOUBLE);

    // The measurement without height: a relative base point of its station.
    m_search.answerId = "M1";
    m_search.answerRef = measured;
    ASSERT_TRUE(pressSoftkey(ProPointDlgC::BASE_POINT_1 + ProPointDlgC::KEY_SEARCH_ENTRY));
    EXPECT_EQ(boxesOnly(boxesOf([&] { m_quill->endApplication(); })), std::vector<int>{4995});
    ASSERT_EQ(topId(), ProPointDlgC::BASE_POINT_2);
    EXPECT_EQ(narrow(data().getBasePoint1().id), "M1");
    EXPECT_EQ(data().getBasePoint1().relativeHeight, 1);
    FSMeasurementC m;
    ASSERT_TRUE(m.load(measured));
    ASSERT_EQ(m.getHeight(), INVALID_DOUBLE);
    EXPECT_EQ(data().getBasePoint1().height, m.getHeightDifference());
    FSRecordRefT itsStation;
    m.getStationRef(itsStation);
    EXPECT_EQ(data().getBasePoint1().stationRef.key, itsStation.key);

    // An absolute base point 2 after it: 6060, the dialog stays, nothing kept.
    m_search.answerId = "F1";
    m_search.answerRef = fixed;
    ASSERT_TRUE(pressSoftkey(ProPointDlgC::BASE_POINT_2 + ProPointDlgC::KEY_SEARCH));
    EXPECT_EQ(boxesOnly(boxesOf([&] { m_quill->endApplication(); })), std::vector<int>{6060});
    ASSERT_EQ(topId(), ProPointDlgC::BASE_POINT_2);
    EXPECT_EQ(lastLine(), std::vector<double>(6, 0.0));

    // Base point 1 the fixed point, base point 2 picked too: the line.
    deliverKey(KEY_ESC);
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    ASSERT_TRUE(pressSoftkey(ProSelectDlgC::NEW_LINE_SOFTKEY));
    ASSERT_TRUE(typePoint("B1", 100.0, 100.0, 10.0).empty());
    ASSERT_TRUE(pressSoftkey(ProPointDlgC::BASE_POINT_2 + ProPointDlgC::KEY_SEARCH));
    EXPECT_EQ(boxesOnly(boxesOf([&] { m_quill->endApplication(); })), std::vector<int>{4995});
    ASSERT_EQ(topId(), ProSelectDlgC::DIALOG_ID);
    EXPECT_TRUE(data().isBaseLineDefined());
    EXPECT_EQ(text(6052), "F1");
    // Taken once: the next return from another application takes nothing.
    ASSERT_TRUE(pressSoftkey(ProSelectDlgC::PROJECT_SOFTKEY));
    ASSERT_EQ(topId(), ProPointDlgC::PROJECT_POINT);
    deliverKey(KEY_SYSTEM);
    ASSERT_EQ(topId(), FncDlgC::DIALOG_ID);
    auto* other = new orientationtest::IdleApplC();
    ASSERT_EQ(m_quill->startApplication(other), 0);
    EXPECT_TRUE(boxesOnly(boxesOf([&] { m_quill->endApplication(); })).empty());
    // Stopped with the function-key menu open: the menu went, the program
    // dialog is shown again.
    EXPECT_EQ(topId(), ProPointDlgC::PROJECT_POINT);
}

TEST_F(ProjectionProgramTest, AFailedResultStoreLeavesTheResultToBeStored)
{
    setText(11, "1");
    projectTyped("100", 150.0, 103.0, 20.0);
    FSStorageC::getInstance()->setMemoryFull(true);
    EXPECT_EQ(boxesOnly(boxesOf([&] { ASSERT_TRUE(pressSoftkey(22077)); })), std::vector<int>{6700});
    EXPECT_EQ(data().isResultRecorded(), 0);
    EXPECT_EQ(recordKeyState(), 0);
    EXPECT_EQ(narrow(resultDialog()->getPointId()), "101");
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_TRUE(boxesOnly(boxesOf([&] { ASSERT_TRUE(pressSoftkey(22077)); })).empty());
    EXPECT_EQ(data().isResultRecorded(), 1);
    ASSERT_EQ(records<FSProjectionResultC>(114).size(), 1u);
    // The point-to-project dialog opened again clears the flag.
    deliverKey(KEY_ESC);
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    ASSERT_TRUE(pressSoftkey(ProSelectDlgC::PROJECT_SOFTKEY));
    ASSERT_EQ(topId(), ProPointDlgC::PROJECT_POINT);
    EXPECT_EQ(data().isResultRecorded(), 0);
}

TEST_F(ProjectionProgramTest, InTrackingThePointFieldsFollowEveryMeasurement)
{
    toMenu();
    ASSERT_TRUE(pressSoftkey(ProSelectDlgC::NEW_LINE_SOFTKEY));
    ASSERT_EQ(devSetStatus(160, 1), 0);
    for (short mode : {5, 9, 0})
    {
        ASSERT_EQ(devSetStatus(161, mode), 0);
        aimAt({10.0 + mode, 20.0, 30.0});
        deliverMeasurement();
        const double expected = mode == 0 ? 19.0 : 10.0 + mode; // mode 0: the last tracked value stays
        EXPECT_EQ(pointDialog()->getEast(), expected) << mode;
        EXPECT_EQ(pointDialog()->isMeasuredHere(), true) << mode;
    }
}
} // namespace
