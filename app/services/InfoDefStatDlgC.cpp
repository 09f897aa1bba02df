#include "app/services/InfoDefStatDlgC.h"

#include "app/services/MeasuredValues.h"
#include "app/services/SystemMsgBoxTable.h"

InfoDefStatDlgC::InfoDefStatDlgC()
    : TableMsgBoxC(systemMsgBoxTable().get(6290)), m_stationHeight(0.0), m_instrumentHeight(0.0),
      m_stationField(6291, &m_stationHeight, nullptr, 0, 0.0),
      m_instrumentField(6292, &m_instrumentHeight, nullptr, 0, 0.0)
{
    double display = 0.0;
    getSysValueOrInvalid(88, VALUE_CURRENT, display, m_instrumentHeight);
}

InfoDefStatDlgC::~InfoDefStatDlgC() = default;
