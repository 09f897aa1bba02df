#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/programs/station/FstResultsBaseDlgC.h"

class AngleDifferenceAdgC;
class DistanceAdgC;
class PointNoAdgC;
class StringAdgC;

// The standard deviations page the deviation (3620) and tolerance-exceeded
// (3520) dialogs share: station id at dialog id + 1, the deviations of east,
// north and height at + 2 to + 4, the orientation's at + 5, the count texts
// at + 6 and + 7, the softkey bar at + 8; escape leaves with 4.
class FstDeviationsBaseDlgC : public FstResultsBaseDlgC
{
public:
    // snapshot: show a copy of the deviations as they were when built, not
    // the live solution.
    FstDeviationsBaseDlgC(std::int16_t dialogId, FreeStationDataT& data, bool snapshot, const SoftkeyValueT* keys,
                          int keyCount);
    ~FstDeviationsBaseDlgC() override;

    bool isUsable() const override;

protected:
    void onKey(const KeyEvtC& key, CommandC*& command) override;
    void refreshTexts() override;

private:
    double m_values[4];
    FixStringT m_count;
    FixStringT m_zero;
    PointNoAdgC* m_station;
    DistanceAdgC* m_deviations[3];
    AngleDifferenceAdgC* m_orientation;
    StringAdgC* m_countFields[2];
};
