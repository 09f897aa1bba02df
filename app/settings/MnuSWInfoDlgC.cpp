/*
 * Fills a paged dialog with version texts and the list of field programs, and can wipe the
 * instrument's data from a softkey. Each activation refills the texts first, because the number of
 * programs decides which pages a colour layout loses and what the page counter says. Softkeys pass
 * through filterCommand to onSoftkey, which asks for confirmation before clearEverything runs. The
 * page key and Escape are handled in handleEvent.
 */
#include "app/settings/MnuSWInfoDlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/menus/MnuFormIntConfDlgC.h"
#include "app/menus/MnuFormIntFailDlgC.h"
#include "app/menus/ProgramTable.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/CurrentJob.h"
#include "app/settings/EsuDataC.h"
#include "app/settings/MnuSysInfoDlgC.h"
#include "app/services/SettingsCacheC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSStorageC.h"

#include <cstring>

MnuSWInfoDlgC::MnuSWInfoDlgC()
    : UserDialogAdgC(DIALOG_ID), m_softkeyCommand(CMD_KIND_USER, SOFTKEYS), m_programs(0),
      m_colour(devHasColourDisplay())
{
    m_titleAdget = new TitleStringAdgC(TITLE, &m_title);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    m_softkeys->addSoftkey(KEY_CLOSE, &m_softkeyCommand);
    m_softkeys->addSoftkey(KEY_FORMAT, &m_softkeyCommand);
    m_fields.push_back(new StringAdgC(FIRMWARE, &m_firmware, nullptr));
    m_fields.push_back(new StringAdgC(BUILD, &m_build, nullptr));
    m_fields.push_back(new StringAdgC(LANGUAGE, &m_language, nullptr));
    m_fields.push_back(new StringAdgC(EDM_FIRMWARE, &m_edm, nullptr));
    m_fields.push_back(new StringAdgC(KEYBOARD_1, &m_keyboard[0], nullptr));
    m_fields.push_back(new StringAdgC(KEYBOARD_2, &m_keyboard[1], nullptr));
    for (int i = 0; i < PROGRAM_ROWS; ++i)
    {
        auto* row = new StringAdgC(static_cast<std::int16_t>(FIRST_PROGRAM_ROW + i), &m_rows[i], nullptr);
        // The name first, blanks after it.
        row->setAlignment(StringAdgC::ALIGN_LEFT);
        m_fields.push_back(row);
    }
}

MnuSWInfoDlgC::~MnuSWInfoDlgC()
{
    hide();
    for (StringAdgC* field : m_fields)
        delete field;
    delete m_softkeys;
    delete m_titleAdget;
}

bool MnuSWInfoDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable();
}

int MnuSWInfoDlgC::pageCount(int programs)
{
    // The versions page plus the program pages: 6 programs give 5/6 + 2 = 2 pages, 7 give 3 and 20
    // give 5. With none, -1/6 is cut to 0, so one empty program page still counts.
    return (programs - 1) / ROWS_PER_PAGE + 2;
}

std::vector<int> MnuSWInfoDlgC::pagesToRemove(int programs, int layoutPages)
{
    std::vector<int> removed;
    // Only a layout of five pages is trimmed; one with another count, such as a tree already cut
    // to three pages, is left alone.
    if (layoutPages != 5)
        return removed;
    // Index of the last program page needed, counted from 0. 13 programs give 12/6 = 2, so only
    // page 4 goes; 5 programs give 0, so pages 4, 3 and 2 go. Page 1 stays even without programs.
    // The highest index comes first so that removing one page does not shift those still to be
    // removed.
    const int b = (programs - 1) / ROWS_PER_PAGE;
    if (b >= 3)
        return removed;
    removed.push_back(4);
    if (b >= 2)
        return removed;
    removed.push_back(3);
    if (b > 0)
        return removed;
    removed.push_back(2);
    return removed;
}

void MnuSWInfoDlgC::fillVersions()
{
    MnuSysInfoDlgC::firmwareTexts(m_firmware, m_build);
    MnuSysInfoDlgC::languageTexts(m_language, nullptr);
    MnuSysInfoDlgC::edmFirmwareText(m_edm);
    for (char module = 1; module <= 2; ++module)
    {
        FwVersionT version;
        FixStringT& text = m_keyboard[module - 1];
        // The minor number is padded to two digits, so 3 and 7 read as V 3.07. A module that does
        // not answer with 0 gets an empty text, which also wipes an earlier version.
        if (devGetKbdSwVersion(module, version) == 0)
            text.format("V %d.%02d", version.main, version.sub);
        else
            text.clear();
    }
}

void MnuSWInfoDlgC::fillPrograms()
{
    ProgramListT list;
    buildProgramList(list);
    m_programs = 0;
    // Entries with case 0 take no row, and programs beyond the 20 rows are dropped, so m_programs
    // stays a valid count for m_rows.
    for (const ProgramEntryT& entry : list.entries)
        if (entry.programCase != 0 && m_programs < PROGRAM_ROWS)
            getProgramNameText(entry.programCase, m_rows[m_programs++], true);
    // Rows left over from a longer list of an earlier activation are blanked.
    for (int i = m_programs; i < PROGRAM_ROWS; ++i)
        m_rows[i].clear();
}

void MnuSWInfoDlgC::showPage(int page)
{
    auto* tree = dynamic_cast<DialogWdgC*>(getWidget());
    if (tree != nullptr)
        tree->selectPage(page);
    // Loaded afresh on each call, otherwise the counters would pile up behind the title. Page
    // index 0 of 5 appends 1/5.
    m_title.loadText(TITLE_TEXT);
    if (!m_colour)
    {
        FixStringT counter;
        counter.format(" %d/%d", page + 1, tree != nullptr ? tree->countPages() : pageCount(m_programs));
        m_title.append(counter);
    }
}

void MnuSWInfoDlgC::activate()
{
    UserDialogAdgC::activate();
    fillVersions();
    fillPrograms();
    auto* tree = dynamic_cast<DialogWdgC*>(getWidget());
    // Needs the count from fillPrograms and comes before showPage, so the page is selected in the
    // trimmed tree.
    if (m_colour && tree != nullptr)
        for (int page : pagesToRemove(m_programs, tree->countPages()))
            tree->removePage(page);
    showPage(tree != nullptr ? tree->getCurrentPageIndex() : 0);
}

CommandC* MnuSWInfoDlgC::endCommand() const
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}

namespace
{
void deleteEveryJob()
{
    FSJobIteratorC jobs;
    // The iterator is started again in each round because the deletion changes the list it walks.
    // The limit of 200 rounds ends the loop even if a job cannot be deleted.
    for (int round = 0; round < MnuSWInfoDlgC::JOB_ROUNDS; ++round)
    {
        if (!jobs.start(false) || jobs.getJobName() == nullptr)
            break;
        // The name is copied out because it is still needed for the deletion; the zero fill and
        // the spare last byte keep it terminated when cut.
        char name[FS_TEXT_CAPACITY] = {};
        std::strncpy(name, jobs.getJobName(), sizeof name - 1);
        FSRecordRefT ref;
        if (findJobRecord(name, ref))
        {
            FSJobC job;
            job.load(ref);
        }
        deleteJob(name);
        selectValidCurrentJob();
        FSStorageC* storage = FSStorageC::getInstance();
        // The full mark is taken back only when it is set and a new check finds room again.
        if (storage != nullptr && storage->isMemoryFull() && !storage->checkMemoryFull(nullptr))
            storage->setMemoryFull(false);
    }
}

void deleteEveryCode()
{
    CodeListManagerC* manager = CodeListManagerC::instance();
    for (int round = 0; round < MnuSWInfoDlgC::CODE_ROUNDS; ++round)
    {
        FSCodelistIteratorC codes;
        if (!codes.start(false) || codes.getCount() <= 0)
            break;
        FSRecordRefT ref;
        codes.getCurrentRef(ref);
        FSCodelistC code;
        if (!code.load(ref))
            break;
        // Compared before the record is deleted. A true result also proves that manager is not
        // null, which the block below relies on.
        const bool current = manager != nullptr && std::strcmp(manager->getCode(), code.getCode()) == 0;
        code.deleteStored();
        if (current)
        {
            // The manager gets a default record in place of the deleted one, and it is stored so
            // that the deleted code does not remain the current one.
            FSCodelistC fresh;
            initDefaultCodeRecord(fresh);
            manager->setCurrentCode(fresh);
            manager->storeToSysText();
        }
    }
}
} // namespace

short MnuSWInfoDlgC::clearEverything()
{
    if (SettingsCacheC* cache = SettingsCacheC::instance())
    {
        cache->resetGroup(0);
        cache->resetCommunication();
    }
    EsuDataC edm;
    edm.load();
    edm.resetToDefaults();
    deleteEveryJob();
    // Must follow the deletion of the jobs, which would otherwise remove the job opened here as
    // well.
    ensureJobOpen(PROGRAM_CODE);
    deleteEveryCode();
    // Only this answer reaches the caller; the steps before it report nothing.
    return devFormatFlashFileSystem();
}

void MnuSWInfoDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    if (softkey == KEY_CLOSE)
    {
        command = endCommand();
        return;
    }
    if (softkey != KEY_FORMAT)
        return;
    MnuFormIntConfDlgC ask;
    // Any answer other than 1 leaves everything untouched.
    if (ask.run() != 1)
        return;
    short result = 0;
    {
        // The inner block ends the guard's life before the failure box below is run.
        BusyStateGuardC busy;
        result = clearEverything();
    }
    if (result != 0)
    {
        MnuFormIntFailDlgC failed;
        failed.run();
    }
}

void MnuSWInfoDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getValue() == SOFTKEYS)
    {
        const std::int16_t pressed = m_softkeys->getPressedSoftkey();
        delete command;
        command = nullptr;
        onSoftkey(pressed, command);
        // No command means the dialog stays, for example after a declined format, and the caller
        // gets a command without effect.
        if (command == nullptr)
            command = new NopCmdC();
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

void MnuSWInfoDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // Tested before the base class sees the event, so the page key does not reach the controls.
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_63)
    {
        // The page key turns the pages round.
        auto* tree = dynamic_cast<DialogWdgC*>(getWidget());
        const int count = tree != nullptr ? tree->countPages() : 1;
        const int page = tree != nullptr ? tree->getCurrentPageIndex() : 0;
        // Wraps from the last page to the first: index 4 of 5 gives 5 % 5 = 0. A count of 0 is
        // caught before the division.
        showPage(count > 0 ? (page + 1) % count : 0);
        command = new NopCmdC();
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
        command = endCommand();
}
