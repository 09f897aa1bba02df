// Calibration point sets and the round trip of the instrument errors: main
// board readings made from true directions with known errors give those
// directions through the angle computation with the errors in the pools,
// and the errors through the calibration computations of two-face pointings.
#include <cmath>

#include "TmcFixture.h"
#include "torvane/Torvane.h"

using namespace tmctest;

namespace
{
// The instrument's errors as the readings carry them.
struct ErrorsT
{
    double collimation = 0;  // 934
    double tiltingAxis = 0;  // 935
    double vIndex = 0;       // 946
    double indexSecond = 0;  // 963
    double indexFirst = 0;   // 964
};

double wrap(double a)
{
    a = std::fmod(a, TWO_PI);
    return a < 0 ? a + TWO_PI : a;
}

class CalibrationFixture : public TmcFixture
{
protected:
    // The main board's line for a target at direction theta and zenith angle
    // z, with the vertical axis tilted by along and cross (toward the target
    // and to its right), in face I or II.
    std::string reading(double theta, double z, double along, double cross, bool faceTwo)
    {
        const double zf = faceTwo ? TWO_PI - z : z;
        const double thetaF = faceTwo ? theta + PI : theta;
        // The sensor turns with the alidade: in face II it reads the tilts reversed.
        const double l = faceTwo ? -along : along;
        const double t = faceTwo ? -cross : cross;
        const double h = thetaF + m_err.collimation / std::sin(zf) + (m_err.tiltingAxis + t) * std::cos(zf) / std::sin(zf);
        const double v = zf - m_err.vIndex - l;
        return atLine(wrap(h), wrap(v), l + m_err.indexFirst, t + m_err.indexSecond);
    }

    void point(double theta, double z, double along, double cross, bool faceTwo)
    {
        ASSERT_EQ(m_tmc->parseAngleLine(reading(theta, z, along, cross, faceTwo).c_str()), 0);
    }

    void putErrors(const ErrorsT& e)
    {
        m_values.put(934, e.collimation);
        m_values.put(935, e.tiltingAxis);
        m_values.put(946, e.vIndex);
        m_values.put(963, e.indexSecond);
        m_values.put(964, e.indexFirst);
    }

    // Both faces of one target into a set.
    void twoFaces(CalPointSetsC* cal, short set, double theta, double z, double along, double cross)
    {
        long window = 0;
        point(theta, z, along, cross, false);
        ASSERT_EQ(cal->savePointSets(true, set, window), 0);
        EXPECT_EQ(window, 300000);
        point(theta, z, along, cross, true);
        ASSERT_EQ(cal->savePointSets(false, set, window), 0);
        EXPECT_EQ(window, 0);
    }

    ErrorsT m_err;
};

TEST_F(CalibrationFixture, ReadingsWithKnownErrorsGiveTheTrueDirectionsWithTheErrorsInThePools)
{
    m_err = {0.0003, -0.0002, 0.00015, 0.00004, -0.00007};
    putErrors(m_err);
    struct PoseT
    {
        double theta, z, along, cross;
    };
    const PoseT poses[] = {{0.3, 1.5, 0.0002, -0.0003}, {2.0, 1.0, -0.0005, 0.0001}, {4.5, 2.2, 0.0, 0.0008},
                           {6.1, 0.4, 0.0011, -0.0009}};
    for (const auto& p : poses)
    {
        for (bool faceTwo : {false, true})
        {
            point(p.theta, p.z, p.along, p.cross, faceTwo);
            const double hz = m_values.get(21);
            const double expectHz = wrap(p.theta + (faceTwo ? PI : 0));
            EXPECT_NEAR(std::remainder(hz - expectHz, TWO_PI), 0.0, 1e-12) << p.theta << " " << faceTwo;
            EXPECT_NEAR(m_values.get(22), faceTwo ? TWO_PI - p.z : p.z, 1e-12) << p.theta << " " << faceTwo;
            EXPECT_NEAR(m_values.get(62), faceTwo ? -p.along : p.along, 1e-15);
            EXPECT_NEAR(m_values.get(61), faceTwo ? -p.cross : p.cross, 1e-15);
            EXPECT_EQ(m_status.get(170), faceTwo ? 1 : 0);
        }
    }
}

TEST_F(CalibrationFixture, TwoFacePointingsGiveTheErrorsAndStoreThem)
{
    m_err = {0.0003, -0.0002, 0.00015, 0.00004, -0.00007};
    putErrors({});
    CalPointSetsC* cal = CalPointSetsC::getInstance();
    double a = 0, b = 0, c = 0, d = 0;

    // Compensator indices first: every later pointing depends on the tilts.
    twoFaces(cal, 0, 1.0, 1.3, 0.0004, -0.0006);
    ASSERT_EQ(cal->inclineIndexSets(false, a, b, c, d), 0);
    EXPECT_NEAR(a, m_err.indexFirst, 1e-15);
    EXPECT_NEAR(b, m_err.indexSecond, 1e-15);
    EXPECT_EQ(m_values.get(964), 0.0); // shown, not stored
    ASSERT_EQ(cal->inclineIndexSets(true, a, b, c, d), 0);
    EXPECT_NEAR(m_values.get(964), m_err.indexFirst, 1e-15);
    EXPECT_NEAR(m_values.get(963), m_err.indexSecond, 1e-15);

    twoFaces(cal, 1, 2.0, 1.2, 0.0001, 0.0002);
    ASSERT_EQ(cal->verticalIndexSets(true, a, b), 0);
    EXPECT_NEAR(m_values.get(946), m_err.vIndex, 1e-12);
    EXPECT_NEAR(b, 1.2, 1e-12);

    // Collimation on a horizontal target, where the tilting axis has no effect.
    twoFaces(cal, 2, 3.0, PI / 2, -0.0002, 0.0003);
    ASSERT_EQ(cal->hzCollimationSets(true, a, b), 0);
    EXPECT_NEAR(m_values.get(934), m_err.collimation, 1e-12);
    EXPECT_NEAR(b, 3.0, 1e-12);

    // Tilting axis on a steep target.
    twoFaces(cal, 3, 0.5, 0.9, 0.0003, 0.0001);
    ASSERT_EQ(cal->tiltAxisSets(true, a, b), 0);
    EXPECT_NEAR(m_values.get(935), m_err.tiltingAxis, 1e-12);

    // Calibrated: both faces now read the true angles.
    point(1.7, 1.1, 0.0002, -0.0001, false);
    EXPECT_NEAR(m_values.get(21), 1.7, 1e-12);
    point(1.7, 1.1, 0.0002, -0.0001, true);
    EXPECT_NEAR(m_values.get(21), 1.7 + PI, 1e-12);
    EXPECT_NEAR(m_values.get(22), TWO_PI - 1.1, 1e-12);
}

TEST_F(CalibrationFixture, RecalibratingTheTiltingAxisKeepsTheCorrectionInForce)
{
    // A stored value of a third of the true error: the new value must be the
    // whole error, not what is left of it.
    m_err.tiltingAxis = 0.0003;
    m_values.put(935, 0.0001);
    CalPointSetsC* cal = CalPointSetsC::getInstance();
    twoFaces(cal, 0, 0.5, 0.8, 0.0, 0.0);
    double a = 0, b = 0;
    ASSERT_EQ(cal->tiltAxisSets(true, a, b), 0);
    EXPECT_NEAR(a, 0.0003, 1e-12);
    EXPECT_NEAR(m_values.get(935), 0.0003, 1e-12);
}

TEST_F(CalibrationFixture, FaceTwoWindowAndSetIndexes)
{
    CalPointSetsC* cal = CalPointSetsC::getInstance();
    long window = 7;
    double hz = 1, v = 1;
    // Never stored: zeros.
    EXPECT_EQ(cal->getPointSets(true, 4, hz, v), 0);
    EXPECT_EQ(hz, 0.0);
    EXPECT_EQ(v, 0.0);
    // A face II without its face I is refused.
    EXPECT_EQ(cal->savePointSets(false, 4, window), 6);

    point(1.0, 1.2, 0, 0, false);
    EXPECT_EQ(cal->savePointSets(true, 4, window), 0);
    point(1.0, 1.2, 0, 0, true);
    m_clock.advance(299999);
    EXPECT_EQ(cal->savePointSets(false, 4, window), 0);
    EXPECT_EQ(cal->getPointSets(false, 4, hz, v), 0);
    EXPECT_NEAR(hz, 1.0 + PI, 1e-12);
    EXPECT_NEAR(v, TWO_PI - 1.2, 1e-12);

    EXPECT_EQ(cal->savePointSets(true, 5, window), 0);
    m_clock.advance(300000);
    point(2.0, 1.2, 0, 0, true);
    EXPECT_EQ(cal->savePointSets(false, 5, window), 6);
    EXPECT_EQ(cal->getPointSets(false, 5, hz, v), 0);
    EXPECT_EQ(hz, 0.0); // nothing stored

    for (short bad : {short(-1), short(10)})
    {
        window = 7;
        EXPECT_EQ(cal->savePointSets(true, bad, window), 8);
        EXPECT_EQ(window, 0);
        EXPECT_EQ(cal->getPointSets(true, bad, hz, v), 8);
    }
    // The face is copied and the sensor state returned.
    m_status.setStatus(122, 0);
    point(1.0, 1.2, 0.003, 0, true);
    EXPECT_EQ(cal->savePointSets(true, 6, window), 1283);
    EXPECT_EQ(m_status.get(122), 1);
}

TEST_F(CalibrationFixture, ComputationsUseTheSetOfTheLatestFaceOne)
{
    m_err.collimation = 0.0002;
    CalPointSetsC* cal = CalPointSetsC::getInstance();
    twoFaces(cal, 5, 1.0, PI / 2, 0, 0);
    double a = 0, b = 0;
    ASSERT_EQ(cal->hzCollimationSets(false, a, b), 0);
    EXPECT_NEAR(a, 0.0002, 1e-12);
    // Face I into set 3, face II into set 5: set 3 has no face II.
    long window = 0;
    point(1.0, PI / 2, 0, 0, false);
    cal->savePointSets(true, 3, window);
    point(1.0, PI / 2, 0, 0, true);
    cal->savePointSets(false, 5, window);
    EXPECT_EQ(cal->currentSet(), 3);
    EXPECT_EQ(cal->hzCollimationSets(true, a, b), TORVANE_ERR_OUT_OF_RANGE);
    EXPECT_FALSE(m_values.has(934)); // nothing stored
}

// Mended: a result out of every instrument's range (a target sighted wrongly
// in one face) was stored and reported as stored. The computations report
// it (2) with or without storing, and store nothing; the compensator
// indexes are stored both or neither.
TEST_F(CalibrationFixture, AResultOutOfItsRangeIsReportedAndNotStored)
{
    CalPointSetsC* cal = CalPointSetsC::getInstance();
    double a = 0, b = 0, c = 0, d = 0;
    // A vertical index of 0.58 rad: what a NaN once saved read back as.
    m_err.vIndex = 0.58;
    twoFaces(cal, 0, 2.0, 1.2, 0, 0);
    EXPECT_EQ(cal->verticalIndexSets(false, a, b), DEV_RC_INVALID);
    EXPECT_NEAR(a, 0.58, 1e-12); // shown as computed
    EXPECT_EQ(cal->verticalIndexSets(true, a, b), DEV_RC_INVALID);
    EXPECT_FALSE(m_values.has(946));

    m_err = {};
    m_err.collimation = -0.02;
    twoFaces(cal, 1, 3.0, PI / 2, 0, 0);
    EXPECT_EQ(cal->hzCollimationSets(true, a, b), DEV_RC_INVALID);
    EXPECT_FALSE(m_values.has(934));

    // The second index beyond the compensator's range, the first within.
    m_err = {};
    m_err.indexFirst = 0.0001;
    m_err.indexSecond = 0.0019;
    putErrors({0, 0, 0, 0.0006, 0});
    twoFaces(cal, 2, 1.0, 1.3, 0, 0);
    EXPECT_EQ(cal->inclineIndexSets(true, a, b, c, d), DEV_RC_INVALID);
    EXPECT_EQ(m_values.get(964), 0.0);
    EXPECT_EQ(m_values.get(963), 0.0006);
}

TEST_F(CalibrationFixture, InstrumentConstants)
{
    CalPointSetsC* cal = CalPointSetsC::getInstance();
    EXPECT_EQ(cal->setAngleConstant(7.0), 0);
    EXPECT_NEAR(m_values.get(4000), 7.0 - TWO_PI, 1e-15);
    EXPECT_EQ(cal->setAngleConstant(-1.0), 0);
    EXPECT_EQ(m_values.get(4000), -1.0);
    EXPECT_EQ(cal->getAngleConstant(), -1.0);

    EXPECT_EQ(cal->setConstantPair(1.5, 2.5), 0);
    EXPECT_EQ(m_values.get(4002), 1.5);
    EXPECT_EQ(m_values.get(4001), 2.5);
    double first = 0, second = 0;
    EXPECT_EQ(cal->getConstantPair(first, second), 0);
    EXPECT_EQ(first, 1.5);
    EXPECT_EQ(second, 2.5);

    const double four[4] = {3, 4, 5, 6};
    EXPECT_EQ(cal->setFourConstants(four), 0);
    double back[4] = {};
    EXPECT_EQ(cal->getFourConstants(back), 0);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(back[i], four[i]);
        EXPECT_EQ(m_values.get(static_cast<unsigned short>(4003 + i)), four[i]);
    }
}
} // namespace
