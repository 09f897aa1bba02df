#pragma once
#include "app/programs/height/OSTCoordPointC.h"

// A point of the offsets program (station or result): the cylinder offset's
// point record, layout, reset and all, as a class of this program.
class ChineseOSTCoordPointC : public OSTCoordPointC
{
public:
    using OSTCoordPointC::OSTCoordPointC;

    // Easting and northing set.
    bool isPlanValid() const;
};
