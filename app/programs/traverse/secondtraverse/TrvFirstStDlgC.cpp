/*
 * Collects the start of the traverse: the job, the first station, its backsight and the azimuth
 * between them. Station and backsight handling comes from the base class, while the job list is
 * added here. Choosing another job reloads the results and the proposed entries, whereas a dialog
 * opened again in the same run brings back the definition held in the working data. Continue
 * checks the entries, stores them there and moves on to the last station.
 */
#include "app/programs/traverse/secondtraverse/TrvFirstStDlgC.h"

#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/traverse/secondtraverse/TrvAdjust.h"
#include "app/programs/traverse/secondtraverse/TrvApplC.h"
#include "app/programs/traverse/secondtraverse/TrvDlgSupport.h"
#include "app/programs/traverse/secondtraverse/TrvLastStDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvMenuDlgC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobIteratorC.h"

namespace
{
constexpr TEXT_ID TRVFIRST_DEFAULT_JOB = 1;

// Valid values lie below INVALID_DOUBLE. A NaN fails the comparison as well and so counts as
// missing.
bool trvFirstValid(double v)
{
    return v < INVALID_DOUBLE;
}
} // namespace

TrvFirstStDlgC::TrvFirstStDlgC(TrvApplC* application)
    : TrvStationDlgBaseC(application, {DIALOG_ID, STATION_LIST, BACKSIGHT_LIST, AZIMUTH_FIELD, SOFTKEY_BAR,
                                       KEY_SEARCH, KEY_CONTINUE}),
      m_jobList(JOB_LIST), m_jobAt(-1)
{
    m_jobList.addItemText(&m_jobName, &m_command);
}

TrvFirstStDlgC::~TrvFirstStDlgC()
{
    hide();
}

bool TrvFirstStDlgC::isUsable() const
{
    return TrvStationDlgBaseC::isUsable() && m_jobList.isUsable();
}

void TrvFirstStDlgC::loadDefaults()
{
    // Has to come first, since the station and target lists it fills supply the proposals below.
    loadResults(m_jobName);
    m_stationId.clear();
    m_targetId.clear();
    if (!m_resultStations.empty())
    {
        // One index serves both lists: the station and the target at the same place belong to the
        // same result.
        m_stationAt = 0;
        m_targetAt = 0;
        m_stationId.assignNarrow(m_resultStations.front().c_str());
        m_targetId.assignNarrow(m_resultTargets.front().c_str());
    }
    // Comes after both ids are set, so that the azimuth is worked out for the new pair and not for
    // the previous one.
    recomputeAzimuth();
}

void TrvFirstStDlgC::activate()
{
    TrvStationDlgBaseC::activate();
    // A running search goes before the set-up: its result is taken over and the other entries are
    // not proposed anew.
    if (m_searchStarted != 0)
    {
        takeSearchResult();
        return;
    }
    // The entries stay what they were when the dialog comes back (a box,
    // the function-key menu, another application over it).
    if (m_initialised != 0)
        return;
    m_initialised = 1;
    focusAdgetOf(*this, JOB_LIST);
    m_jobs.clear();
    FSJobIteratorC jobs;
    jobs.setWrapAround(false);
    if (jobs.start(false) && jobs.getCount() > 0)
        do
        {
            if (jobs.getJobName() != nullptr)
                m_jobs.emplace_back(jobs.getJobName());
        } while (jobs.next());
    FixStringT current;
    char currentName[17] = {};
    m_jobAt = -1;
    if (trvCurrentJob(current) && trvNarrow(current, currentName) && trvHasJobRecord(currentName))
    {
        // If the current job is not among the gathered names, m_jobAt stays -1: the job is shown
        // and used, but the list cannot be stepped.
        for (std::size_t i = 0; i < m_jobs.size(); ++i)
            if (m_jobs[i] == currentName)
                m_jobAt = static_cast<int>(i);
        m_jobName.assign(current);
        work().jobName.assign(current);
        loadDefaults();
    }
    else
    {
        for (std::size_t i = 0; i < m_jobs.size() && m_jobAt < 0; ++i)
            if (trvHasJobRecord(m_jobs[i].c_str()))
                m_jobAt = static_cast<int>(i);
        if (m_jobAt >= 0)
        {
            m_jobName.assignNarrow(m_jobs[static_cast<std::size_t>(m_jobAt)].c_str());
            work().jobName.assign(m_jobName);
            // Only the result lists are loaded for a job found this way. No station or backsight
            // is proposed, and the return below also passes over the earlier definition.
            loadResults(m_jobName);
        }
        else
            m_jobName.loadText(TRVFIRST_DEFAULT_JOB);
        return;
    }
    // An earlier definition of this run comes back as it was.
    const FSTrvInfoC& info = work().info;
    // An empty first station means that nothing has been defined in this run, and the proposals
    // from loadDefaults stay.
    if (info.getFirstStation()[0] != '\0')
    {
        m_jobName.assign(work().jobName);
        m_stationId.assignNarrow(info.getFirstStation());
        m_targetId.assignNarrow(info.getFirstBacksight());
        m_azimuth = info.getFirstBacksightValue();
        loadResults(m_jobName);
        for (std::size_t i = 0; i < m_resultStations.size() && m_stationAt < 0; ++i)
            if (m_resultStations[i] == info.getFirstStation())
                m_stationAt = static_cast<int>(i);
        m_targetAt = m_stationAt;
    }
}

void TrvFirstStDlgC::stepJob(bool forward)
{
    if (m_jobs.size() <= 1 || m_jobAt < 0)
        return;
    const int count = static_cast<int>(m_jobs.size());
    // Steps in a ring in both directions: with 4 jobs, back from 0 gives (0 + 3) % 4 = 3.
    const int next = (m_jobAt + (forward ? 1 : count - 1)) % count;
    if (!trvHasJobRecord(m_jobs[static_cast<std::size_t>(next)].c_str()))
    {
        devBeepAlarm();
        return;
    }
    m_jobAt = next;
    m_jobName.assignNarrow(m_jobs[static_cast<std::size_t>(next)].c_str());
    // The choice also becomes the instrument's current job, which is where this dialog and the
    // export look first when they open. The name must be in place before loadDefaults, which reads
    // the results for m_jobName.
    trvSetCurrentJob(m_jobName);
    work().jobName.assign(m_jobName);
    loadDefaults();
}

bool TrvFirstStDlgC::stepList(std::int16_t listId, bool forward)
{
    // The job list's id is not among those given to the base class, so its steps are handled here.
    if (listId == JOB_LIST)
    {
        stepJob(forward);
        return true;
    }
    // The station list steps only from a station.
    if (listId == STATION_LIST && m_stationId.isEmpty())
        return true;
    return TrvStationDlgBaseC::stepList(listId, forward);
}

CommandC* TrvFirstStDlgC::onEscape()
{
    return trvReplaceBy(new TrvMenuDlgC(m_application));
}

void TrvFirstStDlgC::onGo(CommandC*& command)
{
    delete command;
    command = nullptr;
    char job[17] = {};
    char station[17] = {};
    char backsight[17] = {};
    // The ids must be present and fit the 16 characters of the records, and the azimuth must be
    // valid. Otherwise the working data stays as it was.
    if (!trvNarrow(m_jobName, job) || !trvNarrow(m_stationId, station) || !trvNarrow(m_targetId, backsight) ||
        job[0] == '\0' || station[0] == '\0' || backsight[0] == '\0' || !trvFirstValid(m_azimuth))
    {
        devBeepAlarm();
        command = new NopCmdC();
        return;
    }
    TrvWorkDataT& data = work();
    // Set before the fixed point is looked up, because the search gets its job through the working
    // data.
    data.jobName.assign(m_jobName);
    data.info.setFirstStation(station);
    FSFixedPointC point;
    // A station that is no fixed point of the job has no coordinates: an
    // earlier definition's must not stay with the new id.
    const bool known = findTrvFixedPoint(data, station, point);
    data.info.setFirstStationCoordinate1(known ? point.getNorthing() : INVALID_DOUBLE);
    data.info.setFirstStationCoordinate2(known ? point.getEasting() : INVALID_DOUBLE);
    data.info.setFirstStationCoordinate3(known ? point.getHeight() : INVALID_DOUBLE);
    data.info.setFirstBacksight(backsight);
    data.info.setFirstBacksightValue(m_azimuth);
    // The next dialog receives only the application, so whatever it needs from here must be in the
    // working data by now.
    command = trvReplaceBy(new TrvLastStDlgC(m_application));
}
