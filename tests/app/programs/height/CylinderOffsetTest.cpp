// The cylinder offset's dialogs over the survey's fixture: the centre
// direction from the tangents, the face check, the readiness for the
// distance, the turn indicator, the results and their records, and the
// mends (no station height, no centre, a full memory).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "HeightFixture.h"
#include "app/programs/height/CylinderOffsetCalcC.h"
#include "app/programs/height/OstErrInfoC.h"
#include "app/programs/height/OstIdenticalPointMsgC.h"
#include "app/programs/height/OstNotPosC.h"
#include "app/programs/height/OstRecResultC.h"
#include "app/storage/FSHipTargetC.h"

namespace
{
using namespace heighttest;

constexpr double CYLTEST_PI = std::numbers::pi;
// Ids of message boxes as boxesTimed returns them. Boxes with a class included here are compared
// through that class's BOX_ID instead.
constexpr int BOX_CHANGE_FACE = 6540;
constexpr int BOX_TOLERANCE = 6550;
constexpr int BOX_CHECK_DATA = 6560;
constexpr int BOX_POINT_DATA = 6110;
constexpr int BOX_MEMORY_FULL = 6700;

// The tests play the surveyor: a direction is put into the observation values, an event delivers
// it, softkeys take tangents or start the distance, and the dialog's getters and the stored
// records are checked. Angles are in radians. Since a tangent takes the direction of the last
// event, each press needs its aim first.
class CylinderOffsetTest : public HeightFixture
{
protected:
    // The telescope at (hz, v), as the next measurement event reads it.
    void aim(double hz, double v = 1.5)
    {
        // Both values must be in place before the event is sent, or the dialog would work with the
        // previous direction.
        m_observation->values[21] = hz;
        m_observation->values[22] = v;
        measurementEvent();
    }
    // Both tangents taken at their readings: the boxes they raised.
    std::vector<int> tangents(double left, double right, double leftV = 1.5, double rightV = 1.5)
    {
        // The left tangent comes first, so the right one completes the pair and is the one a
        // refusal drops. Afterwards the telescope still points at the right tangent, not at the
        // centre.
        return boxesTimed([&] {
            aim(left, leftV);
            pressSoftkey(CylinderOffsetMeasDlgC::KEY_LEFT_TANGENT);
            aim(right, rightV);
            pressSoftkey(CylinderOffsetMeasDlgC::KEY_RIGHT_TANGENT);
        });
    }
    // Loads the records of type 71 in the order of the recording's rows, so index 0 is the first
    // centre stored. A record that fails to load fails the test but still counts in the size.
    std::vector<FSHipTargetC> targets()
    {
        std::vector<FSHipTargetC> out;
        for (const RecordingRowT& row : rows())
            if (row.type == 71)
            {
                FSHipTargetC t;
                EXPECT_TRUE(t.load(refOf(row)));
                out.push_back(t);
            }
        return out;
    }
};

// One pair of tangents, with either the box that refuses it or the centre direction it gives.
struct SpreadCaseT
{
    double left;
    double right;
    int box;               // 0: none
    double centre;         // INVALID_DOUBLE: none
};

// The spread is right minus left, turned into 0 to 2 pi, and the centre is right minus half of it.
// For 6.2 and 0.1 the spread is 0.183185 and the centre 0.1 - 0.0915927 = 0.0084073. A spread of
// 0.0002 is too close. Half a turn is too far, and so are swapped tangents: 1.2 and 1.0 give 2 pi
// - 0.2, about 6.08.
TEST_F(CylinderOffsetTest, TheCentreDirectionLiesBetweenTheTangentsAcrossNorthTooTooCloseOrTooFarAreRefused)
{
    const SpreadCaseT cases[] = {
        {6.2, 0.1, 0, 0.1 - (0.1 + 2.0 * CYLTEST_PI - 6.2) * 0.5},
        {1.0, 1.2, 0, 1.1},
        {1.0, 1.0002, OstIdenticalPointMsgC::BOX_ID, INVALID_DOUBLE},
        {1.0, 1.0 + CYLTEST_PI, OstNotPosC::BOX_ID, INVALID_DOUBLE},
        {1.2, 1.0, OstNotPosC::BOX_ID, INVALID_DOUBLE},
    };
    for (const SpreadCaseT& c : cases)
    {
        SCOPED_TRACE(c.left);
        SCOPED_TRACE(c.right);
        // Each case opens its own dialog, so a tangent of the case before cannot complete the
        // pair.
        m_quill.reset();
        CylinderOffsetMeasDlgC* dialog = openCylinder();
        ASSERT_NE(dialog, nullptr);
        const std::vector<int> boxes = tangents(c.left, c.right);
        if (c.box == 0)
        {
            EXPECT_TRUE(boxes.empty());
            EXPECT_NEAR(dialog->getCentreDirection(), c.centre, 1e-12);
            // The telescope still stands at the right tangent, so the difference is centre minus
            // right: 1.1 - 1.2 = -0.1 in the second case. Negative means turning left.
            EXPECT_NEAR(dialog->getDirectionDifference(), c.centre - c.right, 1e-12);
            EXPECT_EQ(dialog->getRightHz(), c.right);
        }
        else
        {
            EXPECT_EQ(boxes, std::vector<int>{c.box});
            EXPECT_EQ(dialog->getCentreDirection(), INVALID_DOUBLE);
            EXPECT_EQ(dialog->getDirectionDifference(), INVALID_DOUBLE);
            // The tangent just taken goes.
            EXPECT_EQ(dialog->getRightHz(), INVALID_DOUBLE);
            EXPECT_EQ(dialog->getLeftHz(), c.left);
        }
    }
    // The spread and half angle across north as the computation takes them.
    EXPECT_NEAR(0.1 + 2.0 * CYLTEST_PI - 6.2, 0.183185, 5e-7);
    EXPECT_NEAR((0.1 + 2.0 * CYLTEST_PI - 6.2) * 0.5, 0.0915927, 5e-8);
    // The table holds the centre as an expression; this pins it to a number worked out separately.
    EXPECT_NEAR(cases[0].centre, 0.0084073, 5e-8);
}

// The first tangent taken fixes the face, whichever side it is on; a second one from the other
// face is refused and the first stays.
TEST_F(CylinderOffsetTest, ATangentOnTheOtherFaceIsClearedWithTheCentreDirection)
{
    EXPECT_TRUE(CylinderOffsetMeasDlgC::isSameFace(1.5, 1.6));
    EXPECT_TRUE(CylinderOffsetMeasDlgC::isSameFace(4.7, 4.8));
    EXPECT_FALSE(CylinderOffsetMeasDlgC::isSameFace(1.5, 4.7));
    // A vertical angle of exactly pi belongs to neither face, so it does not even match itself.
    EXPECT_FALSE(CylinderOffsetMeasDlgC::isSameFace(CYLTEST_PI, CYLTEST_PI));
    EXPECT_FALSE(CylinderOffsetMeasDlgC::isSameFace(CYLTEST_PI, 1.5));

    // The right tangent in face II first, then the left one in face I.
    CylinderOffsetMeasDlgC* dialog = openCylinder();
    ASSERT_NE(dialog, nullptr);
    const int beeps = calls("beepAlarm");
    // The same kind of aim in face II: the direction is turned by pi and the vertical angle is 2
    // pi - 1.5, about 4.78, which lies above pi.
    aim(1.2 + CYLTEST_PI, 2.0 * CYLTEST_PI - 1.5);
    pressSoftkey(CylinderOffsetMeasDlgC::KEY_RIGHT_TANGENT);
    aim(1.0, 1.5);
    // The box swallows ESC and closes once the telescope is back in face II.
    ASSERT_EQ(devSetStatus(122, 1), 0);
    // The box runs inside pressSoftkey, so the status and the event that close it must be waiting
    // before the key is pressed.
    push(new MeasurementEvtC());
    const std::vector<int> boxes = boxesTimed([&] { pressSoftkey(CylinderOffsetMeasDlgC::KEY_LEFT_TANGENT); });
    ASSERT_EQ(devSetStatus(122, 0), 0);
    EXPECT_EQ(boxes, std::vector<int>{BOX_CHANGE_FACE});
    EXPECT_GT(calls("beepAlarm"), beeps);
    EXPECT_EQ(dialog->getLeftHz(), INVALID_DOUBLE);
    EXPECT_EQ(dialog->getRightHz(), 1.2 + CYLTEST_PI);
    EXPECT_EQ(dialog->getCentreDirection(), INVALID_DOUBLE);
    EXPECT_EQ(dialog->getDirectionDifference(), INVALID_DOUBLE);
    // In face II the left tangent goes through.
    EXPECT_TRUE(tangents(1.0 + CYLTEST_PI, 1.2 + CYLTEST_PI, 2.0 * CYLTEST_PI - 1.5, 2.0 * CYLTEST_PI - 1.5).empty());
    EXPECT_NEAR(dialog->getCentreDirection(), 1.1 + CYLTEST_PI, 1e-12);
}

TEST_F(CylinderOffsetTest, ATangentTakenTwiceKeepsTheSecondReadingAndBeforeAnyReadingNothingChanges)
{
    CylinderOffsetMeasDlgC* dialog = openCylinder();
    ASSERT_NE(dialog, nullptr);
    // No measurement event yet: the indicator is refreshed, nothing else.
    EXPECT_TRUE(boxesTimed([&] { pressSoftkey(CylinderOffsetMeasDlgC::KEY_LEFT_TANGENT); }).empty());
    EXPECT_EQ(dialog->getLeftHz(), INVALID_DOUBLE);
    EXPECT_EQ(narrow(dialog->getIndicator()), "--");

    EXPECT_TRUE(tangents(1.0, 1.2).empty());
    // Retaking the left tangent recomputes the centre with the right one kept at 1.2: the spread
    // is 0.3, the centre 1.2 - 0.15 = 1.05. The telescope is at 0.9, so 0.15 is left to turn to
    // the right.
    aim(0.9);
    pressSoftkey(CylinderOffsetMeasDlgC::KEY_LEFT_TANGENT);
    EXPECT_EQ(dialog->getLeftHz(), 0.9);
    EXPECT_NEAR(dialog->getCentreDirection(), 1.05, 1e-12);
    EXPECT_NEAR(dialog->getDirectionDifference(), 0.15, 1e-12);
    EXPECT_EQ(narrow(dialog->getIndicator()), textOf(CylinderOffsetMeasDlgC::TEXT_TURN_RIGHT));
    // Turning past the centre direction: the other word.
    aim(1.06);
    // The event alone updates the difference, without a key: 1.05 - 1.06 = -0.01.
    EXPECT_NEAR(dialog->getDirectionDifference(), -0.01, 1e-12);
    EXPECT_EQ(narrow(dialog->getIndicator()), textOf(CylinderOffsetMeasDlgC::TEXT_TURN_LEFT));
}

// A difference in radians and the id of the word it must show.
struct IndicatorCaseT
{
    double difference;
    std::int16_t text; // 0: "--"
};

TEST_F(CylinderOffsetTest, TheIndicatorSaysRightDownToMinusOneMicroradianLeftBelowAndDashesWithoutADifference)
{
    // Were both words the same text, the cases below could not tell right from left.
    EXPECT_NE(textOf(18), textOf(19));
    const IndicatorCaseT cases[] = {
        {0.0, 19}, {-0.000001, 19}, {-0.0000011, 18}, {0.5, 19}, {-0.5, 18}, {INVALID_DOUBLE, 0},
    };
    CylinderOffsetMeasDlgC* dialog = openCylinder();
    ASSERT_NE(dialog, nullptr);
    for (const IndicatorCaseT& c : cases)
    {
        SCOPED_TRACE(c.difference);
        // Setting the difference directly hits the limit exactly: -0.000001 still says right,
        // -0.0000011 says left. Angles subtracted from each other would bring rounding into the
        // comparison.
        dialog->setDirectionDifference(c.difference);
        dialog->refreshIndicator();
        EXPECT_EQ(narrow(dialog->getIndicator()), c.text == 0 ? std::string("--") : textOf(c.text));
    }
    // Half a turn off is shown as half a turn to the right.
    EXPECT_NEAR(CylinderOffsetMeasDlgC::directionDifference(0.5, 0.5 + CYLTEST_PI), CYLTEST_PI, 1e-12);
    // The difference takes the short way across north: 0.1 - 6.2 = -6.1 becomes about 0.183 after
    // adding a full turn.
    EXPECT_NEAR(CylinderOffsetMeasDlgC::directionDifference(0.1, 6.2), 0.1 + 2.0 * CYLTEST_PI - 6.2, 1e-12);
    EXPECT_EQ(CylinderOffsetMeasDlgC::directionDifference(INVALID_DOUBLE, 0.1), INVALID_DOUBLE);
}

// The state before the measure key and the box expected from it.
struct ReadyCaseT
{
    bool bothTangents;
    double difference;
    int box; // 0: measured
};

// The limit itself is still accepted on both sides: 0.0001 measures, 0.00011 does not. The case
// with one tangent has a difference of 0, so its box can only come from the missing tangent.
TEST_F(CylinderOffsetTest, TheDistanceIsMeasuredOnlyWithBothTangentsAndTheTelescopeWithinATenthMilliradian)
{
    const ReadyCaseT cases[] = {
        {true, 0.0001, 0},
        {true, -0.0001, 0},
        {true, 0.00011, BOX_TOLERANCE},
        {true, -0.00011, BOX_TOLERANCE},
        {false, 0.0, BOX_CHECK_DATA},
    };
    for (const ReadyCaseT& c : cases)
    {
        SCOPED_TRACE(c.difference);
        m_quill.reset();
        CylinderOffsetMeasDlgC* dialog = openCylinder();
        ASSERT_NE(dialog, nullptr);
        if (c.bothTangents)
            ASSERT_TRUE(tangents(1.0, 1.2).empty());
        else
            boxesTimed([&] {
                aim(1.0);
                pressSoftkey(CylinderOffsetMeasDlgC::KEY_LEFT_TANGENT);
            });
        aim(1.1);
        // This must follow the aim, whose event computes the difference anew and would overwrite
        // the value set here.
        dialog->setDirectionDifference(c.difference);
        const int before = m_heightTmc.measurements;
        const std::vector<int> boxes = boxesTimed([&] { pressSoftkey(CylinderOffsetMeasDlgC::KEY_MEASURE); });
        if (c.box == 0)
        {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(dialog->getSlopeDistance(), 25.0);
        }
        else
        {
            EXPECT_EQ(boxes, std::vector<int>{c.box});
            // The unchanged count shows that no distance was started, not merely that its result
            // was dropped.
            EXPECT_EQ(m_heightTmc.measurements, before);
            EXPECT_EQ(dialog->getSlopeDistance(), INVALID_DOUBLE);
        }
        // Measuring alone stays in this dialog, whether it succeeds or is refused.
        EXPECT_EQ(top(), dialog);
    }
}

TEST_F(CylinderOffsetTest, MeasureAndShowComputesTheCentreAndStoresItAsATargetUnderSuccessiveIds)
{
    // Text 11 holds the id for the next point; each stored centre moves it on, so two of them
    // leave "9".
    setText(11, "7");
    CylinderOffsetMeasDlgC* dialog = openCylinder();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tangents(1.0, 1.2).empty());
    // The tangents leave the telescope 0.1 off the centre, far beyond the 0.0001 allowed for a
    // distance, so it is turned to 1.1 first.
    aim(1.1);
    boxesTimed([&] { pressSoftkey(CylinderOffsetMeasDlgC::KEY_MEASURE_SHOW); });
    OstResultsDlgC* shown = results();
    ASSERT_NE(shown, nullptr);
    // Horizontal distance 25 m at V 1.5, half angle 0.1.
    const double front = 25.0 * std::cos(CYLTEST_PI / 2.0 - 1.5);
    // The distance ends on the front, so the centre lies at front + radius, and sin(half angle) =
    // radius / (front + radius). Solved for the radius, a front of 24.937 and a half angle of 0.1
    // give about 2.766.
    const double radius = front * std::sin(0.1) / (1.0 - std::sin(0.1));
    EXPECT_NEAR(shown->getRadius(), radius, 1e-9);
    EXPECT_NEAR(shown->getEasting(), 1000.0 + (front + radius) * std::sin(1.1), 1e-9);
    EXPECT_NEAR(shown->getNorthing(), 2000.0 + (front + radius) * std::cos(1.1), 1e-9);
    // Station height 100, instrument height 1.5 and the rise of the sight, 25 * sin(0.0708) =
    // 1.768, give about 103.268: the height aimed at on the front.
    EXPECT_NEAR(shown->getHeight(), 100.0 + 1.5 + 25.0 * std::sin(CYLTEST_PI / 2.0 - 1.5), 1e-9);
    EXPECT_EQ(narrow(shown->getPointId()), "7");

    EXPECT_EQ(boxesTimed([&] { pressSoftkey(OstResultsDlgC::KEY_STORE_NEXT); }),
              std::vector<int>{OstRecResultC::BOX_ID});
    // Back in a new measuring dialog; the second centre under the next id.
    ASSERT_NE(measuring(), nullptr);
    // The new dialog starts without tangents, so both are taken again for the second centre.
    ASSERT_TRUE(tangents(1.0, 1.2).empty());
    aim(1.1);
    boxesTimed([&] { pressSoftkey(CylinderOffsetMeasDlgC::KEY_MEASURE_SHOW); });
    ASSERT_NE(results(), nullptr);
    EXPECT_EQ(narrow(results()->getPointId()), "8");
    boxesTimed([&] { pressSoftkey(OstResultsDlgC::KEY_STORE_NEXT); });
    const std::vector<FSHipTargetC> stored = targets();
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_STREQ(stored[0].getPointId(), "7");
    EXPECT_STREQ(stored[1].getPointId(), "8");
    EXPECT_EQ(stored[0].getAppId(), 90);
    EXPECT_NEAR(stored[1].getEasting(), 1000.0 + (front + radius) * std::sin(1.1), 1e-9);
    EXPECT_EQ(text(11), "9");
    // Store and end: the offset entry again.
    aim(1.1);
    ASSERT_TRUE(tangents(1.0, 1.2).empty());
    aim(1.1);
    boxesTimed([&] { pressSoftkey(CylinderOffsetMeasDlgC::KEY_MEASURE_SHOW); });
    boxesTimed([&] { pressSoftkey(OstResultsDlgC::KEY_STORE_END); });
    EXPECT_EQ(targets().size(), 3U);
    EXPECT_NE(entry(), nullptr);
}

// KEY_RESULTS depends here on status 160: at 0 it raises the box and stays, at 1 it opens the
// results although no tangent was taken.
TEST_F(CylinderOffsetTest, ResultsAskedForWithoutAValidDistanceShowTheirBoxEscapeFromResultsMeasuresAgain)
{
    CylinderOffsetMeasDlgC* dialog = openCylinder();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(devSetStatus(160, 0), 0);
    EXPECT_EQ(boxesTimed([&] { pressSoftkey(CylinderOffsetMeasDlgC::KEY_RESULTS); }),
              std::vector<int>{OstErrInfoC::BOX_ID});
    EXPECT_EQ(top(), dialog);
    ASSERT_EQ(devSetStatus(160, 1), 0);
    pressSoftkey(CylinderOffsetMeasDlgC::KEY_RESULTS);
    ASSERT_NE(results(), nullptr);
    // The application's kind has to change together with the dialog shown, forwards and on ESC.
    EXPECT_EQ(cylinder()->getKind(), OffsetMeasureApplC::KIND_RESULTS);
    deliverKey(KEY_ESC);
    EXPECT_NE(measuring(), nullptr);
    EXPECT_EQ(cylinder()->getKind(), OffsetMeasureApplC::KIND_MEASURE);
}

TEST_F(CylinderOffsetTest, EscapeWhileTrackingKeepsTheDistanceAndEndsTheProgram)
{
    for (short tracking : {0, 1})
    {
        SCOPED_TRACE(tracking);
        m_quill.reset();
        ASSERT_NE(openCylinder(), nullptr);
        ASSERT_EQ(devSetStatus(167, tracking), 0);
        // Read after the dialog is open, so that clears made while opening it do not count.
        const int clears = m_heightTmc.clears;
        deliverKey(KEY_ESC);
        ASSERT_EQ(devSetStatus(167, 0), 0);
        EXPECT_NE(entry(), nullptr);
        // The application clears the distance once more when it goes.
        EXPECT_EQ(m_heightTmc.clears - clears, tracking == 0 ? 2 : 1);
    }
}

TEST_F(CylinderOffsetTest, WithoutAStationHeightTheCentreHasNoHeightAndTheStationValueStays)
{
    CylinderOffsetMeasDlgC* dialog = openCylinder();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tangents(1.0, 1.2).empty());
    aim(1.1);
    // The station height is missing only during this computation. Once the override is erased,
    // value(86) must still give 100, which shows that the missing height was not written back.
    m_observation->values[86] = INVALID_DOUBLE;
    boxesTimed([&] { pressSoftkey(CylinderOffsetMeasDlgC::KEY_MEASURE_SHOW); });
    m_observation->values.erase(86);
    ASSERT_NE(results(), nullptr);
    EXPECT_EQ(results()->getHeight(), INVALID_DOUBLE);
    EXPECT_LT(results()->getEasting(), INVALID_DOUBLE);
    EXPECT_EQ(value(86), 100.0);
    boxesTimed([&] { pressSoftkey(OstResultsDlgC::KEY_STORE_NEXT); });
    ASSERT_EQ(targets().size(), 1U);
    // A centre without a height is still stored, and the record keeps the height as missing rather
    // than as 0.
    EXPECT_EQ(targets()[0].getHeight(), INVALID_DOUBLE);
}

TEST_F(CylinderOffsetTest, AFailedComputationStoresNothingAndAFullMemoryKeepsTheResults)
{
    CylinderOffsetMeasDlgC* dialog = openCylinder();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tangents(1.0, 1.2).empty());
    aim(1.1);
    boxesTimed([&] { pressSoftkey(CylinderOffsetMeasDlgC::KEY_MEASURE_SHOW); });
    boxesTimed([&] { pressSoftkey(OstResultsDlgC::KEY_STORE_NEXT); });
    ASSERT_EQ(targets().size(), 1U);
    // The next measurement has no station: no centre, not the last one again.
    ASSERT_TRUE(tangents(1.0, 1.2).empty());
    aim(1.1);
    // The value is a usable 1000, so the missing centre can only come from the failed read of it.
    m_observation->values[84] = 1000.0;
    m_observation->failing[84] = 1;
    boxesTimed([&] { pressSoftkey(CylinderOffsetMeasDlgC::KEY_MEASURE_SHOW); });
    m_observation->failing.erase(84);
    m_observation->values.erase(84);
    ASSERT_NE(results(), nullptr);
    // An invalid easting shows that the centre stored just before was not carried over into these
    // results.
    EXPECT_EQ(results()->getEasting(), INVALID_DOUBLE);
    EXPECT_EQ(boxesTimed([&] { pressSoftkey(OstResultsDlgC::KEY_STORE_NEXT); }), std::vector<int>{BOX_POINT_DATA});
    EXPECT_NE(results(), nullptr);
    EXPECT_EQ(targets().size(), 1U);

    // A centre and a full memory: its box, the results stay, the id too.
    deliverKey(KEY_ESC);
    ASSERT_TRUE(tangents(1.0, 1.2).empty());
    aim(1.1);
    boxesTimed([&] { pressSoftkey(CylinderOffsetMeasDlgC::KEY_MEASURE_SHOW); });
    ASSERT_NE(results(), nullptr);
    // Copied before the key is pressed, to compare with the id shown after the failed store.
    const std::string id = narrow(results()->getPointId());
    FSStorageC::getInstance()->setMemoryFull(true);
    const std::vector<int> boxes = boxesTimed([&] { pressSoftkey(OstResultsDlgC::KEY_STORE_END); });
    // Lifted before the next ASSERT, which could otherwise leave the test with the shared storage
    // still full for later ones.
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(boxes, std::vector<int>{BOX_MEMORY_FULL});
    ASSERT_NE(results(), nullptr);
    EXPECT_EQ(narrow(results()->getPointId()), id);
    EXPECT_EQ(targets().size(), 1U);
}

TEST_F(CylinderOffsetTest, GoldenFrames)
{
    CylinderOffsetMeasDlgC* dialog = openCylinder();
    ASSERT_NE(dialog, nullptr);
    expectGoldenFrame("w93_cylinder_empty");
    ASSERT_TRUE(tangents(1.0, 1.2).empty());
    // The centre is at 1.1, so 1.05 leaves 0.05 to the right, and 1.15 further down the same
    // amount to the left.
    aim(1.05);
    expectGoldenFrame("w93_cylinder_turn_right");
    aim(1.15);
    expectGoldenFrame("w93_cylinder_turn_left");
    // The boxes are built here and drawn directly, without bringing the dialog into the states
    // that raise them.
    OstErrInfoC info;
    expectGoldenBoxFrame("w93_cylinder_box_15811", info);
    OstNotPosC notPos;
    expectGoldenBoxFrame("w93_cylinder_box_15813", notPos);
    OstIdenticalPointMsgC identical;
    expectGoldenBoxFrame("w93_cylinder_box_15815", identical);
    // Back on the centre direction, since the distance is refused at 1.15.
    aim(1.1);
    boxesTimed([&] { pressSoftkey(CylinderOffsetMeasDlgC::KEY_MEASURE_SHOW); });
    ASSERT_NE(results(), nullptr);
    expectGoldenFrame("w93_cylinder_results");
    OstRecResultC stored;
    expectGoldenBoxFrame("w93_cylinder_box_15812", stored);
}
} // namespace
