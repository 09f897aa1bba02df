/*
 * Common part of the record viewers: it builds the header lines and softkeys, creates value lines
 * from a table, and shows the record on which the application's list stands. Adgets hold pointers
 * to the dialog's own members, so showing another record means writing those members. refresh()
 * loads the current record, fills the header and passes the reference to showRecord() for the
 * remaining lines. The arrow keys and softkeys do not alter the shown data themselves; they
 * replace the pending command with one that opens the next dialog, or with a no-op. The widget's
 * state is stored by deactivate() and put back by the first refresh().
 */
#include "app/data/manager/DamEvd3XDlgC.h"

#include <cstring>
#include <memory>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/GradeAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TimeAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamFindMeasPtIDDlgC.h"
#include "app/data/manager/viewers/DamShownRecord.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DialogWdgMementoC.h"
#include "app/services/RecordLabels.h"
#include "app/storage/FSFieldbookItemC.h"
#include "app/storage/FSStationC.h"
#include "platform/CoreTypes.h"
#include "platform/DebugOutput.h"

namespace
{
// Offsets from the dialog id. They are used both to add the softkeys and to recognise the pressed
// one, so the two uses must stay in step.
const std::int16_t DAMEVD3X_SEARCH = 6;
const std::int16_t DAMEVD3X_MAIN_MENU = 7;

struct LineModeT
{
    const char* word;
    TEXT_ID text;
};
const LineModeT DAMEVD3X_LINE_MODES[] = {{"START", 175}, {"END", 174}, {"STARTEND", 177}, {"EQUAL", 176}};
} // namespace

DamEvd3XDlgC::DamEvd3XDlgC(std::int16_t dialogId, DamApplC* application, std::int16_t extraSoftkey1,
                           std::int16_t extraSoftkey2, std::int16_t extraSoftkey3)
    : UserDialogAdgC(dialogId), m_softkeys(new SoftkeysAdgC(static_cast<std::int16_t>(dialogId + 5))),
      m_programName(), m_restore(true), m_application(application), m_position(), m_jobName(), m_recordTime(),
      m_listCommand(CMD_KIND_USER, 0), m_softkeyCommand(CMD_KIND_USER, 0), m_positionList(nullptr),
      m_programLine(nullptr), m_jobLine(nullptr), m_dateLine(nullptr), m_timeLine(nullptr)
{
    m_positionList = new SelectionListAdgC(static_cast<std::int16_t>(dialogId + 1));
    m_positionList->addItemText(&m_position, &m_listCommand);
    m_positionList->setSelectionAndInitial(0);
    m_programLine = new StringAdgC(static_cast<std::int16_t>(dialogId + 2), &m_programName, nullptr);
    m_jobLine = new StringAdgC(static_cast<std::int16_t>(dialogId + 8), &m_jobName, nullptr);
    // The date and time lines share one time stamp, so a single assignment in refresh() updates
    // both.
    m_dateLine = new DateAdgC(static_cast<std::int16_t>(dialogId + 3), &m_recordTime, nullptr);
    m_timeLine = new TimeAdgC(static_cast<std::int16_t>(dialogId + 4), &m_recordTime, nullptr);
    m_softkeys->addSoftkey(static_cast<std::int16_t>(dialogId + DAMEVD3X_SEARCH), &m_softkeyCommand);
    m_softkeys->addSoftkey(static_cast<std::int16_t>(dialogId + DAMEVD3X_MAIN_MENU), &m_softkeyCommand);
    for (std::int16_t extra : {extraSoftkey1, extraSoftkey2, extraSoftkey3})
        if (extra != 2)
            m_softkeys->addSoftkey(extra, &m_softkeyCommand);
}

DamEvd3XDlgC::~DamEvd3XDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    for (LeafAdgC* line : m_lines)
        delete line;
    delete m_timeLine;
    delete m_dateLine;
    delete m_jobLine;
    delete m_programLine;
    delete m_positionList;
    delete m_softkeys;
}

// Works in two passes: the first finds how much storage the table needs, the second creates the
// adgets that point into it. Call it once per dialog, because a second call would reassign the
// storage under the lines already made.
void DamEvd3XDlgC::addLines(const LineT* lines, int count)
{
    int texts = 0;
    int values = 0;
    for (int i = 0; i < count; ++i)
    {
        const bool text = lines[i].adget == LINE_TITLE || lines[i].adget == LINE_TEXT || lines[i].adget == LINE_POINT_NO;
        // Texts and numbers are counted apart, so member 0 may occur once in each. The size
        // follows the highest index, not the number of lines: text members 0, 1 and 3 give four
        // texts, with index 2 unused.
        int& used = text ? texts : values;
        if (lines[i].member + 1 > used)
            used = lines[i].member + 1;
    }
    // Sized once: the adgets keep pointers into them.
    m_texts.assign(static_cast<std::size_t>(texts), FixStringT());
    m_values.assign(static_cast<std::size_t>(values), INVALID_DOUBLE);
    for (int i = 0; i < count; ++i)
    {
        const LineT& line = lines[i];
        LeafAdgC* adget = nullptr;
        switch (line.adget)
        {
        case LINE_TITLE:
            adget = new TitleStringAdgC(line.lineId, &lineText(line.member));
            break;
        case LINE_TEXT:
            adget = new StringAdgC(line.lineId, &lineText(line.member), nullptr);
            break;
        case LINE_POINT_NO:
            adget = new PointNoAdgC(line.lineId, &lineText(line.member), nullptr);
            break;
        case LINE_COORDINATE:
            adget = new CoordinateAdgC(line.lineId, &lineValue(line.member), nullptr, line.valueType, INVALID_DOUBLE);
            break;
        case LINE_DISTANCE:
            adget = new DistanceAdgC(line.lineId, &lineValue(line.member), nullptr, line.valueType, INVALID_DOUBLE);
            break;
        case LINE_ANGLE:
            adget = new AngleAdgC(line.lineId, &lineValue(line.member), nullptr, line.valueType);
            break;
        case LINE_ANGLE_DIFFERENCE:
            adget = new AngleDifferenceAdgC(line.lineId, &lineValue(line.member), nullptr, line.valueType);
            break;
        case LINE_NUMBER:
            // A plain number gets no value type; its range and decimals are set afterwards through
            // setNumberFormat().
            adget = new NumericAdgC(line.lineId, &lineValue(line.member), nullptr);
            break;
        case LINE_GRADE:
            adget = new GradeAdgC(line.lineId, &lineValue(line.member), nullptr, true);
            break;
        }
        m_lines.push_back(adget);
    }
}

// Overwrites the elements in place and keeps both sizes, because the adgets still point at them.
void DamEvd3XDlgC::clearLines()
{
    for (FixStringT& text : m_texts)
        text.clear();
    for (double& value : m_values)
        value = INVALID_DOUBLE;
}

// Has an effect only after addLines() has created the lines. A line that has the id but is no
// NumericAdgC is passed over.
void DamEvd3XDlgC::setNumberFormat(std::int16_t lineId, double low, double high, int decimals)
{
    for (LeafAdgC* line : m_lines)
        if (auto* number = dynamic_cast<NumericAdgC*>(line); number != nullptr && number->getId() == lineId)
        {
            number->setRange(low, high);
            number->setDecimals(decimals);
            // The sign follows from the range: a low limit of -5.0 allows negative input, 0.0 does
            // not.
            number->setNegativeAllowed(low < 0.0);
        }
}

void DamEvd3XDlgC::setLineEditState(std::int16_t lineId, std::int32_t state)
{
    for (LeafAdgC* line : m_lines)
        if (line->getId() == lineId)
            line->setEditState(this, state);
}

// Empties the text when the reference is invalid or the station cannot be loaded, so the id of an
// earlier record does not stay on show.
void DamEvd3XDlgC::formatStationId(const FSRecordRefT& stationRef, FixStringT& text)
{
    FSStationC station;
    if (stationRef.isValid() && station.load(stationRef))
        text.format("%s", station.getPointId());
    else
        text.clear();
}

void DamEvd3XDlgC::refresh()
{
    if (m_restore)
    {
        // Cleared before the checks, so restoring is tried once per dialog object, even if there
        // was no widget or no valid state at that moment.
        m_restore = false;
        const DialogWdgMementoC& saved = getSavedState();
        auto* widget = dynamic_cast<DialogWdgC*>(getWidget());
        if (widget != nullptr && saved.isValid())
            widget->restoreState(saved);
    }
    if (m_application == nullptr)
        return;
    FSRecordRefT ref;
    m_application->getRecordList().getCurrentRef(ref);
    std::unique_ptr<FSFieldbookItemC> record = loadShownRecord(ref);
    // Without a loadable record the header is blanked and showRecord() is not called, so it can
    // count on a reference that could be loaded just before.
    if (record == nullptr)
    {
        m_position.clear();
        m_programName.clear();
        m_jobName.clear();
        m_recordTime = TimeStampT();
        return;
    }
    m_position.format("%d", m_application->getRecordList().getPosition());
    getProgramNameText(record.get(), m_programName);
    m_jobName.format("%s", record->getJobName());
    m_recordTime = record->getTimeStamp();
    showRecord(ref);
    // What the operator sees, for a look at a run: the viewer, the place in
    // the list and the record's type.
    plat::debugOutput("QELM", "DATAMANAGER", "viewer %d shows position %d of item type %d", static_cast<int>(getId()),
                      m_application->getRecordList().getPosition(), static_cast<int>(ref.type));
}

void DamEvd3XDlgC::deactivate()
{
    // The state has to be taken before the base class deactivates the dialog.
    if (auto* widget = dynamic_cast<DialogWdgC*>(getWidget()))
    {
        DialogWdgMementoIC* state = widget->saveState();
        // The state is copied by value, so the object returned by saveState() can be deleted right
        // after. A null result fails the cast and leaves the earlier saved state as it was.
        if (const auto* taken = dynamic_cast<const DialogWdgMementoC*>(state))
            getSavedState() = *taken;
        delete state;
    }
    UserDialogAdgC::deactivate();
}

void DamEvd3XDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
    UserDialogAdgC::handleEvent(event, command);
    if ((code == KEY_LEFT || code == KEY_RIGHT) && command != nullptr && command->getTarget() == m_positionList &&
        m_application != nullptr)
    {
        // The position line has the focus: step to the record before or after.
        delete command;
        command = nullptr;
        // Left passes true and so steps backwards. If no record fits in that direction, anything
        // left in the command is dropped and a no-op keeps this viewer open.
        if (!m_application->stepToMatchingRecord(command, code == KEY_LEFT))
        {
            delete command;
            command = new NopCmdC();
        }
    }
}

void DamEvd3XDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const std::int16_t pressed = m_softkeys->getPressedSoftkey();
    // Without an application this branch is skipped and the command goes on to the base class,
    // since the search dialog takes the application by reference.
    if (pressed == getId() + DAMEVD3X_SEARCH && m_application != nullptr)
    {
        delete command;
        auto* replace = new DlgCmdC();
        // The flag is false when the search is opened from a viewer; the measurement selection
        // passes true.
        replace->setOperation(new DamFindMeasPtIDDlgC(*m_application, false), DLG_OP_REPLACE);
        replace->setExecutor(m_application);
        command = replace;
        return;
    }
    if (pressed == getId() + DAMEVD3X_MAIN_MENU)
    {
        delete command;
        auto* main = new ApplCmdC();
        main->setOperation(nullptr, APPL_OP_RETURN_TO_MAIN);
        command = main;
        return;
    }
    // The extra softkeys from the constructor also end up here, with their command unchanged.
    UserDialogAdgC::filterCommand(command);
}

bool DamEvd3XDlgC::isUsable() const
{
    if (!UserDialogAdgC::isUsable() || getKind() != KIND || !m_softkeys->isUsable() || !m_positionList->isUsable() ||
        !m_programLine->isUsable() || !m_jobLine->isUsable() || !m_dateLine->isUsable() || !m_timeLine->isUsable())
        return false;
    // addLines() stores a null entry for a line kind it has no case for, and such an entry makes
    // the whole dialog unusable.
    for (const LeafAdgC* line : m_lines)
        if (line == nullptr || !line->isUsable())
            return false;
    return true;
}

// Needs an exact match, so "STARTEND" is not taken for "START"; "END" loads text 174. A null or
// unknown word leaves the text as the caller passed it, so a caller that wants it blank must clear
// it first.
void DamEvd3XDlgC::lineModeText(const char* word, FixStringT& text)
{
    if (word == nullptr)
        return;
    for (const LineModeT& mode : DAMEVD3X_LINE_MODES)
        if (std::strcmp(word, mode.word) == 0)
        {
            text.loadText(mode.text);
            return;
        }
}
