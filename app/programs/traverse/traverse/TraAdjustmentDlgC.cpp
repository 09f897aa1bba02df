/*
 * Shows the outcome of a traverse computation and takes the operator's adjustment choices back
 * into the shared calculation state. The first activation copies figures and earlier choices from
 * that state into the fields and locks those that do not apply. Continue runs the other way: the
 * selections are translated into the state's codes, the records to write are marked as due, and a
 * fresh command answers the dialog. Nothing reaches the state before Continue, so leaving in
 * another way keeps the earlier settings.
 */
#include "app/programs/traverse/traverse/TraAdjustmentDlgC.h"

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/traverse/traverse/TraCalcStateT.h"

namespace
{
// Method texts: the compass rule (by distance) and the transit rule (by
// coordinate differences); heights none, equal per leg, by leg length;
// side shots scaled, as measured.
constexpr TEXT_ID TRAADJ_COMPASS = 17027;
constexpr TEXT_ID TRAADJ_TRANSIT = 17026;
constexpr TEXT_ID TRAADJ_HEIGHTS[] = {17028, 17029, 17030};
constexpr TEXT_ID TRAADJ_SCALED = 17001;
constexpr TEXT_ID TRAADJ_AS_MEASURED = 17002;

// Both flags go on together. The second one is also read back: store() takes it on the method
// field as the sign that no plan adjustment is possible.
void traAdjLock(AdgetC& adget)
{
    adget.setStateFlag(true);
    adget.setSecondFlag(true);
}
} // namespace

TraAdjustmentDlgC::TraAdjustmentDlgC()
    : CommonBaseDlgC(DIALOG_ID), m_stations(INVALID_DOUBLE), m_angular(INVALID_DOUBLE), m_scale(INVALID_DOUBLE),
      m_command(CMD_KIND_USER, 0)
{
    // The numeric fields get the addresses of this dialog's doubles, so fill() only has to assign
    // the members for the values to show.
    m_stationsField = new NumericAdgC(17351, &m_stations, nullptr);
    m_stationsField->setDecimals(0);
    m_stationsField->setRange(0.0, 1000.0);
    m_angularField = new AngleDifferenceAdgC(17352, &m_angular, nullptr, 0);
    m_methodField = new SelectionListAdgC(METHOD_FIELD);
    // The order of the items matters, because fill() selects by position: 0 is the compass rule, 1
    // the transit rule.
    m_methodField->addItemTextId(TRAADJ_COMPASS, nullptr);
    m_methodField->addItemTextId(TRAADJ_TRANSIT, nullptr);
    m_heightField = new SelectionListAdgC(HEIGHT_FIELD);
    for (TEXT_ID id : TRAADJ_HEIGHTS)
        m_heightField->addItemTextId(id, nullptr);
    m_scaleField = new NumericAdgC(17355, &m_scale, nullptr);
    m_scaleField->setDecimals(10);
    m_scaleField->setRange(0.0, 100.0);
    m_sideShotField = new SelectionListAdgC(SIDE_SHOT_FIELD);
    m_sideShotField->addItemTextId(TRAADJ_SCALED, nullptr);
    m_sideShotField->addItemTextId(TRAADJ_AS_MEASURED, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_CONTINUE, &m_command);
}

TraAdjustmentDlgC::~TraAdjustmentDlgC()
{
    // Hidden first, while the fields still exist; they are then deleted in the reverse order of
    // their creation.
    hide();
    delete m_softkeys;
    delete m_sideShotField;
    delete m_scaleField;
    delete m_heightField;
    delete m_methodField;
    delete m_angularField;
    delete m_stationsField;
}

void TraAdjustmentDlgC::fill()
{
    TraCalcStateT& state = getTraverseCalcState();
    const TraCalcResultT& result = state.getResult();
    m_stations = result.m_stationCount;
    m_angular = result.m_angularMisclosure;
    const std::int32_t method = state.getAdjustMethod();
    // Anything but TRA_ADJ_BY_COORD_DIFF selects item 0, so a TRA_ADJ_NONE (2) left by an earlier
    // store() shows the compass rule instead of an item the list lacks.
    m_methodField->setSelectionAndInitial(static_cast<std::uint16_t>(method == TRA_ADJ_BY_COORD_DIFF ? 1 : 0));
    const std::int32_t heights = state.getHeightAdjust();
    // The height code doubles as the list position; a value outside 0 to 2 falls back to 0, no
    // height adjustment.
    m_heightField->setSelectionAndInitial(static_cast<std::uint16_t>(heights >= 0 && heights <= 2 ? heights : 0));
    if (state.getTraverseKind() == TRA_KIND_LINKED_UNORIENTED || !result.getPlanAdjustable())
        traAdjLock(*m_methodField);
    if (!result.getHeightAdjustable())
        traAdjLock(*m_heightField);
    if (state.isLinked())
    {
        m_scale = result.m_scale;
        m_sideShotField->setSelectionAndInitial(state.getKeepSideShotDistances() ? 1 : 0);
    }
    else
    {
        m_scale = INVALID_DOUBLE;
        // Without a link there is no scale to apply: item 1, as measured, is selected before the
        // lock, so store() then keeps the side-shot distances.
        m_sideShotField->setSelectionAndInitial(1);
        traAdjLock(*m_scaleField);
        traAdjLock(*m_sideShotField);
    }
}

void TraAdjustmentDlgC::activate()
{
    DialogAdgC::activate();
    // Later activations stop here, since filling again would overwrite selections the operator has
    // already changed.
    if (!isFirstActivation())
        return;
    clearFirstActivation();
    fill();
}

void TraAdjustmentDlgC::store()
{
    TraCalcStateT& state = getTraverseCalcState();
    std::int32_t method = TRA_ADJ_NONE;
    // A locked method field leaves TRA_ADJ_NONE in place, whatever item it displays.
    if (!m_methodField->getSecondFlag())
        method = m_methodField->getSelectedTextId() == TRAADJ_TRANSIT ? TRA_ADJ_BY_COORD_DIFF : TRA_ADJ_BY_DISTANCE;
    state.setAdjustMethod(method);
    // The index in TRAADJ_HEIGHTS is the stored code, so the array must keep the order of
    // TraHeightAdjustT: text 17029 is found at i = 1 and stores TRA_HEIGHT_PER_LEG. No match
    // stores 0.
    std::int32_t heights = 0;
    for (int i = 0; i < 3; ++i)
        if (m_heightField->getSelectedTextId() == TRAADJ_HEIGHTS[i])
            heights = i;
    state.setHeightAdjust(heights);
    const bool scaled = m_sideShotField->getSelectedTextId() == TRAADJ_SCALED;
    state.setKeepSideShotDistances(!scaled);
    // The parameters and the result are written by the adjustment run that
    // follows, in one transaction with the points (runTraverseAdjustment).
    state.setRecordsDue(TraCalcStateT::DUE_PARAMETERS | TraCalcStateT::DUE_RESULT);
}

void TraAdjustmentDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    delete command;
    command = nullptr;
    if (m_softkeys->getPressedSoftkey() != KEY_CONTINUE)
        return;
    // The state must hold the choices before the answer goes out, because the adjustment run that
    // follows reads them there.
    store();
    auto* answer = new UserDlgCmdC(0, 10);
    answer->setTarget(this);
    command = answer;
}
