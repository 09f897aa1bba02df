/*
 * Computes the easting, northing and orientation of a station and stores them, with standard
 * deviations and residuals, in the StationSolutionT handed over by setData(). The enabled targets
 * are packed into work arrays, calcPlanPosition() runs on these, and its missing values are
 * translated to INVALID_DOUBLE on the way out. The index in the arrays and in the residual blocks
 * is therefore a target's rank among the enabled ones, not its number in the set.
 */
#include "app/programs/station/PlanPositionProcessorC.h"

#include <algorithm>

#include "app/programs/station/StationCalcBorder.h"
#include "app/programs/station/StationSolutionT.h"
#include "app/programs/station/TargMeasSetIC.h"
#include "app/programs/station/TargetMeasT.h"
#include "app/programs/station/calc/PlanPosition.h"

namespace
{
constexpr double PLANPOSITION_TARGET_SD = 0.025;

// Fixed records, as the library's work arrays are: one computation at a time.
stationcalc::TargetObservationT g_planRaw[stationcalc::MAX_TARGETS];
stationcalc::ReducedObservationT g_planReduced[stationcalc::MAX_TARGETS];
stationcalc::TargetCoordT g_planCoords[stationcalc::MAX_TARGETS];
double g_planMeanDistance[stationcalc::MAX_TARGETS];
stationcalc::ResidualT g_planDirections[stationcalc::MAX_TARGETS];
stationcalc::ResidualT g_planDistances[stationcalc::MAX_TARGETS];
}  // namespace

bool PlanPositionProcessorC::process(TargMeasSetIC& targets, std::int16_t first, std::int16_t end, double,
                                     std::uint32_t)
{
    using namespace stationcalc;
    if (m_data == nullptr)
        return false;
    StationSolutionT& solution = *m_data;
    // The range excludes its end and is cut to the set: first -1 and end 12 with a capacity of 10
    // visit targets 0 to 9.
    const std::int16_t last = static_cast<std::int16_t>(std::min<std::int32_t>(end, targets.getCapacity()));
    std::int16_t count = 0;
    for (std::int16_t i = std::max<std::int16_t>(first, 0); i < last && count < StationSolutionT::RESIDUAL_BLOCKS;
         ++i)
    {
        const TargetMeasT& target = targets.getTarget(i);
        // A skipped target leaves no gap: with target 1 disabled, targets 0 and 2 fill slots 0 and
        // 1.
        if (target.disabled != 0)
            continue;
        MeasValuesT mean;
        fillTargetRecords(target, solution.instrumentHeight, g_planRaw[count], g_planCoords[count], mean);
        g_planMeanDistance[count] = mean.slopeDistance;
        // Preset as missing, so a residual that is not computed comes out as INVALID_DOUBLE.
        g_planDirections[count] = {MISSING_VALUE, 0};
        g_planDistances[count] = {MISSING_VALUE, 0};
        ++count;
    }
    EstimateT easting{MISSING_VALUE, MISSING_VALUE};
    EstimateT northing{MISSING_VALUE, MISSING_VALUE};
    EstimateT orientation{MISSING_VALUE, MISSING_VALUE};
    EstimateT secondEasting{MISSING_VALUE, MISSING_VALUE};
    EstimateT secondNorthing{MISSING_VALUE, MISSING_VALUE};
    EstimateT secondOrientation{MISSING_VALUE, MISSING_VALUE};
    EstimateT scale{1.0, 0.0};
    const STATION_CALC_RC rc = calcPlanPosition(0, g_planRaw, g_planReduced, TargetArrayT(g_planCoords), count,
                                                easting, northing, orientation, secondEasting, secondNorthing,
                                                secondOrientation, scale, g_planDirections, g_planDistances,
                                                PLANPOSITION_TARGET_SD, 0);
    // Stored before the test, so a failed run leaves its code too; the coordinates and residuals
    // then keep their former values.
    solution.setResultFlag(rc);
    if (rc != SC_OK)
        return false;
    solution.easting = toInvalidValue(easting.value);
    solution.northing = toInvalidValue(northing.value);
    solution.orientation = toInvalidValue(orientation.value);
    solution.sdEasting = toInvalidValue(easting.sd);
    solution.sdNorthing = toInvalidValue(northing.sd);
    solution.sdOrientation = toInvalidValue(orientation.sd);
    for (std::int16_t k = 0; k < StationSolutionT::RESIDUAL_BLOCKS; ++k)
    {
        ResidualBlockT& block = solution.residuals[k];
        if (k >= count)
        {
            // No enabled target of this rank: nothing of an earlier run stays.
            block = ResidualBlockT();
            continue;
        }
        block.direction = toInvalidValue(g_planDirections[k].residual);
        block.distance = toInvalidValue(g_planDistances[k].residual);
        // Angle times distance gives the offset across the line of sight: 0.0001 rad at 50 m is
        // 0.005 m. Either factor may be missing and must not enter the product.
        block.transverse = isValidDouble(block.direction) && isValidDouble(g_planMeanDistance[k])
                               ? block.direction * g_planMeanDistance[k]
                               : INVALID_DOUBLE;
    }
    return true;
}
