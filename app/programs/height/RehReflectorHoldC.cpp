/*
 * Swaps the reflector height for 0 and back, and reads system values for the dialogs. m_first
 * makes hold and release a pair: repeated calls of either one do nothing until the other has run.
 */
#include "app/programs/height/RehReflectorHoldC.h"

#include "app/services/MeasuredValues.h"
#include "app/services/PendingChanges.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short REHHOLD_DISTANCE_VALID = 160;
} // namespace

RehReflectorHoldC::RehReflectorHoldC() : m_saved(INVALID_DOUBLE), m_first(true)
{}

void RehReflectorHoldC::hold()
{
    // A second hold would read the 0 set by the first one and lose the operator's height.
    if (!m_first)
        return;
    m_saved = read(REFLECTOR_HEIGHT, VALUE_CURRENT);
    // The deferred change is registered before the height is set to 0, so no moment is left
    // uncovered. With 1.5 set, 1.5 is saved and deferred, then 0.0 is written, and release writes
    // 1.5.
    deferSysValueChange(REFLECTOR_HEIGHT, m_saved, 0);
    devSetSysValue(REFLECTOR_HEIGHT, 0.0, false);
    devMeasAngle();
    m_first = false;
}

void RehReflectorHoldC::release()
{
    if (m_first)
        return;
    // An unreadable height was saved as INVALID_DOUBLE and must not be written back.
    if (isValidDouble(m_saved))
        devSetSysValue(REFLECTOR_HEIGHT, m_saved, false);
    m_first = true;
    cancelSysValueChange(REFLECTOR_HEIGHT);
}

double RehReflectorHoldC::read(unsigned short id, VALUE_RELATION relation)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    getSysValueOrInvalid(id, relation, display, value);
    return value;
}

bool RehReflectorHoldC::distanceValid()
{
    // A status that can't be read counts as 0, so it means no valid distance.
    return devGetStatusOr(REHHOLD_DISTANCE_VALID, 0) == 1;
}
