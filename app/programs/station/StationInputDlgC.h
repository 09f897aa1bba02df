#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "platform/CoreTypes.h"

class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;

// What the station input edits, and what it read when it opened.
struct StationInputT
{
    FixStringT pointId;
    FixStringT code;
    double instrumentHeight = INVALID_DOUBLE;
    double easting = INVALID_DOUBLE;
    double northing = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    FixStringT openingPointId;
    FixStringT openingCode;
    double openingInstrumentHeight = INVALID_DOUBLE;
    double openingEasting = INVALID_DOUBLE;
    double openingNorthing = INVALID_DOUBLE;
    double openingHeight = INVALID_DOUBLE;
    std::uint8_t programCode = 255;
    std::uint8_t secondCode = 255;
};

// The station input (dialog 700): the station's point id, code, instrument
// height and coordinates, written to the instrument and recorded in the
// current job when accepted. Opened over a program's dialog; closes itself.
class StationInputDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 700;
    static constexpr std::int16_t SOFTKEY_BAR = 707;
    static constexpr std::int16_t SOFTKEY_CANCEL = 708;
    static constexpr std::int16_t SOFTKEY_ACCEPT = 709;

    StationInputDlgC(std::uint8_t programCode, std::uint8_t secondCode);
    ~StationInputDlgC() override;
    StationInputDlgC(const StationInputDlgC&) = delete;
    StationInputDlgC& operator=(const StationInputDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    // Writes the entry (when it changed or the job lacks it) and records the
    // station; false keeps the dialog open.
    bool accept();
    StationInputT& getInput() { return m_input; }

private:
    void close(CommandC*& command);

    StationInputT m_input;
    UserCmdC m_command;
    PointNoAdgC* m_pointIdField;
    StringAdgC* m_codeField;
    DistanceAdgC* m_instrumentHeightField;
    CoordinateAdgC* m_eastingField;
    CoordinateAdgC* m_northingField;
    DistanceAdgC* m_heightField;
    SoftkeysAdgC* m_softkeys;
};

// The two job checks of the program set-up: the current job (system text
// 913) is a usable name and holds a corrections record; it holds a station
// record of the current station (system text 912).
bool isCurrentJobWithCorrections();
bool isCurrentStationInJob();
