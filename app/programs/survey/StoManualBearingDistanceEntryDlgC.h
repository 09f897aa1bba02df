#pragma once
#include <cstdint>

#include "app/framework/UserDialogAdgC.h"
#include "app/programs/survey/StoCmdC.h"

class AngleAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StakeOutApplC;

// The target typed as bearing and distance from the station (4200): point
// id, bearing, horizontal distance. Accepted as soon as all three hold a
// value, from a committed field or the accept softkey; back returns without
// a new target.
class StoManualBearingDistanceEntryDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4200;
    static constexpr std::int16_t POINT_ID = 4201;
    static constexpr std::int16_t BEARING = 4202;
    static constexpr std::int16_t DISTANCE = 4203;
    static constexpr std::int16_t SOFTKEYS = 4204;
    static constexpr std::int16_t KEY_BACK = 4205;
    static constexpr std::int16_t KEY_ACCEPT = 4206;

    explicit StoManualBearingDistanceEntryDlgC(StakeOutApplC* application);
    ~StoManualBearingDistanceEntryDlgC() override;
    StoManualBearingDistanceEntryDlgC(const StoManualBearingDistanceEntryDlgC&) = delete;
    StoManualBearingDistanceEntryDlgC& operator=(const StoManualBearingDistanceEntryDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;
    virtual bool isPointReady() const;

private:
    void onKey(EventC* event, CommandC*& command);
    void onEntryCommand(CommandC*& command);
    // Takes the typed target when complete (result 2), else a NopCmdC.
    void acceptPolarEntry(CommandC*& command);

    StakeOutApplC* m_appl;
    std::int32_t m_result;
    bool m_firstActivation;
    bool m_inActivation;
    bool m_secondFlag;
    StoCmdC m_softkeyCommand;
    PointNoAdgC* m_pointIdField;
    AngleAdgC* m_bearingField;
    DistanceAdgC* m_distanceField;
    SoftkeysAdgC* m_softkeys;
};
