/*
 * Fills the box from row 12695 of the message table and adds a field for the chainage.
 */
#include "app/programs/roads/road3d/Road3DStationMismatchDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"
#include "platform/CoreTypes.h"

Road3DStationMismatchDlgC::Road3DStationMismatchDlgC(double chainage)
    : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)), m_chainage(chainage)
{
    // Bound to the member, not to the parameter, which is gone after construction.
    m_chainageField = new CoordinateAdgC(CHAINAGE, &m_chainage, nullptr, 0, INVALID_DOUBLE);
}

Road3DStationMismatchDlgC::~Road3DStationMismatchDlgC()
{
    // The widget points at the field: it goes first.
    hide();
    delete m_chainageField;
}
