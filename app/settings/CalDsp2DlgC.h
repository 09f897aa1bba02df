#pragma once
#include <cstdint>

#include "app/framework/EventTimerT.h"
#include "app/settings/CalBaseDlgC.h"

class StringAdgC;

// The confirmation that a result was stored (8120): the procedure and a
// line; after 800 ms (its own event timer) or on Escape the menu returns.
class CalDsp2DlgC : public CalBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8120;
    static constexpr std::int16_t TITLE = 8121;
    static constexpr std::int16_t LINE1 = 8122;
    static constexpr std::int16_t LINE2 = 8123;
    static constexpr std::int32_t SHOWN_MS = 800;

    CalDsp2DlgC(CalApplC* application, std::int16_t mode);
    ~CalDsp2DlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;

    const EventTimerT& getTimer() const { return m_timer; }

private:
    EventTimerT m_timer;
    FixStringT m_blankTitle;
    FixStringT m_line1;
    FixStringT m_line2;
    TitleStringAdgC* m_blankTitleField;
    StringAdgC* m_line1Field;
    StringAdgC* m_line2Field;
};
