#include "app/programs/cogo/CogoPointChecks.h"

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
