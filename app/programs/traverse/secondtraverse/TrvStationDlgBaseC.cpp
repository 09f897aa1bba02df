/*
 * Carries the common work of the station dialogs: stepping through ids from stored results, the
 * azimuth between two fixed points, and the point search. handleEvent notes the key and lets the
 * base class handle the event; filterCommand turns commands from the dialog's own adgets into a
 * list step, a search or the derived class's onGo. Steps and search results end in
 * recomputeAzimuth, so the azimuth follows the ids. loadResults sets both list positions to -1,
 * and until they are 0 or more the step methods do nothing.
 */
#include "app/programs/traverse/secondtraverse/TrvStationDlgBaseC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/traverse/secondtraverse/TrvAdjust.h"
#include "app/programs/traverse/secondtraverse/TrvApplC.h"
#include "app/programs/traverse/secondtraverse/TrvDlgSupport.h"
#include "app/storage/FSFixedPointC.h"

namespace
{
// The point search's item filter (fixed points and measurements).
constexpr std::int32_t TRVSTATION_SEARCH_FILTER = 2;
} // namespace

// Both lists, the angle and the softkeys share m_command, so filterCommand tells them apart by the
// id of the command's target. The angle field works on m_azimuth directly.
TrvStationDlgBaseC::TrvStationDlgBaseC(TrvApplC* application, const IdsT& ids)
    : UserDialogAdgC(ids.dialog), m_application(application), m_ids(ids), m_azimuth(INVALID_DOUBLE),
      m_command(static_cast<std::uint16_t>(ids.dialog), 0), m_stationList(ids.stationList),
      m_targetList(ids.targetList), m_angle(ids.angle, &m_azimuth, &m_command, 0), m_softkeys(ids.softkeyBar),
      m_searchStarted(0), m_searchPending(0), m_initialised(0), m_boxOpen(0), m_searchField(0), m_lastKey(0),
      m_stationAt(-1), m_targetAt(-1)
{
    m_stationList.addItemText(&m_stationId, &m_command);
    m_targetList.addItemText(&m_targetId, &m_command);
    m_softkeys.addSoftkey(ids.searchKey, &m_command);
    m_softkeys.addSoftkey(ids.goKey, &m_command);
}

TrvStationDlgBaseC::~TrvStationDlgBaseC()
{
    // The widgets point at the adgets: they go first.
    hide();
}

bool TrvStationDlgBaseC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_stationList.isUsable() && m_targetList.isUsable() &&
           m_angle.isUsable() && m_softkeys.isUsable();
}

TrvWorkDataT& TrvStationDlgBaseC::work()
{
    return m_application->getWorkData();
}

bool TrvStationDlgBaseC::isFocused(std::int16_t adgetId) const
{
    // Without a widget nothing can have the focus. An id other than the two lists and the angle
    // also gives false.
    const DialogWidgetIC* widget = getDialogWidget();
    if (widget == nullptr)
        return false;
    const AdgetC* adget = nullptr;
    if (adgetId == m_ids.stationList)
        adget = &m_stationList;
    else if (adgetId == m_ids.targetList)
        adget = &m_targetList;
    else if (adgetId == m_ids.angle)
        adget = &m_angle;
    return adget != nullptr && widget->isFocusedChild(*adget);
}

// The two vectors run in parallel: the same index means the same stored result. A job name that
// trvNarrow refuses leaves both empty, not filled with the previous job's ids.
void TrvStationDlgBaseC::loadResults(const FixStringT& jobName)
{
    m_resultStations.clear();
    m_resultTargets.clear();
    char job[17] = {};
    if (trvNarrow(jobName, job))
        for (const TrvSoaResultT& r : loadTrvResults(job))
        {
            m_resultStations.push_back(r.station);
            m_resultTargets.push_back(r.target);
        }
    m_stationAt = -1;
    m_targetAt = -1;
}

// The conditions run from left to right, so coordinates are read only after both points were
// found. m_azimuth is overwritten in either case, a typed value included.
void TrvStationDlgBaseC::recomputeAzimuth()
{
    char station[17] = {};
    char target[17] = {};
    FSFixedPointC from;
    FSFixedPointC to;
    if (trvNarrow(m_stationId, station) && trvNarrow(m_targetId, target) &&
        findTrvFixedPoint(work(), station, from) && findTrvFixedPoint(work(), target, to) &&
        from.getNorthing() < INVALID_DOUBLE && from.getEasting() < INVALID_DOUBLE &&
        to.getNorthing() < INVALID_DOUBLE && to.getEasting() < INVALID_DOUBLE)
        m_azimuth = trvAzimuth(from.getNorthing(), from.getEasting(), to.getNorthing(), to.getEasting());
    else
        m_azimuth = INVALID_DOUBLE;
}

// Several results in a row can belong to one station, so a step skips equal ids. With stations A,
// A, B and position 0, forward passes the second A and stops at position 2 with B; backward from
// there stops at position 1, the nearest A.
void TrvStationDlgBaseC::stepStation(bool forward)
{
    const int count = static_cast<int>(m_resultStations.size());
    if (count == 0 || m_stationAt < 0 || (forward ? m_stationAt >= count - 1 : m_stationAt <= 0))
        return;
    char current[17] = {};
    trvNarrow(m_stationId, current);
    // Through the results until the station changes (or the end).
    while (forward ? m_stationAt < count - 1 : m_stationAt > 0)
    {
        m_stationAt += forward ? 1 : -1;
        if (m_resultStations[static_cast<std::size_t>(m_stationAt)] != current)
        {
            m_stationId.assignNarrow(m_resultStations[static_cast<std::size_t>(m_stationAt)].c_str());
            break;
        }
    }
    recomputeAzimuth();
}

void TrvStationDlgBaseC::stepTarget(bool forward)
{
    const int count = static_cast<int>(m_resultTargets.size());
    if (count == 0 || m_targetAt < 0 || (forward ? m_targetAt >= count - 1 : m_targetAt <= 0))
        return;
    // Moves by exactly one result without skipping equal ids, and independently of the station's
    // position.
    m_targetAt += forward ? 1 : -1;
    m_targetId.assignNarrow(m_resultTargets[static_cast<std::size_t>(m_targetAt)].c_str());
    recomputeAzimuth();
}

// True means that the list is one of the two handled here, even if the step was already at the end
// and changed nothing.
bool TrvStationDlgBaseC::stepList(std::int16_t listId, bool forward)
{
    if (listId == m_ids.stationList)
    {
        stepStation(forward);
        return true;
    }
    if (listId == m_ids.targetList)
    {
        stepTarget(forward);
        return true;
    }
    return false;
}

void TrvStationDlgBaseC::takeSearchResult()
{
    // The found id only once, when the search has just ended: a later
    // activation (a box, the function-key menu) keeps what the operator
    // chose since.
    if (m_searchPending == 0)
    {
        recomputeAzimuth();
        return;
    }
    // Cleared before the result is fetched, so the next activation takes the short way above.
    m_searchPending = 0;
    FixStringT found;
    m_lookup.takeResult(&found);
    // A search that ended without a point leaves both ids as they were.
    if (m_lookup.getPointKind() != PointLookupC::KIND_NONE && !found.isEmpty())
    {
        if (m_searchField == m_ids.stationList)
            m_stationId.assign(found);
        else if (m_searchField == m_ids.targetList)
            m_targetId.assign(found);
    }
    recomputeAzimuth();
}

void TrvStationDlgBaseC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // filterCommand reads this to tell an arrow step from other commands of a list. It is set only
    // while the base class handles the event, so a command filtered at another time does not see
    // an old key.
    m_lastKey = key != nullptr ? key->getKeyCode() : 0;
    UserDialogAdgC::handleEvent(event, command);
    m_lastKey = 0;
    if (key == nullptr)
        return;
    // Starts as null and is filled only by the keys below; other keys return with the base class's
    // command untouched.
    CommandC* own = nullptr;
    switch (key->getKeyCode())
    {
    case KEY_ESC:
        own = onEscape();
        break;
    case KEY_USER1:
    case KEY_USER2:
        own = trvUserKey(key->getKeyCode());
        break;
    case KEY_SYSTEM:
        own = trvFunctionMenu();
        break;
    default:
        return;
    }
    // These keys replace whatever the key had produced.
    delete command;
    command = own;
    // A command aimed at this dialog passes filterCommand by way of the base class instead of
    // being dropped there.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
}

void TrvStationDlgBaseC::filterCommand(CommandC*& command)
{
    // Only user dialog commands from the adgets are treated here; the rest, and commands already
    // aimed at this dialog, go to the base class.
    if (command == nullptr || command->getKind() != CMD_KIND_USER_DLG || command->getTarget() == this)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const AdgetC* from = toAdget(command->getTarget());
    const std::int16_t id = from != nullptr ? from->getId() : 0;
    if (id == m_ids.softkeyBar)
    {
        const std::int16_t pressed = m_softkeys.getPressedSoftkey();
        if (pressed == m_ids.goKey)
        {
            // onGo receives the command by reference and takes charge of it, hence the return
            // before the delete at the end.
            onGo(command);
            return;
        }
        if (pressed == m_ids.searchKey)
        {
            if (isFocused(m_ids.stationList) || isFocused(m_ids.targetList))
            {
                // The field is remembered now, because the focus may be elsewhere when
                // takeSearchResult stores the found id.
                m_searchField = isFocused(m_ids.stationList) ? m_ids.stationList : m_ids.targetList;
                m_searchStarted = 1;
                m_searchPending = 1;
                const FixStringT id = m_searchField == m_ids.stationList ? m_stationId : m_targetId;
                // The search starts from the id now in the field. It gets the command by
                // reference, so this path also returns before the delete below.
                m_lookup.startSearch(command, id, TrvApplC::PROGRAM_CODE, false, TRVSTATION_SEARCH_FILTER, false,
                                     false);
                return;
            }
            // With the focus on neither list there is no field to receive a point: the alarm
            // sounds and the key has no other effect.
            devBeepAlarm();
        }
    }
    else if ((m_lastKey == KEY_LEFT || m_lastKey == KEY_RIGHT) && stepList(id, m_lastKey == KEY_RIGHT))
    {
        // Stepped by the dialog: the list's own step is consumed.
    }
    // Reached by each command not handed on above, including list steps already carried out. It is
    // replaced by one that does nothing, so the list does not step a second time.
    delete command;
    command = new NopCmdC();
}
