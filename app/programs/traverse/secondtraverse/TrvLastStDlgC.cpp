/*
 * Collects the end of the traverse, the last station and its foresight, and starts the adjustment.
 * The entries are proposed from the job's last result or from an earlier definition in the working
 * data. Compute writes them into that data and runs the adjustment on it; success opens the result
 * dialog, while failure shows a message and leaves this dialog in front.
 */
#include "app/programs/traverse/secondtraverse/TrvLastStDlgC.h"

#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/traverse/secondtraverse/TrvAdjust.h"
#include "app/programs/traverse/secondtraverse/TrvApplC.h"
#include "app/programs/traverse/secondtraverse/TrvDlgSupport.h"
#include "app/programs/traverse/secondtraverse/TrvFirstStDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvMsgBoxes.h"
#include "app/programs/traverse/secondtraverse/TrvResultDlgC.h"
#include "app/storage/FSFixedPointC.h"

TrvLastStDlgC::TrvLastStDlgC(TrvApplC* application)
    : TrvStationDlgBaseC(application, {DIALOG_ID, STATION_LIST, FORESIGHT_LIST, AZIMUTH_FIELD, SOFTKEY_BAR,
                                       KEY_SEARCH, KEY_COMPUTE}),
      m_jobField(JOB_FIELD, &m_jobName, nullptr)
{
    m_jobField.setStateFlag(true);
    m_jobField.setSecondFlag(true);
}

TrvLastStDlgC::~TrvLastStDlgC()
{
    hide();
}

bool TrvLastStDlgC::isUsable() const
{
    return TrvStationDlgBaseC::isUsable() && m_jobField.isUsable();
}

void TrvLastStDlgC::activate()
{
    TrvStationDlgBaseC::activate();
    // Its own box closing changes nothing of the entries.
    if (m_boxOpen != 0)
        return;
    if (m_searchStarted != 0)
    {
        takeSearchResult();
        return;
    }
    // Done once per dialog object, so entries changed by the user survive when something closes
    // over the dialog.
    if (m_initialised == 0)
    {
        m_initialised = 1;
        m_jobName.assign(work().jobName);
        loadResults(m_jobName);
        m_stationId.clear();
        m_targetId.clear();
        if (!m_resultStations.empty())
        {
            // The traverse is taken to end at the newest entry of the list: with 5 results the
            // index is 4.
            m_stationAt = static_cast<int>(m_resultStations.size()) - 1;
            m_targetAt = m_stationAt;
            m_stationId.assignNarrow(m_resultStations.back().c_str());
            m_targetId.assignNarrow(m_resultTargets.back().c_str());
        }
        const FSTrvInfoC& info = work().info;
        // An earlier definition goes before the proposal from the results.
        if (info.getLastStation()[0] != '\0')
        {
            m_stationId.assignNarrow(info.getLastStation());
            m_targetId.assignNarrow(info.getLastForesight());
            m_azimuth = info.getLastForesightValue();
        }
    }
    // A closing azimuth typed before is replaced by the computed one (or
    // cleared) whenever the dialog comes back.
    recomputeAzimuth();
}

CommandC* TrvLastStDlgC::onEscape()
{
    // The new first-station dialog finds its entries in the working data. What was entered here is
    // stored only by Compute, so going back drops it.
    return trvReplaceBy(new TrvFirstStDlgC(m_application));
}

void TrvLastStDlgC::onGo(CommandC*& command)
{
    delete command;
    command = nullptr;
    char station[17] = {};
    char foresight[17] = {};
    // The azimuth is not tested, because a traverse without a closing azimuth is allowed; it is
    // stored below as it stands.
    if (!trvNarrow(m_stationId, station) || !trvNarrow(m_targetId, foresight) || station[0] == '\0' ||
        foresight[0] == '\0')
    {
        devBeepAlarm();
        command = new NopCmdC();
        return;
    }
    TrvWorkDataT& data = work();
    data.info.setLastStation(station);
    FSFixedPointC point;
    // A last station that is no fixed point of the job has no coordinates.
    const bool known = findTrvFixedPoint(data, station, point);
    data.info.setLastStationCoordinate1(known ? point.getNorthing() : INVALID_DOUBLE);
    data.info.setLastStationCoordinate2(known ? point.getEasting() : INVALID_DOUBLE);
    data.info.setLastStationCoordinate3(known ? point.getHeight() : INVALID_DOUBLE);
    data.info.setLastForesight(foresight);
    data.info.setLastForesightValue(m_azimuth);
    bool adjusted = false;
    {
        BusyStateGuardC busy;
        // Works on the data filled just above. If it fails, the last station and foresight stay
        // stored there and are offered again when the dialog is next created.
        adjusted = adjustTrvTraverse(data);
    }
    if (!adjusted)
    {
        // Set around the box so that activate returns early when it closes; otherwise a closing
        // azimuth typed by the user would be recomputed.
        m_boxOpen = 1;
        TrvMsgNoTraverseDlgC box;
        box.run();
        m_boxOpen = 0;
        command = new NopCmdC();
        return;
    }
    command = trvReplaceBy(new TrvResultDlgC(m_application));
}
