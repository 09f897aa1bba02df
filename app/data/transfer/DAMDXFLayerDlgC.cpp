/*
 * Lets the user pick which layers of a drawing are imported, six rows at a time. The DxfImportC
 * record is the single store of the choices: activate() sorts its layers, showRows() copies a
 * window of them into the row adgets, and takeRowChoice() writes a changed row back. m_index is
 * the current layer and m_row the row it stands in, so their difference fixes which layers are
 * visible. Keys come through handleEvent() to onKey(), and softkey presses through
 * filterCommand(). Leaving backwards moves the record to the options dialog, while going on hands
 * it to the import.
 */
#include "app/data/transfer/DAMDXFLayerDlgC.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/data/transfer/DAMDXFOptionDlgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamAsciLayout.h"
#include "app/data/transfer/DamImportHandOver.h"
#include "app/data/manager/DamKeyFirst.h"
#include "app/data/files/FileListC.h"
#include "app/exchange/dxf/DxfImportC.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "platform/Text.h"

namespace
{
const std::int32_t DXFLAYER_HIDDEN = 2;
const std::int32_t DXFLAYER_IDLE = 3;
const std::int32_t DXFLAYER_SHOWN = 0;
const std::int32_t DXFLAYER_SOFTKEY_ON = 0;
const std::int32_t DXFLAYER_SOFTKEY_OFF = 2;
const TEXT_ID DXFLAYER_SELECTED = 197;
const TEXT_ID DXFLAYER_NOT_SELECTED = 198;
const TEXT_ID DXFLAYER_TRANSFER_NAME = 27067;

// Frees the command in the slot before putting the new one there, so the slot owns exactly one
// command. Callers build the new command as an argument, which means onBack() or onContinue() has
// finished before the old command is deleted.
void dxfLayerReplace(CommandC*& command, CommandC* with)
{
    delete command;
    command = with;
}
} // namespace

// Takes over the record. The row fields and the title line are given the addresses of m_rowTexts
// and m_title, so showRows() and showTitle() change what is displayed by rewriting those texts.
DAMDXFLayerDlgC::DAMDXFLayerDlgC(DamApplC& application, std::unique_ptr<DxfImportC> record, bool append)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_record(std::move(record)), m_append(append),
      m_rowTexts(), m_titleText(), m_title(), m_index(0), m_row(0), m_command(CMD_KIND_USER, 0), m_nameFields(),
      m_rowLists(), m_titleLine(new TitleStringAdgC(TITLE_LINE, &m_title)), m_softkeys(new SoftkeysAdgC(SOFTKEYS))
{
    // The other methods use m_record without a null check, so a missing record becomes an empty
    // one here.
    if (m_record == nullptr)
        m_record = std::make_unique<DxfImportC>();
    m_titleText.loadText(TITLE_TEXT);
    for (int r = 0; r < ROWS; ++r)
    {
        m_nameFields[r] = new StringAdgC(static_cast<std::int16_t>(FIRST_NAME_FIELD + r), &m_rowTexts[r], nullptr);
        m_nameFields[r]->setEditState(nullptr, DXFLAYER_IDLE);
        m_nameFields[r]->setAlignment(StringAdgC::ALIGN_LEFT);
        m_rowLists[r] = new SelectionListAdgC(static_cast<std::int16_t>(FIRST_ROW_LIST + r));
        // The order of the two items matters: item 0 means chosen and item 1 not chosen.
        // showRows() and takeRowChoice() both rely on it.
        m_rowLists[r]->addItemTextId(DXFLAYER_SELECTED, &m_command);
        m_rowLists[r]->addItemTextId(DXFLAYER_NOT_SELECTED, &m_command);
    }
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_CONTINUE, &m_command);
}

DAMDXFLayerDlgC::~DAMDXFLayerDlgC()
{
    // The dialog is hidden while its adgets still exist; they are deleted after that.
    hide();
    delete m_softkeys;
    delete m_titleLine;
    for (int r = 0; r < ROWS; ++r)
    {
        delete m_rowLists[r];
        delete m_nameFields[r];
    }
}

void DAMDXFLayerDlgC::activate()
{
    // Sorting comes first because the rows, the title and m_index all address layers by their
    // position in the record.
    sortLayers();
    showRows();
    showTitle();
    updateContinue();
    UserDialogAdgC::activate();
}

// Sorts positions instead of entries, then rebuilds the list in that order. Each entry moves as a
// whole, so its selected flag stays with its name.
void DAMDXFLayerDlgC::sortLayers()
{
    // The file list's name order (case folded, then code units); a stable
    // sort keeps equal names as the exchange passes over neighbours would.
    std::vector<DxfListEntryT>& layers = m_record->layers();
    std::vector<std::u16string> keys;
    keys.reserve(layers.size());
    for (const DxfListEntryT& layer : layers)
        keys.push_back(plat::ansiToWide(std::string_view(layer.name, strnlen(layer.name, sizeof layer.name))));
    std::vector<std::size_t> order(layers.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        // The keys stay in their original order during the sort; a and b are original positions,
        // which is why they can index keys directly.
        return FileListC::compareNames(keys[a].c_str(), keys[b].c_str()) < 0;
    });
    std::vector<DxfListEntryT> sorted;
    sorted.reserve(layers.size());
    for (std::size_t i : order)
        sorted.push_back(layers[i]);
    layers.swap(sorted);
}

// Cuts to 34 characters first and takes the tail second. A name of 40 characters is cut to 34,
// then starts at offset 14, so characters 14 to 33 appear; one of 25 starts at offset 5.
void DAMDXFLayerDlgC::shownName(const char* name, char* out, std::size_t size)
{
    if (size == 0)
        return;
    std::size_t length = strnlen(name, NAME_CUT);
    const char* from = name;
    if (length > NAME_SHOWN)
    {
        from += length - NAME_SHOWN;
        length = NAME_SHOWN;
    }
    // A small buffer shortens the text at its end, leaving room for the terminator.
    if (length >= size)
        length = size - 1;
    std::memcpy(out, from, length);
    out[length] = '\0';
}

void DAMDXFLayerDlgC::showRows()
{
    const std::vector<DxfListEntryT>& layers = m_record->layers();
    // The layer in the top row. With m_index 7 and m_row 1 it is 6, so the rows show layers 6 to
    // 11.
    const int first = static_cast<int>(m_index) - static_cast<int>(m_row);
    for (int r = 0; r < ROWS; ++r)
    {
        const int at = first + r;
        if (at >= 0 && at < static_cast<int>(layers.size()))
        {
            char name[NAME_SHOWN + 1] = {};
            shownName(layers[static_cast<std::size_t>(at)].name, name, sizeof name);
            m_rowTexts[r].assignNarrow(name);
            dam_ascii::padWithBlanks(m_rowTexts[r], NAME_WIDTH);
            m_rowLists[r]->setEditState(this, DXFLAYER_SHOWN);
            m_rowLists[r]->setSelectionAndInitial(layers[static_cast<std::size_t>(at)].selected != 0 ? 0 : 1);
        }
        else
        {
            // Rows past the end of the list get a blank name of the usual width, and their choice
            // list is hidden.
            m_rowTexts[r].clear();
            dam_ascii::padWithBlanks(m_rowTexts[r], NAME_WIDTH);
            m_rowLists[r]->setEditState(this, DXFLAYER_HIDDEN);
        }
    }
}

// Moves the focus to the current row and rebuilds the title from the loaded text, so page numbers
// do not pile up behind it.
void DAMDXFLayerDlgC::showTitle()
{
    if (DialogWidgetIC* widget = getDialogWidget())
        widget->focusAdget(*m_rowLists[m_row < ROWS ? m_row : 0]);
    const int n = static_cast<int>(m_record->layers().size());
    // Rounds up: 6 layers give 1 page and 7 give 2. An empty list still counts as one page.
    const int pages = n > 0 ? (n - 1) / ROWS + 1 : 1;
    const int index = m_index;
    const int row = m_row;
    // The window can start between page borders, so the last page is reported as soon as the last
    // layer is visible. With 8 layers, index 2 in row 0 shows layers 2 to 7 and gives 2/2, while
    // index 5 in row 5 shows 0 to 5 and gives 1/2.
    const int page = (n - 1 < ROWS - row + index) ? pages : index / ROWS + 1;
    char number[24] = {};
    std::snprintf(number, sizeof number, " %d/%d", page, pages);
    m_title.assign(m_titleText);
    m_title.appendNarrow(number);
}

// Switches the continue softkey on when at least one layer is chosen; an empty list leaves it off.
// It has to run after each change to a selected flag.
void DAMDXFLayerDlgC::updateContinue()
{
    bool any = false;
    for (const DxfListEntryT& layer : m_record->layers())
        any = any || layer.selected != 0;
    m_softkeys->setSoftkeyState(SOFTKEY_CONTINUE, any ? DXFLAYER_SOFTKEY_ON : DXFLAYER_SOFTKEY_OFF);
}

// Returns -1 when the softkey has no entry, which differs from both states set by
// updateContinue().
std::int32_t DAMDXFLayerDlgC::getContinueState() const
{
    const SoftkeysAdgC::EntryT* entry = m_softkeys->findEntry(SOFTKEY_CONTINUE);
    return entry != nullptr ? entry->state : -1;
}

void DAMDXFLayerDlgC::takeRowChoice()
{
    std::vector<DxfListEntryT>& layers = m_record->layers();
    if (m_index >= layers.size() || m_row >= ROWS)
        return;
    // Stored at once, because showRows() sets the lists from the record again when the window
    // scrolls and would otherwise lose the choice.
    layers[m_index].selected = m_rowLists[m_row]->getSelection() == 0 ? 1 : 0;
    updateContinue();
}

// Checks the choice itself and does not depend on the softkey state: with no layer chosen it
// returns a command that does nothing and the dialog stays.
CommandC* DAMDXFLayerDlgC::onContinue()
{
    bool any = false;
    for (const DxfListEntryT& layer : m_record->layers())
        any = any || layer.selected != 0;
    if (!any)
        return new NopCmdC();
    // The import keeps its own copy; this record goes with the dialog.
    CommandC* command = nullptr;
    m_application.replaceByProvided(createDxfImportStatusDialog(m_application, *m_record, m_append),
                                    DXFLAYER_TRANSFER_NAME, command);
    return command;
}

CommandC* DAMDXFLayerDlgC::onBack()
{
    auto* replaceBy = new DlgCmdC();
    replaceBy->setOperation(new DAMDXFOptionDlgC(m_application, std::move(m_record), m_append), DLG_OP_REPLACE);
    // The record has moved to the options dialog. An empty one takes its place, as this dialog can
    // still be asked for its layers until it is replaced.
    m_record = std::make_unique<DxfImportC>();
    return replaceBy;
}

void DAMDXFLayerDlgC::onKey(std::int32_t key, CommandC*& command)
{
    const int n = static_cast<int>(m_record->layers().size());
    switch (key)
    {
    case KEY_ESC:
        dxfLayerReplace(command, onBack());
        return;
    case KEY_DOWN:
        if (m_index + 1 < n)
        {
            ++m_index;
            // In the bottom row the window scrolls by one layer and m_row stays; higher up the
            // marker moves down and the window stays.
            if (m_row == ROWS - 1)
                showRows();
            else if (m_row < n - 1)
                ++m_row;
            else
                showRows();
        }
        showTitle();
        break;
    case KEY_UP:
        if (m_index > 0)
        {
            --m_index;
            // The mirror of KEY_DOWN: the marker climbs to the top row first, and from there the
            // window scrolls.
            if (m_row > 0)
                --m_row;
            else
                showRows();
        }
        showTitle();
        break;
    case KEY_63:
        if (n > ROWS)
        {
            const int i = m_index;
            const int r = m_row;
            // Pages forward with m_row unchanged. With 14 layers, index 1 and row 1, the first
            // press gives index 7 (layers 6 to 11). The next would pass the last page start, 12,
            // so index becomes 9 and the window ends on the last layer (8 to 13). A third press
            // returns to index 1.
            if (i + ROWS < (n - 1) - ((n - 1) % ROWS))
                m_index = static_cast<std::uint16_t>(i + ROWS);
            else
                m_index = static_cast<std::uint16_t>(n - 1 >= i + ROWS - r ? r + (n - ROWS) : r);
        }
        showRows();
        showTitle();
        break;
    case KEY_LEFT:
    case KEY_RIGHT:
        takeRowChoice();
        break;
    default:
        // Other keys leave the command slot as it was.
        return;
    }
    dxfLayerReplace(command, new NopCmdC());
}

void DAMDXFLayerDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (!damHandleKeyFirst(*this, event, command, [this](std::int32_t key, CommandC*& slot) { onKey(key, slot); }))
        UserDialogAdgC::handleEvent(event, command);
}

void DAMDXFLayerDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The row lists and the softkeys share m_command, so the target tells them apart. Commands
    // from the row lists end as a NopCmdC.
    if (command->getTarget() == m_softkeys)
    {
        const std::int16_t softkey = m_softkeys->getPressedSoftkey();
        if (softkey == SOFTKEY_BACK)
            dxfLayerReplace(command, onBack());
        else if (softkey == SOFTKEY_CONTINUE)
            dxfLayerReplace(command, onContinue());
        else
            dxfLayerReplace(command, new NopCmdC());
        return;
    }
    dxfLayerReplace(command, new NopCmdC());
}

bool DAMDXFLayerDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_titleLine->isUsable() && m_softkeys->isUsable();
    for (int r = 0; r < ROWS; ++r)
        usable = usable && m_nameFields[r]->isUsable() && m_rowLists[r]->isUsable();
    return usable;
}
