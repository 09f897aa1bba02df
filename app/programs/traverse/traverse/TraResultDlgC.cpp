/*
 * Computes the traverse's misclosures when the dialog is first activated, shows them beside their
 * tolerance verdicts and turns softkey presses into answers. The constructor gives the fields the
 * addresses of members, so fill() only has to write those members. The computed result lives in
 * the shared calculation state: fill() has it computed there, and isOutOfTolerance() and
 * copyTexts() use that same result afterwards. The softkeys share one command, so filterCommand()
 * recognises the bar by the command's target and then asks it which key was pressed.
 */
#include "app/programs/traverse/traverse/TraResultDlgC.h"

#include <cmath>

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/traverse/traverse/TraCalcStateT.h"
#include "app/programs/traverse/traverse/TraConfigT.h"
#include "app/programs/traverse/traverse/TraToleranceT.h"
#include "app/programs/traverse/traverse/TraverseCalc.h"
#include "app/services/ErrToleranceExceededMsgC.h"

namespace
{
// INVALID_DOUBLE marks a missing value. A NaN fails the comparison too and so also counts as
// missing.
bool traResultHas(double value)
{
    return value < INVALID_DOUBLE;
}

// The marker must not be negated: it would become a huge negative number, pass traResultHas() and
// be shown as a real error.
double traResultNegated(double value)
{
    return traResultHas(value) ? -value : INVALID_DOUBLE;
}

// A ratio of 2500 reads "1/2500.0000"; a missing one leaves the text empty.
void traResultRatio(FixStringT& text, double ratio)
{
    text.clear();
    if (traResultHas(ratio))
        text.format("1/%.4f", ratio);
}
} // namespace

TraResultDlgC::TraResultDlgC()
    : CommonBaseDlgC(DIALOG_ID), m_stations(INVALID_DOUBLE), m_length(INVALID_DOUBLE), m_linear(INVALID_DOUBLE),
      m_angular(INVALID_DOUBLE), m_east(INVALID_DOUBLE), m_north(INVALID_DOUBLE), m_height(INVALID_DOUBLE),
      m_command(CMD_KIND_USER, 0)
{
    m_idField = new StringAdgC(17326, &m_traverseId, nullptr);
    m_startField = new PointNoAdgC(17327, &m_startId, nullptr);
    m_endField = new PointNoAdgC(17328, &m_endId, nullptr);
    m_stationsField = new NumericAdgC(17329, &m_stations, nullptr);
    m_stationsField->setDecimals(0);
    m_stationsField->setRange(0.0, 9999.0);
    m_lengthField = new CoordinateAdgC(17330, &m_length, nullptr, 0, INVALID_DOUBLE);
    m_heightRatioField = new StringAdgC(17331, &m_heightRatio, nullptr);
    m_planRatioField = new StringAdgC(17332, &m_planRatio, nullptr);
    m_linearField = new DistanceAdgC(17333, &m_linear, nullptr, 0, INVALID_DOUBLE);
    m_angularField = new AngleDifferenceAdgC(17334, &m_angular, nullptr, 0);
    m_eastField = new DistanceAdgC(17335, &m_east, nullptr, 0, INVALID_DOUBLE);
    m_northField = new DistanceAdgC(17336, &m_north, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(17337, &m_height, nullptr, 0, INVALID_DOUBLE);
    for (int i = 0; i < VERDICTS; ++i)
    {
        // The blank stays wherever fill() reaches no verdict: with the check off, with nothing
        // computed, or with a tolerance or error missing.
        m_verdicts[i].assignNarrow(" ");
        m_verdictFields[i] = new StringAdgC(static_cast<std::int16_t>(FIRST_VERDICT + i), &m_verdicts[i], nullptr);
        m_verdictFields[i]->setAlignment(StringAdgC::ALIGN_LEFT);
    }
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (std::int16_t key : {KEY_ADJUST, KEY_STORE, KEY_SIDE_SHOTS, KEY_TOLERANCES})
        m_softkeys->addSoftkey(key, &m_command);
}

TraResultDlgC::~TraResultDlgC()
{
    // The dialog is taken down while the fields its widgets point at still exist; only then are
    // the fields deleted.
    hide();
    delete m_softkeys;
    for (StringAdgC* field : m_verdictFields)
        delete field;
    delete m_heightField;
    delete m_northField;
    delete m_eastField;
    delete m_angularField;
    delete m_linearField;
    delete m_planRatioField;
    delete m_heightRatioField;
    delete m_lengthField;
    delete m_stationsField;
    delete m_endField;
    delete m_startField;
    delete m_idField;
}

// When the computation fails, the figures stay at INVALID_DOUBLE and the ratio texts empty, but
// the point names and softkey states are still set.
void TraResultDlgC::fill()
{
    TraConfigT config;
    config.loadFromJob();
    m_traverseId = config.getTraverseId();
    TraCalcStateT& state = getTraverseCalcState();
    const TraCalcResultT& result = state.getResult();
    const bool computed = computeTraverseResult(state) != 0;
    if (computed)
    {
        m_stations = result.m_stationCount;
        m_length = result.m_totalLength;
        traResultRatio(m_heightRatio, result.m_heightRatio);
        traResultRatio(m_planRatio, result.m_planRatio);
        m_linear = result.m_linearMisclosure;
        m_angular = result.m_angularMisclosure;
        // Stored known minus computed; shown as the surveyor reads a
        // misclosure: computed minus known.
        m_east = traResultNegated(result.m_eastMisclosure);
        m_north = traResultNegated(result.m_northMisclosure);
        m_height = traResultNegated(result.m_heightMisclosure);
        TraToleranceT tolerances;
        tolerances.loadFromJob();
        if (tolerances.getCheckOn())
        {
            // The order matches the verdict fields counted from FIRST_VERDICT: linear 17338,
            // angular 17339, east 17340, north 17341, height 17342. Moving a pair would put its
            // verdict beside another error.
            const double pairs[VERDICTS][2] = {
                {tolerances.getDistanceTolerance1(), m_linear}, {tolerances.getAngleTolerance(), m_angular},
                {tolerances.getDistanceTolerance2(), m_east},   {tolerances.getDistanceTolerance3(), m_north},
                {tolerances.getDistanceTolerance4(), m_height},
            };
            for (int i = 0; i < VERDICTS; ++i)
                if (traResultHas(pairs[i][0]) && traResultHas(pairs[i][1]))
                    m_verdicts[i].loadText(tolerances.isOutOfTolerance(pairs[i][0], pairs[i][1]) ? EXCEEDED : WITHIN);
        }
        else
        {
            m_softkeys->setSoftkeyState(KEY_TOLERANCES, 2);
        }
    }
    else
    {
        // Loaded on this path as well, so the tolerance key follows the check setting even when
        // there is no result to judge.
        TraToleranceT tolerances;
        tolerances.loadFromJob();
        if (!tolerances.getCheckOn())
            m_softkeys->setSoftkeyState(KEY_TOLERANCES, 2);
    }
    if (const TraPointC* start = state.getPoint(TRA_CALC_START))
        m_startId = start->getName();
    const TraPointC* end = state.getPoint(TRA_CALC_END);
    // Without a known end point the traverse is shown as ending at the current instrument station.
    if (end != nullptr && state.isPresent(TRA_CALC_END))
    {
        m_endId = end->getName();
    }
    else
    {
        TraPointC station;
        station.readInstrumentStation();
        m_endId = station.getName();
    }
    // The condition groups as (plan or height) ? 0 : 2, so one adjustable part is enough for state
    // 0.
    m_softkeys->setSoftkeyState(KEY_ADJUST, result.getPlanAdjustable() || result.getHeightAdjustable() ? 0 : 2);
}

// Reads the shared result and not the shown members, so the three coordinate errors have the
// stored sign here, known minus computed. With the check off nothing counts as exceeded.
bool TraResultDlgC::isOutOfTolerance()
{
    TraToleranceT tolerances;
    tolerances.loadFromJob();
    if (!tolerances.getCheckOn())
        return false;
    const TraCalcResultT& result = getTraverseCalcState().getResult();
    return tolerances.isOutOfTolerance(tolerances.getAngleTolerance(), result.m_angularMisclosure) ||
           tolerances.isOutOfTolerance(tolerances.getDistanceTolerance1(), result.m_linearMisclosure) ||
           tolerances.isOutOfTolerance(tolerances.getDistanceTolerance2(), result.m_eastMisclosure) ||
           tolerances.isOutOfTolerance(tolerances.getDistanceTolerance3(), result.m_northMisclosure) ||
           tolerances.isOutOfTolerance(tolerances.getDistanceTolerance4(), result.m_heightMisclosure);
}

void TraResultDlgC::activate()
{
    DialogAdgC::activate();
    // The flag is cleared before fill() and the message box, so an activation that comes while the
    // box is up, or later, neither computes nor warns again.
    if (!isFirstActivation())
        return;
    clearFirstActivation();
    fill();
    if (isOutOfTolerance())
    {
        ErrToleranceExceededMsgC box(true);
        box.run();
    }
}

// Const for the dialog only: it writes the ids into the shared result, where the run that follows
// can still read them once the dialog is gone.
void TraResultDlgC::copyTexts() const
{
    TraCalcResultT& result = getTraverseCalcState().getResult();
    result.setText1(m_startId);
    result.setText2(m_endId);
    result.setText3(m_traverseId);
}

// The answer's target is this dialog and not the softkey bar, so filterCommand() would pass it to
// the base and not take it for another key press.
CommandC* TraResultDlgC::answer(std::int32_t value)
{
    auto* command = new UserDlgCmdC(0, value);
    command->setTarget(this);
    return command;
}

void TraResultDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // Set to null so that an unknown key leaves no command behind, and no pointer to the deleted
    // one.
    delete command;
    command = nullptr;
    TraCalcStateT& state = getTraverseCalcState();
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_ADJUST:
        copyTexts();
        if (isOutOfTolerance())
        {
            // Only a warning: what run() returns is not looked at, and the adjustment is answered
            // in either case.
            ErrToleranceExceededMsgC box(false);
            box.run();
        }
        command = answer(0);
        break;
    case KEY_STORE:
        copyTexts();
        // Written by the run that follows, in one transaction with the
        // points (runTraverseAdjustment).
        state.setRecordsDue(TraCalcStateT::DUE_RESULT);
        // Both adjustments are switched off and both adjustable flags cleared, so a choice left
        // from an earlier pass cannot alter what is only to be stored.
        state.setAdjustMethod(TRA_ADJ_NONE);
        state.setHeightAdjust(0);
        state.setKeepSideShotDistances(true);
        state.getResult().setPlanAdjustable(false);
        state.getResult().setHeightAdjustable(false);
        command = answer(1);
        break;
    case KEY_SIDE_SHOTS:
        // Side shots and tolerances leave the calculation state as it is, so no texts are copied.
        command = answer(2);
        break;
    case KEY_TOLERANCES:
        command = answer(3);
        break;
    default:
        break;
    }
}
