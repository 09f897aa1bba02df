#pragma once
#include "app/services/IntegralCalculatorI.h"

// The integrand cos(l * l / C) of the clothoid's x coordinate.
class XCalculatorC : public IntegralCalculatorI
{
public:
    explicit XCalculatorC(double c) : m_c(c) {}
    ~XCalculatorC() override = default;

    // INVALID_DOUBLE for C zero or missing.
    double integrand(double l) override;

private:
    double m_c;
};
