#include "app/services/TieDistanceGrade.h"

#include <cmath>

#include "app/framework/DevFacade.h"
#include "app/framework/StatusSettingsC.h"
#include "platform/CoreTypes.h"

void formatTieDistanceGrade(double horizontal, double heightDifference, FixStringT& text)
{
    if (horizontal == 0.0 || horizontal == INVALID_DOUBLE || heightDifference == INVALID_DOUBLE)
    {
        text.assignNarrow("----");
        return;
    }
    const double grade = heightDifference / horizontal;
    short unit = -1;
    if (StatusSettingsC::getInstance().getStatus300(unit) != DEV_RC_OK)
        unit = -1;
    double shown = 0.0;
    switch (unit)
    {
    case 0:
        shown = grade;
        break;
    case 1:
        shown = grade * 100.0;
        break;
    case 2:
        shown = std::fabs(grade) < 1e-6 ? 0.0 : 1.0 / grade;
        break;
    default:
        text.assignNarrow("----");
        return;
    }
    text.format("%03.4f", shown);
}
