#include "app/online/RsoGeometryStakeoutDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/online/RemoteStakeoutApplC.h"
#include "app/online/RemoteWords.h"
#include "platform/CoreTypes.h"

RsoGeometryStakeoutDlgC::RsoGeometryStakeoutDlgC(RemoteStakeoutApplC* application)
    : RsoStakeoutDlgC(DIALOG_ID, application, 0)
{
    StakeoutCalcC& c = *m_calc;
    m_pointIdField = new PointNoAdgC(10101, &c.m_targetId, nullptr);
    DistanceAdgC* height = new DistanceAdgC(REFLECTOR_HEIGHT, &c.m_reflectorHeight, &m_handledCommand, 0, 0.0);
    setReflectorHeightField(height);
    m_deltaHzField = new AngleDifferenceAdgC(10103, &c.m_deltaHz, nullptr, 0);
    struct DistanceT
    {
        std::int16_t id;
        double* value;
    };
    const DistanceT distances[DISTANCE_FIELDS] = {
        {REFLECTOR_HEIGHT, nullptr},         {10104, &c.m_deltaHorizDist}, {10105, &c.m_deltaAlong},
        {10106, &c.m_deltaAcross},           {10107, &c.m_deltaHeight},    {10109, &c.m_polarDistance},
        {10112, &c.m_slopeDistAtDistance},   {10113, &c.m_slopeDistKept},  {10114, &c.m_slopeDist},
        {10115, &c.m_horizDist},             {10122, &c.m_instrumentHeight},
    };
    m_distanceFields[0] = height;
    for (int i = 1; i < DISTANCE_FIELDS; ++i)
        m_distanceFields[i] = new DistanceAdgC(distances[i].id, distances[i].value, nullptr, 0, INVALID_DOUBLE);
    m_angleFields[0] = new AngleAdgC(10108, &c.m_polarBearing, nullptr, 0);
    m_angleFields[1] = new AngleAdgC(10110, &c.m_hz, nullptr, 21);
    m_angleFields[2] = new AngleAdgC(10111, &c.m_v, nullptr, 22);
    double* const coordinates[COORDINATE_FIELDS] = {&c.m_measured.e, &c.m_measured.n, &c.m_measured.h,
                                                    &c.m_station.e,  &c.m_station.n,  &c.m_station.h};
    const std::int16_t coordinateIds[COORDINATE_FIELDS] = {10116, 10117, 10118, 10119, 10120, 10121};
    for (int i = 0; i < COORDINATE_FIELDS; ++i)
        m_coordinateFields[i] = new CoordinateAdgC(coordinateIds[i], coordinates[i], nullptr, 0, INVALID_DOUBLE);
    m_ppmField = new NumericAdgC(10123, &c.m_atmosphericPpm, nullptr);
    m_prismField = new DistanceAdgC(10124, &c.m_prismConstant, nullptr, 0, INVALID_DOUBLE);
    m_textField = new StringAdgC(10125, &c.m_coordSourceText, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    m_softkeys->addSoftkey(KEY_END, &m_endCommand);
}

RsoGeometryStakeoutDlgC::~RsoGeometryStakeoutDlgC()
{
    hide();
    delete m_softkeys;
    delete m_textField;
    delete m_prismField;
    delete m_ppmField;
    for (CoordinateAdgC* field : m_coordinateFields)
        delete field;
    for (AngleAdgC* field : m_angleFields)
        delete field;
    for (DistanceAdgC* field : m_distanceFields)
        delete field;
    delete m_deltaHzField;
    delete m_pointIdField;
}

bool RsoGeometryStakeoutDlgC::adgetsUsable() const
{
    bool usable = m_pointIdField->isUsable() && m_deltaHzField->isUsable() && m_ppmField->isUsable() &&
                  m_prismField->isUsable() && m_textField->isUsable() && m_softkeys->isUsable();
    for (const DistanceAdgC* field : m_distanceFields)
        usable = usable && field->isUsable();
    for (const AngleAdgC* field : m_angleFields)
        usable = usable && field->isUsable();
    for (const CoordinateAdgC* field : m_coordinateFields)
        usable = usable && field->isUsable();
    return usable;
}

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
        const bool both = isValidDouble(direction) && isValidDouble(distance);
        c.m_polarBearing = both ? direction : INVALID_DOUBLE;
        c.m_polarDistance = both ? distance : INVALID_DOUBLE;
    }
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
