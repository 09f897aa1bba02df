/*
 * Holds the procedure between the two faces until the instrument has been turned over. Angle
 * measurement is requested on construction and on each activation, and every measurement event
 * makes onMeasurement() compare the current face with the application's start face.
 */
#include "app/settings/CalDsp1DlgC.h"

#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/NopCmdC.h"
#include "app/settings/CalApplC.h"
#include "app/settings/CalMeas2DlgC.h"

namespace
{
constexpr unsigned short CALDSP1_FACE = 122;
} // namespace

CalDsp1DlgC::CalDsp1DlgC(CalApplC* application, std::int16_t mode) : CalBaseDlgC(DIALOG_ID, application, mode)
{
    addTitle(TITLE);
    m_line1Field = addCentredLine(LINE1, m_line1, 8013);
    m_line2Field = addCentredLine(LINE2, m_line2, 8014);
    devMeasAngle();
}

CalDsp1DlgC::~CalDsp1DlgC()
{
    hide();
    delete m_line2Field;
    delete m_line1Field;
}

void CalDsp1DlgC::activate()
{
    devMeasAngle();
    CalBaseDlgC::activate();
}

CommandC* CalDsp1DlgC::onMeasurement()
{
    short face = 0;
    // A failed status read counts as an unchanged face, so the dialog simply waits for the next
    // measurement.
    if (devGetStatus(CALDSP1_FACE, face) != 0 || face == m_app->getStartFace())
        return nullptr;
    return replaceWith(new CalMeas2DlgC(m_app, m_mode));
}

void CalDsp1DlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event != nullptr && event->getType() == UI_EVENT_MEASUREMENT)
    {
        command = onMeasurement();
        // Measurement events end here even while waiting, and do not reach the base class.
        if (command == nullptr)
            command = new NopCmdC();
        return;
    }
    CalBaseDlgC::handleEvent(event, command);
}
