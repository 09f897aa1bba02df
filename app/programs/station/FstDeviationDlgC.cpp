#include "app/programs/station/FstDeviationDlgC.h"

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/programs/station/FreeStationDataT.h"

namespace
{
const FstResultsBaseDlgC::SoftkeyValueT FSTDEVIATION_SOFTKEYS[] = {{3629, 4}, {3630, 1}, {3631, 10}};
} // namespace

FstDeviationDlgC::FstDeviationDlgC(FreeStationDataT& data) : FstResultsBaseDlgC(DIALOG_ID, data, 3628)
{
    StationSolutionT& s = data.solution;
    m_station = new PointNoAdgC(3621, &s.stationId, nullptr);
    m_deviations[0] = new DistanceAdgC(3622, &s.sdEasting, nullptr, 0, INVALID_DOUBLE);
    m_deviations[1] = new DistanceAdgC(3623, &s.sdNorthing, nullptr, 0, INVALID_DOUBLE);
    m_deviations[2] = new DistanceAdgC(3624, &s.sdHeight, nullptr, 0, INVALID_DOUBLE);
    m_orientation = new AngleDifferenceAdgC(3625, &s.sdOrientation, nullptr, 0);
    m_countFields[0] = new StringAdgC(3626, &m_count, nullptr);
    m_countFields[1] = new StringAdgC(3627, &m_zero, nullptr);
    addSoftkeys(FSTDEVIATION_SOFTKEYS, 3);
    refreshTexts();
}

FstDeviationDlgC::~FstDeviationDlgC()
{
    hide();
    for (StringAdgC* field : m_countFields)
        delete field;
    delete m_orientation;
    for (DistanceAdgC* field : m_deviations)
        delete field;
    delete m_station;
}

void FstDeviationDlgC::onKey(const KeyEvtC& key, CommandC*& command)
{
    if (command == nullptr && key.getKeyCode() == KEY_ESC)
        leaveWith(4, command);
}

void FstDeviationDlgC::refreshTexts()
{
    formatCounts(m_count, m_zero);
}

bool FstDeviationDlgC::isUsable() const
{
    return FstResultsBaseDlgC::isUsable() && m_station->isUsable() && m_deviations[0]->isUsable() &&
           m_deviations[1]->isUsable() && m_deviations[2]->isUsable() && m_orientation->isUsable();
}
