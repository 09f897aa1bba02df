#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// The base of the two boxes that report a check either aloud (alarm beep,
// waiting for their softkey) or quietly (no beep, the softkey greyed, gone
// after 800 ms). ESC never closes them.
class ErrQuietableMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int32_t QUIET_PERIOD_MS = 800;

    ErrQuietableMsgBoxC(const MsgBoxRowT& row, bool quiet);
    ~ErrQuietableMsgBoxC() override;

    void activate() override;
    void onKey(EventC* event, CommandC*& command) override;

    bool isQuiet() const { return m_quiet; }

private:
    bool m_quiet;
};
