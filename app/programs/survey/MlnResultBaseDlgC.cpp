/*
 * Shows a finished tie and leads on to the next one. The constructor binds the display fields to
 * members that hold invalid values until the first activation fills them and stores the tie. Key
 * events run through handleEvent into filterCommand, which handles the new-tie softkey itself and
 * leaves the others to the concrete class. Each way on ends in replaceBy, whose command swaps this
 * dialog for the next.
 */
#include "app/programs/survey/MlnResultBaseDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/GradeAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/survey/MlnApplC.h"
#include "app/programs/survey/MlnCalcC.h"
#include "app/programs/survey/MlnMeasPolygonal1DlgC.h"
#include "app/programs/survey/MlnMeasRadial1DlgC.h"
#include "app/services/SureToTerminateDlgC.h"
#include "platform/CoreTypes.h"

MlnResultBaseDlgC::MlnResultBaseDlgC(std::int16_t dialogId, MlnApplC* application, std::int32_t kind,
                                     std::int16_t firstSoftkey, std::int16_t secondSoftkey)
    : UserDialogAdgC(dialogId), m_application(application),
      m_calc(application != nullptr ? &application->getCalc() : nullptr), m_azimuth(INVALID_DOUBLE),
      m_reducedHorizontal(INVALID_DOUBLE), m_horizontal(INVALID_DOUBLE), m_slope(INVALID_DOUBLE),
      m_heightDifference(INVALID_DOUBLE), m_grade(INVALID_DOUBLE), m_kind(kind), m_computePending(true),
      m_command(CMD_KIND_USER, 0)
{
    const auto at = [dialogId](std::int16_t offset) { return static_cast<std::int16_t>(dialogId + offset); };
    m_ids[0] = new PointNoAdgC(at(FIRST_ID), &m_firstId, nullptr);
    m_ids[1] = new PointNoAdgC(at(SECOND_ID), &m_secondId, nullptr);
    m_azimuthField = new AngleAdgC(at(AZIMUTH), &m_azimuth, nullptr, 0);
    // The order must follow the offsets from HORIZONTAL on: in dialog 4730 the fields 4734 to 4737
    // show horizontal, reduced horizontal, slope and height difference.
    double* bound[] = {&m_horizontal, &m_reducedHorizontal, &m_slope, &m_heightDifference};
    for (int i = 0; i < 4; ++i)
        m_distances[i] = new DistanceAdgC(at(static_cast<std::int16_t>(HORIZONTAL + i)), bound[i], nullptr, 0,
                                          INVALID_DOUBLE);
    m_gradeField = new GradeAdgC(at(GRADE), &m_grade, nullptr, true);
    m_softkeys = new SoftkeysAdgC(at(SOFTKEY_BAR));
    m_softkeys->addSoftkey(at(KEY_NEW), &m_command);
    m_softkeys->addSoftkey(firstSoftkey, &m_command);
    m_softkeys->addSoftkey(secondSoftkey, &m_command);
}

MlnResultBaseDlgC::~MlnResultBaseDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_gradeField;
    for (DistanceAdgC* field : m_distances)
        delete field;
    delete m_azimuthField;
    delete m_ids[1];
    delete m_ids[0];
}

bool MlnResultBaseDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && getKind() == KIND;
}

void MlnResultBaseDlgC::activate()
{
    UserDialogAdgC::activate();
    if (!m_computePending || m_calc == nullptr)
        return;
    // Cleared before the work, so that activating this dialog again neither computes nor stores
    // the tie a second time.
    m_computePending = false;
    // Stored whatever the computation answers: a tie without results keeps
    // its invalid values in the record.
    m_calc->computeAndGet(m_firstId, m_secondId, m_azimuth, m_horizontal, m_reducedHorizontal, m_slope,
                          m_heightDifference);
    // The grade is a plain ratio: 2.0 of height over 50.0 horizontal gives 0.04. A zero distance
    // or an invalid operand gives the invalid value instead of a division.
    m_grade = m_horizontal == 0.0 || m_horizontal == INVALID_DOUBLE || m_heightDifference == INVALID_DOUBLE
                  ? INVALID_DOUBLE
                  : m_heightDifference / m_horizontal;
    m_calc->storeResult();
}

void MlnResultBaseDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // The handlers below get the key first; ESC counts as leaving only when none of them has
    // answered with a command.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr && key->getKeyCode() == KEY_ESC)
    {
        int answer = 0;
        {
            SureToTerminateDlgC box;
            answer = box.run();
        }
        // Answer 0 keeps the result on show: the NopCmdC marks the key as handled and the return
        // skips the filter. After another answer the command is still null and goes to the base
        // filter.
        if (answer == 0)
        {
            command = new NopCmdC();
            command->setTarget(this);
            return;
        }
    }
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void MlnResultBaseDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The target is read before the command is deleted. A user command that did not come from the
    // softkey bar gives 0 and is dropped.
    const std::int16_t pressed = command->getTarget() == m_softkeys ? m_softkeys->getPressedSoftkey() : 0;
    delete command;
    command = nullptr;
    if (pressed == 0 || m_calc == nullptr)
        return;
    if (pressed == getId() + KEY_NEW)
    {
        // The reset precedes the new dialog because that dialog's constructor sets the
        // calculation's mode.
        m_calc->reset();
        replaceBy(m_kind == MlnCalcC::MODE_POLYGONAL ? static_cast<DialogAdgC*>(new MlnMeasPolygonal1DlgC(m_application))
                                                     : static_cast<DialogAdgC*>(new MlnMeasRadial1DlgC(m_application)),
                  command);
        return;
    }
    onOwnSoftkey(pressed, command);
}

void MlnResultBaseDlgC::replaceBy(DialogAdgC* dialog, CommandC*& command)
{
    // The answer takes the place of a command still pending; null is allowed here.
    delete command;
    auto* replace = new DlgCmdC();
    replace->setOperation(dialog, DLG_OP_REPLACE);
    command = replace;
}
