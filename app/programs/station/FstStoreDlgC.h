#pragma once
#include <cstdint>

#include "app/framework/EventTimerT.h"
#include "app/programs/station/FstResultsBaseDlgC.h"

class ApplicationC;

// Stores the free station (dialog 3880): when its timer fires, or when the
// operator does not wait for it (3882), the station and orientation are set
// in the instrument and the records written to the job, both or neither
// before the program ends; 3883 leaves without either.
class FstStoreDlgC : public FstResultsBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3880;
    static constexpr std::int16_t SOFTKEY_STORE = 3882;
    static constexpr std::int16_t SOFTKEY_EXIT = 3883;

    FstStoreDlgC(ApplicationC& application, FreeStationDataT& data, std::int32_t period);
    ~FstStoreDlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void activate() override;
    void deactivate() override;

    // Sets the instrument and writes the records once; true when all of it
    // succeeded. A failure shows IntMemoryFullDlgC.
    bool storeResults();
    bool isStored() const { return m_done; }
    const EventTimerT& getTimer() const { return m_timer; }
    ApplicationC& getApplication() const { return m_application; }

protected:
    void onSoftkey(std::int16_t softkey, CommandC*& command) override;

private:
    ApplicationC& m_application;
    EventTimerT m_timer;
    std::int32_t m_period;
    bool m_done;
};

// The free station's records, in their order, with application id 105:
// station, station result, one residual per counted target, orientation
// target, orientation measurement (sub-id 5) and orientation result; true
// when every one was stored.
bool storeFreeStationResults(const FreeStationDataT& data);
