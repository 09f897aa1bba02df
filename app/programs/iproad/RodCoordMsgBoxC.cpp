/*
 * Ties five value widgets to the five public numbers of the box, so what the caller stores there
 * before running it is what the widgets show; they live from construction until the box has been
 * hidden and destroyed.
 */
#include "app/programs/iproad/RodCoordMsgBoxC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/programs/iproad/RodMsgBoxTable.h"
#include "platform/CoreTypes.h"

RodCoordMsgBoxC::RodCoordMsgBoxC()
    : TableMsgBoxC(rodMsgBoxTable().get(BOX_ID)), m_chainage(INVALID_DOUBLE), m_northing(INVALID_DOUBLE),
      m_easting(INVALID_DOUBLE), m_offset(INVALID_DOUBLE), m_offsetAngle(INVALID_DOUBLE)
{
    // Each widget keeps working on the address of a member, so the box must stay in place while
    // they exist.
    m_chainageField = new CoordinateAdgC(CHAINAGE, &m_chainage, nullptr, 0, INVALID_DOUBLE);
    m_northingField = new CoordinateAdgC(NORTHING, &m_northing, nullptr, 0, INVALID_DOUBLE);
    m_eastingField = new CoordinateAdgC(EASTING, &m_easting, nullptr, 0, INVALID_DOUBLE);
    m_offsetField = new DistanceAdgC(OFFSET, &m_offset, nullptr, 0, INVALID_DOUBLE);
    m_offsetAngleField = new AngleAdgC(OFFSET_ANGLE, &m_offsetAngle, nullptr, 0);
}

RodCoordMsgBoxC::~RodCoordMsgBoxC()
{
    // The widgets point at the fields: they go first.
    hide();
    delete m_offsetAngleField;
    delete m_offsetField;
    delete m_eastingField;
    delete m_northingField;
    delete m_chainageField;
}
