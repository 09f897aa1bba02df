#pragma once
#include "app/programs/height/CylinderMeasDataC.h"

// The cylinder readings of the offsets program: the cylinder offset's
// measurement record, layout, reset and validity, as a class of this program.
class ChineseCylinderMeasDataC : public CylinderMeasDataC
{
public:
    using CylinderMeasDataC::CylinderMeasDataC;
};
