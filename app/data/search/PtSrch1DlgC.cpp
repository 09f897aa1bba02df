/*
 * Shows the result set of a search through a window of up to seven lines, in which the user moves,
 * views a point or chooses one. The window's references, the search's iterator and m_position
 * belong together: stepForward and stepBack move iterator and position as one, and syncIterator
 * brings both onto the selected line. Keys and taps arrive in handleEvent, softkeys in
 * filterCommand, and both share onSelect and onView. The first activation must settle the line
 * count and then fill the window before any of this works; storeResult passes the record to the
 * caller.
 */
#include "app/data/search/PtSrch1DlgC.h"

#include <cstdio>
#include <cstring>

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/data/PseIteratorC.h"
#include "app/data/search/PtSrchC.h"
#include "app/data/search/PtSrchViewDataDlgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TouchEvtC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/services/PointIds.h"
#include "app/services/PointRecords.h"
#include "app/services/TextServices.h"
#include "app/storage/FSTypes.h"

namespace
{
const std::int16_t PTSRCH1_BUSY_ADGET = 21;
const TEXT_ID PTSRCH1_KIND_MEASURED = 8390;
const TEXT_ID PTSRCH1_KIND_STATION = 8391;
const TEXT_ID PTSRCH1_KIND_FIXED = 8392;
const TEXT_ID PTSRCH1_TITLE = 8394;
const std::int32_t PTSRCH1_DISPLAY_HEIGHT = 240;
const std::int32_t PTSRCH1_COLOUR_HEADER = 53;
const std::size_t PTSRCH1_ID_WIDTH = 16;
const std::size_t PTSRCH1_KIND_WIDTH = 14;
const std::int32_t PTSRCH1_EDIT_IDLE = 3;
const std::int32_t PTSRCH1_EDIT_HIDDEN = 2;
} // namespace

PtSrch1DlgC::PtSrch1DlgC(PtSrchC& search)
    : UserDialogAdgC(DIALOG_ID), m_search(search), m_iterator(search.getIterator()), m_lineTexts(), m_lineRefs(),
      m_title(), m_kindMeasured(), m_kindStation(), m_kindFixed(), m_softkeyCommand(CMD_KIND_USER, 0),
      m_lineAdgets{}, m_titleAdget(nullptr), m_softkeys(new SoftkeysAdgC(SOFTKEYS)), m_lines(MAX_LINES),
      m_selected(1), m_total(0), m_position(0), m_activated(false)
{
    m_kindMeasured.loadText(PTSRCH1_KIND_MEASURED);
    m_kindStation.loadText(PTSRCH1_KIND_STATION);
    m_kindFixed.loadText(PTSRCH1_KIND_FIXED);
    // All seven adgets are made here, as the line count is known only when layoutLines runs on the
    // first activation and hides the surplus.
    for (int i = 0; i < MAX_LINES; ++i)
    {
        m_lineRefs[i] = FSRecordRefT::empty();
        m_lineAdgets[i] = new StringAdgC(static_cast<std::int16_t>(FIRST_LINE + i), &m_lineTexts[i], nullptr);
        m_lineAdgets[i]->setEditState(nullptr, PTSRCH1_EDIT_IDLE);
        m_lineAdgets[i]->setAlignment(StringAdgC::ALIGN_LEFT);
    }
    m_titleAdget = new TitleStringAdgC(TITLE, &m_title);
    for (std::int16_t id = SOFTKEY_CHOOSE; id <= SOFTKEY_EXIT; ++id)
        m_softkeys->addSoftkey(id, &m_softkeyCommand);
}

PtSrch1DlgC::~PtSrch1DlgC()
{
    hide();
    delete m_softkeys;
    delete m_titleAdget;
    for (StringAdgC* line : m_lineAdgets)
        delete line;
}

int PtSrch1DlgC::linesFor(std::int32_t textHeight, std::int32_t header)
{
    // A height of 0 would divide by zero below; it gets the full window.
    if (textHeight <= 0)
        return MAX_LINES;
    // Text height 20 under header 53 leaves 240 - 53 - 20 - 24 = 143 pixels, and 143 / 20 gives 7
    // lines; height 30 leaves 133 and gives 4. Height 100 leaves 63, which gives 0 and is raised
    // to 1.
    const std::int32_t available = PTSRCH1_DISPLAY_HEIGHT - header - textHeight - 24;
    const std::int32_t lines = available / textHeight;
    return lines < 1 ? 1 : (lines > MAX_LINES ? MAX_LINES : static_cast<int>(lines));
}

void PtSrch1DlgC::layoutLines()
{
    const std::int32_t header = devHasColourDisplay() ? PTSRCH1_COLOUR_HEADER : 0;
    m_lines = linesFor(getTextExtentHeight(u"AB12.:"), header);
    // The references of hidden lines stay empty, since filling and scrolling write only the first
    // m_lines.
    for (int i = m_lines; i < MAX_LINES; ++i)
        m_lineAdgets[i]->setEditState(this, PTSRCH1_EDIT_HIDDEN);
}

// The types accepted here must stay the same as in PtSrchC::countFoundPoints, or m_total no longer
// fits the points the steps stop at.
bool PtSrch1DlgC::isUsablePoint(const FSRecordRefT& ref) const
{
    switch (ref.type)
    {
    case FS_ITEM_MEASUREMENT:
        return readMeasurementRecord(ref);
    case FS_ITEM_STATION:
    case FS_ITEM_FIXED_POINT:
    case FS_ITEM_UGT_TARGET_POINT:
    case FS_ITEM_UGT_FIXED_POINT:
    case FS_ITEM_HIDDEN_POINT_TARGET:
        return readPointRecord(ref, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false);
    default:
        return false;
    }
}

// From the current record on (or back), at most count tries, to a usable
// point; false when none is.
bool PtSrch1DlgC::moveToUsable(bool forward)
{
    // The iterator wraps, so the limit of one round is what ends the loop when no record is
    // usable.
    const int count = m_iterator->getCount();
    for (int step = 0; step < count; ++step)
    {
        if (forward ? !m_iterator->next() : !m_iterator->previous())
            return false;
        FSRecordRefT ref;
        m_iterator->getCurrentRef(ref);
        if (isUsablePoint(ref))
            return true;
    }
    return false;
}

// The position is counted along with the iterator, from 1 to m_total, and wraps as it does: after
// 12 of 12 comes 1, and stepBack goes from 1 to 12.
void PtSrch1DlgC::stepForward()
{
    moveToUsable(true);
    m_position = m_position >= m_total ? 1 : m_position + 1;
}

void PtSrch1DlgC::stepBack()
{
    moveToUsable(false);
    m_position = m_position <= 1 ? m_total : m_position - 1;
}

void PtSrch1DlgC::initList()
{
    m_total = m_search.getFoundCount();
    m_iterator->rewindToFirst();
    const int count = m_iterator->getCount();
    // Fixed points first: on to the first one, else back where it began.
    for (int step = 0; step < count; ++step)
    {
        FSRecordRefT ref;
        m_iterator->getCurrentRef(ref);
        if (ref.type == FS_ITEM_FIXED_POINT)
            break;
        m_iterator->next();
    }
    FSRecordRefT ref;
    m_iterator->getCurrentRef(ref);
    // The loop may stop on a record that cannot be read or is of a type not offered; the list then
    // begins at the next usable one.
    if (!isUsablePoint(ref))
        moveToUsable(true);
    // Positions count from here, not from the iterator's first record: if the first fixed point is
    // record 5 of 12 usable ones, it becomes 1/12 and record 4 becomes 12/12.
    m_position = 1;
    fillWindow();
}

void PtSrch1DlgC::fillWindow()
{
    // The position follows the iterator, which ends on the last line.
    for (int i = 0; i < m_lines; ++i)
    {
        m_iterator->getCurrentRef(m_lineRefs[i]);
        stepForward();
    }
    // The loop has stepped once past the last line: seven lines filled from position 1 of 20 leave
    // it on 8, and this goes back to 7.
    stepBack();
    m_selected = 1;
    refresh(true);
}

void PtSrch1DlgC::formatLine(int line)
{
    FixStringT& text = m_lineTexts[line - 1];
    const FSRecordRefT& ref = m_lineRefs[line - 1];
    char id[18] = {};
    char out[64] = {};
    const bool loads = ref.key >= 0 && readPointRecord(ref, id, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                       nullptr, false);
    if (!loads)
    {
        std::snprintf(out, sizeof out, "%-16s  ", "");
        text.assignNarrow(out);
        return;
    }
    const FixStringT* kind = &m_kindMeasured;
    if (ref.type == FS_ITEM_STATION)
        kind = &m_kindStation;
    else if (ref.type == FS_ITEM_FIXED_POINT || ref.type == FS_ITEM_UGT_FIXED_POINT)
        kind = &m_kindFixed;
    char kindText[64] = {};
    if (!kind->toNarrow(kindText, sizeof kindText))
        kindText[0] = '\0';
    // The id is padded and cut to 16 characters so that the kinds line up, and the kind is cut to
    // 14: at most 16 + 2 + 14 = 32 characters, which fit the buffer.
    kindText[PTSRCH1_KIND_WIDTH] = '\0';
    id[PTSRCH1_ID_WIDTH] = '\0';
    std::snprintf(out, sizeof out, "%-16s  %s", id, kindText);
    text.assignNarrow(out);
}

void PtSrch1DlgC::refresh(bool rebuild)
{
    if (rebuild)
    {
        // A result set shorter than the list shows each point once.
        for (int i = 1; i < m_lines; ++i)
            for (int j = 0; j < i; ++j)
                if (m_lineRefs[i].key >= 0 && m_lineRefs[i] == m_lineRefs[j])
                {
                    m_lineRefs[i] = FSRecordRefT::empty();
                    break;
                }
        for (int line = 1; line <= MAX_LINES; ++line)
            formatLine(line);
    }
    if (m_lineRefs[m_selected - 1].key < 0)
        m_selected = 1;
    focusById(static_cast<std::int16_t>(FIRST_LINE + m_selected - 1));
    // Has to come before the title is built, as it also moves m_position to the selected line.
    syncIterator();
    FixStringT title;
    title.loadText(PTSRCH1_TITLE);
    char head[64] = {};
    if (!title.toNarrow(head, sizeof head))
        head[0] = '\0';
    char buffer[56] = {};
    std::snprintf(buffer, sizeof buffer, "%s %d/%d", head, static_cast<int>(m_position),
                  static_cast<int>(m_total));
    m_title.assignNarrow(buffer);
}

// Goes to the selected line's record in single steps instead of jumping, because only the steps
// keep m_position right.
void PtSrch1DlgC::syncIterator()
{
    const FSRecordRefT& wanted = m_lineRefs[m_selected - 1];
    if (wanted.key < 0)
        return;
    FSRecordRefT current;
    m_iterator->getCurrentRef(current);
    // The iterator stands on the window's last line or below the selected
    // one: back first, else forward past the window and on.
    for (int i = 0; i < m_lines && !(current == wanted); ++i)
    {
        stepBack();
        m_iterator->getCurrentRef(current);
    }
    if (current == wanted)
        return;
    // The search backwards took m_lines steps in vain; the same number forward returns to where it
    // began.
    for (int i = 0; i < m_lines; ++i)
        stepForward();
    m_iterator->getCurrentRef(current);
    for (int i = 0; i < m_lines && !(current == wanted); ++i)
    {
        stepForward();
        m_iterator->getCurrentRef(current);
    }
}

void PtSrch1DlgC::scrollForward()
{
    for (int i = 0; i + 1 < m_lines; ++i)
        m_lineRefs[i] = m_lineRefs[i + 1];
    m_selected = m_lines;
    // The iterator on the record now on the last but one line, then one on.
    const int before = m_selected;
    m_selected = m_lines > 1 ? m_lines - 1 : 1;
    syncIterator();
    m_selected = before;
    stepForward();
    m_iterator->getCurrentRef(m_lineRefs[m_lines - 1]);
}

void PtSrch1DlgC::scrollBack()
{
    // From the bottom up, so that each reference is copied before it is overwritten.
    for (int i = m_lines - 1; i > 0; --i)
        m_lineRefs[i] = m_lineRefs[i - 1];
    m_selected = m_lines > 1 ? 2 : 1;
    syncIterator();
    stepBack();
    m_iterator->getCurrentRef(m_lineRefs[0]);
    m_selected = 1;
}

void PtSrch1DlgC::selectLine(int line)
{
    if (line < 1 || line > m_lines || m_lineRefs[line - 1].key < 0)
        line = 1;
    m_selected = line;
    refresh(false);
}

void PtSrch1DlgC::onUp(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    if (m_total <= 1)
    {
        devBeepAlarm();
        refresh(false);
        return;
    }
    if (m_selected > 1)
    {
        selectLine(m_selected - 1);
        return;
    }
    if (m_total > m_lines)
    {
        BusyStateAdgC busy(PTSRCH1_BUSY_ADGET);
        busy.show();
        scrollBack();
        refresh(true);
        return;
    }
    int last = m_lines;
    while (last > 1 && m_lineRefs[last - 1].key < 0)
        --last;
    selectLine(last);
}

void PtSrch1DlgC::onDown(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    if (m_total <= 1)
    {
        devBeepAlarm();
        refresh(false);
        return;
    }
    // m_selected counts from 1, so as an index it names the line below the selected one; the range
    // test before it keeps that index inside the window.
    const bool wraps = m_selected >= m_lines || m_lineRefs[m_selected].key < 0;
    if (!wraps)
    {
        selectLine(m_selected + 1);
        return;
    }
    if (m_total > m_lines)
    {
        BusyStateAdgC busy(PTSRCH1_BUSY_ADGET);
        busy.show();
        scrollForward();
        refresh(true);
        return;
    }
    selectLine(1);
}

void PtSrch1DlgC::onPage(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    if (m_total <= m_lines)
    {
        devBeepAlarm();
        return;
    }
    BusyStateAdgC busy(PTSRCH1_BUSY_ADGET);
    busy.show();
    const int selected = m_selected;
    // A page is m_lines single scrolls: of 20 points in seven lines, 1 to 7 become 8 to 14. Each
    // scroll moves the selection to the last line, hence the saved value put back afterwards.
    for (int i = 0; i < m_lines; ++i)
        scrollForward();
    m_selected = selected;
    refresh(true);
    // Key 18 also turns the dialog's pages elsewhere: the list stays on its last.
    if (auto* widget = dynamic_cast<DialogWdgC*>(getWidget()); widget != nullptr && widget->countPages() > 0)
        widget->selectPage(widget->countPages() - 1);
}

void PtSrch1DlgC::onTouch(EventC* event, CommandC*& command)
{
    PointT point;
    const bool hasPoint = TouchEvtC::fromEvent(event)->getPoint(point);
    // The selected line's text is not for editing: a tap there views its point.
    const RectT selectedRect = m_lineAdgets[m_selected - 1]->getRect();
    if (hasPoint && !selectedRect.isNull() && selectedRect.normalized().contains(point))
    {
        // onView deletes the command it is given, so it must get a null pointer here.
        delete command;
        command = nullptr;
        onView(command);
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
    if (toNopCmd(command) == nullptr)
        return;
    auto* widget = dynamic_cast<DialogWidgetIC*>(getWidget());
    for (int line = 1; widget != nullptr && line <= m_lines; ++line)
        if (line != m_selected && widget->isFocusedChild(*m_lineAdgets[line - 1]))
        {
            // An empty line keeps the selection where it was.
            if (m_lineRefs[line - 1].key >= 0)
                m_selected = line;
            // Also puts the focus back on the selected line after a tap on an empty one.
            refresh(false);
            return;
        }
}

// Acts only while the result reads RESULT_CHOSEN, which onSelect and onView set just before the
// call, and then replaces that mark by the result for the record's type. The record is the
// iterator's current one, so syncIterator has to run first.
void PtSrch1DlgC::storeResult()
{
    std::int32_t* result = m_search.getResult();
    if (result == nullptr || *result != PtSrchC::RESULT_CHOSEN)
        return;
    FSRecordRefT ref;
    m_iterator->getCurrentRef(ref);
    if (FSRecordRefT* out = m_search.getRecordRef())
        *out = ref;
    *result = PtSrchC::resultOfItemType(ref.type);
}

void PtSrch1DlgC::onSelect(CommandC*& command)
{
    delete command;
    command = nullptr;
    syncIterator();
    // Under the check flag an id holding "*" is refused with its box.
    if (m_search.getCheckFlag() && !checkPointIdUsable(m_lineTexts[m_selected - 1], true))
    {
    }
    else if (std::int32_t* result = m_search.getResult())
    {
        *result = PtSrchC::RESULT_CHOSEN;
        storeResult();
    }
    command = PtSrchC::endCommand();
}

void PtSrch1DlgC::onView(CommandC*& command)
{
    delete command;
    syncIterator();
    FSRecordRefT ref;
    m_iterator->getCurrentRef(ref);
    // The caller's reference names the viewed record; the result stays 0.
    if (std::int32_t* result = m_search.getResult())
    {
        *result = PtSrchC::RESULT_CHOSEN;
        storeResult();
        *result = PtSrchC::RESULT_NONE;
    }
    const std::int16_t id = ref.type == FS_ITEM_UGT_FIXED_POINT ? PtSrchViewDataDlgC::MINING_DIALOG_ID
                                                                 : PtSrchViewDataDlgC::DIALOG_ID;
    auto* open = new DlgCmdC();
    open->setOperation(new PtSrchViewDataDlgC(id, ref), DLG_OP_OPEN);
    open->setExecutor(&m_search);
    command = open;
}

std::int16_t PtSrch1DlgC::keyOfCommand(const CommandC* command) const
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
        return m_softkeys->getPressedSoftkey();
    return 0;
}

void PtSrch1DlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : KEY_NONE;
    switch (code)
    {
    case KEY_UP:
        onUp(command);
        return;
    case KEY_DOWN:
        onDown(command);
        return;
    case KEY_63:
        onPage(command);
        return;
    case KEY_ENTER:
        onSelect(command);
        return;
    default:
        if (key == nullptr && TouchEvtC::fromEvent(event) != nullptr)
        {
            onTouch(event, command);
            return;
        }
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
}

void PtSrch1DlgC::filterCommand(CommandC*& command)
{
    std::int32_t* result = m_search.getResult();
    switch (keyOfCommand(command))
    {
    case SOFTKEY_CHOOSE:
        onSelect(command);
        return;
    case SOFTKEY_EXIT:
        if (result != nullptr)
            *result = PtSrchC::RESULT_NONE;
        delete command;
        command = PtSrchC::endCommand();
        return;
    case SOFTKEY_VIEW:
        onView(command);
        return;
    case SOFTKEY_ENTER:
    case SOFTKEY_JOB:
    {
        DialogAdgC* next = nullptr;
        // Read before the command is deleted, as keyOfCommand looks into it.
        const std::int16_t pressed = keyOfCommand(command);
        if (result != nullptr)
            *result = PtSrchC::RESULT_NONE;
        // The flag is the caller's: a search constructed with it set, and no start dialog named,
        // opens with the coordinate entry.
        if (pressed == SOFTKEY_ENTER && m_search.getEntered() != nullptr)
            *m_search.getEntered() = 1;
        next = m_search.createDialog(pressed == SOFTKEY_ENTER ? PtSrchC::DLG_COORD_ENTRY
                                                              : PtSrchC::DLG_JOB_SELECTION);
        delete command;
        if (next == nullptr)
        {
            command = new NopCmdC();
            return;
        }
        auto* replace = new DlgCmdC();
        replace->setOperation(next, DLG_OP_REPLACE);
        replace->setExecutor(&m_search);
        command = replace;
        return;
    }
    default:
        UserDialogAdgC::filterCommand(command);
        return;
    }
}

bool PtSrch1DlgC::isUsable() const
{
    if (!UserDialogAdgC::isUsable() || !m_softkeys->isUsable() || !m_titleAdget->isUsable())
        return false;
    for (const StringAdgC* line : m_lineAdgets)
        if (!line->isUsable())
            return false;
    return true;
}

void PtSrch1DlgC::activate()
{
    UserDialogAdgC::activate();
    // Later activations keep the window, the selection and the position.
    if (!m_activated)
    {
        m_activated = true;
        // Before initList, which fills as many lines as are settled here.
        layoutLines();
        if (m_iterator != nullptr)
            initList();
    }
    if (std::int32_t* result = m_search.getResult())
        *result = PtSrchC::RESULT_NONE;
    if (m_iterator != nullptr)
        refresh(true);
}

void PtSrch1DlgC::deactivate()
{
    storeResult();
    UserDialogAdgC::deactivate();
}
