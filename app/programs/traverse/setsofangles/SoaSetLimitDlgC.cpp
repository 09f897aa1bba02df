/*
 * Edits the nine tolerance limits, held in m_shown in field order, while SoaLimitsT holds them by
 * role; roleOfField maps between the two. The constructor fills the fields with defaults, and the
 * first activation replaces them with the stored set if one loads. Distances are shown in
 * millimetres and kept in metres, so showLimits and onSave scale in opposite directions. Softkeys
 * reach filterCommand, which either leaves through answer or saves; a successful save leaves the
 * same way.
 */
#include "app/programs/traverse/setsofangles/SoaSetLimitDlgC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/traverse/setsofangles/SoaApplC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"
#include "app/programs/traverse/setsofangles/SoaToleranceSet.h"
#include "app/programs/traverse/setsofangles/SoaWorkDataC.h"

namespace
{
// The fields from 31602 on: HzDiff, MisCl, Hz2CDif, HzDifC, VDif, VXDif,
// VDifC, SdDif, SdDifC.
const SoaLimitsT::RoleT SOALIMITDLG_ROLES[SoaSetLimitDlgC::FIELDS] = {
    SoaLimitsT::HZ_DIFF, SoaLimitsT::MIS_CL,  SoaLimitsT::HZ_2C_DIF, SoaLimitsT::HZ_DIF_C, SoaLimitsT::V_DIF,
    SoaLimitsT::VX_DIF,  SoaLimitsT::V_DIF_C, SoaLimitsT::SD_DIF,    SoaLimitsT::SD_DIF_C};
constexpr double SOALIMITDLG_MM_PER_M = 1000.0;
constexpr double SOALIMITDLG_M_PER_MM = 0.001;
} // namespace

SoaSetLimitDlgC::SoaSetLimitDlgC(SoaApplC* application)
    : UserDialogAdgC(DIALOG_ID),
      m_workData(application != nullptr ? application->getWorkData() : SoaWorkDataC::getInstance()), m_loaded(false),
      m_shown{}, m_command(DIALOG_ID, 0), m_fields{}, m_softkeys(SOFTKEY_BAR)
{
    for (int i = 0; i < FIELDS; ++i)
    {
        m_fields[i] = new NumericAdgC(static_cast<std::int16_t>(FIRST_FIELD + i), &m_shown[i], nullptr);
        m_fields[i]->setDecimals(0);
        // Distance limits run from 1 to 99 mm, the angle limits from 1 to 59.
        m_fields[i]->setRange(1.0, isDistanceField(i) ? 99.0 : 59.0);
    }
    m_softkeys.addSoftkey(KEY_BACK, &m_command);
    m_softkeys.addSoftkey(KEY_SAVE, &m_command);
    // Defaults go in first, so the fields have content even if activate finds no stored set.
    showLimits(nullptr);
}

SoaSetLimitDlgC::~SoaSetLimitDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    for (NumericAdgC* field : m_fields)
        delete field;
}

SoaLimitsT::RoleT SoaSetLimitDlgC::roleOfField(int index)
{
    // An index outside the fields falls back to V_DIF, an angle role, so isDistanceField answers
    // false for it and no scaling applies.
    return index >= 0 && index < FIELDS ? SOALIMITDLG_ROLES[index] : SoaLimitsT::V_DIF;
}

bool SoaSetLimitDlgC::isDistanceField(int index)
{
    const SoaLimitsT::RoleT role = roleOfField(index);
    return role == SoaLimitsT::SD_DIF || role == SoaLimitsT::SD_DIF_C;
}

bool SoaSetLimitDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_softkeys.isUsable();
    for (const NumericAdgC* field : m_fields)
        usable = usable && field->isUsable();
    return usable;
}

void SoaSetLimitDlgC::showLimits(const SoaLimitsT* limits)
{
    for (int i = 0; i < FIELDS; ++i)
    {
        const int role = roleOfField(i);
        const double value = limits != nullptr ? limits->values[role] : soaDefaultLimit(role);
        // A stored 0.005 m is shown as 5. The missing-value mark is passed on unscaled, since a
        // multiplied mark would no longer be recognised as missing.
        m_shown[i] = isDistanceField(i) && value < INVALID_DOUBLE ? value * SOALIMITDLG_MM_PER_M : value;
    }
}

void SoaSetLimitDlgC::activate()
{
    // Loaded once per opening: a box over the dialog must not bring the
    // stored set back over what was entered.
    if (!m_loaded)
    {
        m_loaded = true;
        // Any result other than 1 leaves the defaults from the constructor in the fields.
        if (loadSoaToleranceSet(*m_workData) == 1)
            showLimits(&m_workData->getLimits());
    }
    UserDialogAdgC::activate();
}

CommandC* SoaSetLimitDlgC::answer()
{
    auto* done = new UserDlgCmdC(DIALOG_ID, SoaApplC::VALUE_FORWARD);
    done->setTarget(this);
    return done;
}

void SoaSetLimitDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // The base class sees the event first; ESC becomes the closing answer only if no command came
    // out of that.
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (command == nullptr && key != nullptr && key->getKeyCode() == KEY_ESC)
        command = answer();
}

void SoaSetLimitDlgC::filterCommand(CommandC*& command)
{
    auto* user = dynamic_cast<UserDlgCmdC*>(command);
    // The dialog's own closing answer carries VALUE_FORWARD and must go on to the base class;
    // handled as a softkey command it would not get there.
    if (user == nullptr || user->getDialogValue() == SoaApplC::VALUE_FORWARD)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const AdgetC* from = toAdget(command->getTarget());
    if (from == nullptr || from->getId() != SOFTKEY_BAR)
        return;
    const std::int16_t pressed = m_softkeys.getPressedSoftkey();
    if (pressed == KEY_BACK)
    {
        delete command;
        command = answer();
    }
    else if (pressed == KEY_SAVE)
    {
        onSave(command);
    }
}

void SoaSetLimitDlgC::onSave(CommandC*& command)
{
    // The incoming command is owned here: it is deleted and replaced by a do-nothing one, which is
    // what the caller gets if a field is refused and the dialog stays open.
    delete command;
    command = new NopCmdC();
    // A field left without a value would be stored as the missing-value
    // mark's digits: refused, the field named by the focus.
    for (int i = 0; i < FIELDS; ++i)
        if (!(m_shown[i] < INVALID_DOUBLE))
        {
            focusAdgetOf(*this, static_cast<std::int16_t>(FIRST_FIELD + i));
            RodInvalidMsgBoxC box;
            box.run();
            return;
        }
    SoaLimitsT limits;
    limits.writeNames();
    for (int i = 0; i < FIELDS; ++i)
    {
        const double shown = m_shown[i];
        // The reverse of showLimits: 5 in a distance field becomes 0.005 m, and angle values are
        // stored as entered.
        limits.values[roleOfField(i)] =
            isDistanceField(i) && shown < INVALID_DOUBLE ? shown * SOALIMITDLG_M_PER_MM : shown;
    }
    // The work data takes the new limits before the store is tried, so they apply to the running
    // program even when storing fails.
    m_workData->setLimits(limits);
    // Frees the do-nothing command set at the top, before the result of the store decides on its
    // replacement.
    delete command;
    command = nullptr;
    // A failed insert has shown its box; the dialog stays with the limits
    // set in the work data.
    command = storeSoaToleranceSet(limits) ? answer() : new NopCmdC();
}
