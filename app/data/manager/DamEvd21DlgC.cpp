/*
 * Shows stored fixed points one at a time, from one job or from all jobs, and lets the user
 * filter, step through and delete them. refresh is the centre: it queries with m_jobName and
 * m_pattern, places m_points on a record and lets showCurrent copy that record into the members
 * the fields display. Left and right arrive through onKey at stepJob or stepPoint, while softkeys
 * and a new pattern arrive at onUserCommand. Job, filter and selected record are also kept in the
 * application object, from which activate takes them up on its first call.
 */
#include "app/data/manager/DamEvd21DlgC.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamDelDataDlgC.h"
#include "app/data/manager/DamEvd22DlgC.h"
#include "app/data/manager/DamEvd23DlgC.h"
#include "app/data/manager/DamFindFixPtIDDlgC.h"
#include "app/data/manager/DamNoDataMatchDlgC.h"
#include "app/data/search/FixedPointValidity.h"
#include "app/data/search/PseStoreFixedPoint.h"
#include "app/data/search/PtSrchC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/framework/StatusSettingsC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/services/DamDataDeletedDlgC.h"
#include "app/services/DamNoDataFoundDlgC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "platform/CoreTypes.h"

namespace
{
const TEXT_ID DAMEVD21_POINT_JOB_TEXT = 7901;
const TEXT_ID DAMEVD21_REMARK_TEXT = 7977;
const TEXT_ID DAMEVD21_SECOND_HEIGHT_TEXT = 7978;
// The same three numbers are used for the state of a softkey and for the edit state of a field.
const std::int32_t DAMEVD21_SHOWN = 0;
const std::int32_t DAMEVD21_IDLE = 1;
const std::int32_t DAMEVD21_HIDDEN = 2;
// The texts the position field shows while they are shorter than this.
const std::size_t DAMEVD21_POSITION_LIMIT = 10;

// With m_mining set, openQuery asks for no particular type, so a record's type has to be tested
// before it is used as a point.
bool damEvd21IsFixedType(std::uint8_t type)
{
    return type == FS_ITEM_FIXED_POINT || type == FS_ITEM_UGT_FIXED_POINT;
}
} // namespace

// The cast gives null for an application of another class; activate, refresh and onUserCommand
// test for that before they use it. Every field gets a pointer to a member of this dialog, so
// changing the member is how a new value reaches the field.
DamEvd21DlgC::DamEvd21DlgC(ApplicationC& application, const FixStringT& jobName)
    : UserDialogAdgC(DIALOG_ID), m_application(dynamic_cast<DamApplC*>(&application)), m_jobName(), m_pattern(),
      m_pointId(), m_code(), m_pointJob(), m_remark(), m_position(), m_pointJobLabel(), m_remarkLabel(),
      m_secondHeightLabel(), m_allJobsText(), m_easting(INVALID_DOUBLE), m_northing(INVALID_DOUBLE),
      m_height(INVALID_DOUBLE), m_secondHeight(INVALID_DOUBLE), m_command(CMD_KIND_USER, 0),
      m_jobField(new SelectionListAdgC(JOB_FIELD)),
      m_pointJobLabelField(new StringAdgC(POINT_JOB_LABEL, &m_pointJobLabel, nullptr)),
      m_pointJobField(new StringAdgC(POINT_JOB_FIELD, &m_pointJob, nullptr)),
      m_patternField(new PointNoAdgC(PATTERN_FIELD, &m_pattern, &m_command)),
      m_pointField(new SelectionListAdgC(POINT_FIELD)),
      m_eastingField(new CoordinateAdgC(EASTING_FIELD, &m_easting, &m_command, 0, INVALID_DOUBLE)),
      m_northingField(new CoordinateAdgC(NORTHING_FIELD, &m_northing, &m_command, 0, INVALID_DOUBLE)),
      m_heightField(new DistanceAdgC(HEIGHT_FIELD, &m_height, &m_command, 0, INVALID_DOUBLE)),
      m_codeField(new StringAdgC(CODE_FIELD, &m_code, nullptr)),
      m_positionField(new StringAdgC(POSITION_FIELD, &m_position, nullptr)),
      m_remarkField(new PointNoAdgC(REMARK_FIELD, &m_remark, nullptr)),
      m_secondHeightField(new DistanceAdgC(SECOND_HEIGHT_FIELD, &m_secondHeight, nullptr, 0, INVALID_DOUBLE)),
      m_remarkLabelField(new StringAdgC(REMARK_LABEL, &m_remarkLabel, nullptr)),
      m_secondHeightLabelField(new StringAdgC(SECOND_HEIGHT_LABEL, &m_secondHeightLabel, nullptr)),
      m_softkeys(new SoftkeysAdgC(SOFTKEYS)), m_jobs(), m_points(), m_allJobs(false), m_activated(false),
      m_mining(fixedPointProperties().mining)
{
    m_jobName.assign(jobName);
    // Each of the two selection lists holds a single item. Stepping does not move within the list;
    // it rewrites the text behind that item.
    m_jobField->addItemText(&m_jobName, nullptr);
    m_pointField->addItemText(&m_pointId, nullptr);
    m_pointJobLabel.loadText(DAMEVD21_POINT_JOB_TEXT);
    m_allJobsText.loadText(DamApplC::ALL_JOBS_TEXT);
    m_position.assignNarrow("-/-");
    m_softkeys->addSoftkey(SOFTKEY_NEW, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_DELETE, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_FIND, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_EDIT, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_MAIN, &m_command);
    if (m_mining)
    {
        m_remarkLabel.loadText(DAMEVD21_REMARK_TEXT);
        m_secondHeightLabel.loadText(DAMEVD21_SECOND_HEIGHT_TEXT);
    }
    else
    {
        m_remarkField->setEditState(nullptr, DAMEVD21_HIDDEN);
        m_secondHeightField->setEditState(nullptr, DAMEVD21_HIDDEN);
        m_remarkLabelField->setEditState(nullptr, DAMEVD21_HIDDEN);
        m_secondHeightLabelField->setEditState(nullptr, DAMEVD21_HIDDEN);
    }
    // refresh, stepJob and stepPoint rely on the wrap: previous() on the first entry leads to the
    // last, and next() on the last leads to the first.
    m_jobs.setWrapAround(true);
    m_points.setWrapAround(true);
}

// Hidden first, while the fields still exist, and then taken down in reverse order of creation.
DamEvd21DlgC::~DamEvd21DlgC()
{
    hide();
    delete m_softkeys;
    delete m_secondHeightLabelField;
    delete m_remarkLabelField;
    delete m_secondHeightField;
    delete m_remarkField;
    delete m_positionField;
    delete m_codeField;
    delete m_heightField;
    delete m_northingField;
    delete m_eastingField;
    delete m_pointField;
    delete m_patternField;
    delete m_pointJobField;
    delete m_pointJobLabelField;
    delete m_jobField;
}

// Up to nine characters are shown: "9999/9999" fits, while "1000/10000" has ten and becomes "-/-".
// The buffer is larger than the limit, so the full length is known before the choice is made.
void DamEvd21DlgC::formatPosition(int position, int count, FixStringT& text)
{
    char buffer[32] = {};
    std::snprintf(buffer, sizeof buffer, "%d/%d", position, count);
    text.assignNarrow(std::strlen(buffer) < DAMEVD21_POSITION_LIMIT ? buffer : "-/-");
}

bool DamEvd21DlgC::isAllJobsText(const FixStringT& text) const
{
    return text.equals(m_allJobsText);
}

// A position of 0 means that the iterator stands on no record, and its count is then not used. The
// cast is there because getCount is not a const method.
int DamEvd21DlgC::records() const
{
    return m_points.getPosition() != 0 ? const_cast<FSFixedPointIteratorC&>(m_points).getCount() : 0;
}

// -1 stands for a softkey that was not added, which sets it apart from the states 0 to 2.
std::int32_t DamEvd21DlgC::getSoftkeyState(std::int16_t id) const
{
    const SoftkeysAdgC::EntryT* entry = m_softkeys->findEntry(id);
    return entry != nullptr ? entry->state : -1;
}

std::int32_t DamEvd21DlgC::getPointJobState() const
{
    return m_pointJobField->getEditState();
}

// Remark and second height are not touched here; activate and refresh reset them beside this call.
void DamEvd21DlgC::clearShown()
{
    m_pointId.clear();
    m_easting = INVALID_DOUBLE;
    m_northing = INVALID_DOUBLE;
    m_height = INVALID_DOUBLE;
    m_code.clear();
    m_pointJob.clear();
    // A job without points shows no place in a list, not the last job's.
    m_position.assignNarrow("-/-");
}

// The set-up runs once. Later activations go straight to the base class and so keep the job and
// point that were shown.
void DamEvd21DlgC::activate()
{
    if (m_application != nullptr && !m_activated)
    {
        m_activated = true;
        // The page is removed just when at least one other remains.
        if (!m_mining)
            if (auto* tree = dynamic_cast<DialogWdgC*>(getWidget()); tree != nullptr && tree->countPages() > 1)
                tree->removePage(1);
        m_pointId.clear();
        // The application's job name and filter replace the name that was given to the
        // constructor.
        m_jobName.assignNarrow(m_application->getFixedPointJobName());
        m_pattern.assignNarrow(m_application->getFixedPointIdFilter());
        clearShown();
        m_remark.clear();
        m_secondHeight = INVALID_DOUBLE;
        m_allJobs = false;
        // Goes back to the record last selected in the application. A key below 0 would leave the
        // list where the query places it.
        if (selectStartJob())
            refresh(m_application->getSelectedFixedPoint().key);
        // Left and right go on from the job shown.
        const std::string shown = PtSrchC::narrow(m_jobName);
        // selectStartJob may have moved the iterator while it looked for a job, so the search
        // starts again from the beginning. If the name is not found, as with the all-jobs text,
        // the wrap brings the iterator round to its start: with three jobs 1, 2, 3 and back to 1.
        m_jobs.start(false);
        const int count = m_jobs.getCount();
        for (int i = 0; i < count; ++i)
        {
            const char* name = m_jobs.getJobName();
            if (name != nullptr && shown == name)
                break;
            m_jobs.next();
        }
    }
    UserDialogAdgC::activate();
}

// Chooses in this order: the all-jobs entry, the job named in m_jobName, the current job from the
// system text if that name is empty, and last the first job in the list that can be loaded. False
// means that no job could be loaded, and activate then runs no query.
bool DamEvd21DlgC::selectStartJob()
{
    m_jobs.start(false);
    if (isAllJobsText(m_jobName))
    {
        m_allJobs = true;
        // A new point needs one job.
        m_softkeys->setSoftkeyState(SOFTKEY_NEW, DAMEVD21_HIDDEN);
        return true;
    }
    std::string name = PtSrchC::narrow(m_jobName);
    if (name.empty())
    {
        char current[DEV_SYS_TEXT_SIZE] = {};
        if (devGetSysAscii(913, current) == 0)
            name = current;
    }
    FSRecordRefT ref;
    // Being found is not enough; the job must also load. The name shown is then the one in the
    // record.
    if (!name.empty() && findJobRecord(name.c_str(), ref))
        if (std::unique_ptr<FSJobC> job = loadJob(name.c_str()))
        {
            m_jobName.assignNarrow(job->getName());
            return true;
        }
    // The iterator has not moved since it was started above, so this begins with the first job. A
    // job without a record, or one that does not load, is passed over.
    const int count = m_jobs.getCount();
    for (int i = 0; i < count; ++i)
    {
        const char* other = m_jobs.getJobName();
        if (other != nullptr && findJobRecord(other, ref))
            if (std::unique_ptr<FSJobC> job = loadJob(other))
            {
                m_jobName.assignNarrow(job->getName());
                return true;
            }
        m_jobs.next();
    }
    m_pointId.clear();
    return false;
}

// Without m_mining the query is limited to ordinary fixed points; with it the type is left open.
// The point's own job is shown just for all jobs, since within a single job it would repeat the
// job field.
bool DamEvd21DlgC::openQuery(bool allJobs, const char* jobName, const char* pattern)
{
    bool open = false;
    if (!allJobs)
    {
        open = m_mining ? m_points.openWithPattern(jobName, pattern)
                        : m_points.openWithPatternAndType(jobName, pattern, FS_ITEM_FIXED_POINT);
        m_pointJobLabelField->setEditState(this, DAMEVD21_HIDDEN);
        m_pointJobField->setEditState(this, DAMEVD21_HIDDEN);
    }
    else
    {
        open = m_mining ? m_points.startWithPattern(pattern)
                        : m_points.startWithPatternAndType(pattern, FS_ITEM_FIXED_POINT);
        m_pointJobLabelField->setEditState(this, DAMEVD21_SHOWN);
        m_pointJobField->setEditState(this, DAMEVD21_SHOWN);
    }
    // A query that opens but holds no record counts as failed, which is what sends refresh to its
    // second try.
    return open && records() > 0;
}

// Deleting is offered while the point field has the focus. deletePoint tests the focus again for
// itself.
void DamEvd21DlgC::updateDeleteState()
{
    m_softkeys->setSoftkeyState(SOFTKEY_DELETE, m_pointField->isWidgetFocused() ? DAMEVD21_SHOWN : DAMEVD21_IDLE);
}

// Queries again and shows one record: the one with the given key, or for a negative key the place
// where the query stands. If nothing matches, the pattern falls back to "*" and the query is tried
// once more. False means that no point was shown, and the fields then stay cleared.
bool DamEvd21DlgC::refresh(std::int32_t key)
{
    if (m_application == nullptr)
        return false;
    clearShown();
    // leaveForRecord sets this flag when it leaves from the all-jobs entry. It is used up here,
    // before the name is read below, so that it acts on one refresh and does not override a job
    // chosen later.
    if (m_application->isFixedPointAllJobs())
    {
        m_jobName.assign(m_allJobsText);
        m_application->setFixedPointAllJobs(false);
    }
    m_application->setFixedPointJob(m_jobName);
    const std::string job = PtSrchC::narrow(m_jobName);
    std::string pattern = PtSrchC::narrow(m_pattern);
    const bool allJobs = isAllJobsText(m_jobName);

    // Drops the previous query before the sort order is changed for the new one.
    m_points.invalidate();
    // These starting values mean sorting by record id, ascending. A sort key of 1 sorts by text
    // id, and any other value by record id.
    int sortKey = 0;
    int ascending = 1;
    StatusSettingsC::getInstance().getStatus309And303(sortKey, ascending);
    m_points.setSortOrder(sortKey == 1 ? FSItemIteratorC::SORT_TEXT_ID : FSItemIteratorC::SORT_RECORD_ID,
                          ascending != 0);
    m_remark.clear();
    m_secondHeight = INVALID_DOUBLE;

    BusyStateGuardC busy;
    // The query, the step onto the record and its load in one read
    // transaction where they read the files more than once (a pattern, or
    // all jobs: a count and a page). An exact id in one job is a single
    // statement that reads its few rows whole, and the load takes its row
    // from them: it locks the file once by itself. None is held while the
    // box below waits.
    const bool oneStatement = !allJobs && !pattern.empty() && pattern.find('*') == std::string::npos;
    // Optional, so that it can be left out, ended before a box opens and begun again. In one job
    // "P12" goes without it, while "P*", an empty pattern or a query over all jobs begins it.
    std::optional<FSReadTransactionC> reads;
    if (!oneStatement)
        reads.emplace();
    if (!openQuery(allJobs, job.c_str(), pattern.c_str()))
    {
        reads.reset();
        // A narrower pattern may simply not match, so the user is told and the application's
        // filter is widened too. If even "*" finds nothing, there is no point to find, edit or
        // delete, and the three softkeys go away.
        if (pattern != "*")
        {
            DamNoDataMatchDlgC box;
            box.run();
            FixStringT any;
            any.assignNarrow("*");
            m_application->setFixedPointIdFilter(any);
        }
        else
        {
            m_softkeys->setSoftkeyState(SOFTKEY_FIND, DAMEVD21_HIDDEN);
            m_softkeys->setSoftkeyState(SOFTKEY_EDIT, DAMEVD21_HIDDEN);
            m_softkeys->setSoftkeyState(SOFTKEY_DELETE, DAMEVD21_HIDDEN);
        }
        m_pattern.assignNarrow("*");
        pattern = "*";
        // The second try uses "*", which is a pattern and not an exact id, so it needs the
        // transaction in every case.
        reads.emplace();
        if (!openQuery(allJobs, job.c_str(), pattern.c_str()))
            return false;
    }
    m_softkeys->setSoftkeyState(SOFTKEY_FIND, DAMEVD21_SHOWN);
    m_softkeys->setSoftkeyState(SOFTKEY_EDIT, DAMEVD21_SHOWN);
    updateDeleteState();
    // An exact id stands on the last of its records.
    const bool exact = pattern.find('*') == std::string::npos;
    // The step back from the first record wraps to the last: with three records of one id it goes
    // from 1 to 3. This comes before the key is sought, so a key that is found has the final say.
    if (exact)
        m_points.previous();
    // Found by key, not by reading every record before it; a record the
    // query does not hold leaves the list where the query starts.
    if (key >= 0)
        m_points.seekKey(key);
    return showCurrent();
}

// The reference alone tells the type, so the matching class is chosen before anything is loaded.
// On false the display members are untouched, which lets stepPoint try the next record while the
// old point stays in view.
bool DamEvd21DlgC::showCurrent()
{
    FSRecordRefT ref;
    m_points.getCurrentRef(ref);
    switch (getItemType(ref))
    {
    case FS_ITEM_FIXED_POINT:
    {
        FSFixedPointC point;
        if (!point.load(ref))
            return false;
        showFixedPoint(point);
        return true;
    }
    case FS_ITEM_UGT_FIXED_POINT:
    {
        FSUgtFixedPointC point;
        if (!point.load(ref))
            return false;
        showMiningPoint(point);
        return true;
    }
    default:
        return false;
    }
}

void DamEvd21DlgC::showFixedPoint(const FSFixedPointC& point)
{
    m_pointId.assignNarrow(point.getPointId());
    m_code.assignNarrow(point.getCode());
    m_easting = point.getEasting();
    m_northing = point.getNorthing();
    m_height = point.getHeight();
    m_pointJob.assignNarrow(point.getJobName());
    // Cleared for an ordinary point, which would otherwise keep the remark and second height of a
    // mining point shown before it.
    m_remark.clear();
    m_secondHeight = INVALID_DOUBLE;
    formatPosition(m_points.getPosition(), records(), m_position);
}

// The common part has to come first, because showFixedPoint clears the two values that are set
// after it.
void DamEvd21DlgC::showMiningPoint(const FSUgtFixedPointC& point)
{
    showFixedPoint(point);
    m_remark.assignNarrow(point.getRemark());
    m_secondHeight = point.getSecondHeight();
}

// The all-jobs entry lies between the last job and the first. With three jobs, right goes 1, 2, 3,
// all jobs, 1. While the entry is shown m_jobs keeps its place, so left after reaching it from job
// 3 returns to job 3, and right wraps to job 1.
void DamEvd21DlgC::stepJob(bool left)
{
    const int count = m_jobs.getCount();
    if (count <= 0)
        return;
    // The edge is the last place in the direction of the step: position 1 for left, position count
    // for right.
    const int edge = left ? 1 : count;
    const bool atEdge = m_jobs.getPosition() == edge;
    if (!atEdge && !m_allJobs)
    {
        left ? m_jobs.previous() : m_jobs.next();
    }
    else if (!atEdge || m_allJobs)
    {
        // Back from the all-jobs entry: at the edge to the job beyond it,
        // elsewhere to the job it was left from.
        if (atEdge)
            left ? m_jobs.previous() : m_jobs.next();
        m_allJobs = false;
        // With a single job in view again, a new point has a job to go to.
        m_softkeys->setSoftkeyState(SOFTKEY_NEW, DAMEVD21_SHOWN);
    }
    else
    {
        // The iterator is left where it is, since the way back from this entry is worked out from
        // its position. The pattern also stays, so the same filter now runs over all jobs.
        m_allJobs = true;
        m_softkeys->setSoftkeyState(SOFTKEY_NEW, DAMEVD21_HIDDEN);
        m_jobName.assign(m_allJobsText);
        refresh(-1);
        return;
    }
    const char* name = m_jobs.getJobName();
    FSRecordRefT ref;
    if (name == nullptr || !findJobRecord(name, ref))
    {
        m_jobName.clear();
        return;
    }
    m_jobName.assignNarrow(name);
    // The earlier job's pattern is not carried over: another job begins with all its points.
    m_pattern.assignNarrow("*");
    refresh(-1);
}

// Passes over records of another type and those that do not load. The loop takes at most count
// steps, after which the wrap has come round to the record it started from, so it ends even if
// none can be shown.
void DamEvd21DlgC::stepPoint(bool left)
{
    const int count = records();
    if (count < 2)
        return;
    // Held over the loop, so that stepping and loading read the files in the same state.
    FSReadTransactionC reads;
    for (int i = 0; i < count; ++i)
    {
        left ? m_points.previous() : m_points.next();
        FSRecordRefT ref;
        m_points.getCurrentRef(ref);
        if (damEvd21IsFixedType(getItemType(ref)) && showCurrent())
            return;
    }
}

void DamEvd21DlgC::onKey(std::int32_t key, CommandC*& command)
{
    // Called after the base class has handled the key, so a focus that moved with it is already in
    // place.
    if (key == KEY_UP || key == KEY_DOWN)
    {
        updateDeleteState();
        return;
    }
    if ((key != KEY_LEFT && key != KEY_RIGHT) || command == nullptr)
        return;
    // The command's target tells which field the key was meant for. For the job and point fields
    // the step is done here and the command is replaced by one that does nothing; other targets
    // keep theirs.
    if (command->getTarget() == m_jobField)
        stepJob(key == KEY_LEFT);
    else if (command->getTarget() == m_pointField)
        stepPoint(key == KEY_LEFT);
    else
        return;
    delete command;
    command = new NopCmdC();
}

void DamEvd21DlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // The key code is taken before the base class handles the event, and acted on afterwards, when
    // command holds the field's answer.
    const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
    UserDialogAdgC::handleEvent(event, command);
    if (key != nullptr)
        onKey(code, command);
}

CommandC* DamEvd21DlgC::replaceBy(DialogAdgC* dialog)
{
    auto* replace = new DlgCmdC();
    replace->setOperation(dialog, DLG_OP_REPLACE);
    replace->setExecutor(m_application);
    return replace;
}

// Needs a non-null application, which onUserCommand has tested. The all-jobs flag and the selected
// record are stored before the next dialog is made, so they are in place when its constructor
// runs. Without a record the dialog stays.
CommandC* DamEvd21DlgC::leaveForRecord(bool edit)
{
    m_application->setFixedPointAllJobs(isAllJobsText(m_jobName));
    if (records() <= 0)
        return new NopCmdC();
    FSRecordRefT ref;
    m_points.getCurrentRef(ref);
    m_application->setSelectedFixedPoint(ref);
    if (edit)
        return replaceBy(new DamEvd23DlgC(*m_application, m_jobName));
    return replaceBy(new DamFindFixPtIDDlgC(*m_application));
}

void DamEvd21DlgC::onUserCommand(CommandC*& command)
{
    CommandC* next = nullptr;
    if (command->getTarget() == m_patternField)
    {
        refresh(-1);
    }
    else if (command->getTarget() == m_softkeys && m_application != nullptr)
    {
        // The old selection is dropped for every softkey. Find and edit set a new one in
        // leaveForRecord, while new and main level leave with none.
        m_application->clearSelectedFixedPoint();
        switch (m_softkeys->getPressedSoftkey())
        {
        case SOFTKEY_NEW:
            next = replaceBy(new DamEvd22DlgC(*m_application, m_jobName));
            break;
        case SOFTKEY_DELETE:
            deletePoint();
            break;
        case SOFTKEY_FIND:
            next = leaveForRecord(false);
            break;
        case SOFTKEY_EDIT:
            next = leaveForRecord(true);
            break;
        case SOFTKEY_MAIN:
        {
            auto* main = new ApplCmdC();
            main->setOperation(nullptr, APPL_OP_RETURN_TO_MAIN);
            next = main;
            break;
        }
        default:
            break;
        }
    }
    // The incoming command is used up in every case. If no dialog or level change follows, as
    // after a new pattern or a deletion, one that does nothing takes its place.
    delete command;
    command = next != nullptr ? next : new NopCmdC();
}

void DamEvd21DlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        onUserCommand(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

void DamEvd21DlgC::deletePoint()
{
    if (!m_pointField->isWidgetFocused() || m_pointId.isEmpty())
        return;
    // Counted before the deletion, because the number decides below whether a neighbouring point
    // is left to show.
    const int before = records();
    FSRecordRefT ref;
    if (before > 0)
        m_points.getCurrentRef(ref);
    const std::uint8_t type = before > 0 ? getItemType(ref) : 0;
    if (!damEvd21IsFixedType(type))
    {
        DamNoDataFoundDlgC box;
        box.run();
        return;
    }
    {
        DamDelDataDlgC question;
        // An answer other than 1 leaves the point in place.
        if (question.run() != 1)
            return;
    }
    if (!pseDeleteFixedPoint(ref))
    {
        DamNoDataFoundDlgC box;
        box.run();
        return;
    }
    {
        DamDataDeletedDlgC box;
        box.run();
    }
    if (before < 2)
    {
        // The last matching point: an ordinary point goes back to every
        // point of the job, a mining point keeps its pattern (the refresh
        // then tells that nothing matches).
        if (type == FS_ITEM_FIXED_POINT)
        {
            // The stored filter is widened just when it is the pattern that has run out of points.
            // A different filter in the application stays as it is.
            if (PtSrchC::narrow(m_pattern) == m_application->getFixedPointIdFilter())
            {
                FixStringT any;
                any.assignNarrow("*");
                m_application->setFixedPointIdFilter(any);
            }
            m_pattern.assignNarrow("*");
        }
        refresh(-1);
        return;
    }
    // The step is made before refresh drops this query. The key of the record reached carries the
    // place over into the new query, where the numbering may have changed.
    m_points.next();
    FSRecordRefT following;
    m_points.getCurrentRef(following);
    refresh(following.key);
}

// A single unusable field makes the dialog unusable, including the fields that are hidden when
// m_mining is not set.
bool DamEvd21DlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_jobField->isUsable() && m_pointJobLabelField->isUsable() &&
           m_pointJobField->isUsable() && m_patternField->isUsable() && m_pointField->isUsable() &&
           m_eastingField->isUsable() && m_northingField->isUsable() && m_heightField->isUsable() &&
           m_codeField->isUsable() && m_positionField->isUsable() && m_remarkField->isUsable() &&
           m_secondHeightField->isUsable() && m_remarkLabelField->isUsable() &&
           m_secondHeightLabelField->isUsable() && m_softkeys->isUsable();
}
