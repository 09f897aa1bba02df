/*
 * Computes the tie between the two points in the temporary pool and chooses the dialog that
 * presents it. start picks a box for a foreign program code or when hasDistinctPoints is false,
 * and otherwise the data dialog, which shows the results computeTie has just stored in the
 * members. Closing a box comes back through filterCommand, where it is turned into the command
 * that ends the application. The dialog on the stack is deleted here, in stop or after a failed
 * start.
 */
#include "app/programs/survey/CheckTieApplC.h"

#include <cmath>

#include "app/framework/AdgetC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/programs/survey/CheckTie.h"
#include "app/programs/survey/ChtDataDlgC.h"
#include "app/programs/survey/ChtNot2MeasDlgC.h"
#include "app/programs/survey/ChtNotActiveDlgC.h"
#include "app/services/MeasuredValues.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double CHECKTIE_TWO_PI = 6.28318530717958;
constexpr double CHECKTIE_SAME_POINT = 0.003;
constexpr double CHECKTIE_BEARING_LIMIT = 1e-5;
constexpr double CHECKTIE_VALUE_LIMIT = 1e-4;
constexpr unsigned short CHECKTIE_HEIGHT_PPM = 523;
constexpr unsigned short CHECKTIE_PROJECTION_PPM = 524;

bool checkTieValid(double value)
{
    // INVALID_DOUBLE serves as the upper bound, so the mark itself and anything above it count as
    // missing.
    return value < INVALID_DOUBLE;
}

// A pool entry; false when the read failed.
bool checkTieReadDouble(unsigned short id, double& value)
{
    char* text = nullptr;
    double display = INVALID_DOUBLE;
    SPL_UNIT kind = SPL_UNIT_TEXT;
    char precision = 0;
    // Preset so that a read that leaves the value alone still yields a missing one.
    value = INVALID_DOUBLE;
    return devGetTempPoolData(id, text, display, value, kind, precision) == DEV_RC_OK;
}

void checkTieReadId(unsigned short id, FixStringT& out)
{
    char* text = nullptr;
    double display = 0.0;
    double system = 0.0;
    SPL_UNIT kind = SPL_UNIT_COORDINATE;
    char precision = 0;
    // On failure or an empty text the target keeps its content, which is why computeTie clears
    // both ids first.
    if (devGetTempPoolData(id, text, display, system, kind, precision) == DEV_RC_OK && text != nullptr &&
        text[0] != '\0')
        out.assignNarrow(text);
}

double checkTiePpm(unsigned short id)
{
    double display = 0.0;
    double value = 0.0;
    getSysValueOrInvalid(id, VALUE_CURRENT, display, value);
    return value;
}

bool checkTieBeyond(double value, double limit)
{
    // The limits themselves are still inside: with 0.0001, a value of 0.0001 is not beyond but
    // -0.0002 is.
    return value < -limit || value > limit;
}
} // namespace

CheckTieApplC::CheckTieApplC(std::uint8_t programCode) : m_grade(INVALID_DOUBLE), m_programCode(programCode)
{
    for (double& value : m_results)
        value = INVALID_DOUBLE;
}

CheckTieApplC::~CheckTieApplC() = default;

void CheckTieApplC::handleEvent(EventC* event, CommandC*& command)
{
    UserApplicationC::handleEvent(event, command);
}

bool CheckTieApplC::start()
{
    // A dialog already on the stack is kept, and the tie is then not computed again.
    if (getTopDialog() == nullptr)
    {
        devMeasAngle();
        devMeasAngle();
        DialogAdgC* dialog = nullptr;
        if (m_programCode != CHECK_TIE_SURVEY_CODE)
            dialog = new ChtNotActiveDlgC();
        else if (hasDistinctPoints())
            dialog = new ChtDataDlgC(*this);
        else
            dialog = new ChtNot2MeasDlgC();
        // A refused dialog was not taken over by the stack, so it is freed here; the check below
        // then reports the failure.
        if (!pushDialog(dialog))
            delete dialog;
    }
    if (getTopDialog() == nullptr)
        return false;
    if (ApplicationC::start())
        return true;
    // Takes the dialog down again, so that a later start finds an empty stack and builds a new
    // one.
    delete popDialog();
    return false;
}

bool CheckTieApplC::stop()
{
    // The base class stops first, while the dialog still exists; its result is returned after the
    // dialog is gone.
    const bool stopped = UserApplicationC::stop();
    if (getTopDialog() != nullptr)
        delete popDialog();
    return stopped;
}

void CheckTieApplC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_DLG)
        onDialogCommand(command);
    else
        UserApplicationC::filterCommand(command);
}

void CheckTieApplC::onDialogCommand(CommandC*& command)
{
    DlgCmdC* dialogCommand = DlgCmdC::fromCommand(command);
    const AdgetC* target = toAdget(command->getTarget());
    const std::int16_t id = target != nullptr ? target->getId() : 0;
    // Only the two boxes are handled here; commands aimed at other targets pass through unchanged.
    const bool box = id == ChtNotActiveDlgC::BOX_ID || id == ChtNot2MeasDlgC::BOX_ID;
    if (dialogCommand == nullptr || !box)
        return;
    if (dialogCommand->getOperation() == DLG_OP_CLOSE)
    {
        // The close command is replaced by the end command in the caller's pointer, so nothing may
        // use dialogCommand after this.
        delete command;
        auto* end = new ApplCmdC();
        end->setOperation(nullptr, APPL_OP_END);
        command = end;
        return;
    }
    // A box command without an executor gets this application as its executor; one already set is
    // respected.
    if (dialogCommand->getExecutor() == nullptr)
        dialogCommand->setExecutor(this);
}

bool CheckTieApplC::computeTie()
{
    // Everything is reset before the first read, so an early return leaves no results from an
    // earlier run.
    for (double& value : m_results)
        value = INVALID_DOUBLE;
    m_grade = INVALID_DOUBLE;
    m_newestId.clear();
    m_previousId.clear();
    checkTieReadId(CHECK_TIE_NEWEST + 3, m_newestId);
    checkTieReadId(CHECK_TIE_PREVIOUS + 3, m_previousId);

    double newest[3] = {};
    double previous[3] = {};
    for (unsigned short i = 0; i < 3; ++i)
        if (!checkTieReadDouble(static_cast<unsigned short>(CHECK_TIE_NEWEST + i), newest[i]))
            return false;
    for (unsigned short i = 0; i < 3; ++i)
        if (!checkTieReadDouble(static_cast<unsigned short>(CHECK_TIE_PREVIOUS + i), previous[i]))
            return false;
    // Heights are not required: without one, the height difference, slope distance and grade stay
    // invalid while the plan results are still computed.
    if (!checkTieValid(newest[0]) || !checkTieValid(newest[1]) || !checkTieValid(previous[0]) ||
        !checkTieValid(previous[1]))
        return false;

    const double dE = newest[0] - previous[0];
    const double dN = newest[1] - previous[1];
    const double dH = checkTieValid(newest[2]) && checkTieValid(previous[2]) ? newest[2] - previous[2]
                                                                             : INVALID_DOUBLE;
    m_results[DELTA_EASTING] = dE;
    m_results[DELTA_NORTHING] = dN;
    m_results[DELTA_HEIGHT] = dH;
    // A missing height difference counts as beyond the limit: never "the same point".
    const bool same = std::fabs(dE) <= CHECKTIE_SAME_POINT && std::fabs(dN) <= CHECKTIE_SAME_POINT &&
                      std::fabs(dH) <= CHECKTIE_SAME_POINT;
    // Clockwise from north, shifted into 0 to 2 pi: dE = -1 and dN = 0 give -pi/2, which becomes 3
    // pi/2. For the same point the direction would be mere noise, so it stays invalid.
    if (!same)
        m_results[BEARING] = std::fmod(std::atan2(dE, dN) + CHECKTIE_TWO_PI, CHECKTIE_TWO_PI);
    const double hd = std::sqrt(dN * dN + dE * dE);
    m_results[HORIZONTAL_DISTANCE] = hd;
    const double ppm = checkTiePpm(CHECKTIE_HEIGHT_PPM) + checkTiePpm(CHECKTIE_PROJECTION_PPM);
    // Both corrections are added before scaling: 1000 m with 20 and -400 ppm becomes 1000 * (1 -
    // 0.00038) = 999.62 m.
    m_results[REDUCED_DISTANCE] = checkTieValid(ppm) ? hd * (1.0 + ppm * 1e-6) : INVALID_DOUBLE;
    if (checkTieValid(dH))
    {
        m_results[SLOPE_DISTANCE] = std::sqrt(hd * hd + dH * dH);
        // The grade is a plain ratio, 0.05 for 1 m over 20 m. Points exactly above each other have
        // no horizontal distance to divide by and keep an invalid grade.
        if (hd != 0.0 && !same)
            m_grade = dH / hd;
    }
    return true;
}

bool CheckTieApplC::hasDistinctPoints()
{
    if (!computeTie())
        return false;
    // The stored numbers are compared as they are: a bearing left at
    // INVALID_DOUBLE counts as a bearing of that value.
    if (checkTieBeyond(m_results[BEARING], CHECKTIE_BEARING_LIMIT))
        return true;
    for (ResultT which : {DELTA_EASTING, DELTA_NORTHING, DELTA_HEIGHT, HORIZONTAL_DISTANCE, REDUCED_DISTANCE,
                          SLOPE_DISTANCE})
        if (checkTieBeyond(m_results[which], CHECKTIE_VALUE_LIMIT))
            return true;
    return !m_newestId.equals(m_previousId);
}
