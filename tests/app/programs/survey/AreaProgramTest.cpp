// The area and volume program through the real main object, dialogs,
// softkeys, boxes and job files: points measured and recorded, the area
// result stored (and not, on a full memory or with records to the serial
// interface), the results dialog, the volume with typed and measured
// heights, the reference plane, the 50-point limit and ESC.
#include <gtest/gtest.h>

#include <cmath>

#include "GraphicsTestSupport.h"
#include "SurveyFixture.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/survey/AreVolumeDlgC.h"
#include "app/programs/survey/Area1DlgC.h"
#include "app/programs/survey/Area2DlgC.h"
#include "app/programs/survey/Area3DMeasDlgC.h"
#include "app/programs/survey/AreaC.h"
#include "app/storage/FSAreaResultC.h"

namespace
{
using namespace survey;

// Drives the area and volume program by softkeys, as a user would, and checks the dialogs,
// calculator and job it leaves behind. A test starts the program first, then puts a point's
// coordinates into the observation values and presses a measuring key, so the program reads the
// point along its normal path. Pressing gives back the ids of the boxes and dialogs that came up,
// which the tests compare in order. Recorded results are read back from the job named in text 913,
// not from the program's memory.
struct AreaRunPointT
{
    double e, n, h;
};

class AreaProgramTest : public SurveyFixture
{
protected:
    // Installs a fresh QuillC before the application starts, then passes the setup dialog with its
    // start softkey. Ids shown on the way are dropped, so a test's own lists begin at the
    // collecting dialog.
    AreaC& startArea()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        auto* appl = new AreaC();
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        boxesOf([&] { EXPECT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        EXPECT_EQ(topId(), Area1DlgC::DIALOG_ID);
        return *appl;
    }
    // Sets only the values the next measurement will read, east, north and height in 81 to 83.
    // Nothing is measured until a key is pressed, and the values stay for later measurements.
    void aimAt(const AreaRunPointT& p)
    {
        m_observation->values[81] = p.e;
        m_observation->values[82] = p.n;
        m_observation->values[83] = p.h;
    }
    // The list holds dialog ids as well as box ids, so an empty one means that nothing new opened.
    std::vector<int> press(std::int16_t softkey)
    {
        return boxesOf([&] { EXPECT_TRUE(pressSoftkey(softkey)); });
    }
    std::vector<int> measure(const AreaRunPointT& p)
    {
        aimAt(p);
        return press(AreaMeasBaseDlgC::KEY_ALL);
    }
    void frame(const std::string& name) { expectGoldenFrame("w52_area_" + name); }
    // Reads the job anew on each call. A result that fails to load fails the test but is still
    // added, so the size matches the number of area rows.
    static std::vector<FSAreaResultC> areas()
    {
        std::vector<FSAreaResultC> out;
        for (const RecordingRowT& row : rows(text(913).c_str()))
            if (row.type == FS_ITEM_AREA_RESULT)
            {
                FSAreaResultC area;
                EXPECT_TRUE(area.load(refOf(row, text(913).c_str())));
                out.push_back(area);
            }
        return out;
    }
};

TEST_F(AreaProgramTest, ThreePointsMeasuredThenRecordedStoreTheAreaAndOpenTheResults)
{
    AreaC& appl = startArea();
    // Counter-clockwise: stored and shown positive.
    for (const AreaRunPointT& p : {AreaRunPointT{10, 0, 1}, AreaRunPointT{10, 10, 1}, AreaRunPointT{0, 10, 1}})
        EXPECT_TRUE(measure(p).empty());
    EXPECT_EQ(appl.getCalc().getPointCount(), 3);
    auto* collect = dynamic_cast<Area1DlgC*>(top());
    ASSERT_NE(collect, nullptr);
    EXPECT_EQ(narrow(collect->getCountText()), "3");
    EXPECT_EQ(narrow(collect->getAreaText()).find('-'), std::string::npos);
    // The perimeter includes the closing side: 10 + 10 along the legs and the square root of 200,
    // about 14.14, from the last point back to the first.
    EXPECT_DOUBLE_EQ(collect->getPerimeter(), 20.0 + std::sqrt(200.0));

    EXPECT_EQ(press(Area1DlgC::KEY_RECORD_AREA), (std::vector<int>{4975, Area2DlgC::DIALOG_ID}));
    EXPECT_EQ(topId(), Area2DlgC::DIALOG_ID);
    const std::vector<FSAreaResultC> stored = areas();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].getPointCount(), 3);
    EXPECT_DOUBLE_EQ(stored[0].getArea(), 50.0);
    EXPECT_EQ(stored[0].getAppId(), 104);
    int measured = 0;
    // The whole && condition is tested before the ?:, so a record adds 1 only if it has
    // application id 104 and a sub-id other than 5.
    for (const FSMeasurementC& m : measurements(text(913).c_str()))
        measured += m.getAppId() == 104 && m.getAppSubId() != 5 ? 1 : 0;
    EXPECT_EQ(measured, 3);

    // Back with the points kept; a new area clears them.
    ASSERT_TRUE(pressSoftkey(Area2DlgC::KEY_BACK));
    EXPECT_EQ(topId(), Area1DlgC::DIALOG_ID);
    EXPECT_EQ(appl.getCalc().getPointCount(), 3);
    // Recording again is needed to reach the results dialog, where the key for a new area is.
    press(Area1DlgC::KEY_RECORD_AREA);
    ASSERT_TRUE(pressSoftkey(Area2DlgC::KEY_NEW));
    EXPECT_EQ(topId(), Area1DlgC::DIALOG_ID);
    EXPECT_EQ(appl.getCalc().getPointCount(), 0);
}

TEST_F(AreaProgramTest, RecordingFailsOrGoesToTheSerialInterfaceWithoutTheStoredBox)
{
    startArea();
    // Without points the program shows just its box and stays in the collecting dialog.
    EXPECT_EQ(press(Area1DlgC::KEY_RECORD_AREA), std::vector<int>{4990});
    EXPECT_EQ(topId(), Area1DlgC::DIALOG_ID);
    for (const AreaRunPointT& p : {AreaRunPointT{0, 0, 1}, AreaRunPointT{0, 10, 1}, AreaRunPointT{10, 10, 1}})
        measure(p);
    // Set only after the points are measured, so the full memory meets the area result alone. The
    // results dialog must still open behind the box.
    FSStorageC::getInstance()->setMemoryFull(true);
    EXPECT_EQ(press(Area1DlgC::KEY_RECORD_AREA), (std::vector<int>{6700, Area2DlgC::DIALOG_ID}));
    // The storage is a shared instance, so the flag must be taken back or the serial case below
    // would also run with a full memory.
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_TRUE(areas().empty());
    ASSERT_TRUE(pressSoftkey(Area2DlgC::KEY_BACK));

    ASSERT_EQ(devSetStatus(76, 1), 0);
    EXPECT_EQ(press(Area1DlgC::KEY_RECORD_AREA), (std::vector<int>{6250, Area2DlgC::DIALOG_ID}));
    EXPECT_TRUE(areas().empty());
    EXPECT_EQ(topId(), Area2DlgC::DIALOG_ID);
}

TEST_F(AreaProgramTest, VolumeFromATypedHeightDifferenceAndFromTwoHeightPoints)
{
    AreaC& appl = startArea();
    for (const AreaRunPointT& p :
         {AreaRunPointT{0, 0, 1}, AreaRunPointT{0, 10, 1}, AreaRunPointT{10, 10, 1}, AreaRunPointT{10, 0, 1}})
        measure(p);
    ASSERT_TRUE(pressSoftkey(Area1DlgC::KEY_VOLUME));
    auto* volume = dynamic_cast<AreVolumeDlgC*>(top());
    ASSERT_NE(volume, nullptr);
    volume->commitHeightDifference(2.5);
    // The 10 by 10 square has 100 of area, times 2.5 gives 250. The points run clockwise here, and
    // the volume is still positive.
    EXPECT_DOUBLE_EQ(appl.getCalc().getVolume(), 250.0);
    EXPECT_FALSE(narrow(volume->getVolumeText()).empty());

    // Two height points: 12.0 and 10.5 give 1.5, back in the volume.
    ASSERT_TRUE(pressSoftkey(AreVolumeDlgC::KEY_HEIGHTS));
    ASSERT_EQ(topId(), 4970);
    measure({5, 5, 12.0});
    ASSERT_EQ(topId(), 4971);
    measure({5, 5, 10.5});
    ASSERT_EQ(topId(), AreVolumeDlgC::DIALOG_ID);
    EXPECT_DOUBLE_EQ(appl.getCalc().getHeightDifference(), 1.5);
    EXPECT_DOUBLE_EQ(dynamic_cast<AreVolumeDlgC*>(top())->getHeightDifference(), 1.5);
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), Area1DlgC::DIALOG_ID);
}

TEST_F(AreaProgramTest, ThePlaneCountsItsPointsAndCollinearPointsLeaveThe3DTextsEmpty)
{
    struct RowT
    {
        const char* name;
        AreaRunPointT plane[3];
        bool valid;
    };
    // The order matters: the slope fills the 3D text first, so the second row also proves that a
    // rejected plane doesn't leave the earlier result standing. Its third point is 0.3 off the
    // line through the first two in plan, so nearly in line is enough to be rejected.
    const RowT rows[] = {
        {"slope", {{0, 0, 0}, {10, 0, 0}, {0, 10, 5}}, true},
        {"collinear", {{0, 0, 0}, {0, 10, 0}, {0.3, 20, 5}}, false},
    };
    AreaC& appl = startArea();
    for (const AreaRunPointT& p :
         {AreaRunPointT{0, 0, 1}, AreaRunPointT{10, 0, 1}, AreaRunPointT{10, 10, 1}, AreaRunPointT{0, 10, 1}})
        measure(p);
    for (const RowT& row : rows)
    {
        ASSERT_TRUE(pressSoftkey(Area1DlgC::KEY_PLANE));
        for (int i = 0; i < 3; ++i)
        {
            auto* plane = dynamic_cast<Area3DMeasDlgC*>(top());
            ASSERT_NE(plane, nullptr) << row.name;
            // The counter names the point about to be measured, so it reads 1/3 before the first.
            EXPECT_EQ(narrow(plane->getCounterText()), std::to_string(i + 1) + "/3") << row.name;
            measure(row.plane[i]);
        }
        auto* collect = dynamic_cast<Area1DlgC*>(top());
        ASSERT_NE(collect, nullptr) << row.name;
        EXPECT_EQ(narrow(collect->getArea3DText()).empty(), !row.valid) << row.name;
        // The plane rises 5 over 10 to the north, so the flat 100 grows by the square root of 1 +
        // 0.5 * 0.5: 100 * 1.11803 = 111.803.
        if (row.valid)
            EXPECT_NEAR(appl.getCalc().getArea3D(), 111.80, 0.005);
    }
}

TEST_F(AreaProgramTest, FiftyPointsRefuseMeasuringRecordingAndSearchingEverywhere)
{
    AreaC& appl = startArea();
    // Fills the calculator directly with distinct points on a parabola, leaving one place so that
    // the fiftieth comes in through the measuring key.
    for (int i = 0; i < 49; ++i)
        ASSERT_TRUE(appl.getCalc().addPoint(i, i * i, 0.0));
    measure({100, 5, 1});
    ASSERT_EQ(appl.getCalc().getPointCount(), 50);
    // Counted after the fiftieth point, so any record written by a refused key below would show as
    // a difference.
    const int recorded = static_cast<int>(measurements(text(913).c_str()).size());
    for (std::int16_t key : {AreaMeasBaseDlgC::KEY_ALL, AreaMeasBaseDlgC::KEY_REC, AreaMeasBaseDlgC::KEY_SEARCH,
                             AreaMeasBaseDlgC::KEY_SEARCH_WILDCARD, AreaMeasBaseDlgC::KEY_SEARCH_TAKEN})
        EXPECT_EQ(press(key), std::vector<int>{4980}) << key;
    EXPECT_EQ(appl.getCalc().getPointCount(), 50);
    EXPECT_EQ(static_cast<int>(measurements(text(913).c_str()).size()), recorded);
    // The height and plane dialogs' search too.
    ASSERT_TRUE(pressSoftkey(Area1DlgC::KEY_VOLUME));
    ASSERT_TRUE(pressSoftkey(AreVolumeDlgC::KEY_HEIGHTS));
    ASSERT_EQ(topId(), 4970);
    EXPECT_EQ(press(AreaMeasBaseDlgC::KEY_SEARCH), std::vector<int>{4980});
    // The first ESC leaves the height dialog, the second the volume dialog.
    deliverKey(KEY_ESC);
    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), Area1DlgC::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(Area1DlgC::KEY_PLANE));
    EXPECT_EQ(press(AreaMeasBaseDlgC::KEY_SEARCH), std::vector<int>{4980});
}

TEST_F(AreaProgramTest, EscAsksOnlyWithPointsAndNoKeepsThem)
{
    AreaC& appl = startArea();
    measure({0, 0, 1});
    // The answer is queued ahead of ESC so that it is waiting when the question comes up.
    pushKey(KEY_SOFT4); // the question's No
    deliverKey(KEY_ESC);
    drainPending();
    EXPECT_EQ(topId(), Area1DlgC::DIALOG_ID);
    EXPECT_EQ(appl.getCalc().getPointCount(), 1);
    // This time the question is answered yes: the program returns to its setup dialog and the
    // points are gone.
    pushKey(KEY_SOFT1);
    deliverKey(KEY_ESC);
    drainPending();
    EXPECT_EQ(topId(), AreaC::SETUP_DIALOG);
    EXPECT_EQ(appl.getCalc().getPointCount(), 0);
    // Without points no question.
    boxesOf([&] { EXPECT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    // A question would add its own id to this list, so the setup dialog alone proves that none was
    // asked.
    EXPECT_EQ(boxesOf([&] { deliverKey(KEY_ESC); }), std::vector<int>{AreaC::SETUP_DIALOG});
}
TEST_F(AreaProgramTest, GoldenFramesOfCollectingResultsVolumeAndPlane)
{
    startArea();
    // The fourth point cuts a notch into the square: the triangle 10,10 to 5,2 to 10,0 takes 25
    // from 100 and leaves 75.
    for (const AreaRunPointT& p : {AreaRunPointT{0, 0, 1}, AreaRunPointT{0, 10, 1}, AreaRunPointT{10, 10, 1},
                                   AreaRunPointT{5, 2, 1}, AreaRunPointT{10, 0, 1}})
        measure(p);
    frame("4900");
    ASSERT_TRUE(pressSoftkey(Area1DlgC::KEY_PLANE));
    measure({0, 0, 0});
    // Taken with one plane point measured, so the dialog is waiting for the second of three.
    frame("4972");
    // The remaining two points complete the plane and bring back the collecting dialog, which has
    // the volume key.
    measure({10, 0, 0});
    measure({0, 10, 5});
    ASSERT_TRUE(pressSoftkey(Area1DlgC::KEY_VOLUME));
    dynamic_cast<AreVolumeDlgC*>(top())->commitHeightDifference(2.5);
    frame("4960");
    deliverKey(KEY_ESC);
    press(Area1DlgC::KEY_RECORD_AREA);
    ASSERT_EQ(topId(), Area2DlgC::DIALOG_ID);
    frame("4940");
}
} // namespace
