/*
 * Computes the station height from targets with known heights and writes it, its standard
 * deviation and the residuals into the station solution. Enabled targets are packed into work
 * arrays, reduced to those with distances when there are any, and passed to the station
 * calculation. Invalid doubles are turned into the calculation's missing value on the way in and
 * back on the way out.
 */
#include "app/programs/station/HeightTransferProcessorC.h"

#include <algorithm>

#include "app/programs/station/StationCalcBorder.h"
#include "app/programs/station/StationSolutionT.h"
#include "app/programs/station/TargMeasSetIC.h"
#include "app/programs/station/TargetMeasT.h"
#include "app/programs/station/calc/StationCalcToolkit.h"
#include "app/programs/station/calc/StationHeight.h"

namespace
{
constexpr double HEIGHTTRANSFER_TARGET_SD = 0.025;
constexpr std::int16_t HEIGHTTRANSFER_MAX_FIRST = 5;

// Work space shared by all calls, so two runs must not overlap. Entries from count on may be left
// over from an earlier run.
stationcalc::TargetObservationT g_heightRaw[stationcalc::MAX_TARGETS];
stationcalc::ReducedObservationT g_heightReduced[stationcalc::MAX_TARGETS];
stationcalc::TargetCoordT g_heightCoords[stationcalc::MAX_TARGETS];
stationcalc::ResidualT g_heightResiduals[stationcalc::MAX_TARGETS];
}  // namespace

// Takes targets from first up to but not including end. A refused call returns false and leaves
// the solution alone; a failed calculation also returns false but has set the result flag.
bool HeightTransferProcessorC::process(TargMeasSetIC& targets, std::int16_t first, std::int16_t end, double offset,
                                       std::uint32_t flags)
{
    using namespace stationcalc;
    if (m_data == nullptr || (flags & FLAG_RUN) == 0 || (flags & FLAG_REFUSE) != 0 ||
        first >= HEIGHTTRANSFER_MAX_FIRST)
        return false;
    StationSolutionT& solution = *m_data;
    const double stationEasting = toMissingValue(solution.easting);
    const double stationNorthing = toMissingValue(solution.northing);
    // A negative first or an end past the capacity is cut: -1 to 20 with capacity 10 gives 0 to 9.
    const std::int16_t last = static_cast<std::int16_t>(std::min<std::int32_t>(end, targets.getCapacity()));
    std::int16_t count = 0;
    std::int16_t withDistance = 0;
    for (std::int16_t i = std::max<std::int16_t>(first, 0); i < last && count < StationSolutionT::RESIDUAL_BLOCKS;
         ++i)
    {
        const TargetMeasT& target = targets.getTarget(i);
        if (target.disabled != 0)
            continue;
        MeasValuesT mean;
        fillTargetRecords(target, solution.instrumentHeight, g_heightRaw[count], g_heightCoords[count], mean);
        const double height = target.point.getHeight();
        // With this flag a height of exactly 0 means none was given.
        if ((flags & FLAG_ZERO_IS_MISSING) != 0 && height == 0.0)
            g_heightCoords[count].height = MISSING_VALUE;
        else
            g_heightCoords[count].height = isValidDouble(height) ? height + offset : MISSING_VALUE;
        g_heightResiduals[count] = {MISSING_VALUE, 0};
        if (isValidDouble(mean.slopeDistance))
            ++withDistance;
        ++count;
    }
    // Measured distances give better height differences than distances from
    // coordinates: when there are any, only those targets take part.
    if (withDistance > 0)
    {
        for (std::int16_t k = 0; k < count; ++k)
        {
            // Without a reflector height the target drops out, yet keeps its place, so index k
            // means the same target in all arrays.
            if (isMissing(g_heightRaw[k].slopeDistance))
                g_heightRaw[k].reflectorHeight = MISSING_VALUE;
        }
    }
    EstimateT height{MISSING_VALUE, MISSING_VALUE};
    const STATION_CALC_RC rc = calcStation(0, g_heightRaw, g_heightReduced, TargetArrayT(g_heightCoords), count,
                                           stationEasting, stationNorthing, height, g_heightResiduals,
                                           HEIGHTTRANSFER_TARGET_SD, 0);
    // Set before the check, so that the caller can see why a run failed.
    solution.setResultFlag(rc);
    if (rc != SC_OK)
        return false;
    const double estimate = toInvalidValue(height.value);
    solution.height = isValidDouble(estimate) ? estimate - offset : INVALID_DOUBLE;
    solution.sdHeight = toInvalidValue(height.sd);
    // Residuals follow the packed order: with target 1 disabled, block 1 holds target 2. Blocks
    // from count on are made invalid so no old values remain.
    for (std::int16_t k = 0; k < StationSolutionT::RESIDUAL_BLOCKS; ++k)
        solution.residuals[k].height = k < count ? toInvalidValue(g_heightResiduals[k].residual) : INVALID_DOUBLE;
    return true;
}
