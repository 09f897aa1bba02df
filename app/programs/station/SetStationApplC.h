#pragma once
#include <cstdint>

#include "app/framework/UserApplicationC.h"
#include "app/programs/station/StationTexts.h"
#include "app/services/PointLookupC.h"

class DialogAdgC;

// Set station: the instrument is set up on a known point of the job, found
// through the point search, with its instrument height entered or taken
// from the height transfer. States: 0 reload, 1 point id, 2 instrument
// height, 3 confirmation (4 enters it after a completed height transfer),
// 5 end. The station is written only when the confirmation closes; its
// records carry the code of the program that asked for the set-up.
class SetStationApplC : public UserApplicationC
{
public:
    static constexpr int STATE_RELOAD = 0;
    static constexpr int STATE_POINT_ID = 1;
    static constexpr int STATE_HEIGHT = 2;
    static constexpr int STATE_CONFIRM = 3;
    static constexpr int STATE_TRANSFERRED = 4;
    static constexpr int STATE_END = 5;
    static constexpr std::uint8_t SUB_ID = 102;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    static constexpr std::size_t TEXT_SIZE = stationtext::STATION_TEXT_SIZE;
    // The height transfer sets it to 1.0 when its result is set.
    static constexpr unsigned short TRANSFER_DONE_ENTRY = 1010;

    explicit SetStationApplC(std::uint8_t applicationCode);
    ~SetStationApplC() override;
    SetStationApplC(const SetStationApplC&) = delete;
    SetStationApplC& operator=(const SetStationApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;

    void gotoState(int next);
    void onDialogClosed(CommandC*& command);
    void loadSystemValues();
    void saveSystemValues();
    // The confirmed station: its code records and the station record in one
    // transaction, all or nothing (a failure shows the memory box, false).
    bool storeStation();
    // The active code's scheme and value; false when one could not be
    // stored (no box), true when stored or there is none to store.
    bool storeStationCode();
    // False when the record could not be stored (the memory box was shown).
    bool storeStationRecord();
    void takeLookupResult();
    void checkHeightTransferDone();
    bool readStationPoint(const FSRecordRefT& ref);

    int getState() const { return m_state; }
    bool isRunning() const { return m_running != 0; }
    DialogAdgC* getCurrentDialog() const { return m_current; }
    PointLookupC& getPointLookup() { return m_lookup; }
    const char* getPointId() const { return m_pointId; }
    const char* getCode() const { return m_code; }
    double getEasting() const { return m_easting; }
    double getNorthing() const { return m_northing; }
    double getHeight() const { return m_height; }
    double getInstrumentHeight() const { return m_instrumentHeight; }
    double getReflectorHeight() const { return m_reflectorHeight; }

private:
    void leaveState(int next);
    void enterState(int state);
    void dropCurrent();
    // The chosen point and height before the height transfer runs above,
    // which reads its station from the system values.
    void writeChosenPoint();
    void startHeightTransfer(CommandC*& command);

    int m_state;
    std::uint8_t m_running;
    DialogAdgC* m_current;
    char m_jobName[TEXT_SIZE];
    char m_pointId[TEXT_SIZE];
    char m_code[TEXT_SIZE];
    double m_easting;
    double m_northing;
    double m_height;
    double m_instrumentHeight;
    double m_reflectorHeight;
    std::uint8_t m_applicationCode;
    PointLookupC m_lookup;
};
