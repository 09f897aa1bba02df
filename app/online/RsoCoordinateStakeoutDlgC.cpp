#include "app/online/RsoCoordinateStakeoutDlgC.h"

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

RsoCoordinateStakeoutDlgC::RsoCoordinateStakeoutDlgC(RemoteStakeoutApplC* application)
    : RsoStakeoutDlgC(DIALOG_ID, application, DIALOG_ID)
{
    StakeoutCalcC& c = *m_calc;
    m_pointIdField = new PointNoAdgC(10051, &c.m_targetId, nullptr);
    DistanceAdgC* height = new DistanceAdgC(REFLECTOR_HEIGHT, &c.m_reflectorHeight, &m_handledCommand, 0, 0.0);
    setReflectorHeightField(height);
    m_deltaHzField = new AngleDifferenceAdgC(10053, &c.m_deltaHz, nullptr, 0);
    struct DistanceT
    {
        std::int16_t id;
        double* value;
    };
    const DistanceT distances[DISTANCE_FIELDS] = {
        {REFLECTOR_HEIGHT, nullptr},       {10054, &c.m_deltaHorizDist},      {10055, &c.m_deltaAlong},
        {10056, &c.m_deltaAcross},         {10057, &c.m_deltaEasting},        {10058, &c.m_deltaNorthing},
        {10059, &c.m_deltaHeight},         {10062, &c.m_slopeDistAtDistance}, {10063, &c.m_slopeDistKept},
        {10064, &c.m_slopeDist},           {10065, &c.m_heightDiffAtDistance}, {10067, &c.m_stationTargetDist},
        {10074, &c.m_instrumentHeight},
    };
    m_distanceFields[0] = height;
    for (int i = 1; i < DISTANCE_FIELDS; ++i)
        m_distanceFields[i] = new DistanceAdgC(distances[i].id, distances[i].value, nullptr, 0, INVALID_DOUBLE);
    m_angleFields[0] = new AngleAdgC(10060, &c.m_hz, nullptr, 21);
    m_angleFields[1] = new AngleAdgC(10061, &c.m_v, nullptr, 22);
    m_angleFields[2] = new AngleAdgC(10066, &c.m_targetAzimuth, nullptr, 0);
    double* const coordinates[COORDINATE_FIELDS] = {&c.m_measured.e, &c.m_measured.n, &c.m_measured.h,
                                                    &c.m_station.e,  &c.m_station.n,  &c.m_station.h,
                                                    &c.m_target.e,   &c.m_target.n,   &c.m_target.h};
    const std::int16_t coordinateIds[COORDINATE_FIELDS] = {10068, 10069, 10070, 10071, 10072,
                                                           10073, 10078, 10079, 10080};
    for (int i = 0; i < COORDINATE_FIELDS; ++i)
        m_coordinateFields[i] = new CoordinateAdgC(coordinateIds[i], coordinates[i], nullptr, 0, INVALID_DOUBLE);
    m_ppmField = new NumericAdgC(10075, &c.m_atmosphericPpm, nullptr);
    m_prismField = new DistanceAdgC(10076, &c.m_prismConstant, nullptr, 0, INVALID_DOUBLE);
    m_textField = new StringAdgC(10077, &c.m_coordSourceText, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    m_softkeys->addSoftkey(KEY_END, &m_endCommand);
}

RsoCoordinateStakeoutDlgC::~RsoCoordinateStakeoutDlgC()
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

bool RsoCoordinateStakeoutDlgC::adgetsUsable() const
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
        const bool both = isValidDouble(e) && isValidDouble(n);
        c.m_target.e = both ? e : INVALID_DOUBLE;
        c.m_target.n = both ? n : INVALID_DOUBLE;
    }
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
