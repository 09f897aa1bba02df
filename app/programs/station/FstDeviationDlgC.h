#pragma once
#include "app/programs/station/FstResultsBaseDlgC.h"

class AngleDifferenceAdgC;
class DistanceAdgC;
class PointNoAdgC;
class StringAdgC;

// The standard deviations of the free station (dialog 3620). Results (4),
// residuals (1), store (10); escape goes back to the results.
class FstDeviationDlgC : public FstResultsBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3620;

    explicit FstDeviationDlgC(FreeStationDataT& data);
    ~FstDeviationDlgC() override;

    bool isUsable() const override;

protected:
    void onKey(const KeyEvtC& key, CommandC*& command) override;
    void refreshTexts() override;

private:
    FixStringT m_count;
    FixStringT m_zero;
    PointNoAdgC* m_station;
    DistanceAdgC* m_deviations[3];
    AngleDifferenceAdgC* m_orientation;
    StringAdgC* m_countFields[2];
};
