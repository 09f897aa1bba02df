/*
 * Shows two check values in a box: each field is built on the address of a member, so setValues
 * has nothing to change but the members.
 */
#include "app/programs/iproad/RodRHCMsgBoxC.h"

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/programs/iproad/RodMsgBoxTable.h"

RodRHCMsgBoxC::RodRHCMsgBoxC()
    : TableMsgBoxC(rodMsgBoxTable().get(BOX_ID)), m_azimuthBreak(0.0), m_lengthDiscrepancy(0.0)
{
    m_azimuthField = new AngleDifferenceAdgC(AZIMUTH_BREAK, &m_azimuthBreak, nullptr, 0);
    m_lengthField = new DistanceAdgC(LENGTH_DISCREPANCY, &m_lengthDiscrepancy, nullptr, 0, 0.0);
}

RodRHCMsgBoxC::~RodRHCMsgBoxC()
{
    // The widgets point at the fields: they go first.
    hide();
    delete m_lengthField;
    delete m_azimuthField;
}

void RodRHCMsgBoxC::setValues(double azimuthBreak, double lengthDiscrepancy)
{
    // The two fields hold the addresses of these members; no redraw is asked for here.
    m_azimuthBreak = azimuthBreak;
    m_lengthDiscrepancy = lengthDiscrepancy;
}
