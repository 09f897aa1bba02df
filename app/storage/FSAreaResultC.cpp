/*
 * Saves and loads the figures of an area result, and takes the absolute value of the volume height
 * on each way in or out.
 */
#include "app/storage/FSAreaResultC.h"

#include <cmath>

FSAreaResultC::FSAreaResultC() : FSFieldbookItemC(FS_ITEM_AREA_RESULT) {}

bool FSAreaResultC::fields(FSFieldListC& fields)
{
    // The link ref is not in this list, so write() does not store it with the figures.
    fields.uint16(m_pointCount)
        .real(m_area)
        .real(m_perimeter)
        .real(m_volumeHeight)
        .real(m_areaWithHeights)
        .real(m_perimeterWithHeights);
    return fields.isGood();
}

bool FSAreaResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    // Changes the member too, so object and blob agree after a write: -2.5 becomes 2.5 in both.
    m_volumeHeight = std::fabs(m_volumeHeight);
    FSFieldListC list(out);
    return fields(list);
}

bool FSAreaResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    if (!fields(list))
        return false;
    // A blob holding -2.5 still gives 2.5 here.
    m_volumeHeight = std::fabs(m_volumeHeight);
    return true;
}

void FSAreaResultC::setVolumeHeight(double value)
{
    m_volumeHeight = std::fabs(value);
    clearSaved();
}
