#pragma once
#include "app/programs/station/FstResultsBaseDlgC.h"

class AngleDifferenceAdgC;
class DistanceAdgC;
class PointNoAdgC;
class StringAdgC;

// Shown in place of the results when a standard deviation exceeds its
// tolerance (dialog 3520): the deviations of the computation it was built
// after. Leave (1), results (10); escape (4) does nothing.
class FstExceedToleranceDlgC : public FstResultsBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3520;

    explicit FstExceedToleranceDlgC(FreeStationDataT& data);
    ~FstExceedToleranceDlgC() override;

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
