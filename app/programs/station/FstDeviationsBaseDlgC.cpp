/*
 * Builds the standard deviations page two dialogs share, from a base id and a softkey table. The
 * fields show either the live solution or a copy taken at construction, while the two count texts
 * are members that refreshTexts fills. Escape and the softkeys leave through the results base
 * class.
 */
#include "app/programs/station/FstDeviationsBaseDlgC.h"

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/programs/station/FreeStationDataT.h"

// Field ids are offsets from the dialog id: for 3620 the station is 3621, the deviations 3622 to
// 3624, the orientation 3625, the counts 3626 and 3627, and the bar 3628.
FstDeviationsBaseDlgC::FstDeviationsBaseDlgC(std::int16_t dialogId, FreeStationDataT& data, bool snapshot,
                                             const SoftkeyValueT* keys, int keyCount)
    : FstResultsBaseDlgC(dialogId, data, static_cast<std::int16_t>(dialogId + 8)),
      m_values{data.solution.sdEasting, data.solution.sdNorthing, data.solution.sdHeight,
               data.solution.sdOrientation}
{
    StationSolutionT& s = data.solution;
    double* shown[4] = {&s.sdEasting, &s.sdNorthing, &s.sdHeight, &s.sdOrientation};
    // The copy was filled in the initializer list, before this body runs. Redirecting the pointers
    // to it keeps the shown deviations unchanged when the solution is computed again; the station
    // id stays live either way.
    if (snapshot)
        for (int i = 0; i < 4; ++i)
            shown[i] = &m_values[i];
    m_station = new PointNoAdgC(static_cast<std::int16_t>(dialogId + 1), &s.stationId, nullptr);
    for (int i = 0; i < 3; ++i)
        m_deviations[i] =
            new DistanceAdgC(static_cast<std::int16_t>(dialogId + 2 + i), shown[i], nullptr, 0, INVALID_DOUBLE);
    m_orientation = new AngleDifferenceAdgC(static_cast<std::int16_t>(dialogId + 5), shown[3], nullptr, 0);
    m_countFields[0] = new StringAdgC(static_cast<std::int16_t>(dialogId + 6), &m_count, nullptr);
    m_countFields[1] = new StringAdgC(static_cast<std::int16_t>(dialogId + 7), &m_zero, nullptr);
    addSoftkeys(keys, keyCount);
    // Called from a constructor, this runs the version of this class even if a derived class
    // overrides it.
    refreshTexts();
}

FstDeviationsBaseDlgC::~FstDeviationsBaseDlgC()
{
    // Hidden before the fields are deleted, so that none of them is on show when it goes.
    hide();
    for (StringAdgC* field : m_countFields)
        delete field;
    delete m_orientation;
    for (DistanceAdgC* field : m_deviations)
        delete field;
    delete m_station;
}

void FstDeviationsBaseDlgC::onKey(const KeyEvtC& key, CommandC*& command)
{
    // A command that is already pending is kept, and escape then has no effect.
    if (command == nullptr && key.getKeyCode() == KEY_ESC)
        leaveWith(4, command);
}

void FstDeviationsBaseDlgC::refreshTexts()
{
    formatCounts(m_count, m_zero);
}

bool FstDeviationsBaseDlgC::isUsable() const
{
    return FstResultsBaseDlgC::isUsable() && m_station->isUsable() && m_deviations[0]->isUsable() &&
           m_deviations[1]->isUsable() && m_deviations[2]->isUsable() && m_orientation->isUsable();
}
