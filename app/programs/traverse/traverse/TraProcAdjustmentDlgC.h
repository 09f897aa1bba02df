#pragma once
#include <cstdint>

#include "app/framework/EventTimerT.h"
#include "app/programs/traverse/traverse/CommonBaseDlgC.h"

// Stores the known points and the adjusted traverse (17365) 100 ms after it
// shows, then ends the program; when the store is rolled back it answers
// ANSWER_NOT_STORED instead.
class TraProcAdjustmentDlgC : public CommonBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 17365;
    static constexpr std::int32_t PERIOD_MS = 100;
    static constexpr std::int32_t ANSWER_NOT_STORED = 1;

    TraProcAdjustmentDlgC();
    ~TraProcAdjustmentDlgC() override;
    TraProcAdjustmentDlgC(const TraProcAdjustmentDlgC&) = delete;
    TraProcAdjustmentDlgC& operator=(const TraProcAdjustmentDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void activate() override;
    void deactivate() override {}

    const EventTimerT& getTimer() const { return m_timer; }

private:
    EventTimerT m_timer;
};
