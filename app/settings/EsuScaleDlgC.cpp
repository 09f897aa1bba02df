/*
 * Edits the scale factor directly in the shared settings record and shows the ppm that follows
 * from it. The scale field and the softkeys answer with a user command carrying the dialog's id,
 * which filterCommand takes, sorts by target and replaces with a close or no-operation command.
 * Because edits reach the record at once, leaving by KEY_BACK has to write back the factor
 * remembered at construction.
 */
#include "app/settings/EsuScaleDlgC.h"

#include "app/adgets/NumericAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/settings/EsuDataC.h"
#include "platform/CoreTypes.h"

EsuScaleDlgC::EsuScaleDlgC(EsuDataC& data)
    : UserDialogAdgC(DIALOG_ID), m_data(data), m_remembered(data.values().scaleFactor), m_ppm(INVALID_DOUBLE),
      m_prototype(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID))
{
    // The ppm field gets no command prototype: it displays m_ppm, which stays invalid until
    // activate calls recompute.
    m_ppmField = new NumericAdgC(PPM_FIELD, &m_ppm, nullptr);
    m_ppmField->setDecimals(0);
    m_ppmField->setNegativeAllowed(true);
    m_ppmField->setRange(-9999999.9, 9999999.9);
    m_scaleField = new NumericAdgC(SCALE_FIELD, &m_data.values().scaleFactor, &m_prototype);
    m_scaleField->setDecimals(6);
    m_scaleField->setRange(0.9, 1.1);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    for (std::int16_t key : {KEY_BACK, KEY_ONE, KEY_OK})
        m_softkeys->addSoftkey(key, &m_prototype);
}

EsuScaleDlgC::~EsuScaleDlgC()
{
    hide();
    delete m_softkeys;
    delete m_scaleField;
    delete m_ppmField;
}

bool EsuScaleDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_scaleField->isUsable() && m_softkeys->isUsable();
}

void EsuScaleDlgC::activate()
{
    UserDialogAdgC::activate();
    recompute();
}

void EsuScaleDlgC::recompute()
{
    const EsuDataC::ValuesT& v = m_data.values();
    double projection = 0.0;
    double reduction = 0.0;
    devGeomProjection(false, v.offsetCentralMeridian, v.scaleFactor, EARTH_RADIUS, projection);
    devGeomReduction(false, v.reductionHeight, EARTH_RADIUS, reduction);
    m_ppm = projection + reduction;
}

void EsuScaleDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    if (softkey == KEY_ONE)
    {
        // Setting 1.0 keeps the dialog open, so the ppm is recomputed here; KEY_BACK can still
        // restore the old factor.
        m_data.values().scaleFactor = 1.0;
        recompute();
        command = new NopCmdC();
        return;
    }
    if (softkey == KEY_BACK)
        m_data.values().scaleFactor = m_remembered;
    else if (softkey != KEY_OK)
    {
        command = new NopCmdC();
        return;
    }
    // KEY_OK arrives here with the edited factor left in the record.
    auto* close = new DlgCmdC(static_cast<std::uint16_t>(DIALOG_ID));
    close->setOperation(this, DLG_OP_CLOSE);
    close->setTarget(this);
    command = close;
}

void EsuScaleDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The target is read before the command is deleted; afterwards it is only compared as an
    // address.
    const EventHandlerC* from = command->getTarget();
    delete command;
    command = nullptr;
    if (from == m_softkeys)
    {
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
        return;
    }
    if (from == m_scaleField)
        recompute();
    command = new NopCmdC();
}
