/*
 * Keeps the displayed values as plain members that heap-allocated fields reach by pointer; the
 * dialog deletes those fields itself, which is why it cannot be copied.
 */
#pragma once
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class CoordinateAdgC;
class DistanceAdgC;
class HgtApplC;
class PointNoAdgC;
class SoftkeysAdgC;

// The station dialog (5000), over the target dialog: the station and its
// instrument height, which 5007 writes (value 88) before it closes; 5008
// and escape close it without writing.
class HgtStationDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5000;
    static constexpr std::int16_t STATION_FIELD = 5001;
    static constexpr std::int16_t INSTRUMENT_FIELD = 5002;
    static constexpr std::int16_t SOFTKEY_BAR = 5006;
    static constexpr std::int16_t KEY_SET = 5007;
    static constexpr std::int16_t KEY_CLOSE = 5008;

    explicit HgtStationDlgC(HgtApplC& application);
    ~HgtStationDlgC() override;
    HgtStationDlgC(const HgtStationDlgC&) = delete;
    HgtStationDlgC& operator=(const HgtStationDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // Changes the shown value alone; device and model follow when 5007 is pressed.
    void setInstrumentHeight(double value) { m_instrumentHeight = value; }

private:
    void close(CommandC*& command);

    HgtApplC& m_app;
    FixStringT m_stationId;
    double m_instrumentHeight;
    // Values 84 to 86: the first two go to m_coordinateFields, the third to m_heightField.
    double m_coordinates[3];
    // Shared by the height field and both softkeys; filterCommand recognizes it by its value 5000.
    UserCmdC m_command;
    PointNoAdgC* m_stationField;
    DistanceAdgC* m_instrumentField;
    CoordinateAdgC* m_coordinateFields[2];
    DistanceAdgC* m_heightField;
    SoftkeysAdgC* m_softkeys;
};
