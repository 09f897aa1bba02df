// The foot point's stake-out values against values worked by hand:
// azimuth atan2(3, 4) = 0.6435011087932844 from the station to the foot.
#include <gtest/gtest.h>

#include "app/programs/reference/plane/RepStakeoutCalc.h"
#include "platform/CoreTypes.h"

namespace
{
// The base case: the foot lies 3 east and 4 north of the station, so the plan distance is 5, and
// the direction reading 0.5 leaves 0.6435 - 0.5 = 0.1435 to turn.
RepStakeoutInputT input()
{
    // Value-initialised, so a field not set below starts at zero instead of an indeterminate
    // value.
    RepStakeoutInputT in{};
    in.stationEasting = 1000.0;
    in.stationNorthing = 2000.0;
    in.targetEasting = 1003.0;
    in.targetNorthing = 2004.0;
    in.targetHeight = 12.0;
    in.measuredHeight = 11.5;
    in.hz = 0.5;
    in.v = 1.5;
    in.horizontalDistance = 4.0;
    in.ppmHeight = 100.0;
    in.ppmProjection = -40.0;
    in.face = 1;
    in.noDistanceYet = false;
    return in;
}

TEST(RefPlaneStakeout, AngleToTurnFollowsTheFaceRule)
{
    struct CaseT
    {
        const char* name;
        double targetE;
        double targetN;
        double hz;
        double v;
        std::uint8_t face;
        // Azimuth minus direction, brought into (-pi, pi]. In the last case atan2(-3, -4) =
        // -2.4981, less 1.0 gives -3.4981, and adding 2 pi gives 2.7851.
        double turn;
    } const cases[] = {
        {"face I", 1003.0, 2004.0, 0.5, 1.5, 1, 0.1435011087932844},
        {"V above pi, flag 1: Hz + pi", 1003.0, 2004.0, 0.5, 4.8, 1, -2.9980915447965085},
        {"V below pi, flag 0: Hz + pi", 1003.0, 2004.0, 0.5, 1.5, 0, -2.9980915447965085},
        {"V above pi, flag 0", 1003.0, 2004.0, 0.5, 4.8, 0, 0.1435011087932844},
        {"wrapped into (-pi, pi]", 997.0, 1996.0, 1.0, 1.5, 1, 2.785093762383077},
    };
    for (const CaseT& c : cases)
    {
        RepStakeoutInputT in = input();
        in.targetEasting = c.targetE;
        in.targetNorthing = c.targetN;
        in.hz = c.hz;
        in.v = c.v;
        in.face = c.face;
        EXPECT_NEAR(computeRepStakeout(in).angleToTurn, c.turn, 1e-12) << c.name;
    }
}

TEST(RefPlaneStakeout, DistancesAndHeightBeforeAndAfterTheFirstDistance)
{
    RepStakeoutInputT in = input();
    // With the flag set, the distance to go ignores the 4.0 in horizontalDistance, while the
    // reduced distance is still worked from it.
    in.noDistanceYet = true;
    RepStakeoutResultT before = computeRepStakeout(in);
    EXPECT_DOUBLE_EQ(before.targetDistance, 5.0);
    EXPECT_DOUBLE_EQ(before.distanceToGo, 5.0); // the plan distance to the foot
    // Both ppm values add up: 100 - 40 = 60, and 4.0 * (1 + 60e-6) = 4.00024.
    EXPECT_NEAR(before.reducedDistance, 4.00024, 1e-12);
    EXPECT_NEAR(before.heightDifference, 0.5, 1e-12);
    in.noDistanceYet = false;
    const RepStakeoutResultT after = computeRepStakeout(in);
    // Target distance less reduced distance: 5 - 4.00024.
    EXPECT_NEAR(after.distanceToGo, 0.99976, 1e-12);
    EXPECT_NEAR(after.distanceDifference, 0.99976, 1e-12);

    // The flag is false by now, so the invalid results come from the missing inputs themselves.
    // The target distance needs only the two positions and stays 5.
    in.horizontalDistance = INVALID_DOUBLE;
    in.measuredHeight = INVALID_DOUBLE;
    const RepStakeoutResultT missing = computeRepStakeout(in);
    EXPECT_EQ(missing.distanceToGo, INVALID_DOUBLE);
    EXPECT_EQ(missing.heightDifference, INVALID_DOUBLE);
    EXPECT_DOUBLE_EQ(missing.targetDistance, 5.0);
}
} // namespace
