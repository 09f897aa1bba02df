/*
 * Lets the user pick a job, an alignment or a format from a paged list of names and dates. On
 * activation a device status decides which kind is listed; the entries are then read, sorted and
 * written as texts into a fixed set of row adgets. Keys and softkeys change the list object, after
 * which the page texts and then the focus are renewed. A choice is handed on through the data
 * manager's shared file list, not returned, and the dialog closes.
 */
#include "app/data/search/DamJobSelDlgC.h"

#include <memory>

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/data/search/DamNameSeDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/TextServices.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSR3dAlignmentC.h"
#include "app/storage/FSR3dAlignmentIteratorC.h"

namespace
{
const TEXT_ID JOBSEL_TITLE_JOBS = 7953;
const TEXT_ID JOBSEL_TITLE_FORMATS = 7957;
const TEXT_ID JOBSEL_NAME_ASCENDING = 7967;
const TEXT_ID JOBSEL_NAME_DESCENDING = 7968;
const TEXT_ID JOBSEL_DATE_ASCENDING = 7969;
const TEXT_ID JOBSEL_DATE_DESCENDING = 7970;
const TEXT_ID JOBSEL_NOTHING = 195;
// Kinds 0 to 2 all list jobs. Kind 4 or a value above 5 matches no branch and ends with just the
// placeholder entry.
const std::int16_t JOBSEL_KIND_ALIGNMENTS = 3;
const std::int16_t JOBSEL_KIND_FORMATS = 5;
const std::int32_t JOBSEL_EDIT_IDLE = 3;
const std::int32_t JOBSEL_EDIT_HIDDEN = 2;
const std::int32_t JOBSEL_COLOUR_HEADER = 75;

// The dialog is null when the operation is a close.
CommandC* jobSelDialogCommand(DialogAdgC* dialog, std::int32_t operation)
{
    auto* command = new DlgCmdC();
    command->setOperation(dialog, operation);
    return command;
}

void jobSelAdd(JobSelListT& list, const char* name, const TimeStampT& stamp)
{
    JobSelEntryT entry;
    entry.setName(name);
    char date[JobSelEntryT::DATE_SIZE];
    JobSelListT::dateText(stamp, date);
    entry.setDate(date);
    list.entries().push_back(entry);
}
} // namespace

DamJobSelDlgC::DamJobSelDlgC(const char16_t* preselected)
    : UserDialogAdgC(DIALOG_ID), m_softkeyCommand(CMD_KIND_USER, 0), m_softkeys(new SoftkeysAdgC(SOFTKEYS)),
      m_titleAdget(new TitleStringAdgC(TITLE, &m_title)), m_rows{},
      m_pageField(new StringAdgC(PAGE_FIELD, &m_pageText, nullptr)), m_list(), m_nameAscending(true),
      m_dateAscending(true), m_kind(0), m_displayWidth(0), m_layoutPending(true)
{
    if (preselected != nullptr)
        m_preselected.assignWide(preselected);
    else
        m_preselected.assignNarrow("*");
    m_pageText.assignNarrow(" ");
    for (int i = 0; i < JobSelListT::MAX_ROWS; ++i)
    {
        m_rowTexts[i].assignNarrow(" ");
        // Row adgets take consecutive ids from FIRST_ROW and are bound to texts with the same
        // index, so writing m_rowTexts[i] changes what row i shows.
        m_rows[i] = new StringAdgC(static_cast<std::int16_t>(FIRST_ROW + i), &m_rowTexts[i], nullptr);
        m_rows[i]->setSecondFlag(true);
        m_rows[i]->setEditState(nullptr, JOBSEL_EDIT_IDLE);
        m_rows[i]->setAlignment(StringAdgC::ALIGN_LEFT);
    }
    m_pageField->setSecondFlag(true);
    // Relies on the softkey ids being consecutive. All share one command, so the pressed key is
    // asked of the softkey adget in filterCommand.
    for (std::int16_t id = SOFTKEY_SEARCH; id <= SOFTKEY_SELECT; ++id)
        m_softkeys->addSoftkey(id, &m_softkeyCommand);
}

DamJobSelDlgC::~DamJobSelDlgC()
{
    // Hidden first, while the adgets it may touch still exist.
    hide();
    delete m_softkeys;
    delete m_pageField;
    for (StringAdgC* row : m_rows)
        delete row;
    delete m_titleAdget;
}

// One line height and 24 more are taken off before dividing. With height 240 and line height 16,
// 200 is left and gives 12 rows; on a colour display 125 is left and gives 7. The result is held
// between 1 and MAX_ROWS, and a line height of zero or less gives MAX_ROWS without dividing.
int DamJobSelDlgC::rowsFor(std::int32_t displayHeight, std::int32_t lineHeight, bool colour)
{
    if (lineHeight <= 0)
        return JobSelListT::MAX_ROWS;
    std::int32_t room = displayHeight - lineHeight - 24;
    if (colour)
        room -= JOBSEL_COLOUR_HEADER;
    const std::int32_t rows = room / lineHeight;
    return rows < 1 ? 1 : (rows > JobSelListT::MAX_ROWS ? JobSelListT::MAX_ROWS : static_cast<int>(rows));
}

// Runs once, at the first activation. The hidden rows are not brought back later, and the display
// width kept here is what composeRowText measures against.
void DamJobSelDlgC::layoutRows()
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    devGetDisplayResolution(width, height);
    m_displayWidth = width;
    // The rows keep the layout's places; those beyond the page are hidden.
    m_list.setRows(rowsFor(height, getTextExtentHeight(u"ABC123"), devHasColourDisplay()));
    for (int i = m_list.getRows(); i < JobSelListT::MAX_ROWS; ++i)
        m_rows[i]->setEditState(this, JOBSEL_EDIT_HIDDEN);
    m_layoutPending = false;
}

// Rebuilds the list from storage and leaves at least one entry, so the cursor has a row to stand
// on.
void DamJobSelDlgC::fillEntries()
{
    m_list.entries().clear();
    if (m_kind >= 0 && m_kind < JOBSEL_KIND_ALIGNMENTS)
    {
        FSJobIteratorC jobs;
        if (jobs.start(false))
        {
            const int count = jobs.count();
            for (int i = 0; i < count; ++i, jobs.next())
            {
                // One lookup a job: the record found is the one loaded.
                const char* name = jobs.getJobName();
                FSRecordRefT ref;
                FSJobC job;
                // A job that has no name, is not found or does not load is skipped; the loop
                // header still moves the iterator on, so one bad record does not stall the rest.
                if (name != nullptr && findJobRecord(name, ref) && job.load(ref))
                    jobSelAdd(m_list, name, job.getCreationTime());
            }
        }
    }
    else if (m_kind == JOBSEL_KIND_ALIGNMENTS)
    {
        FSR3dAlignmentIteratorC alignments;
        if (alignments.start(false))
        {
            const int count = alignments.getCount();
            for (int i = 0; i < count; ++i, alignments.next())
            {
                FSRecordRefT ref;
                alignments.getCurrentRef(ref);
                FSR3dAlignmentC record;
                if (record.load(ref))
                    jobSelAdd(m_list, record.getJobName(), record.getTimeStamp());
            }
        }
    }
    else if (m_kind == JOBSEL_KIND_FORMATS)
    {
        auto formats = std::make_unique<FormatListC>(false);
        const std::int32_t count = formats->getFormatCount();
        // Positions before the first user format are left out of the list.
        for (std::int32_t position = FormatListC::FIRST_USER_POSITION; position < count; ++position)
        {
            if (!formats->isFormatUsable(position))
                continue;
            char name[JobSelEntryT::NAME_SIZE] = {};
            char date[JobSelEntryT::DATE_SIZE] = {};
            formats->getFormatName(position, name, sizeof(name));
            formats->getFormatDate(position, date, sizeof(date));
            JobSelEntryT entry;
            entry.setName(name);
            entry.setDate(date);
            m_list.entries().push_back(entry);
        }
    }
    // An empty result gets one entry with the "nothing" text and a blank date, which then sorts
    // and displays like any other.
    if (m_list.entries().empty())
    {
        FixStringT nothing;
        nothing.loadText(JOBSEL_NOTHING);
        JobSelEntryT entry;
        entry.setNameWide(nothing.data());
        entry.setDate("       ");
        m_list.entries().push_back(entry);
    }
}

// Puts the name at the left and the date at the right edge, within both a pixel and a character
// limit. Say the display is 240 wide, each character 10, and the date has 8 characters: 160 is
// left, so a name of 20 characters is cut to 16 and one of 10 is padded with 6 blanks.
void DamJobSelDlgC::composeRowText(const JobSelEntryT& entry, FixStringT& row) const
{
    FixStringT date;
    date.assignWide(entry.date);
    FixStringT name;
    name.assignWide(entry.name);
    const std::int32_t limit = m_displayWidth - getTextWidth(date);
    const std::uint32_t room = ROW_TEXT_LIMIT - date.length();
    // A narrow display or a wide font: the name gives way from its end.
    while (name.length() > 0 && (name.length() > room || getTextWidth(name) > limit))
        name.substring(0, name.length() - 1);
    row.assign(name);
    while (row.length() < room && getTextWidth(row) < limit)
        row.appendChar(' ');
    // In a proportional font the last blank can overshoot the limit. It is taken off again, and
    // the length test makes sure that it is a blank and not the end of the name.
    if (row.length() > name.length() && getTextWidth(row) > limit)
        row.substring(0, row.length() - 1);
    row.append(date);
}

void DamJobSelDlgC::showPage()
{
    const int start = m_list.getWindowStart();
    // Goes through every row, not just the page's, so rows past the last entry lose the text of an
    // earlier page.
    for (int i = 0; i < JobSelListT::MAX_ROWS; ++i)
    {
        const int index = start + i;
        if (i < m_list.getRows() && index >= 0 && index < m_list.count())
            composeRowText(m_list.entries()[static_cast<std::size_t>(index)], m_rowTexts[i]);
        else
            m_rowTexts[i].assignNarrow(" ");
    }
}

// Moves the focus to the cursor's row and renews the page display; the key and softkey handlers
// call it after showPage.
void DamJobSelDlgC::updatePageInfo()
{
    focusChild(*m_rows[m_list.getCursorRow()]);
    m_list.pageText(m_pageText);
}

// The order matters: the row count is needed before a page can be shown, and sorting comes before
// the preselected name is looked up, since it would move the entry found. The row texts are ready
// before the base activates the dialog, and the focus is set after it.
void DamJobSelDlgC::activate()
{
    if (m_layoutPending)
        layoutRows();
    short kind = 0;
    // A status that cannot be read counts as kind 0, the job list.
    if (devGetStatus(STATUS_KIND, kind) != 0)
        kind = 0;
    m_kind = kind;
    if (m_kind >= 0 && m_kind <= JOBSEL_KIND_ALIGNMENTS)
        m_title.loadText(JOBSEL_TITLE_JOBS);
    else if (m_kind == JOBSEL_KIND_FORMATS)
        m_title.loadText(JOBSEL_TITLE_FORMATS);
    fillEntries();
    m_list.sortByName(m_nameAscending);
    FixStringT none;
    none.assignNarrow("*");
    if (m_preselected.differs(none))
        m_list.findPreselected(m_preselected.data());
    showPage();
    UserDialogAdgC::activate();
    updatePageInfo();
}

void DamJobSelDlgC::deactivate()
{
    // The entries live only while the dialog is active; activate reads them again, so changes in
    // storage show up on return. The sort flags are kept.
    m_list.entries().clear();
    UserDialogAdgC::deactivate();
}

// Shared by the enter key and the select softkey. If the index is out of range or there is no file
// list, nothing is handed on, yet the dialog still closes.
CommandC* DamJobSelDlgC::selectEntry()
{
    const int index = m_list.getCurrent();
    if (index >= 0 && index < m_list.count())
        if (FileListC* files = FileListC::instance(FileListC::OWNER_DATA_MANAGER))
            files->setDestination(m_list.entries()[static_cast<std::size_t>(index)].name, 0);
    return jobSelDialogCommand(nullptr, DLG_OP_CLOSE);
}

CommandC* DamJobSelDlgC::onKey(std::int32_t key)
{
    bool moved = false;
    switch (key)
    {
    case KEY_ESC:
        return jobSelDialogCommand(nullptr, DLG_OP_CLOSE);
    case KEY_ENTER:
        return selectEntry();
    case KEY_UP:
        // At an end of the list the move reports false and the texts are left as they are, but the
        // focus is still renewed below.
        moved = m_list.up();
        break;
    case KEY_DOWN:
        moved = m_list.down();
        break;
    case KEY_63:
        m_list.page();
        moved = true;
        break;
    default:
        return nullptr;
    }
    if (moved)
        showPage();
    updatePageInfo();
    // A no-operation tells the caller that the key was used; null means that it was not.
    return new NopCmdC();
}

CommandC* DamJobSelDlgC::onSoftkey(std::int16_t softkey)
{
    switch (softkey)
    {
    case SOFTKEY_SEARCH:
        return jobSelDialogCommand(new DamNameSeDlgC(), DLG_OP_REPLACE);
    case SOFTKEY_NAME:
        // The flag is turned before sorting, and the label follows the new direction. As both
        // flags start true and activation has already sorted by name ascending, the first press of
        // either sort key gives descending order.
        m_nameAscending = !m_nameAscending;
        m_softkeys->setSoftkeyOption(SOFTKEY_NAME, m_nameAscending ? JOBSEL_NAME_ASCENDING : JOBSEL_NAME_DESCENDING);
        m_list.sortByName(m_nameAscending);
        break;
    case SOFTKEY_DATE:
        m_dateAscending = !m_dateAscending;
        m_softkeys->setSoftkeyOption(SOFTKEY_DATE, m_dateAscending ? JOBSEL_DATE_ASCENDING : JOBSEL_DATE_DESCENDING);
        m_list.sortByDate(m_dateAscending);
        break;
    case SOFTKEY_SELECT:
        return selectEntry();
    default:
        return nullptr;
    }
    showPage();
    updatePageInfo();
    return new NopCmdC();
}

// An option of zero means that the softkey has not been relabelled, in which case its own id is
// the label. After one press of the name key the answer is 7968.
std::int16_t DamJobSelDlgC::getSoftkeyLabel(std::int16_t softkey) const
{
    const SoftkeysAdgC::EntryT* entry = m_softkeys->findEntry(softkey);
    return entry != nullptr && entry->option != 0 ? entry->option : softkey;
}

void DamJobSelDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : KEY_NONE;
    // These five keys are taken before the base sees them. They are the ones onKey answers with a
    // command, so the slot is never left null here; a key added to one list must be added to the
    // other.
    if (code == KEY_UP || code == KEY_DOWN || code == KEY_63 || code == KEY_ENTER || code == KEY_ESC)
    {
        delete command;
        command = onKey(code);
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
}

void DamJobSelDlgC::filterCommand(CommandC*& command)
{
    // The target test keeps user commands of other adgets out. The old command is deleted only
    // once there is an answer, so an unknown softkey passes on to the base with its command
    // intact.
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
        if (CommandC* answer = onSoftkey(m_softkeys->getPressedSoftkey()))
        {
            delete command;
            command = answer;
            return;
        }
    UserDialogAdgC::filterCommand(command);
}

// Every adget the constructor allocated must be usable as well as the dialog itself; one failing
// row is enough to refuse the whole.
bool DamJobSelDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_softkeys->isUsable() && m_titleAdget->isUsable() &&
                  m_pageField->isUsable();
    for (const StringAdgC* row : m_rows)
        usable = usable && row->isUsable();
    return usable;
}
