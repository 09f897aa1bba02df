#include "app/programs/station/FstStoreDlgC.h"

#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimerEvtC.h"
#include "app/programs/station/FreeStationDataT.h"
#include "app/programs/station/FreeStationRecords.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/MeasurementWrappers.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSWriteTransactionC.h"

namespace
{
constexpr std::uint8_t FSTSTORE_APP_ID = 105;
constexpr std::uint8_t FSTSTORE_ORIENTATION_SUB_ID = 5;
const FstResultsBaseDlgC::SoftkeyValueT FSTSTORE_SOFTKEYS[] = {{3882, -2}, {3883, 13}};
} // namespace

bool storeFreeStationResults(const FreeStationDataT& data)
{
    // The station, its results and its orientation reach the job together
    // or not at all.
    char job[FS_TEXT_CAPACITY] = {};
    if (!data.jobName.toNarrow(job, sizeof job))
        job[0] = '\0';
    FSWriteTransactionC whole(job, {FS_CONTENT_MEASUREMENT});
    bool stored = storeStation(data, FSTSTORE_APP_ID, 0) && storeStationResult(data, FSTSTORE_APP_ID, 0);
    for (std::int16_t i = 0; stored && i < static_cast<std::int16_t>(data.targetCount) && i < FreeStationDataT::TARGETS;
         ++i)
        stored = storeStationResidual(data, i, FSTSTORE_APP_ID, 0);
    stored = stored && storeOrientationTarget(data, FSTSTORE_APP_ID, 0) &&
             storeOrientationMeasurement(data, FSTSTORE_APP_ID, FSTSTORE_ORIENTATION_SUB_ID) &&
             storeOrientationResult(data, FSTSTORE_APP_ID, 0) && whole.commit();
    countProgramUse(FSTSTORE_APP_ID);
    return stored;
}

FstStoreDlgC::FstStoreDlgC(ApplicationC& application, FreeStationDataT& data, std::int32_t period)
    : FstResultsBaseDlgC(DIALOG_ID, data, 3881), m_application(application), m_timer(), m_period(period),
      m_done(false)
{
    addSoftkeys(FSTSTORE_SOFTKEYS, 2);
}

FstStoreDlgC::~FstStoreDlgC()
{
    m_timer.stop();
}

void FstStoreDlgC::activate()
{
    FstResultsBaseDlgC::activate();
    // Nothing is set in the instrument yet: leaving now (3883) leaves it as
    // it was, and storing sets it together with the records.
    if (!m_done)
        m_timer.start(m_period);
}

void FstStoreDlgC::deactivate()
{
    m_timer.release();
    FstResultsBaseDlgC::deactivate();
}

bool FstStoreDlgC::storeResults()
{
    if (m_done)
        return true;
    m_timer.release();
    FreeStationDataT& data = getData();
    // The records first: the instrument takes the station and the
    // orientation only once the job holds them. A failed write shows the
    // memory box and leaves the instrument as it was, the dialog open to
    // store again or leave.
    if (!storeFreeStationResults(data))
    {
        IntMemoryFullDlgC box;
        box.run();
        return false;
    }
    m_done = true;
    return applyStationToInstrument(data) && applyOrientationToInstrument(data);
}

void FstStoreDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    if (timer != nullptr && m_timer.isRunning() && timer->getTimerId() == m_timer.getId())
    {
        storeResults();
        if (m_done)
            leaveWith(10, command);
        return;
    }
    FstResultsBaseDlgC::handleEvent(event, command);
}

void FstStoreDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    if (softkey != SOFTKEY_STORE)
        return;
    // Not waiting for the timer stores now: the program never ends with the
    // instrument set and the job without the records.
    storeResults();
    if (m_done)
    {
        leaveWith(10, command);
        return;
    }
    delete command;
    command = new NopCmdC();
}
