/*
 * Shows the check tie's results and turns its softkey into the command that ends the application.
 * The constructor hands the adgets pointers into the application's own storage instead of copying
 * values, so the application must outlive the dialog and have computed the tie beforehand. A
 * softkey press arrives in filterCommand as a user command, while commands of other kinds go to
 * the base class.
 */
#include "app/programs/survey/ChtDataDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/GradeAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/programs/survey/CheckTieApplC.h"
#include "platform/CoreTypes.h"

ChtDataDlgC::ChtDataDlgC(CheckTieApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_command(CMD_KIND_USER, 0)
{
    m_bearing = new AngleAdgC(8201, application.result(CheckTieApplC::BEARING), nullptr, 0);
    const CheckTieApplC::ResultT distances[] = {CheckTieApplC::HORIZONTAL_DISTANCE, CheckTieApplC::REDUCED_DISTANCE,
                                                CheckTieApplC::SLOPE_DISTANCE};
    const CheckTieApplC::ResultT deltas[] = {CheckTieApplC::DELTA_EASTING, CheckTieApplC::DELTA_NORTHING,
                                             CheckTieApplC::DELTA_HEIGHT};
    // One pass creates a distance and a coordinate field: ids 8202 to 8204 hold the distances and
    // 8205 to 8207 the differences, in the order of the two tables above.
    for (int i = 0; i < 3; ++i)
    {
        m_distances[i] = new DistanceAdgC(static_cast<std::int16_t>(8202 + i), application.result(distances[i]),
                                          nullptr, 0, INVALID_DOUBLE);
        m_deltas[i] = new CoordinateAdgC(static_cast<std::int16_t>(8205 + i), application.result(deltas[i]), nullptr,
                                         0, INVALID_DOUBLE);
    }
    m_ids[0] = new PointNoAdgC(8208, application.newestId(), nullptr);
    m_ids[1] = new PointNoAdgC(8209, application.previousId(), nullptr);
    m_grade = new GradeAdgC(8210, application.grade(), nullptr, true);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(SOFTKEY_END, &m_command);
}

ChtDataDlgC::~ChtDataDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_grade;
    for (PointNoAdgC* id : m_ids)
        delete id;
    for (int i = 0; i < 3; ++i)
    {
        delete m_deltas[i];
        delete m_distances[i];
    }
    delete m_bearing;
}

void ChtDataDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
}

void ChtDataDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The target identifies the bar and the bar knows which key was pressed, so both are checked
    // before the command is replaced.
    if (command->getTarget() == m_softkeys && m_softkeys->getPressedSoftkey() == SOFTKEY_END)
    {
        delete command;
        auto* end = new ApplCmdC();
        end->setOperation(nullptr, APPL_OP_END);
        command = end;
        return;
    }
    // Other user commands are consumed here; the null pointer tells the caller that nothing is
    // left to handle.
    delete command;
    command = nullptr;
}

bool ChtDataDlgC::isUsable() const
{
    // The kind is compared as well, so an object whose kind is not this dialog's is reported as
    // unusable.
    return UserDialogAdgC::isUsable() && getKind() == KIND;
}
