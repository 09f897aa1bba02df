#include "app/settings/CalApplC.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/SharedToken.h"
#include "app/services/TiltStateT.h"
#include "app/settings/CalCompIndexResultDlgC.h"
#include "app/settings/CalDsp1DlgC.h"
#include "app/settings/CalMainDlgC.h"
#include "app/settings/CalMeas1DlgC.h"
#include "app/settings/CalMeas2DlgC.h"
#include "app/settings/CalResultDlgC.h"
#include "app/settings/CalRmderDlgC.h"
#include "app/settings/CalViewDlgC.h"
#include "app/settings/CalTMDlgC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short CALAPPL_FACE = 122;
// TiltStateT's switches: the compensator (179, 176) on, the correction of
// 173 alone.
constexpr std::int32_t CALAPPL_COMPENSATOR_ON = 1;
constexpr std::int32_t CALAPPL_FIRST_CORRECTION_ONLY = 1;
} // namespace

CalApplC::CalApplC() : m_startFace(0), m_setIndex(0), m_tiltSnapshot(nullptr)
{}

CalApplC::~CalApplC()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
    restoreTiltState();
}

bool CalApplC::start()
{
    if (getTopDialog() == nullptr)
    {
        auto* menu = new CalMainDlgC(this);
        if (!pushDialog(menu))
        {
            delete menu;
            return false;
        }
    }
    if (UserApplicationC::start() && hasCurrentDialog())
        return true;
    while (getTopDialog() != nullptr)
        delete popDialog();
    return false;
}

bool CalApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    delete popDialog();
    return stopped;
}

bool CalApplC::hasCurrentDialog() const
{
    const DialogAdgC* top = getTopDialog();
    return top != nullptr && top->getDialogWidget() != nullptr;
}

void CalApplC::storeStartFace()
{
    short face = 0;
    if (devGetStatus(CALAPPL_FACE, face) == 0)
        m_startFace = face;
}

void CalApplC::getFirstSetAngles(double& hz, double& v, bool inFirstSet) const
{
    hz = INVALID_DOUBLE;
    v = INVALID_DOUBLE;
    if (m_setIndex == 0 && !inFirstSet)
        return;
    double h1 = 0.0;
    double v1 = 0.0;
    if (devGetPointSets(true, 0, h1, v1) != 0)
        return;
    hz = h1;
    v = v1;
}

void CalApplC::applyCalibrationTiltState()
{
    if (m_tiltSnapshot != nullptr || !isTiltApplyEnabled())
        return;
    m_tiltSnapshot = new TiltStateT();
    m_tiltSnapshot->read();
    TiltStateT calibration = *m_tiltSnapshot;
    calibration.setCompensator(CALAPPL_COMPENSATOR_ON);
    calibration.setCorrection(CALAPPL_FIRST_CORRECTION_ONLY);
    calibration.apply();
    setTiltApplyEnabled(false);
    if (getSharedToken() != nullptr)
        releaseSharedToken();
}

void CalApplC::restoreTiltState()
{
    if (m_tiltSnapshot == nullptr)
        return;
    setTiltApplyEnabled(true);
    m_tiltSnapshot->restore();
    m_tiltSnapshot->apply();
    delete m_tiltSnapshot;
    m_tiltSnapshot = nullptr;
}

void CalApplC::onKey(std::int32_t code, CommandC*& command)
{
    const DialogAdgC* top = getTopDialog();
    const std::int16_t dialog = top != nullptr ? top->getId() : 0;
    if (code >= KEY_USER1 && code <= KEY_SYSTEM)
    {
        devBeepAlarm();
        command = new NopCmdC();
        return;
    }
    if (code != KEY_ESC)
        return;
    switch (dialog)
    {
    case CalViewDlgC::DIALOG_ID:
    case CalRmderDlgC::DIALOG_ID:
    case CalMeas1DlgC::DIALOG_ID:
    {
        auto* menu = new DlgCmdC();
        menu->setOperation(new CalMainDlgC(this), DLG_OP_REPLACE);
        command = menu;
        return;
    }
    case CalDsp1DlgC::DIALOG_ID:
    case CalMeas2DlgC::DIALOG_ID:
    case CalResultDlgC::DIALOG_ID:
    case CalCompIndexResultDlgC::DIALOG_ID:
    {
        CalTMDlgC box;
        if (box.run() != 1)
        {
            command = new NopCmdC();
            return;
        }
        restoreTiltState();
        auto* end = new ApplCmdC();
        end->setOperation(nullptr, APPL_OP_END);
        command = end;
        return;
    }
    default:
        return;
    }
}

void CalApplC::handleEvent(EventC* event, CommandC*& command)
{
    UserApplicationC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr || command != nullptr)
        return;
    onKey(key->getKeyCode(), command);
    if (command != nullptr)
        filterCommand(command);
}

void CalApplC::filterCommand(CommandC*& command)
{
    UserApplicationC::filterCommand(command);
}
