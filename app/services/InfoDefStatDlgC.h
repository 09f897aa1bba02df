#pragma once
#include "app/adgets/DistanceAdgC.h"
#include "app/services/TableMsgBoxC.h"

// Message box 6290: the default station was set; shows its height (0.0)
// and the instrument height (system value 88), and closes after 800 ms.
class InfoDefStatDlgC : public TableMsgBoxC
{
public:
    InfoDefStatDlgC();
    ~InfoDefStatDlgC() override;

    double getStationHeight() const { return m_stationHeight; }
    double getInstrumentHeight() const { return m_instrumentHeight; }

private:
    double m_stationHeight;
    double m_instrumentHeight;
    DistanceAdgC m_stationField;
    DistanceAdgC m_instrumentField;
};
