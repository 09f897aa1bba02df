/*
 * Resets a reading to empty, with no-value markers in the fields and 0 in m_valid.
 */
#include "app/programs/traverse/setsofangles/SoaSimpleMeasC.h"

#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

void SoaSimpleMeasC::clear()
{
    m_position = FS_NO_VALUE_INT16;
    m_cycle = FS_NO_VALUE_INT32;
    m_face = FS_NO_VALUE_INT16;
    m_hz = INVALID_DOUBLE;
    m_v = INVALID_DOUBLE;
    m_slopeDistance = INVALID_DOUBLE;
    m_valid = 0;
}
