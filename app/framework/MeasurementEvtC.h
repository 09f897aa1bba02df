#pragma once
#include <cstdint>

#include "app/framework/EventC.h"

// A measurement the device services finished.
class MeasurementEvtC : public EventC
{
public:
    MeasurementEvtC();
    MeasurementEvtC(const MeasurementEvtC& other);
    MeasurementEvtC& operator=(const MeasurementEvtC& other);
    ~MeasurementEvtC() override;
};
