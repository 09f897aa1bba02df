/*
 * Finds points too close together to define a plane, using one tolerance; one check clears the
 * offending pair and tells the user, the other only answers.
 */
#include "app/programs/cogo/CogoPointChecks.h"

#include <cmath>

#include "app/framework/CoordPointC.h"
#include "app/framework/FixStringT.h"
#include "app/services/CheckCal1DlgC.h"

namespace
{
constexpr double COGOPOINTCHECKS_SAME = 0.001;
} // namespace

bool cogoCheckDistinctPlanePoints(CoordPointC* const (&points)[3], FixStringT* const (&ids)[3])
{
    static constexpr int PAIRS[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& pair : PAIRS)
    {
        // The first near pair ends the check, so a further coinciding pair shows only when the
        // caller checks again.
        if (!points[pair[0]]->isNear(*points[pair[1]], COGOPOINTCHECKS_SAME))
            continue;
        for (const int index : pair)
        {
            points[index]->setEast(INVALID_DOUBLE);
            points[index]->setNorth(INVALID_DOUBLE);
            points[index]->setHeight(INVALID_DOUBLE);
            ids[index]->clear();
        }
        CheckCal1DlgC box;
        box.run();
        return false;
    }
    return true;
}

bool cogoPlanePointsCoincide(const CoordPointC* const (&points)[4])
{
    // The second and fourth points are not compared directly; both being near the first keeps them
    // within 0.002 per axis.
    static constexpr int PAIRS[5][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {2, 3}};
    // East over the five pairs, then north, then height.
    for (int axis = 0; axis < 3; ++axis)
        for (const auto& pair : PAIRS)
        {
            const CoordPointC& a = *points[pair[0]];
            const CoordPointC& b = *points[pair[1]];
            const double d = axis == 0 ? a.getEast() - b.getEast()
                             : axis == 1 ? a.getNorth() - b.getNorth()
                                         : a.getHeight() - b.getHeight();
            // A difference of exactly the limit, or NaN, counts as distinct.
            if (!(std::fabs(d) < COGOPOINTCHECKS_SAME))
                return false;
        }
    return true;
}
