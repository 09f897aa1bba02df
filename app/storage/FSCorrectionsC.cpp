/*
 * Saves and loads the set of correction values for measurements, from the atmosphere to the map
 * projection. After the base part, write() and read() both run fields().
 */
#include "app/storage/FSCorrectionsC.h"

FSCorrectionsC::FSCorrectionsC() : FSFieldbookItemC(FS_ITEM_CORRECTIONS) {}

bool FSCorrectionsC::fields(FSFieldListC& fields)
{
    // Twelve reals in a fixed order; a value inserted between them would shift all later ones in
    // records already stored.
    fields.real(m_atmosphericPpm)
        .real(m_pressureHeight)
        .real(m_dryTemperature)
        .real(m_pressure)
        .real(m_reductionHeight)
        .real(m_offsetCentralMeridian)
        .real(m_scaleFactorCentralMeridian)
        .real(m_projectionPpm)
        .real(m_individualPpm)
        .real(m_heightReductionPpm)
        .real(m_refractionCoefficient)
        .real(m_relativeHumidity);
    return fields.isGood();
}

bool FSCorrectionsC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSCorrectionsC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
