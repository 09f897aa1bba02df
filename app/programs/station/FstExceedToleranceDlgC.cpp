#include "app/programs/station/FstExceedToleranceDlgC.h"

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/programs/station/FreeStationDataT.h"

namespace
{
const FstResultsBaseDlgC::SoftkeyValueT FSTEXCEED_SOFTKEYS[] = {{3529, 1}, {3530, 10}};
} // namespace

FstExceedToleranceDlgC::FstExceedToleranceDlgC(FreeStationDataT& data)
    : FstResultsBaseDlgC(DIALOG_ID, data, 3528),
      m_values{data.solution.sdEasting, data.solution.sdNorthing, data.solution.sdHeight,
               data.solution.sdOrientation}
{
    m_station = new PointNoAdgC(3521, &data.solution.stationId, nullptr);
    for (int i = 0; i < 3; ++i)
        m_deviations[i] = new DistanceAdgC(static_cast<std::int16_t>(3522 + i), &m_values[i], nullptr, 0,
                                           INVALID_DOUBLE);
    m_orientation = new AngleDifferenceAdgC(3525, &m_values[3], nullptr, 0);
    m_countFields[0] = new StringAdgC(3526, &m_count, nullptr);
    m_countFields[1] = new StringAdgC(3527, &m_zero, nullptr);
    addSoftkeys(FSTEXCEED_SOFTKEYS, 2);
    refreshTexts();
}

FstExceedToleranceDlgC::~FstExceedToleranceDlgC()
{
    hide();
    for (StringAdgC* field : m_countFields)
        delete field;
    delete m_orientation;
    for (DistanceAdgC* field : m_deviations)
        delete field;
    delete m_station;
}

void FstExceedToleranceDlgC::onKey(const KeyEvtC& key, CommandC*& command)
{
    if (command == nullptr && key.getKeyCode() == KEY_ESC)
        leaveWith(4, command);
}

void FstExceedToleranceDlgC::refreshTexts()
{
    formatCounts(m_count, m_zero);
}

bool FstExceedToleranceDlgC::isUsable() const
{
    return FstResultsBaseDlgC::isUsable() && m_station->isUsable() && m_deviations[0]->isUsable() &&
           m_deviations[1]->isUsable() && m_deviations[2]->isUsable() && m_orientation->isUsable();
}
