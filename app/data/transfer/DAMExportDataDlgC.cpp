/*
 * Runs the export dialog from its activation to the command that leaves it. Each activation goes
 * through prepare(), which settles a name, reads the remembered target and kind, and looks that
 * name up among jobs, user formats and roads before refresh() fills the fields. List commands and
 * arrow keys then change the target, the kind or the current entry, and refresh() or stepName()
 * rewrites the name text. startExport() checks the choice and returns a command that opens the
 * serial transfer, the backup or the file manager, so no data is copied here. deactivate() stores
 * target and kind unless the operator backed out.
 */
#include "app/data/transfer/DAMExportDataDlgC.h"

#include <cstring>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/files/FileManagerApplC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamBackupExistDlgC.h"
#include "app/data/manager/DamItemXExistDlgC.h"
#include "app/data/manager/DamSaveBackupDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/data/search/DamJobSelDlgC.h"
#include "app/data/search/DamNameSeDlgC.h"
#include "app/data/transfer/DamExpBkupStsDlgC.h"
#include "app/data/transfer/DamTransSerDlgC.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/DTXDiscDlgC.h"
#include "app/services/NotAvailableBox.h"
#include "app/services/USBNoSpaceDlgC.h"
#include "app/services/USBSpaceFullDlgC.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSJobC.h"
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"

namespace
{
// The position of a text is the TargetT value it selects: 7932 at position 0 is TARGET_STICK, 7940
// at position 2 is TARGET_SERIAL. Reordering the texts changes what a choice means.
const TEXT_ID EXPORT_TARGET_ITEMS[] = {7932, 7998, 7940};
// Positions are KindT values here too, so the eight texts must stay in the order of the kinds 0 to
// 7.
const TEXT_ID EXPORT_KIND_ITEMS[] = {7941, 7942, 7943, 7944, 7945, 7946, 7947, 7935};
const TEXT_ID EXPORT_JOB_SHOWN = 7948;
const TEXT_ID EXPORT_FORMAT_SHOWN = 7950;
const TEXT_ID EXPORT_SELECTION_LABEL = 7952;
const TEXT_ID EXPORT_JOB_LABEL = 7953;
const TEXT_ID EXPORT_FORMAT_LABEL = 7946;
const TEXT_ID EXPORT_FORMAT_NAME_LABEL = 7954;
const TEXT_ID EXPORT_NO_JOB = 195;
const TEXT_ID EXPORT_NO_JOB_ITEM = 15051;
const TEXT_ID EXPORT_NO_ROAD_ITEM = 15052;
const TEXT_ID EXPORT_NO_CODES_ITEM = 7945;
const TEXT_ID EXPORT_NO_FORMAT_ITEM = 7946;
// Title of the "not available" box of the parts of the transfer not built.
const TEXT_ID EXPORT_TRANSFER_NAME = 27067;
const std::uint8_t EXPORT_TRANSFER_USE = 7;
// Modes for FileManagerApplC::setMode(). The three job-data kinds share mode 7; a backup has none,
// as it does not go through the file manager.
const std::int32_t EXPORT_MODE_JOBS = 7;
const std::int32_t EXPORT_MODE_ROADS = 9;
const std::int32_t EXPORT_MODE_FORMATS = 11;
const std::int32_t EXPORT_MODE_CODES = 13;
const std::int32_t EXPORT_MODE_CONFIGURATION = 14;
// What a backup leaves free on the stick beyond what it writes.
const std::uint64_t BACKUP_SPACE_RESERVE = 102400;

// What the export paths return once a box or question has ended them: the dialog stays open and
// the caller still gets a command object.
CommandC* exportNop()
{
    return new NopCmdC();
}

CommandC* showItemMissing(TEXT_ID text)
{
    FixStringT name;
    name.loadText(text);
    DamItemXExistDlgC box(name);
    box.run();
    return exportNop();
}

CommandC* exportNotAvailable()
{
    showNotAvailableBox(EXPORT_TRANSFER_NAME);
    return exportNop();
}

// The dialog is null for DLG_OP_CLOSE and a newly created one for DLG_OP_OPEN and DLG_OP_REPLACE;
// it is not deleted here.
CommandC* exportDialogCommand(DialogAdgC* dialog, std::int32_t operation)
{
    auto* command = new DlgCmdC();
    command->setOperation(dialog, operation);
    return command;
}

// Relies on measurements, fixed points and both being the neighbouring values 0, 1 and 2;
// KIND_ROADS, 3, is the first value outside.
bool exportIsJobData(std::int16_t kind)
{
    return kind >= DAMExportDataDlgC::KIND_MEASUREMENTS && kind <= DAMExportDataDlgC::KIND_BOTH;
}

// Asked afresh at every export, unlike jobs and roads, whose counts are cached for the activation.
bool exportHasCodes()
{
    FSCodelistIteratorC codes;
    return codes.start(false);
}
} // namespace

// The labels are given the addresses of m_kindText and m_nameLabelText. Those members are declared
// ahead of the label pointers, so they already exist at that point; keep that order in the class.
DAMExportDataDlgC::DAMExportDataDlgC(bool startOnCurrentJob)
    : TransferDialogC(DIALOG_ID), m_command(CMD_KIND_USER, 0), m_softkeys(new SoftkeysAdgC(SOFTKEYS)),
      m_kindLabel(new StringAdgC(KIND_LABEL, &m_kindText, nullptr)),
      m_nameLabel(new StringAdgC(NAME_LABEL, &m_nameLabelText, nullptr)),
      m_targetList(new SelectionListAdgC(TARGET_LIST)), m_kindList(new SelectionListAdgC(KIND_LIST)),
      m_shownList(new SelectionListAdgC(SHOWN_LIST)), m_nameField(new SelectionListAdgC(NAME_FIELD)),
      m_exportName{}, m_target(TARGET_STICK), m_kind(KIND_MEASUREMENTS), m_activationTarget(TARGET_STICK),
      m_activationKind(KIND_MEASUREMENTS), m_startOnCurrentJob(startOnCurrentJob), m_cancelled(false),
      m_statusesRead(false), m_jobCount(-1), m_roadCount(-1), m_currentFormat(0), m_formatIndex(0)
{
    // Softkeys and list items all share m_command, so filterCommand() has to go by the command's
    // target and then ask that gadget what was chosen.
    for (std::int16_t id : {SOFTKEY_BACK, SOFTKEY_NAME, SOFTKEY_LIST, SOFTKEY_EXPORT})
        m_softkeys->addSoftkey(id, &m_command);
    for (TEXT_ID text : EXPORT_TARGET_ITEMS)
        m_targetList->addItemTextId(text, &m_command);
    for (TEXT_ID text : EXPORT_KIND_ITEMS)
        m_kindList->addItemTextId(text, &m_command);
    // This list holds a single item, whose text refresh() switches between the job and the format
    // wording.
    m_shownList->addItemTextId(EXPORT_JOB_SHOWN, &m_command);
    m_nameField->addItemText(&m_nameText, &m_command);
    m_kindText.loadText(EXPORT_SELECTION_LABEL);
    m_nameLabelText.loadText(EXPORT_JOB_LABEL);
    // Labels stand at the left like the layout's fixed ones.
    m_kindLabel->setAlignment(StringAdgC::ALIGN_LEFT);
    m_nameLabel->setAlignment(StringAdgC::ALIGN_LEFT);
    // The shared list starts without path, selection or line index. Its destination is not set
    // here, because prepare() reads it as the name handed over.
    if (FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER))
    {
        list->setPath(u"");
        list->clearSelection();
        list->clearLineIndex();
    }
}

// The dialog is hidden while its gadgets still exist; they are then deleted in the reverse order
// of their creation.
DAMExportDataDlgC::~DAMExportDataDlgC()
{
    hide();
    delete m_nameField;
    delete m_shownList;
    delete m_kindList;
    delete m_targetList;
    delete m_nameLabel;
    delete m_kindLabel;
    delete m_softkeys;
}

void DAMExportDataDlgC::activate()
{
    prepare();
    UserDialogAdgC::activate();
}

void DAMExportDataDlgC::prepare()
{
    std::memset(m_exportName, 0, sizeof m_exportName);
    // The flag is used up by the first activation, so a later one, such as the return from a name
    // search, takes the name from the shared list.
    bool fromCurrentJob = m_startOnCurrentJob;
    m_startOnCurrentJob = false;
    if (!fromCurrentJob)
    {
        const FileListC* list = FileListC::existing();
        const char16_t* handOver = list != nullptr ? list->getDestination() : nullptr;
        // A missing or empty destination, or one that does not convert into the 57-byte buffer,
        // falls back to the current job.
        if (handOver == nullptr || handOver[0] == 0 ||
            !wideToNarrowN(m_exportName, sizeof m_exportName, handOver))
        {
            // Cleared again so that nothing a failed conversion wrote can pass for a name.
            std::memset(m_exportName, 0, sizeof m_exportName);
            fromCurrentJob = true;
        }
    }
    if (fromCurrentJob)
    {
        char current[DEV_SYS_TEXT_SIZE] = {};
        // At most 56 characters are copied, and the last of the 57 zeroed bytes stays as
        // terminator. If the value cannot be read the name stays empty, and positionJobList()
        // picks a job itself.
        if (devGetSysAscii(VALUE_JOB_NAME, current) == 0)
            std::strncpy(m_exportName, current, sizeof m_exportName - 1);
    }
    // Read once and then kept until deactivate() clears the flag, so another prepare() in between
    // does not overwrite what the operator has chosen.
    if (!m_statusesRead)
    {
        m_statusesRead = true;
        m_target = devGetStatusOr(STATUS_TARGET, TARGET_STICK);
        m_kind = devGetStatusOr(STATUS_KIND, KIND_MEASUREMENTS);
        if (m_target < TARGET_STICK || m_target > TARGET_SERIAL)
            m_target = TARGET_STICK;
        if (m_kind < KIND_MEASUREMENTS || m_kind > KIND_BACKUP)
            m_kind = KIND_MEASUREMENTS;
        // The comparison base is taken after the range check. A stored kind of 9 becomes 0 in both
        // members, so deactivate() sees no change and does not write the correction back.
        m_activationTarget = m_target;
        m_activationKind = m_kind;
    }
    // The name must be settled before these three searches, and refresh() comes last because it
    // shows the entries they stopped at.
    positionJobList();
    loadUserFormats();
    positionRoadList();
    refresh();
}

// Leaves the road iterator on the road called m_exportName, or on the first road if there is none.
// Setting the count to -1 makes roadCount() count again in this activation.
void DAMExportDataDlgC::positionRoadList()
{
    m_roadCount = -1;
    m_roads.start(false);
    const int roads = m_roads.getCount();
    // Bounded by the count, so the search ends whatever next() does at the last road.
    for (int i = 0; i < roads; ++i)
    {
        const char* name = m_roads.getCurrent();
        if (name != nullptr && std::strcmp(name, m_exportName) == 0)
            return;
        m_roads.next();
    }
    // None of that name: the first.
    m_roads.start(false);
}

void DAMExportDataDlgC::deactivate()
{
    // Backing out skips both writes. Otherwise a status is written only if it differs from the
    // activation value. That includes changes made by refresh(): stored target 2 with kind 7 is
    // shown as kind 2, and 2 is then stored.
    if (!m_cancelled)
    {
        if (m_target != m_activationTarget)
            devSetStatus(STATUS_TARGET, m_target);
        if (m_kind != m_activationKind)
            devSetStatus(STATUS_KIND, m_kind);
        // The next activation reads the statuses again, picking up what other dialogs may have
        // stored meanwhile.
        m_statusesRead = false;
    }
    UserDialogAdgC::deactivate();
}

// Leaves the job iterator on the job called m_exportName if its record loads, otherwise on the
// first job whose record does. The busy state lasts for the whole search, since each step may load
// a record.
void DAMExportDataDlgC::positionJobList()
{
    BusyStateGuardC busy;
    m_jobCount = -1;
    m_jobs.start(false);
    const int jobs = m_jobs.getCount();
    // Tested once before the loop. With a loadable name the loop only compares names; without one
    // it loads record after record until one succeeds.
    const bool named = m_exportName[0] != '\0' && loadJob(m_exportName) != nullptr;
    for (int i = 0; i < jobs; ++i)
    {
        const char* name = m_jobs.getJobName();
        if (name != nullptr && (named ? std::strcmp(name, m_exportName) == 0 : loadJob(name) != nullptr))
            return;
        m_jobs.next();
    }
}

// Collects the user formats that can be exported, leaving out extra and unusable ones, and makes
// the one called m_exportName current.
void DAMExportDataDlgC::loadUserFormats()
{
    m_formats.clear();
    {
        // The format list lives only in this block, so the names are copied into the entries.
        FormatListC list(false);
        const std::int32_t count = list.getFormatCount();
        for (std::int32_t index = FormatListC::FIRST_USER_POSITION; index < count; ++index)
        {
            if (list.isExtraIndex(index) || !list.isFormatUsable(index))
                continue;
            UserFormatT entry;
            // Keeps the position in the full list, which differs from the place in m_formats once
            // something is skipped: if the third candidate is unusable, the fourth becomes entry 2
            // but keeps its own index.
            entry.index = static_cast<std::int16_t>(index);
            list.getFormatName(index, entry.name, sizeof entry.name);
            m_formats.push_back(entry);
        }
    }
    // Without a match the current entry stays where the operator left it; with two equal names the
    // later one wins.
    for (std::size_t i = 0; i < m_formats.size(); ++i)
        if (std::strcmp(m_formats[i].name, m_exportName) == 0)
            m_currentFormat = i;
    // The list may have shrunk since the last activation: current entry 4 with three formats left
    // goes back to 0. An empty list gives 0 as well.
    if (m_currentFormat >= m_formats.size())
        m_currentFormat = 0;
}

// refresh() passes 0 when the kind has a name to choose and 2 when it has none; the target and
// kind lists are left out because they stay selectable.
void DAMExportDataDlgC::setFieldsState(std::int32_t state)
{
    m_kindLabel->setEditState(this, state);
    m_nameLabel->setEditState(this, state);
    m_shownList->setEditState(this, state);
    m_nameField->setEditState(this, state);
}

// A count of -1 means not counted yet. positionJobList() sets it, so the jobs are counted at most
// once per activation, and only when stepping or exporting needs it.
int DAMExportDataDlgC::jobCount()
{
    if (m_jobCount < 0)
        m_jobCount = m_jobs.count();
    return m_jobCount;
}

int DAMExportDataDlgC::roadCount()
{
    if (m_roadCount < 0)
        m_roadCount = m_roads.count();
    return m_roadCount;
}

bool DAMExportDataDlgC::showJobOfIterator()
{
    const char* name = m_jobs.getJobName();
    std::unique_ptr<FSJobC> job = name != nullptr ? loadJob(name) : nullptr;
    if (job == nullptr)
        return false;
    // The name goes in as an argument, so a percent sign in it is not read as a format.
    m_nameText.format("%s", job->getName());
    return true;
}

// Brings every field in line with m_target and m_kind, correcting the kind first if the target
// cannot take it. Call it after any change to either.
void DAMExportDataDlgC::refresh()
{
    // The serial line takes job data only. A backup (7) turns into KIND_BOTH (2), while roads,
    // code list, formats and configuration turn into KIND_MEASUREMENTS (0).
    if (m_target == TARGET_SERIAL)
    {
        setFieldsState(0);
        if (m_kind == KIND_BACKUP)
            m_kind = KIND_BOTH;
        else if (!exportIsJobData(m_kind))
            m_kind = KIND_MEASUREMENTS;
    }
    // Selected after the correction, so the lists show the kind that will really be exported.
    m_targetList->select(static_cast<std::uint16_t>(m_target));
    m_kindList->select(static_cast<std::uint16_t>(m_kind));
    // Code list, configuration and backup are exported as a whole, so the name fields and the two
    // softkeys that look for a name go to state 2.
    const bool enabled = exportIsJobData(m_kind) || m_kind == KIND_ROADS || m_kind == KIND_USER_FORMATS;
    m_softkeys->setSoftkeyState(SOFTKEY_NAME, enabled ? 0 : 2);
    m_softkeys->setSoftkeyState(SOFTKEY_LIST, enabled ? 0 : 2);
    if (enabled)
        setFieldsState(0);
    else
        setFieldsState(2);
    // Roads use the job wording. For code list, configuration and backup neither branch runs, and
    // the texts of the previous kind stay in the fields.
    if (exportIsJobData(m_kind) || m_kind == KIND_ROADS)
    {
        m_shownList->setItemTextId(0, EXPORT_JOB_SHOWN);
        m_kindText.loadText(EXPORT_SELECTION_LABEL);
        m_nameLabelText.loadText(EXPORT_JOB_LABEL);
        bool shown = false;
        if (m_kind == KIND_ROADS)
        {
            const char* road = m_roads.getCurrent();
            if (road != nullptr)
            {
                m_nameText.format("%s", road);
                shown = true;
            }
        }
        else
            shown = showJobOfIterator();
        if (!shown)
            m_nameText.loadText(EXPORT_NO_JOB);
    }
    else if (m_kind == KIND_USER_FORMATS)
    {
        m_shownList->setItemTextId(0, EXPORT_FORMAT_SHOWN);
        m_kindText.loadText(EXPORT_FORMAT_LABEL);
        m_nameLabelText.loadText(EXPORT_FORMAT_NAME_LABEL);
        if (!m_formats.empty())
        {
            m_nameText.format("%s", m_formats[m_currentFormat].name);
            // Name and index change together here and in stepName(), because startExport() hands
            // both over and they must mean the same format.
            m_formatIndex = m_formats[m_currentFormat].index;
        }
        else
        {
            m_nameText.loadText(EXPORT_NO_JOB);
            m_formatIndex = 0;
        }
    }
    m_nameField->setItemText(0, &m_nameText);
    m_shownList->select(0);
}

// Moves one entry within the current kind and updates only the name field. Kinds without a name
// fall through with the text unchanged.
void DAMExportDataDlgC::stepName(bool forward)
{
    if (exportIsJobData(m_kind))
    {
        if (jobCount() <= 0)
            return;
        if (forward)
            m_jobs.next();
        else
            m_jobs.previous();
        showJobOfIterator();
    }
    else if (m_kind == KIND_ROADS)
    {
        if (forward)
            m_roads.next();
        else
            m_roads.previous();
        // With no roads the text that refresh() put there stays.
        if (roadCount() > 0 && m_roads.getCurrent() != nullptr)
            m_nameText.format("%s", m_roads.getCurrent());
    }
    else if (m_kind == KIND_USER_FORMATS)
    {
        if (m_formats.empty())
            return;
        // Wraps at both ends: with three formats, forward from 2 gives 0 and back from 0 gives 2.
        // The position is unsigned, so 0 must be caught before subtracting.
        if (forward)
            m_currentFormat = m_currentFormat + 1 >= m_formats.size() ? 0 : m_currentFormat + 1;
        else
            m_currentFormat = m_currentFormat == 0 ? m_formats.size() - 1 : m_currentFormat - 1;
        m_nameText.format("%s", m_formats[m_currentFormat].name);
        m_formatIndex = m_formats[m_currentFormat].index;
    }
    m_nameField->setItemText(0, &m_nameText);
}

void DAMExportDataDlgC::previousName()
{
    stepName(false);
}

void DAMExportDataDlgC::nextName()
{
    stepName(true);
}

// Left and right step through the names only while the command comes from the name field. The null
// test has to precede getTarget(), and the command itself is passed on unchanged.
void DAMExportDataDlgC::onKey(std::int32_t keyCode, CommandC*& command)
{
    if ((keyCode == KEY_LEFT || keyCode == KEY_RIGHT) && command != nullptr && command->getTarget() == m_nameField)
        stepName(keyCode == KEY_RIGHT);
}

CommandC* DAMExportDataDlgC::backAction()
{
    // Undoes the internal-memory setting an earlier export attempt may have left on.
    devSetExpInternal(false);
    // Set before the close command is returned, so that deactivate() already finds it and stores
    // nothing.
    m_cancelled = true;
    return exportDialogCommand(nullptr, DLG_OP_CLOSE);
}

CommandC* DAMExportDataDlgC::startExport()
{
    countProgramUse(EXPORT_TRANSFER_USE);
    // The name is handed over before any check, for whichever path follows. Only user formats
    // carry an index; the other kinds pass 0.
    if (FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER))
        list->setDestination(m_nameText.data(),
                             static_cast<std::uint16_t>(m_kind == KIND_USER_FORMATS ? m_formatIndex : 0));
    if (m_target == TARGET_SERIAL)
    {
        // Counting jobs is enough, since refresh() leaves only job data together with the serial
        // target.
        if (jobCount() <= 0)
            return showItemMissing(EXPORT_NO_JOB_ITEM);
        QuillIC* main = QuillIC::instance();
        // The transfer dialog needs the data manager by reference; if another application is on
        // top the cast gives null and a box is shown instead.
        auto* manager = main != nullptr ? dynamic_cast<DamApplC*>(main->getTopApplication()) : nullptr;
        if (manager == nullptr)
            return exportNotAvailable();
        // The transfer reads the kind; the target is kept for the return here.
        devSetStatus(STATUS_TARGET, m_target);
        devSetStatus(STATUS_KIND, m_kind);
        return exportDialogCommand(new DamTransSerDlgC(*manager, false), DLG_OP_OPEN);
    }
    if (m_target == TARGET_INTERNAL)
    {
        // exportRoot() is given no target, so on both branches this setting is made before it is
        // called.
        devSetExpInternal(true);
        ensureFolder(exportRoot() + JOBS_FOLDER);
    }
    else
    {
        devSetExpInternal(false);
        if (!waitForStick())
            return exportNop();
        ensureFolder(exportRoot() + JOBS_FOLDER);
        unsigned long freeBytes = 0;
        // Only a successful query that reports 0 bytes stops the export. If the query fails the
        // export goes on, whereas hasSpaceOnTarget() takes a failure as no space.
        if (devGetFreeUsbStickStorage(freeBytes) == 0 && freeBytes == 0)
        {
            USBSpaceFullDlgC box;
            box.run();
            return exportNop();
        }
    }
    if (m_kind == KIND_BACKUP)
    {
        // A backup into the internal memory has no meaning.
        if (m_target == TARGET_INTERNAL)
        {
            devBeepAlarm();
            return exportNop();
        }
        return startBackup();
    }
    return checkAndStartFileManager();
}

std::u16string DAMExportDataDlgC::findBackupFolder()
{
    const char16_t* removable = devGetRemovableMemoryPath();
    const std::u16string root = removable != nullptr ? removable : u"";
    plat::FindFileC find;
    plat::FindDataT found;
    for (plat::Rc rc = find.findFirst(root + u"\\*.*", found); rc == plat::Rc::Ok; rc = find.findNext(found))
    {
        // Files and names of another length are passed over before any letters are compared, so
        // "Backup1" never matches.
        if ((found.attributes & plat::FA_DIRECTORY) == 0 || found.name.size() != 6)
            continue;
        std::u16string upper = found.name;
        for (char16_t& c : upper)
            if (c >= u'a' && c <= u'z')
                c = static_cast<char16_t>(c - u'a' + u'A');
        // The path returned keeps the spelling found on the stick; the upper-case copy serves only
        // the comparison.
        if (upper == u"BACKUP")
            return root + u"\\" + found.name;
    }
    return std::u16string();
}

bool DAMExportDataDlgC::hasBackupFolder()
{
    return !findBackupFolder().empty();
}

bool DAMExportDataDlgC::hasSpaceOnTarget()
{
    unsigned long freeBytes = 0;
    if (devGetFreeUsbStickStorage(freeBytes) != 0)
        return false;
    // Added and compared in 64 bits. If the backup needs 1,000,000 bytes, 1,102,400 must be free,
    // and exactly that much passes. An old backup still occupies its space at this point, as it is
    // removed only later.
    return static_cast<std::uint64_t>(freeBytes) >= DamExpBkupStsDlgC::spaceNeeded() + BACKUP_SPACE_RESERVE;
}

// Asks and checks everything before touching the stick: any refusal up to the removal leaves the
// previous backup as it was. Each question sits in its own block, so it is gone before the next
// one appears.
CommandC* DAMExportDataDlgC::startBackup()
{
    {
        DamSaveBackupDlgC question;
        // Only the answer 1 goes on, here and for the existing backup; the battery dialog below
        // stops on 0 alone.
        if (question.run() != 1)
            return exportNop();
    }
    if (hasBackupFolder())
    {
        DamBackupExistDlgC question;
        if (question.run() != 1)
            return exportNop();
    }
    if (!hasSpaceOnTarget())
    {
        USBNoSpaceDlgC box;
        box.run();
        return exportNop();
    }
    {
        DTXDiscDlgC battery;
        if (battery.run() == 0)
            return exportNop();
    }
    // Looked up before the removal, or the old backup could be deleted with no dialog to write the
    // new one.
    QuillIC* main = QuillIC::instance();
    auto* manager = main != nullptr ? dynamic_cast<DamApplC*>(main->getTopApplication()) : nullptr;
    if (manager == nullptr)
        return exportNotAvailable();
    // The operator chose to replace the previous backup: it goes before the new one is written.
    const std::u16string previous = findBackupFolder();
    if (!previous.empty())
        devRemoveDirectory(previous.c_str(), false);
    devSetStatus(STATUS_KIND, KIND_BACKUP);
    return exportDialogCommand(new DamExpBkupStsDlgC(*manager, false), DLG_OP_REPLACE);
}

// Makes sure there is something of the chosen kind to export, then starts the file manager in the
// matching mode. A configuration needs no such check.
CommandC* DAMExportDataDlgC::checkAndStartFileManager()
{
    std::int32_t mode = EXPORT_MODE_JOBS;
    switch (m_kind)
    {
    case KIND_ROADS:
        if (roadCount() <= 0)
            return showItemMissing(EXPORT_NO_ROAD_ITEM);
        mode = EXPORT_MODE_ROADS;
        break;
    case KIND_CODE_LIST:
        if (!exportHasCodes())
            return showItemMissing(EXPORT_NO_CODES_ITEM);
        mode = EXPORT_MODE_CODES;
        break;
    case KIND_USER_FORMATS:
        if (m_formats.empty())
            return showItemMissing(EXPORT_NO_FORMAT_ITEM);
        mode = EXPORT_MODE_FORMATS;
        break;
    case KIND_CONFIGURATION:
        mode = EXPORT_MODE_CONFIGURATION;
        break;
    // Reached by the three job-data kinds, which keep the initial mode; startExport() has already
    // sent a backup elsewhere.
    default:
        if (jobCount() <= 0)
            return showItemMissing(EXPORT_NO_JOB_ITEM);
        break;
    }
    // The file manager opens these kinds in their own folder and cannot leave
    // it: on a fresh stick the folder is made here, as the jobs folder is, or
    // the copy at the end would find no folder to write into.
    if (mode == EXPORT_MODE_CODES)
        ensureFolder(exportRoot() + CODES_FOLDER);
    else if (mode == EXPORT_MODE_FORMATS)
        ensureFolder(exportRoot() + FORMATS_FOLDER);
    else if (mode == EXPORT_MODE_CONFIGURATION)
        ensureFolder(exportRoot() + SYSTEM_FOLDER);
    auto* manager = new FileManagerApplC();
    // The mode belongs to the class, not to this manager object, so it is set before the start
    // command is handed back.
    FileManagerApplC::setMode(mode);
    auto* start = new ApplCmdC();
    start->setOperation(manager, APPL_OP_START);
    return start;
}

// Non-user commands go to the base class. Every user command ends here: it is replaced by the
// command its choice leads to, or by null when only the display changes.
void DAMExportDataDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const EventHandlerC* target = command->getTarget();
    if (target == m_targetList)
    {
        const std::uint16_t item = m_targetList->getSelection();
        // A selection beyond the last item leaves the target alone, and refresh() then selects the
        // old one again.
        if (item <= TARGET_SERIAL)
            m_target = static_cast<std::int16_t>(item);
        refresh();
        replace(command, nullptr);
    }
    else if (target == m_kindList)
    {
        setFieldsState(0);
        const std::uint16_t item = m_kindList->getSelection();
        if (item <= KIND_BACKUP)
            m_kind = static_cast<std::int16_t>(item);
        refresh();
        replace(command, nullptr);
    }
    else if (target == m_shownList)
    {
        refresh();
        replace(command, nullptr);
    }
    else if (target == m_softkeys)
    {
        switch (m_softkeys->getPressedSoftkey())
        {
        case SOFTKEY_BACK:
            replace(command, backAction());
            break;
        case SOFTKEY_NAME:
            // When this dialog is activated again afterwards, prepare() takes the name from the
            // shared list.
            replace(command, exportDialogCommand(new DamNameSeDlgC(), DLG_OP_OPEN));
            break;
        case SOFTKEY_LIST:
            replace(command, exportDialogCommand(new DamJobSelDlgC(nullptr), DLG_OP_OPEN));
            break;
        case SOFTKEY_EXPORT:
            replace(command, startExport());
            break;
        default:
            replace(command, nullptr);
            break;
        }
    }
    else
        replace(command, nullptr);
}

// A single unusable gadget makes the whole dialog unusable.
bool DAMExportDataDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && m_kindLabel->isUsable() &&
           m_nameLabel->isUsable() && m_targetList->isUsable() && m_kindList->isUsable() &&
           m_shownList->isUsable() && m_nameField->isUsable();
}
