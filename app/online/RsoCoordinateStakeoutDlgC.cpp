/*
 * Fills the coordinate stake-out dialog and feeds it with design points. The constructor ties the
 * field numbers to members of the shared calculation object. readDesign then moves the temporary
 * values a request names into the target of that object, and recompute starts the calculation from
 * it.
 */
#include "app/online/RsoCoordinateStakeoutDlgC.h"

#include "app/online/RemoteStakeoutApplC.h"
#include "app/online/RemoteWords.h"
#include "platform/CoreTypes.h"

RsoCoordinateStakeoutDlgC::RsoCoordinateStakeoutDlgC(RemoteStakeoutApplC* application)
    : RsoStakeoutDlgC(DIALOG_ID, application, DIALOG_ID)
{
    StakeoutCalcC& c = *m_calc;
    bindCommonFields({10051, REFLECTOR_HEIGHT, 10053, 10075, 10076, 10077, SOFTKEYS, KEY_END});
    struct FieldT
    {
        std::int16_t id;
        double* value;
    };
    const FieldT distances[] = {
        {10054, &c.m_deltaHorizDist},      {10055, &c.m_deltaAlong},   {10056, &c.m_deltaAcross},
        {10057, &c.m_deltaEasting},        {10058, &c.m_deltaNorthing}, {10059, &c.m_deltaHeight},
        {10062, &c.m_slopeDistAtDistance}, {10063, &c.m_slopeDistKept}, {10064, &c.m_slopeDist},
        {10065, &c.m_heightDiffAtDistance}, {10067, &c.m_stationTargetDist}, {10074, &c.m_instrumentHeight},
    };
    // The bound pointers lead into the calculation object and not into the local array, so the
    // array may end with the constructor.
    for (const FieldT& f : distances)
        bindDistance(f.id, f.value);
    bindAngle(10060, &c.m_hz, 21);
    bindAngle(10061, &c.m_v, 22);
    bindAngle(10066, &c.m_targetAzimuth, 0);
    const FieldT coordinates[] = {
        {10068, &c.m_measured.e}, {10069, &c.m_measured.n}, {10070, &c.m_measured.h},
        {10071, &c.m_station.e},  {10072, &c.m_station.n},  {10073, &c.m_station.h},
        {10078, &c.m_target.e},   {10079, &c.m_target.n},   {10080, &c.m_target.h},
    };
    for (const FieldT& f : coordinates)
        bindCoordinate(f.id, f.value);
}

// Request 0 reads the whole design. A new reflector height reads nothing but still returns true,
// while a request this dialog has no use for returns false and leaves the target alone.
bool RsoCoordinateStakeoutDlgC::readDesign(std::int32_t request)
{
    StakeoutCalcC& c = *m_calc;
    const bool plan = request == 0 || request == REMOTE_REQUEST_DESIGN_EN || request == REMOTE_REQUEST_DESIGN_ENH;
    const bool height = request == 0 || request == REMOTE_REQUEST_DESIGN_HEIGHT || request == REMOTE_REQUEST_DESIGN_ENH;
    if (!plan && !height && request != REMOTE_REQUEST_REFLECTOR_HEIGHT)
        return false;
    if (plan)
    {
        const double e = readTempValue(81);
        const double n = readTempValue(82);
        // Half a point is no target: if one coordinate is missing, both are made invalid.
        const bool both = isValidDouble(e) && isValidDouble(n);
        c.m_target.e = both ? e : INVALID_DOUBLE;
        c.m_target.n = both ? n : INVALID_DOUBLE;
    }
    // A point sent without a height drops the old height, which belonged to the former point. A
    // height sent alone keeps the plan position.
    if (height)
        c.m_target.h = readTempValue(83);
    else if (request == REMOTE_REQUEST_DESIGN_EN)
        c.m_target.h = INVALID_DOUBLE;
    return true;
}

void RsoCoordinateStakeoutDlgC::recompute()
{
    m_calc->updateAndCompute(0);
}
