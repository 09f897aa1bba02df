/*
 * Supplies the cosine factor of a clothoid integral, dividing only by a usable C.
 */
#include "app/programs/roads/alignment/XCalculatorC.h"

#include <cmath>

#include "platform/CoreTypes.h"

double XCalculatorC::integrand(double l)
{
    if (m_c == 0.0 || !isValidDouble(m_c))
        return INVALID_DOUBLE;
    return std::cos(l * l / m_c);
}
