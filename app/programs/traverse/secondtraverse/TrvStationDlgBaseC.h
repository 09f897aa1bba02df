#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/services/PointLookupC.h"

class TrvApplC;
struct TrvWorkDataT;

// What the first- and last-station dialogs of the second traverse share: a
// station and a target taken from the job's sets-of-angles results (left
// and right step through them), the azimuth between them computed from the
// job's fixed points or typed, and the point search for the focused field.
class TrvStationDlgBaseC : public UserDialogAdgC
{
public:
    struct IdsT
    {
        std::int16_t dialog;
        std::int16_t stationList;
        std::int16_t targetList;
        std::int16_t angle;
        std::int16_t softkeyBar;
        std::int16_t searchKey;
        std::int16_t goKey;
    };

    ~TrvStationDlgBaseC() override;
    TrvStationDlgBaseC(const TrvStationDlgBaseC&) = delete;
    TrvStationDlgBaseC& operator=(const TrvStationDlgBaseC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    FixStringT& jobName() { return m_jobName; }
    FixStringT& stationId() { return m_stationId; }
    FixStringT& targetId() { return m_targetId; }
    double& azimuth() { return m_azimuth; }
    bool isSearchStarted() const { return m_searchStarted != 0; }

    // The azimuth from the station to the target when both are fixed points
    // of the working job, else without value.
    void recomputeAzimuth();

protected:
    TrvStationDlgBaseC(TrvApplC* application, const IdsT& ids);

    // The stored results of the job (station and target ids in record
    // order), read again for a new job.
    void loadResults(const FixStringT& jobName);
    // Left (backward) or right (forward) on a list; true when handled.
    virtual bool stepList(std::int16_t listId, bool forward);
    void stepStation(bool forward);
    void stepTarget(bool forward);
    // The escape, the go softkey (its checks and the next dialog).
    virtual CommandC* onEscape() = 0;
    virtual void onGo(CommandC*& command) = 0;
    // After the point search: the found id (once) into the field that had
    // the focus when it started, and the azimuth again.
    void takeSearchResult();
    bool isFocused(std::int16_t adgetId) const;
    TrvWorkDataT& work();

    TrvApplC* m_application;
    IdsT m_ids;
    FixStringT m_jobName;
    FixStringT m_stationId;
    FixStringT m_targetId;
    double m_azimuth;
    UserDlgCmdC m_command;
    SelectionListAdgC m_stationList;
    SelectionListAdgC m_targetList;
    AngleAdgC m_angle;
    SoftkeysAdgC m_softkeys;
    PointLookupC m_lookup;
    std::uint8_t m_searchStarted;
    std::uint8_t m_searchPending;
    std::uint8_t m_initialised;
    std::uint8_t m_boxOpen;
    std::int16_t m_searchField;
    std::int32_t m_lastKey;
    std::vector<std::string> m_resultStations;
    std::vector<std::string> m_resultTargets;
    // Positions of the station and the target lists in the results.
    int m_stationAt;
    int m_targetAt;
};
