#pragma once
#include "app/services/TableMsgBoxC.h"

class CoordinateAdgC;

// Box 12695: the vertical alignment does not fit (it did not load whole);
// shows the chainage where the loaded profile ends.
class Road3DStationMismatchDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12695;
    static constexpr std::int16_t CHAINAGE = 12696;

    explicit Road3DStationMismatchDlgC(double chainage);
    ~Road3DStationMismatchDlgC() override;
    Road3DStationMismatchDlgC(const Road3DStationMismatchDlgC&) = delete;
    Road3DStationMismatchDlgC& operator=(const Road3DStationMismatchDlgC&) = delete;

    double getChainage() const { return m_chainage; }

private:
    double m_chainage;
    CoordinateAdgC* m_chainageField;
};
