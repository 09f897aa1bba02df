/*
 * Fills the stake-out dialog for designs given by direction and distance. Its fields are bound to
 * the calculation object in the constructor. readDesign puts the polar values of a request there,
 * and recompute has the calculation work from these elements instead of from target coordinates.
 */
#include "app/online/RsoGeometryStakeoutDlgC.h"

#include "app/online/RemoteStakeoutApplC.h"
#include "app/online/RemoteWords.h"
#include "platform/CoreTypes.h"

RsoGeometryStakeoutDlgC::RsoGeometryStakeoutDlgC(RemoteStakeoutApplC* application)
    : RsoStakeoutDlgC(DIALOG_ID, application, 0)
{
    StakeoutCalcC& c = *m_calc;
    bindCommonFields({10101, REFLECTOR_HEIGHT, 10103, 10123, 10124, 10125, SOFTKEYS, KEY_END});
    struct FieldT
    {
        std::int16_t id;
        double* value;
    };
    // Only the bearing and distance of the design are shown; the coordinates bound further down
    // are those of the measurement and the station.
    const FieldT distances[] = {
        {10104, &c.m_deltaHorizDist}, {10105, &c.m_deltaAlong},     {10106, &c.m_deltaAcross},
        {10107, &c.m_deltaHeight},    {10109, &c.m_polarDistance},  {10112, &c.m_slopeDistAtDistance},
        {10113, &c.m_slopeDistKept},  {10114, &c.m_slopeDist},      {10115, &c.m_horizDist},
        {10122, &c.m_instrumentHeight},
    };
    for (const FieldT& f : distances)
        bindDistance(f.id, f.value);
    bindAngle(10108, &c.m_polarBearing, 0);
    bindAngle(10110, &c.m_hz, 21);
    bindAngle(10111, &c.m_v, 22);
    const FieldT coordinates[] = {
        {10116, &c.m_measured.e}, {10117, &c.m_measured.n}, {10118, &c.m_measured.h},
        {10119, &c.m_station.e},  {10120, &c.m_station.n},  {10121, &c.m_station.h},
    };
    for (const FieldT& f : coordinates)
        bindCoordinate(f.id, f.value);
}

// Coordinate designs are refused here with false, as are other requests without polar values or a
// height. Request 0 reads all three values, and a reflector height is accepted without reading
// any.
bool RsoGeometryStakeoutDlgC::readDesign(std::int32_t request)
{
    StakeoutCalcC& c = *m_calc;
    const bool polar =
        request == 0 || request == REMOTE_REQUEST_DESIGN_POLAR || request == REMOTE_REQUEST_DESIGN_POLAR_HEIGHT;
    const bool height = request == 0 || request == REMOTE_REQUEST_DESIGN_HEIGHT ||
                        request == REMOTE_REQUEST_DESIGN_POLAR_HEIGHT;
    if (!polar && !height && request != REMOTE_REQUEST_REFLECTOR_HEIGHT)
        return false;
    if (polar)
    {
        const double direction = readTempValue(24);
        const double distance = readTempValue(34);
        // Direction and distance count only together, so one missing value makes both invalid.
        const bool both = isValidDouble(direction) && isValidDouble(distance);
        c.m_polarBearing = both ? direction : INVALID_DOUBLE;
        c.m_polarDistance = both ? distance : INVALID_DOUBLE;
    }
    // A polar design without a height clears the one kept from the design before, whereas a height
    // alone leaves bearing and distance as they are.
    if (height)
        c.m_polarTarget.h = readTempValue(83);
    else if (request == REMOTE_REQUEST_DESIGN_POLAR)
        c.m_polarTarget.h = INVALID_DOUBLE;
    return true;
}

void RsoGeometryStakeoutDlgC::recompute()
{
    m_calc->updateAndComputeElements();
}
