#pragma once
#include "app/services/IntegralCalculatorI.h"

// The integrand sin(l * l / C) of the clothoid's y coordinate.
class YCalculatorC : public IntegralCalculatorI
{
public:
    explicit YCalculatorC(double c) : m_c(c) {}
    ~YCalculatorC() override = default;

    // INVALID_DOUBLE for C zero or missing.
    double integrand(double l) override;

private:
    double m_c;
};
