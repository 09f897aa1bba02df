// The tie distance program through the real main object, dialogs,
// softkeys, boxes and job files: the set-up panel, the method, polygonal and
// radial chains of measured points with their records, the second point of
// another kind, taking the last distance without one, the ESC question and
// the point search while the search application is missing.
#include <gtest/gtest.h>

#include <cmath>

#include "GraphicsTestSupport.h"
#include "SurveyFixture.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/survey/MlnApplC.h"
#include "app/programs/survey/MlnCalcC.h"
#include "app/programs/survey/MlnMeasBaseDlgC.h"
#include "app/programs/survey/MlnResultBaseDlgC.h"
#include "app/storage/FSTieDistanceResultC.h"

namespace
{
using namespace survey;

// The tests write targets as {100, 200, 110}; aimAt hands e, n and h to the observation values 81,
// 82 and 83.
struct TieRunPointT
{
    double e, n, h;
};

// Each test drives the program by dialog and softkey ids. The polygonal method (softkey 4604) runs
// through the dialogs 4610, 4640 and 4730, the radial one (4605) through 4670, 4700 and 4750.
// Start with setText(11, ...) and startMethod, then call measure once per point; the helpers read
// whatever dialog is on top at that moment.
class TieDistanceProgramTest : public SurveyFixture
{
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        // With both ppm at zero the reduced distance equals the horizontal one. Values of 30 and
        // -10 would turn 100 m into 100.002 m.
        m_observation->values[523] = 0.0;
        m_observation->values[524] = 0.0;
    }
    MlnApplC& startTie()
    {
        // make_unique builds the new QuillC before the assignment destroys the old one. The new
        // one is installed before the application is started on it.
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        auto* appl = new MlnApplC();
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        return *appl;
    }
    // Null when the dialog on top is of another type, so check topId() with an ASSERT before using
    // the result. The same holds for resultDialog.
    MlnMeasBaseDlgC* pointDialog() const { return dynamic_cast<MlnMeasBaseDlgC*>(top()); }
    MlnResultBaseDlgC* resultDialog() const { return dynamic_cast<MlnResultBaseDlgC*>(top()); }
    // The target the telescope is on.
    void aimAt(const TieRunPointT& p)
    {
        m_observation->values[81] = p.e;
        m_observation->values[82] = p.n;
        m_observation->values[83] = p.h;
        // Kept in step with the height, as its difference from 100: a height of 110 gives 10, one
        // of 112 gives 12.
        m_observation->values[33] = p.h - 100.0;
    }
    // Set-up confirmed (its boxes answered) and the method chosen.
    void startMethod(std::int16_t softkey)
    {
        // A failing ASSERT in this helper ends only the helper; the calling test runs on.
        startTie();
        ASSERT_EQ(topId(), MlnApplC::SETUP_DIALOG);
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        ASSERT_EQ(topId(), 4600);
        ASSERT_TRUE(pressSoftkey(softkey));
    }
    // ALL in the point dialog on top; the boxes shown.
    std::vector<int> measure(const TieRunPointT& p)
    {
        aimAt(p);
        // Softkey ids are the dialog's id plus a fixed offset, so one helper serves the first and
        // second point dialogs of both methods.
        const std::int16_t id = topId();
        return boxesOf([&] { EXPECT_TRUE(pressSoftkey(static_cast<std::int16_t>(id + MlnMeasBaseDlgC::KEY_ALL))); });
    }
    void frame(const std::string& name) { expectGoldenFrame("w52_tie_" + name); }
    static std::vector<FSTieDistanceResultC> ties()
    {
        std::vector<FSTieDistanceResultC> out;
        for (const RecordingRowT& row : rows(text(913).c_str()))
            if (row.type == FS_ITEM_TIE_DISTANCE_RESULT)
            {
                FSTieDistanceResultC tie;
                EXPECT_TRUE(tie.load(refOf(row, text(913).c_str())));
                out.push_back(tie);
            }
        return out;
    }
    // Ids of the points recorded under this program, in record order. They are read apart from the
    // tie records, so a test can show that a point was recorded although no tie came of it.
    static std::vector<std::string> tieMeasurementIds()
    {
        std::vector<std::string> out;
        for (const FSMeasurementC& m : measurements(text(913).c_str()))
            if (m.getAppId() == MlnCalcC::PROGRAM_CODE && m.getAppSubId() != 5) // not the set-up's backsight
                out.push_back(m.getPointId());
        return out;
    }
};

TEST_F(TieDistanceProgramTest, PolygonalChainTiesEachEndPointToTheNext)
{
    // Text 11 gives the first point its id; the following points count on from it, here 2 and 3.
    setText(11, "1");
    startMethod(4604);
    ASSERT_EQ(topId(), 4610);
    EXPECT_EQ(narrow(pointDialog()->getFirstId()), "1");
    measure({100, 200, 110});
    ASSERT_EQ(topId(), 4640);
    EXPECT_EQ(narrow(pointDialog()->getFirstId()), "1");
    // The list includes the result dialog 4730 itself, ahead of the stored box 4770, and the
    // comparison covers the order too.
    EXPECT_EQ(narrow(pointDialog()->getSecondId()), "2");
    // The second point: the tie is computed, shown and stored (its box).
    EXPECT_EQ(measure({100, 300, 112}), (std::vector<int>{4730, 4770}));
    ASSERT_EQ(topId(), 4730);
    EXPECT_NEAR(resultDialog()->getHorizontal(), 100.0, 1e-9);
    EXPECT_NEAR(resultDialog()->getHeightDifference(), 2.0, 1e-9);
    // The grade is the plain ratio here: 2 m of height over 100 m of distance.
    EXPECT_NEAR(resultDialog()->getGrade(), 0.02, 1e-12);
    EXPECT_NEAR(resultDialog()->getAzimuth(), 0.0, 1e-12);

    // Continue: the end point starts the next tie.
    ASSERT_TRUE(pressSoftkey(4741));
    ASSERT_EQ(topId(), 4640);
    EXPECT_EQ(narrow(pointDialog()->getFirstId()), "2");
    EXPECT_EQ(narrow(pointDialog()->getSecondId()), "3");
    // From point 2 at (100, 300) this is 50 m due east. Had the chain stayed at point 1, the
    // distance would be about 111.8 m.
    EXPECT_EQ(measure({150, 300, 112}), (std::vector<int>{4730, 4770}));
    ASSERT_EQ(topId(), 4730);
    EXPECT_EQ(narrow(resultDialog()->getFirstId()), "2");
    EXPECT_EQ(narrow(resultDialog()->getSecondId()), "3");
    EXPECT_NEAR(resultDialog()->getAzimuth(), M_PI / 2.0, 1e-12);

    const std::vector<FSTieDistanceResultC> stored = ties();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_STREQ(stored[0].getFromPointId(), "1");
    EXPECT_STREQ(stored[0].getToPointId(), "2");
    EXPECT_STREQ(stored[1].getFromPointId(), "2");
    EXPECT_STREQ(stored[1].getToPointId(), "3");
    EXPECT_EQ(stored[1].getAppId(), 108);
    EXPECT_NEAR(stored[1].getHorizontalDistance(), 50.0, 1e-9);
    // Two ties need only three measurements, because point 2 ends one and starts the other.
    EXPECT_EQ(tieMeasurementIds(), (std::vector<std::string>{"1", "2", "3"}));

    // A new tie of the same method starts from the first point again.
    ASSERT_TRUE(pressSoftkey(4740));
    EXPECT_EQ(topId(), 4610);
}

TEST_F(TieDistanceProgramTest, RadialTiesShareTheFirstPointAndTheNextIdFollowsTheLastEnd)
{
    setText(11, "1");
    startMethod(4605);
    ASSERT_EQ(topId(), 4670);
    measure({100, 200, 110});
    ASSERT_EQ(topId(), 4700);
    measure({100, 300, 110});
    ASSERT_EQ(topId(), 4750);
    ASSERT_TRUE(pressSoftkey(4761));
    ASSERT_EQ(topId(), 4700);
    EXPECT_EQ(narrow(pointDialog()->getFirstId()), "1");
    EXPECT_EQ(narrow(pointDialog()->getSecondId()), "3");
    measure({200, 200, 110});
    ASSERT_EQ(topId(), 4750);
    EXPECT_EQ(narrow(resultDialog()->getFirstId()), "1");
    // Measured from point 1 at (100, 200), 100 m due east. From the last end point at (100, 300)
    // it would be about 141.4 m and three quarters of pi.
    EXPECT_NEAR(resultDialog()->getHorizontal(), 100.0, 1e-9);
    EXPECT_NEAR(resultDialog()->getAzimuth(), M_PI / 2.0, 1e-12);
    const std::vector<FSTieDistanceResultC> stored = ties();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_STREQ(stored[1].getFromPointId(), "1");
    EXPECT_STREQ(stored[1].getToPointId(), "3");
    // The other method from the result.
    ASSERT_TRUE(pressSoftkey(4762));
    EXPECT_EQ(topId(), 4610);
}

TEST_F(TieDistanceProgramTest, ASecondPointOfAnotherKindIsRefusedButStaysRecorded)
{
    setText(11, "1");
    startMethod(4604);
    measure({100, 200, 110});
    ASSERT_EQ(topId(), 4640);
    // No station height now: the point is relative, the first absolute.
    m_observation->values[81] = 100.0;
    m_observation->values[82] = 300.0;
    // The invalid height makes the point relative, and MlnCalcC::setPoint refuses to pair it with
    // an absolute one.
    m_observation->values[83] = INVALID_DOUBLE;
    m_observation->values[33] = 2.0;
    const std::vector<int> shown =
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(4640 + MlnMeasBaseDlgC::KEY_ALL)); });
    EXPECT_EQ(shown, std::vector<int>{6530});
    EXPECT_EQ(topId(), 4640);
    EXPECT_TRUE(ties().empty());
    // Point 2 is in the job although the tie refused it: a refusal does not undo the recorded
    // measurement.
    EXPECT_EQ(tieMeasurementIds(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(TieDistanceProgramTest, TakingTheLastDistanceWithoutOneShowsOnlyItsBox)
{
    setText(11, "1");
    startMethod(4604);
    // Status 160 decides whether there is a distance to take: 0 for none, 1 further down for one.
    ASSERT_EQ(devSetStatus(160, 0), 0);
    const std::vector<int> shown =
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(4610 + MlnMeasBaseDlgC::KEY_TAKE)); });
    EXPECT_EQ(shown, std::vector<int>{6080});
    EXPECT_EQ(topId(), 4610);
    EXPECT_TRUE(tieMeasurementIds().empty());

    // With the distance of DIST: taken without a new measurement.
    ASSERT_EQ(devSetStatus(160, 1), 0);
    aimAt({100, 200, 110});
    // The counter proves that no new measurement was triggered, while the taken point is still
    // recorded under id 1.
    const int before = m_tmc.measurements;
    ASSERT_TRUE(pressSoftkey(4610 + MlnMeasBaseDlgC::KEY_TAKE));
    EXPECT_EQ(m_tmc.measurements, before);
    EXPECT_EQ(topId(), 4640);
    EXPECT_EQ(tieMeasurementIds(), (std::vector<std::string>{"1"}));
}

TEST_F(TieDistanceProgramTest, EscInTheSecondPointAsksAndEscInTheFirstGoesBackToTheSetup)
{
    setText(11, "1");
    startMethod(4604);
    measure({100, 200, 110});
    ASSERT_EQ(topId(), 4640);
    // The question answered No (its last softkey): the dialog stays.
    pushKey(KEY_SOFT4);
    // The answer key is queued before ESC is delivered, so that it is already waiting when the
    // question opens.
    deliverKey(KEY_ESC);
    drainPending();
    EXPECT_EQ(topId(), 4640);
    EXPECT_EQ(m_factory.shown.back(), 6320);
    // Yes: back to the set-up panel.
    pushKey(KEY_SOFT1);
    deliverKey(KEY_ESC);
    drainPending();
    EXPECT_EQ(topId(), MlnApplC::SETUP_DIALOG);

    boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    ASSERT_TRUE(pressSoftkey(4605));
    ASSERT_EQ(topId(), 4670);
    // No answer is queued this time: ESC in a first point leads to the set-up panel without the
    // question.
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), MlnApplC::SETUP_DIALOG);
}

TEST_F(TieDistanceProgramTest, BackClimbsOneLevelAndTheSearchSaysItIsNotAvailableWithoutTheSearchApplication)
{
    setText(11, "1");
    startMethod(4604);
    measure({100, 200, 110});
    ASSERT_EQ(topId(), 4640);
    // Unlike ESC, this key goes from the second point to the first and from there to the method
    // choice, not to the set-up panel.
    ASSERT_TRUE(pressSoftkey(4640 + MlnMeasBaseDlgC::KEY_BACK));
    EXPECT_EQ(topId(), 4610);
    ASSERT_TRUE(pressSoftkey(4610 + MlnMeasBaseDlgC::KEY_BACK));
    EXPECT_EQ(topId(), 4600);

    ASSERT_TRUE(pressSoftkey(4604));
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(4610 + MlnMeasBaseDlgC::KEY_SEARCH)); }), std::vector<int>{6755});
    EXPECT_EQ(topId(), 4610);
}
TEST_F(TieDistanceProgramTest, GoldenFramesOfTheMethodPointsAndResult)
{
    setText(11, "1");
    startTie();
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    frame("4600");
    ASSERT_TRUE(pressSoftkey(4604));
    frame("4610");
    measure({100, 200, 110});
    frame("4640");
    // measure also deals with the stored box, so the frame below shows the result dialog alone.
    measure({100, 300, 112});
    frame("4730");
}
} // namespace
