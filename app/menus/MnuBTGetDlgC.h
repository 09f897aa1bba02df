#pragma once
#include "app/framework/EventTimerT.h"
#include "app/services/TableMsgBoxC.h"

// Message box 1550: a Bluetooth connection was established. Its field
// follows the name of the peer (system text 153) every 500 ms while it is
// shown, a blank while that is empty.
class MnuBTGetDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int32_t REFRESH_MS = 500;

    MnuBTGetDlgC();
    ~MnuBTGetDlgC() override;

    void onTimer(EventC* event, CommandC*& command) override;
    const EventTimerT& getRefreshTimer() const { return m_refresh; }

    // System text 153, or a single blank when it is empty or unreadable.
    static void loadPeerName(FixStringT& text);

private:
    EventTimerT m_refresh;
};
