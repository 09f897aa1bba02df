/*
 * Waits until the instrument reports a face other than the one the result dialog noted in the
 * model. Each measurement event compares the two: while they are equal only the Hz value is
 * refreshed, and once they differ the target dialog takes over. Escape offers to end the program.
 */
#include "app/programs/height/HgtFaceDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/height/HgtApplC.h"
#include "app/programs/height/HgtTargetDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/SureToTerminateDlgC.h"

namespace
{
constexpr unsigned short HGTFACE_FACE = 122;
} // namespace

HgtFaceDlgC::HgtFaceDlgC(HgtApplC& application) : UserDialogAdgC(DIALOG_ID), m_app(application), m_hz(INVALID_DOUBLE)
{
    m_hzField = new AngleAdgC(HZ_FIELD, &m_hz, nullptr, 21);
}

HgtFaceDlgC::~HgtFaceDlgC()
{
    hide();
    delete m_hzField;
}

bool HgtFaceDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_hzField->isUsable();
}

void HgtFaceDlgC::activate()
{
    // A nonzero result is answered with one more attempt. The second result is not checked, and
    // the dialog opens either way.
    if (devMeasAngle() != 0)
        devMeasAngle();
    UserDialogAdgC::activate();
}

void HgtFaceDlgC::onMeasurementEvent(CommandC*& command)
{
    delete command;
    HeightTransferModelC& model = m_app.getModel();
    // The noted face is also the fallback, so a status that cannot be read counts as unchanged and
    // the dialog keeps waiting.
    if (devGetStatusOr(HGTFACE_FACE, model.m_face) == model.m_face)
    {
        double display = INVALID_DOUBLE;
        double hz = INVALID_DOUBLE;
        m_hz = getSysValueOrInvalid(21, VALUE_CURRENT, display, hz) == 1 ? hz : INVALID_DOUBLE;
        command = new NopCmdC();
        return;
    }
    model.m_showStoredTarget = 1;
    // The second face belongs to a target that has been counted already, so its measurement must
    // not raise the count.
    model.m_countOnNextMeasurement = 0;
    command = m_app.makeReplaceCommand(new HgtTargetDlgC(m_app));
}

void HgtFaceDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event != nullptr && event->getType() == UI_EVENT_MEASUREMENT)
    {
        onMeasurementEvent(command);
        return;
    }
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && key->getKeyCode() == KEY_ESC)
    {
        SureToTerminateDlgC box;
        command = box.run() != 0 ? m_app.makeEndCommand() : new NopCmdC();
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
}
