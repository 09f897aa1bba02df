#include "app/framework/MeasurementEvtC.h"

MeasurementEvtC::MeasurementEvtC() : EventC(UI_EVENT_MEASUREMENT)
{
}

MeasurementEvtC::MeasurementEvtC(const MeasurementEvtC& other) : EventC(other)
{
}

MeasurementEvtC& MeasurementEvtC::operator=(const MeasurementEvtC& other)
{
    if (this != &other)
    {
        EventC::operator=(other);
    }
    return *this;
}

MeasurementEvtC::~MeasurementEvtC() = default;
