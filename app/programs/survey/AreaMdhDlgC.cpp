/*
 * Takes one height for the volume, from a recorded measurement or a job point, and hands it to the
 * calculation as first or second height according to the dialog id. A recorded height is answered
 * with a command, whereas a found one only sets a flag that AreaC::start reads. The first height
 * has to be in place before the second, because setting the second forms the difference.
 */
#include "app/programs/survey/AreaMdhDlgC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/survey/ArePointSelectedDlgC.h"
#include "app/programs/survey/AreaC.h"
#include "app/programs/survey/AreaCalcC.h"
#include "app/services/ErrPtDataInvDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short AREAMDH_TRACKING = 167;
constexpr std::int32_t AREAMDH_STOP_DISTANCE = 3;
} // namespace

AreaMdhDlgC::AreaMdhDlgC(std::int16_t dialogId, AreaC* application)
    : AreaMeasBaseDlgC(dialogId, application), m_height(INVALID_DOUBLE), m_first(dialogId == FIRST_DIALOG),
      m_done(false)
{}

AreaMdhDlgC::~AreaMdhDlgC() = default;

void AreaMdhDlgC::takeRecordedPoint(CommandC*& command)
{
    recordMeasurement(PROGRAM_CODE, 0, false, m_pointId, nullptr, true, true);
    readValues(VALUE_LAST_MEASUREMENT);
    m_height = getMeasured(83);
    afterRecord();
    if (devGetStatusOr(AREAMDH_TRACKING, 0) == 0)
        devMeasDist(static_cast<TMC_MEASURE_PRG>(AREAMDH_STOP_DISTANCE), true);
    if (m_calc != nullptr)
    {
        if (m_first)
            m_calc->setFirstHeight(m_height);
        else
            m_calc->setSecondHeight(m_height);
    }
    // The height was passed on even if invalid; only a valid one ends the dialog. Otherwise the
    // values are reread and the user can measure again.
    if (m_height < INVALID_DOUBLE)
    {
        answer(AreaC::VALUE_NEXT, command);
        return;
    }
    readBothValueSets();
    command = new NopCmdC();
}

void AreaMdhDlgC::takeFoundPoint()
{
    double height = INVALID_DOUBLE;
    // Only the height is requested, so a job point without plan coordinates will do here.
    if (!readFoundPoint(nullptr, nullptr, &height))
        return;
    // Written as a negated comparison, so that NaN is rejected along with INVALID_DOUBLE.
    if (!(height < INVALID_DOUBLE))
    {
        ErrPtDataInvDlgC box;
        box.run();
        return;
    }
    // Set only on this path: no command can be returned from activate(), and AreaC::start uses the
    // flag to change to the next state.
    m_done = true;
    m_height = height;
    if (m_calc != nullptr)
    {
        if (m_first)
            m_calc->setFirstHeight(height);
        else
            m_calc->setSecondHeight(height);
    }
    incrementPointIdString(m_pointId, false);
    checkDoublePointId(m_pointId, 0, true, false);
    devMeasDist(static_cast<TMC_MEASURE_PRG>(AREAMDH_STOP_DISTANCE), true);
    ArePointSelectedDlgC box;
    box.run();
}

void AreaMdhDlgC::onEscape(CommandC*& command)
{
    answer(AreaC::VALUE_BACK, command);
}
