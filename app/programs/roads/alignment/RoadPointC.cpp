/*
 * Passes name and plan coordinates on to GmpPointC, adding no state.
 */
#include "app/programs/roads/alignment/RoadPointC.h"

RoadPointC::RoadPointC() = default;

RoadPointC::RoadPointC(const FixStringT& name, double x, double y) : GmpPointC(name, x, y) {}

RoadPointC::RoadPointC(double x, double y) : GmpPointC(x, y) {}
