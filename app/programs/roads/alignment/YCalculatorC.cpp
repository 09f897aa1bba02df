/*
 * Supplies the sine factor of a clothoid integral, testing C before the division.
 */
#include "app/programs/roads/alignment/YCalculatorC.h"

#include <cmath>

#include "platform/CoreTypes.h"

double YCalculatorC::integrand(double l)
{
    if (m_c == 0.0 || !isValidDouble(m_c))
        return INVALID_DOUBLE;
    return std::sin(l * l / m_c);
}
