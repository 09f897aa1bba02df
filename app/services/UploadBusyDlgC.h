#pragma once
#include <cstdint>

#include "app/framework/EventTimerT.h"
#include "app/framework/ScreenSaverDisableLockC.h"
#include "app/services/TableMsgBoxC.h"

// Message box 6570, shown by the main object while the device services
// upload data: the busy animation, no softkeys, keys and serial commands
// swallowed. Device message 22 starts its own 500 ms timer, 21 stops it; the
// timer closes the box with the answer 1. Other device messages (storage
// lost and back excepted) are postponed, each code once, and handed to the
// system boxes' process-wide list when the box goes, which delivers them in
// order once the upload is over. Keeps status 108 at 0 and the screen saver
// off while it exists.
class UploadBusyDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int32_t END_DELAY_MS = 500;
    static constexpr int MAX_POSTPONED = 32;

    UploadBusyDlgC();
    ~UploadBusyDlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void activate() override;
    void deactivate() override;
    void onTimer(EventC* event, CommandC*& command) override;
    void onKey(EventC* event, CommandC*& command) override;
    void onDeviceMessage(EventC* event, CommandC*& command) override;
    void onSerialCommand(EventC* event, CommandC*& command);

    int getPostponedCount() const { return m_postponedCount; }
    std::int32_t getPostponed(int index) const { return m_postponed[index]; }
    const EventTimerT& getOwnTimer() const { return m_ownTimer; }

private:
    void postpone(std::int32_t code);

    EventTimerT m_ownTimer;
    ScreenSaverDisableLockC m_screenSaverLock;
    std::int32_t m_postponed[MAX_POSTPONED];
    int m_postponedCount;
};
