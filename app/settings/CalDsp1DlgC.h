#pragma once
#include <cstdint>

#include "app/settings/CalBaseDlgC.h"

class StringAdgC;

// The change of face (8050): no softkeys; it waits for the angle stream to
// report a face (status 122) other than the one the sets started in, and
// then face II follows.
class CalDsp1DlgC : public CalBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8050;
    static constexpr std::int16_t TITLE = 8051;
    static constexpr std::int16_t LINE1 = 8052;
    static constexpr std::int16_t LINE2 = 8053;

    CalDsp1DlgC(CalApplC* application, std::int16_t mode);
    ~CalDsp1DlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void activate() override;

    // On a measurement: the command to face II once the face changed, else
    // null.
    CommandC* onMeasurement();

private:
    FixStringT m_line1;
    FixStringT m_line2;
    StringAdgC* m_line1Field;
    StringAdgC* m_line2Field;
};
