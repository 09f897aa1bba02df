#pragma once
#include "app/programs/station/OrientationResultIC.h"

// The instrument's orientation: target id (text 72), orientation (value 426)
// and the two flags (statuses 200 and 221, 0 meaning set). Holds nothing.
class ZebOrientationResultAdapterC : public OrientationResultIC
{
public:
    ZebOrientationResultAdapterC();
    ~ZebOrientationResultAdapterC() override = default;

    const char* getTargetPointId() const override;
    double getOrientation() const override;
    double getSecondResultValue() const override;
    bool getFirstFlag() const override;
    bool getSecondFlag() const override;
    short setTargetPointId(const char* text) override;
    short setOrientation(double value) override;
    short setSecondResultValue(double value) override;
    short setFirstFlag(bool on) override;
    short setSecondFlag(bool on) override;
};
