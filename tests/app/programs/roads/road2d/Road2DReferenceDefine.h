#pragma once
// The element lines of the reference script's road 2D definition, read the
// same way by the located-point and the stake-point tables.
#include <cstdlib>
#include <istream>
#include <string>

#include "app/programs/roads/road2d/Road2DDataT.h"

namespace road2dtest
{
// A number of the definition; "inv" or "-" is no value.
inline double defineValue(const std::string& text)
{
    return text == "inv" || text == "-" ? INVALID_DOUBLE : std::strtod(text.c_str(), nullptr);
}

// The rest of an "el" line: its name, and the element in a fresh record.
inline void readDefinedElement(std::istream& in, std::string& name, Road2DDataT& d)
{
    std::string kind, e1, n1, e2, n2, radius, right, atCurve, length, choice, start;
    in >> name >> kind >> e1 >> n1 >> e2 >> n2 >> radius >> right >> atCurve >> length >> choice >> start;
    d = Road2DDataT();
    d.setElementKind(static_cast<ROAD2D_ELEMENT>(std::stoi(kind)));
    d.startPoint.set(defineValue(e1), defineValue(n1), INVALID_DOUBLE);
    d.endPoint.set(defineValue(e2), defineValue(n2), INVALID_DOUBLE);
    d.radius = defineValue(radius);
    d.curveDirection = std::stoi(right);
    d.spiralStartsAtCurve = std::stoi(atCurve);
    d.elementLength = defineValue(length);
    d.arcChoice = std::stoi(choice);
    d.startChainage = defineValue(start);
}
} // namespace road2dtest
