/*
 * Shows two tilt values that a timer keeps fresh, with on/off switches for compensator and
 * correction and a field for an intensity. The constructor reads the present settings, activate
 * puts the device into its bubble mode and starts the timer, and deactivate undoes both. The
 * switches are only held in their fields until the apply softkey writes them, whereas an intensity
 * step goes to the device at once.
 */
#include "app/menus/LvlLplumDlgC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimerEvtC.h"
#include "platform/DebugOutput.h"

namespace
{
const unsigned short LEVEL_DIALOG_PLUMMET = 102;
const unsigned short LEVEL_DIALOG_INTENSITY = 105;
const TEXT_ID LEVEL_DIALOG_ON = 70;
const TEXT_ID LEVEL_DIALOG_OFF = 71;

// Besides 0, five other codes count as a usable reading; with any further code the timer leaves
// the tilts alone.
bool levelDialogTiltUsable(short code)
{
    return code == 0 || code == 1283 || code == 1284 || code == 1285 || code == 1288 || code == 1289;
}
} // namespace

LvlLplumDlgC::LvlLplumDlgC()
    : UserMsgBoxC(DIALOG_ID, SOFTKEY_BAR, APPLY_SOFTKEY, CANCEL_SOFTKEY),
      m_correctionCommand(CMD_KIND_USER, CORRECTION_FIELD), m_compensatorCommand(CMD_KIND_USER, COMPENSATOR_FIELD),
      m_intensityCommand(CMD_KIND_USER, INTENSITY_FIELD), m_correctionField(CORRECTION_FIELD),
      m_compensatorField(COMPENSATOR_FIELD), m_intensityField(INTENSITY_FIELD), m_tilt1(0.0), m_tilt2(0.0),
      m_tilt1Field(TILT1_FIELD, &m_tilt1, nullptr, 0), m_tilt2Field(TILT2_FIELD, &m_tilt2, nullptr, 0), m_refresh(),
      m_icons(), m_intensityText(), m_intensity(50), m_tiltState(), m_screenSaverLock()
{
    hideStatusIcons(m_icons, false);
    // Must come before the item functions below, which answer from the values read here.
    m_tiltState.read();
    for (SelectionListAdgC* field : {&m_correctionField, &m_compensatorField})
    {
        CommandC* command = field == &m_correctionField ? &m_correctionCommand : &m_compensatorCommand;
        // Off is added first, so index 0 means off and 1 means on, as correctionItem and
        // compensatorItem return them.
        field->addItemTextId(LEVEL_DIALOG_OFF, command);
        field->addItemTextId(LEVEL_DIALOG_ON, command);
    }
    m_correctionField.setSelectionAndInitial(correctionItem());
    m_compensatorField.setSelectionAndInitial(compensatorItem());
    short intensity = 50;
    // A failed read falls back to 50, and activate then sends that value to the device.
    if (devGetStatus(LEVEL_DIALOG_INTENSITY, intensity) != 0)
        intensity = 50;
    m_intensity = intensity;
    m_intensityText.format("%d%%", static_cast<int>(m_intensity));
    m_intensityField.addItemText(&m_intensityText, &m_intensityCommand);
    m_intensityField.setSelectionAndInitial(0);
    m_screenSaverLock.setLocked(true);
}

LvlLplumDlgC::~LvlLplumDlgC()
{
    // Covers a dialog destroyed without deactivate; after deactivate this is a second release.
    m_refresh.release();
    restoreStatusIcons(m_icons);
}

// A correction of 1 or 2 shows as on (2 is both corrections on).
std::uint16_t LvlLplumDlgC::correctionItem() const
{
    const std::int32_t correction = m_tiltState.getCorrectionAsRead();
    return correction == 1 || correction == 2 ? 1 : 0;
}

std::uint16_t LvlLplumDlgC::compensatorItem() const
{
    return m_tiltState.getCompensatorAsRead() == 1 ? 1 : 0;
}

void LvlLplumDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserMsgBoxC::handleEvent(event, command);
}

void LvlLplumDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER &&
        (command->getValue() == CORRECTION_FIELD || command->getValue() == COMPENSATOR_FIELD))
    {
        // The field has already changed its selection here; onSwitchChanged decides whether that
        // stands.
        onSwitchChanged(static_cast<std::int16_t>(command->getValue()));
        return;
    }
    UserMsgBoxC::filterCommand(command);
}

void LvlLplumDlgC::activate()
{
    UserMsgBoxC::activate();
    devSetAdjustElectricBubbleModeDunv(true);
    devSetStatus(LEVEL_DIALOG_PLUMMET, 1);
    devSetStatus(LEVEL_DIALOG_INTENSITY, m_intensity);
    if (!isTiltApplyEnabled())
    {
        onFocusEnter(m_correctionField, *this);
        onFocusEnter(m_compensatorField, *this);
    }
    m_refresh.start(REFRESH_MS);
    devBeepLong();
}

void LvlLplumDlgC::deactivate()
{
    // Takes back the bubble mode and status 102 set by activate; the intensity status stays as
    // last set.
    devSetAdjustElectricBubbleModeDunv(false);
    m_refresh.release();
    devSetStatus(LEVEL_DIALOG_PLUMMET, 0);
    UserMsgBoxC::deactivate();
}

void LvlLplumDlgC::onTimer(EventC* event, CommandC*& command)
{
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    // Takes only ticks of its own running timer, and only while no command is pending; the rest
    // goes to the base class.
    if (command == nullptr && timer != nullptr && m_refresh.isRunning() && timer->getTimerId() == m_refresh.getId())
    {
        double tilt1 = 0.0;
        double tilt2 = 0.0;
        // A failed reading keeps the tilts shown before.
        if (levelDialogTiltUsable(devMeasIncl(static_cast<TMC_INCLINE_MODE>(0), tilt1, tilt2)))
        {
            // For whoever waits for the bubble to show a reading (a scripted run).
            if (tilt1 != m_tilt1 || tilt2 != m_tilt2)
                plat::debugNote("app/menus/LvlLplumDlgC.cpp", "level dialog: new tilt reading");
            // The tilt fields were given the addresses of these members, so storing here is enough
            // to change their values.
            m_tilt1 = tilt1;
            m_tilt2 = tilt2;
        }
        command = new NopCmdC();
        return;
    }
    UserMsgBoxC::onTimer(event, command);
}

// Steps through 25, 50, 75 and 100 and wraps at both ends: up from 100 gives 25, down from 25
// gives 100. A value between the steps is treated by its band, so 60 goes up to 100 and down to
// 50.
std::int16_t LvlLplumDlgC::stepIntensity(std::int16_t intensity, bool up)
{
    if (intensity < 26)
        return up ? 50 : 100;
    if (intensity <= 50)
        return up ? 75 : 25;
    if (intensity <= 75)
        return up ? 100 : 50;
    return up ? 25 : 75;
}

void LvlLplumDlgC::setIntensity(std::int16_t intensity)
{
    m_intensity = intensity;
    m_intensityText.format("%d%%", static_cast<int>(m_intensity));
    devSetStatus(LEVEL_DIALOG_INTENSITY, m_intensity);
}

void LvlLplumDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // The intensity field counts as addressed if it has already answered the key with its command,
    // or if there is no command and it has the focus.
    const bool onIntensity = (command != nullptr && command->getKind() == CMD_KIND_USER &&
                              command->getValue() == INTENSITY_FIELD) ||
                             (command == nullptr && m_intensityField.isWidgetFocused());
    if (key != nullptr && onIntensity && (key->getKeyCode() == KEY_LEFT || key->getKeyCode() == KEY_RIGHT))
    {
        setIntensity(stepIntensity(m_intensity, key->getKeyCode() == KEY_RIGHT));
        // The field's command is replaced by a no-operation, so the key counts as handled and the
        // base class never sees it.
        delete command;
        command = new NopCmdC();
        return;
    }
    UserMsgBoxC::onKey(event, command);
}

void LvlLplumDlgC::onSoftkeyCommand(CommandC*& command)
{
    if (command == nullptr || command->getTarget() != &getSoftkeys())
        return;
    const std::int16_t pressed = getSoftkeys().getPressedSoftkey();
    if (pressed != APPLY_SOFTKEY && pressed != CANCEL_SOFTKEY)
        return;
    // The answer is 1 for apply and 0 for cancel, and the switches are written before the dialog
    // closes.
    setAnswer(pressed == APPLY_SOFTKEY ? 1 : 0);
    if (pressed == APPLY_SOFTKEY)
        applySwitches();
    closeWithCommand(command);
}

void LvlLplumDlgC::applySwitches()
{
    const bool compensatorOn = m_compensatorField.getSelection() != 0;
    const bool correctionOn = m_correctionField.getSelection() != 0;
    // Only what the operator switched: an unchanged field keeps its value.
    if ((compensatorOn ? 1 : 0) != compensatorItem())
        m_tiltState.setCompensator(compensatorOn ? 1 : 0);
    if ((correctionOn ? 1 : 0) != correctionItem())
        m_tiltState.setCorrection(correctionOn ? 1 : 0);
    m_tiltState.apply();
}

void LvlLplumDlgC::onSwitchChanged(std::int16_t field)
{
    SelectionListAdgC& list = field == CORRECTION_FIELD ? m_correctionField : m_compensatorField;
    // A switch stands only if tilt settings may be applied and the check for that field returns 0;
    // the check is not run otherwise. If refused, the field goes back to the value read from the
    // device.
    bool keep = isTiltApplyEnabled();
    if (keep)
        keep = (field == CORRECTION_FIELD ? checkTiltCorrectionFixed(true) : checkCompensatorFixed(true)) == 0;
    if (!keep)
        list.setSelectionAndInitial(field == CORRECTION_FIELD ? correctionItem() : compensatorItem());
}
