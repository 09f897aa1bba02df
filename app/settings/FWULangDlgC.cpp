/*
 * Lists the language packages of the upload folder page by page and starts the upload of the
 * chosen ones. The first activation fills and sorts m_entries; showPage() then copies one page of
 * them into the row widgets, and takeRowChoices() copies the rows' choices back. The widgets hold
 * just the page shown, so the choices must be taken back before the page changes or the entries
 * are counted. Softkey commands are turned into the next step in filterCommand(), and the upload
 * dialog receives the entries by copy.
 */
#include "app/settings/FWULangDlgC.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/data/files/FileListC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/FileManagerIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/MenuSupport.h"
#include "app/settings/FWUActiveLangDlgC.h"
#include "app/settings/FWUUploadDlgC.h"
#include "app/settings/FWUploadApplC.h"
#include "app/settings/FWUploadMainDlgC.h"
#include "app/upload/FwuPackageScan.h"
#include "devices/Loader/LDR/LoaderManagerIC.h"
#include "platform/Text.h"

namespace
{
// A row without an entry can be neither reached nor changed.
constexpr std::int32_t FWULANG_ROW_OFF = 2;
constexpr std::int32_t FWULANG_ROW_ON = 0;
// These two are positions in a row's list and must match the order in which the constructor adds
// the items: SELECTED_ITEM first, NOT_SELECTED_ITEM second.
constexpr std::uint16_t FWULANG_ITEM_SELECTED = 0;
constexpr std::uint16_t FWULANG_ITEM_NOT_SELECTED = 1;

// The full path of the file picked in the file manager, joined from folder and name; empty when
// there is no file list.
std::u16string pickedFile()
{
    FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
    if (list == nullptr)
        return {};
    char16_t folder[FileListC::PATH_UNITS] = {};
    char16_t name[FileListC::TEXT_UNITS] = {};
    list->getFolder(folder, name);
    return std::u16string(folder) + u"\\" + name;
}
} // namespace

FWULangDlgC::FWULangDlgC(FWUploadApplC& application, KindT kind)
    : UserDialogAdgC(DIALOG_ID), m_command(CMD_KIND_USER, DIALOG_ID), m_titleLine(nullptr), m_nameLines(),
      m_lists(), m_softkeys(new SoftkeysAdgC(SOFTKEYS)), m_application(application), m_kind(kind), m_page(0),
      m_firstActivation(true)
{
    m_titleLine = new TitleStringAdgC(TITLE, &m_title);
    // The ids run on from the first of each group: names 18532 to 18537, lists 18538 to 18543.
    // With more than six rows the name ids would run into the list ids.
    for (int row = 0; row < ROWS; ++row)
    {
        m_nameLines[row] = new StringAdgC(static_cast<std::int16_t>(FIRST_NAME + row), &m_names[row], nullptr);
        m_nameLines[row]->setAlignment(StringAdgC::ALIGN_NONE);
        m_lists[row] = new SelectionListAdgC(static_cast<std::int16_t>(FIRST_LIST + row));
        m_lists[row]->addItemTextId(SELECTED_ITEM, &m_command);
        m_lists[row]->addItemTextId(NOT_SELECTED_ITEM, &m_command);
        m_lists[row]->setSelectionAndInitial(FWULANG_ITEM_NOT_SELECTED);
    }
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_UPLOAD, &m_command);
}

FWULangDlgC::~FWULangDlgC()
{
    // The dialog is hidden while its parts still exist, and they are deleted after that.
    hide();
    delete m_softkeys;
    for (int row = ROWS - 1; row >= 0; --row)
    {
        delete m_lists[row];
        delete m_nameLines[row];
    }
    delete m_titleLine;
}

bool FWULangDlgC::isUsable() const
{
    if (!UserDialogAdgC::isUsable() || !m_titleLine->isUsable() || !m_softkeys->isUsable())
        return false;
    for (int row = 0; row < ROWS; ++row)
        if (!m_nameLines[row]->isUsable() || !m_lists[row]->isUsable())
            return false;
    return true;
}

FixStringT FWULangDlgC::tailOf(const char16_t* text, std::uint32_t count)
{
    FixStringT tail;
    tail.assignWide(text);
    // The end of the text is kept: with 25 characters and a count of 20, the part from position 5
    // on remains.
    if (tail.length() > count)
        tail.substring(tail.length() - count, count);
    return tail;
}

void FWULangDlgC::buildList(const std::u16string& folder)
{
    m_entries.clear();
    // The picked package is read just as a test; header and objects are dropped afterwards. If the
    // read fails the list stays empty, so no language can be chosen for it.
    if (m_kind == KIND_FIRMWARE)
    {
        LDR::LogObjHdrT header;
        std::vector<LDR::CommonPhyHdrT> objects;
        if (!fwu::readHeaders(pickedFile(), header, objects))
            return;
    }
    // Files for which makeEntry() gives false are left out without a message.
    for (const std::u16string& path : fwu::packageFiles(folder))
    {
        LanguageEntryT entry;
        if (fwu::makeEntry(path, entry))
            m_entries.push_back(entry);
    }
}

void FWULangDlgC::sortList(std::vector<LanguageEntryT>& entries)
{
    // Equal names keep their order, as the neighbours' exchange leaves them.
    std::stable_sort(entries.begin(), entries.end(), [](const LanguageEntryT& a, const LanguageEntryT& b) {
        return plat::compareNoCase(a.displayName, b.displayName) < 0;
    });
}

int FWULangDlgC::getPageCount() const
{
    // Rounds up without an extra page at exact multiples: 12 entries give 11 / 6 + 1 = 2 pages, 13
    // give 3. The empty list is handled apart, since size() - 1 would wrap round; it still counts
    // as one page.
    return m_entries.empty() ? 1 : static_cast<int>((m_entries.size() - 1) / ROWS + 1);
}

// Overwrites the six row widgets from the entries, so choices not yet taken by takeRowChoices()
// are lost. Row 3 of page 2 shows entry 2 * 6 + 3 = 15; rows past the last entry are emptied and
// switched off.
void FWULangDlgC::showPage(int page)
{
    m_page = page;
    for (int row = 0; row < ROWS; ++row)
    {
        const std::size_t index = static_cast<std::size_t>(page) * ROWS + static_cast<std::size_t>(row);
        if (index < m_entries.size())
        {
            m_names[row] = tailOf(m_entries[index].displayName, NAME_CHARS);
            m_lists[row]->setSelectionAndInitial(m_entries[index].selected != 0 ? FWULANG_ITEM_SELECTED
                                                                                 : FWULANG_ITEM_NOT_SELECTED);
            m_lists[row]->setEditState(this, FWULANG_ROW_ON);
        }
        else
        {
            m_names[row].clear();
            m_lists[row]->setSelectionAndInitial(FWULANG_ITEM_NOT_SELECTED);
            m_lists[row]->setEditState(this, FWULANG_ROW_OFF);
        }
        // Blanks after the name cover a longer name of the page before.
        while (m_names[row].length() < static_cast<std::uint32_t>(NAME_CHARS))
            m_names[row].appendChar(' ');
    }
    FixStringT indicator;
    indicator.loadText(PAGE_TEXT);
    char format[16] = {};
    // The page text serves as the format for two numbers. If it does not fit the buffer or has no
    // %d, the plain form %d/%d is used; the doubled signs here yield single ones.
    if (!indicator.toNarrow(format, sizeof format) || std::string(format).find("%d") == std::string::npos)
        std::snprintf(format, sizeof format, "%%d/%%d");
    FixStringT pages;
    // Pages count from 0 inside and from 1 on the screen: page 0 of 13 entries reads 1/3 in the
    // plain form.
    pages.format(format, page + 1, getPageCount());
    m_title.loadText(TITLE_TEXT);
    m_title.appendChar(' ');
    m_title.append(pages);
}

void FWULangDlgC::updateUploadSoftkey()
{
    // Looks at the entries of all pages, so a choice on a page not shown keeps the upload softkey
    // in state 0; with none chosen it gets state 2.
    const bool any =
        std::any_of(m_entries.begin(), m_entries.end(), [](const LanguageEntryT& e) { return e.selected != 0; });
    m_softkeys->setSoftkeyState(SOFTKEY_UPLOAD, any ? 0 : 2);
}

void FWULangDlgC::nextPage()
{
    // Goes round to the first page after the last: with 13 entries the order is 0, 1, 2, 0.
    // MAX_PAGES bounds the round as well.
    int next = m_page + 1;
    if (next >= getPageCount() || next >= MAX_PAGES)
        next = 0;
    showPage(next);
}

void FWULangDlgC::activate()
{
    // Built once, so the page and the choices survive when the dialog becomes active again, for
    // instance after the active language dialog opened on top of it has closed.
    if (m_firstActivation)
    {
        m_firstActivation = false;
        buildList(fwu::uploadFolder());
        sortList(m_entries);
        showPage(0);
        updateUploadSoftkey();
    }
    UserDialogAdgC::activate();
}

void FWULangDlgC::takeRowChoices()
{
    for (int row = 0; row < ROWS; ++row)
    {
        const std::size_t index = static_cast<std::size_t>(m_page) * ROWS + static_cast<std::size_t>(row);
        // Rows past the last entry have nothing to store and are skipped.
        if (index < m_entries.size())
            m_entries[index].selected = m_lists[row]->getSelection() == FWULANG_ITEM_SELECTED ? 1 : 0;
    }
    updateUploadSoftkey();
}

CommandC* FWULangDlgC::onBack()
{
    auto* step = new DlgCmdC();
    // The application's transfer mode decides here, not m_kind, and it must be read before it is
    // set back to the menu. In firmware mode the main dialog takes this one's place; otherwise
    // this dialog just closes.
    if (FWUploadApplC::getTransferMode() == FWUploadApplC::MODE_FIRMWARE)
    {
        FWUploadApplC::setTransferMode(FWUploadApplC::MODE_MENU);
        step->setOperation(new FWUploadMainDlgC(m_application), DLG_OP_REPLACE);
    }
    else
    {
        FWUploadApplC::setTransferMode(FWUploadApplC::MODE_MENU);
        step->setOperation(nullptr, DLG_OP_CLOSE);
    }
    step->setTarget(this);
    return step;
}

// What the back softkey does: the language list goes back as with Esc, the firmware list returns
// to the file manager so that another package can be picked.
CommandC* FWULangDlgC::onBrowse()
{
    if (m_kind != KIND_FIRMWARE)
        return onBack();
    FileManagerIC* manager = FileManagerIC::instance();
    return startOrNotAvailable(
        manager != nullptr ? manager->createFileManagerAppl(FWUploadMainDlgC::FILE_MANAGER_VIEW_MODE) : nullptr,
        FWUploadMainDlgC::FILE_MANAGER_NAME);
}

CommandC* FWULangDlgC::onUpload()
{
    // The rows are read once more, so the count below includes the latest change on the page
    // shown.
    takeRowChoices();
    const auto selected = std::count_if(m_entries.begin(), m_entries.end(),
                                        [](const LanguageEntryT& e) { return e.selected != 0; });
    if (selected == 0)
        return new NopCmdC();
    // With several languages the user must say which becomes current. That dialog opens on top of
    // this one and asks the upload questions itself, so confirm() is not called here.
    if (m_kind == KIND_FIRMWARE && selected > 1)
    {
        auto* open = new DlgCmdC();
        open->setOperation(new FWUActiveLangDlgC(m_application, m_entries), DLG_OP_OPEN);
        open->setTarget(this);
        return open;
    }
    if (!FWUUploadDlgC::confirm())
        return FWUploadApplC::backToMenuCommand();
    // A firmware run that gets this far has exactly one chosen entry, so that one is marked to
    // become the current language without asking.
    if (m_kind == KIND_FIRMWARE)
        for (LanguageEntryT& entry : m_entries)
            if (entry.selected != 0)
                entry.activate = 1;
    auto* replace = new DlgCmdC();
    replace->setOperation(new FWUUploadDlgC(m_application,
                                            m_kind == KIND_FIRMWARE ? FWUUploadDlgC::RUN_FIRMWARE
                                                                    : FWUUploadDlgC::RUN_LANGUAGES,
                                            m_entries),
                          DLG_OP_REPLACE);
    replace->setTarget(this);
    return replace;
}

void FWULangDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // Choices are saved first, because nextPage() refills the same row widgets from the entries.
    if (key != nullptr && command == nullptr && key->getKeyCode() == NEXT_PAGE_KEY)
    {
        takeRowChoices();
        nextPage();
        command = new NopCmdC();
        return;
    }
    // The base class handles the event before the rows are read, so a choice it changes reaches
    // the entries and the upload softkey at once. Esc is acted on just when that handling left no
    // command.
    UserDialogAdgC::handleEvent(event, command);
    takeRowChoices();
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
        command = onBack();
}

void FWULangDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
    {
        const std::int16_t pressed = m_softkeys->getPressedSoftkey();
        if (pressed == SOFTKEY_UPLOAD || pressed == SOFTKEY_BACK)
        {
            // Both keys build a new command, so the softkey's own is deleted first. Other commands
            // pass on to the base class.
            delete command;
            command = pressed == SOFTKEY_UPLOAD ? onUpload() : onBrowse();
            return;
        }
    }
    UserDialogAdgC::filterCommand(command);
}
