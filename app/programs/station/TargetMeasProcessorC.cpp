/*
 * Checks the target at index first and leaves its face differences and flags in m_data. Without
 * m_data nothing is checked and the result is false.
 */
#include "app/programs/station/TargetMeasProcessorC.h"

#include "app/programs/station/StationTexts.h"
#include "app/programs/station/TargMeasSetIC.h"
#include "app/programs/station/TargetMeasT.h"

bool TargetMeasProcessorC::process(TargMeasSetIC& targets, std::int16_t first, std::int16_t, double, std::uint32_t)
{
    if (m_data == nullptr)
        return false;
    const TargetMeasT& target = targets.getTarget(first);
    m_data->flags = 0;
    reduceFaceDifferences(target, m_data->values);
    const bool one = target.faceOne.isMeasured();
    const bool two = target.faceTwo.isMeasured();
    // At most one of these three flags is set; with both faces measured, none is.
    if (one && !two)
        m_data->flags |= TargetCheckT::FLAG_FACE_ONE_ONLY;
    else if (two && !one)
        m_data->flags |= TargetCheckT::FLAG_FACE_TWO_ONLY;
    else if (!one && !two)
        m_data->flags |= TargetCheckT::FLAG_NOT_MEASURED;
    if (!isValidValue(target.point.getEast()) || !isValidValue(target.point.getNorth()) ||
        !isValidPointId(target.point.getPointId()))
        m_data->flags |= TargetCheckT::FLAG_UNUSABLE_POINT;
    // A target measured in one face only still passes, although its flag is set; a missing
    // measurement or an unusable point gives false.
    return (m_data->flags & (TargetCheckT::FLAG_NOT_MEASURED | TargetCheckT::FLAG_UNUSABLE_POINT)) == 0;
}
