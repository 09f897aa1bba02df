#pragma once
#include "app/programs/station/FstResultsBaseDlgC.h"

class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class StringAdgC;

// The free station's results (dialog 3800): station id, coordinates and
// instrument height, the number of targets. Residuals (0), measure (4),
// deviations (1), store (10); escape measures, enter stores.
class FstResultsDlgC : public FstResultsBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3800;

    explicit FstResultsDlgC(FreeStationDataT& data);
    ~FstResultsDlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool isUsable() const override;

protected:
    void onKey(const KeyEvtC& key, CommandC*& command) override;
    void refreshTexts() override;

private:
    FixStringT m_count;
    FixStringT m_zero;
    PointNoAdgC* m_station;
    CoordinateAdgC* m_coordinates[3];
    DistanceAdgC* m_instrumentHeight;
    StringAdgC* m_countFields[2];
};
