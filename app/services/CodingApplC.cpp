/*
 * Runs free coding as an application over the field program: start shows the selection dialog, and
 * the dialog's commands lead to accepting, cancelling, recording or adding a code. Accept, cancel
 * and record return the next state, and showState pushes or pops the dialog to match. The code
 * itself lives in the shared code list manager and cursor, so it outlasts this object. Records
 * that belong together are written in one transaction, and reaching the done state yields the
 * command that ends the application.
 */
#include "app/services/CodingApplC.h"

#include <cstring>

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/CodelistIteratorC.h"
#include "app/services/CseCodelistExistMsgBoxC.h"
#include "app/services/CseConfirmMsgBoxC.h"
#include "app/services/CseRecErrorMsgBoxC.h"
#include "app/services/CseRecMsgBoxC.h"
#include "app/services/CseRecNotSetMsgBoxC.h"
#include "app/services/CseRecSetMsgBoxC.h"
#include "app/services/CseSelectDlgC.h"
#include "app/services/CseUnservedMandatoryMsgBoxC.h"
#include "app/services/CurrentJob.h"
#include "app/services/DataManagerBoxesIC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/ExchangeFormatsIC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/QuickCodeInputC.h"
#include "app/services/SerialRecords.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSWriteTransactionC.h"

namespace
{
const std::int16_t CODINGAPPL_BUSY_ADGET = 21;
const unsigned short CODINGAPPL_TO_SERIAL_STATUS = 76;
const unsigned short CODINGAPPL_JOB_TEXT = 913;
const char* const CODINGAPPL_FORMAT = "#CodeRec#";
const int CODINGAPPL_WORD_LIST = 12;
const char* const CODINGAPPL_REPLY = "w";

bool codingApplToSerial()
{
    // A status that cannot be read counts as off, so codes then go to the job.
    short value = 0;
    return devGetStatus(CODINGAPPL_TO_SERIAL_STATUS, value) == 0 && value != 0;
}

bool codingApplIsUsableName(const char* code)
{
    // The cursor treats * as a wildcard, so a code containing it could not be looked up literally.
    return code != nullptr && code[0] != '\0' && std::strchr(code, '*') == nullptr;
}

// True while the code list holds no record at all (no name, no code).
bool codingApplCodeListEmpty()
{
    FSItemIteratorC records;
    records.setJobName(FS_CODELIST_JOB);
    records.setContentType(FS_CONTENT_CODELIST);
    records.addItemType(FS_ITEM_CODELIST_NAME);
    records.addItemType(FS_ITEM_CODELIST);
    return records.count() <= 0;
}
} // namespace

CodingApplC::CodingApplC() : CodingApplC(MODE_SELECT)
{
}

CodingApplC::CodingApplC(std::int32_t mode)
    : m_mode(mode), m_state(STATE_NEW), m_running(0), m_pushed(nullptr), m_selectDlg(nullptr),
      m_manager(CodeListManagerC::instance())
{
}

CodingApplC::~CodingApplC()
{
    // A lock left by a typed code would keep stepping refused after this application has gone.
    if (CodelistIteratorC::exists())
        CodelistIteratorC::getInstance()->setLocked(false);
    // The stack would delete it a second time; what lies over it (a box,
    // a menu) is the stack's and goes here, once.
    while (m_selectDlg != nullptr && holdsDialog(m_selectDlg))
    {
        DialogAdgC* top = popDialog();
        if (top != m_selectDlg)
            delete top;
    }
    delete m_selectDlg;
    m_selectDlg = nullptr;
}

CommandC* CodingApplC::makeEndCommand()
{
    auto* end = new ApplCmdC(0);
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}

void CodingApplC::closePushedDialog()
{
    // popDialog takes whatever is on top, so it is called only when that is our dialog. m_pushed
    // is forgotten either way, while m_selectDlg still keeps the object for deletion.
    if (m_pushed != nullptr && getTopDialog() == m_pushed)
        popDialog();
    m_pushed = nullptr;
}

void CodingApplC::showState(std::int32_t state)
{
    // Staying in the shown state therefore keeps the present dialog and does not build a second
    // one.
    if (state == m_state)
        return;
    if (m_state == STATE_SHOWN)
    {
        closePushedDialog();
        // A dialog still on the stack, for example under a box, must not be deleted here, or the
        // stack would keep a dangling pointer. The destructor takes it off later.
        if (m_selectDlg != nullptr && !holdsDialog(m_selectDlg))
        {
            delete m_selectDlg;
            m_selectDlg = nullptr;
        }
    }
    if (state == STATE_SHOWN)
    {
        m_selectDlg = new CseSelectDlgC();
        // A refused push leaves m_pushed null. When start then finds no top dialog, it deletes the
        // unused dialog and returns false.
        if (pushDialog(m_selectDlg))
            m_pushed = m_selectDlg;
    }
    else if (state == STATE_DONE)
    {
        closePushedDialog();
    }
    m_state = state;
}

void CodingApplC::focusAttributes()
{
    if (m_selectDlg == nullptr)
        return;
    m_selectDlg->focusFirstOpenAttribute();
    m_selectDlg->markAttributeLines();
}

bool CodingApplC::start()
{
    m_running = 1;
    // Only the first start builds the dialog. A start after stop finds the state already shown and
    // goes on with the same dialog.
    if (m_state == STATE_NEW)
    {
        showState(STATE_SHOWN);
        if (m_mode == MODE_ATTRIBUTES && m_selectDlg != nullptr)
        {
            // Nothing here can carry out a command handed back by the search, so it is deleted;
            // deleting null does nothing.
            CommandC* command = nullptr;
            m_selectDlg->searchCode(command);
            delete command;
            focusAttributes();
        }
    }
    // Puts back a dialog that has left the stack. One that is merely covered is still held and
    // must not be pushed twice.
    if (m_pushed != nullptr && getTopDialog() != m_pushed && !holdsDialog(m_pushed))
        pushDialog(m_pushed);
    if (getTopDialog() != nullptr && UserApplicationC::start())
        return true;
    if (m_state == STATE_SHOWN)
    {
        closePushedDialog();
        if (m_selectDlg != nullptr && !holdsDialog(m_selectDlg))
        {
            delete m_selectDlg;
            m_selectDlg = nullptr;
        }
    }
    closePushedDialog();
    m_state = STATE_DONE;
    return false;
}

bool CodingApplC::stop()
{
    m_running = 0;
    return UserApplicationC::stop();
}

void CodingApplC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    // The dialogs see the key first; the application handles it itself only if they produced no
    // command.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
        handleKey(*key, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    // Keys bypass the base class's handleEvent, so the filter that recognises the dialog's answer
    // has to be called here.
    filterCommand(command);
}

void CodingApplC::handleKey(const KeyEvtC& key, CommandC*& command)
{
    switch (key.getKeyCode())
    {
    case KEY_ESC:
        showState(cancel());
        if (m_state == STATE_DONE)
        {
            // The order matters: cancel reloads the manager from the cursor, so the free code is
            // emptied after that.
            m_manager->setFreeCode("", true);
            command = makeEndCommand();
        }
        else
        {
            command = new NopCmdC(0);
        }
        break;
    case KEY_TRIGGER_2:
    case KEY_TRIGGER_1:
        // No measurement runs inside the coding application.
        devBeepAlarm();
        command = new NopCmdC(0);
        break;
    default:
        break;
    }
}

void CodingApplC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_DLG && m_state == STATE_SHOWN)
        onDialogAnswer(command);
    else
        UserApplicationC::filterCommand(command);
}

void CodingApplC::onDialogAnswer(CommandC*& command)
{
    // The command only signals that an answer is waiting in the dialog, so it is replaced by one
    // that does nothing.
    delete command;
    command = new NopCmdC(0);
    if (m_selectDlg == nullptr)
        return;
    const std::int32_t answer = m_selectDlg->getAnswer();
    // Cleared once read, so that a later dialog command does not repeat the action.
    m_selectDlg->setAnswer(0);
    std::int32_t next = STATE_SHOWN;
    switch (answer)
    {
    case CseSelectDlgC::ANSWER_ACCEPT:
        next = accept();
        break;
    case CseSelectDlgC::ANSWER_CANCEL:
        next = cancel();
        break;
    case CseSelectDlgC::ANSWER_RELOAD:
        resetCodelistCursor();
        m_manager->loadCurrentFromCursor();
        break;
    case CseSelectDlgC::ANSWER_RECORD:
        next = recordFreeCode();
        break;
    case CseSelectDlgC::ANSWER_ADD:
        addToCodeList();
        break;
    default:
        break;
    }
    // The refresh has to come before showState, which may delete the dialog when the next state is
    // done.
    if (next == STATE_SHOWN && m_selectDlg != nullptr)
        m_selectDlg->updateCodeDisplay();
    showState(next);
    if (m_state == STATE_DONE)
    {
        delete command;
        command = makeEndCommand();
    }
}

std::int32_t CodingApplC::cancel()
{
    // Both the filter and the cursor are cleared before the load, because a closed cursor opens
    // again with the filter the manager then holds.
    m_manager->setFilterText("");
    resetCodelistCursor();
    m_manager->loadCurrentFromCursor();
    QuickCodeInputC::setRecordRequest(false);
    return STATE_DONE;
}

std::int32_t CodingApplC::accept()
{
    const char* code = m_manager->getCode();
    // The dialog also puts its typed filter into the code text, so a * here marks a search and not
    // a chosen code.
    if (std::strchr(code, '*') != nullptr)
    {
        showDataManagerBox(DataManagerBoxesIC::BOX_INVALID_CODE_NAME);
        return STATE_SHOWN;
    }
    // An empty code is a valid choice of no code: it ends the application with the filter and
    // cursor cleared, as in cancel.
    if (code[0] == '\0')
    {
        m_manager->setFilterText("");
        resetCodelistCursor();
        m_manager->loadCurrentFromCursor();
        return STATE_DONE;
    }
    if (m_manager->hasMandatoryAttribute())
    {
        devBeepAlarm();
        {
            CseUnservedMandatoryMsgBoxC box;
            box.run();
        }
        focusAttributes();
        return STATE_SHOWN;
    }
    {
        CseConfirmMsgBoxC box;
        box.run();
    }
    m_manager->storeToSysText();
    CodelistIteratorC* cursor = CodelistIteratorC::getInstance();
    const char* filter = m_manager->getFilter();
    // Example: with filter "A*" and the cursor on the second match, the reference of that record
    // is taken, the filter is widened to "*" and the cursor is put back on the same record. The
    // reference must be read first, while the old filter still holds. Both calls pass load as
    // false, since the manager already has the accepted values.
    if (cursor->getPosition() > 0 && filter[0] != '\0' && std::strcmp(filter, "*") != 0)
    {
        // The next step from the measuring dialog walks the whole list.
        FSRecordRefT ref;
        cursor->getCurrentRef(ref);
        m_manager->setFilter("*", false);
        m_manager->positionAt(ref, false);
    }
    m_manager->setFreeCodeCleared(false);
    return STATE_DONE;
}

std::int32_t CodingApplC::recordFreeCode()
{
    if (!codingApplIsUsableName(m_manager->getCode()))
    {
        showDataManagerBox(DataManagerBoxesIC::BOX_INVALID_CODE_NAME);
        return STATE_SHOWN;
    }
    if (m_manager->hasMandatoryAttribute())
    {
        devBeepAlarm();
        const DialogAdgC* top = getTopDialog();
        // With the selection dialog on top, the beep and the moved focus are enough; the box
        // appears only when something else is on top or nothing is.
        if (top == nullptr || top->getId() != CseSelectDlgC::DIALOG_ID)
        {
            CseUnservedMandatoryMsgBoxC box;
            box.run();
        }
        focusAttributes();
        return STATE_SHOWN;
    }
    m_manager->storeToSysText();
    // Sending takes the place of recording: no job is touched, and the application ends even when
    // the send fails, after the info box.
    if (codingApplToSerial())
    {
        BusyStateAdgC busy(CODINGAPPL_BUSY_ADGET);
        busy.show();
        if (sendFormatRecordRs232(CODINGAPPL_FORMAT, CODINGAPPL_WORD_LIST, CODINGAPPL_REPLY) != 0)
            showRs232InfoOnce(true);
        return STATE_DONE;
    }
    // A default job that cannot be made has shown its box already.
    bool jobReady = true;
    // Declared outside the block so that the transaction is over before any message box waits for
    // the operator.
    bool recorded = false;
    {
        // A default job made here and the code block (scheme and coding)
        // reach the memory together or not at all. Nothing is written
        // before the job is made, so its file is attached inside.
        FSWriteTransactionC whole(nullptr, {});
        FSStorageC* storage = FSStorageC::getInstance();
        // A job is made only when storage is there and holds none; jobReady turns false only if
        // that fails.
        jobReady = storage == nullptr || storage->hasJobs(true) ||
                   openOrCreateDefaultJob(m_manager->getAppId(), false);
        TimeStampT now;
        makeCurrentTimeStamp(now);
        char job[DEV_SYS_TEXT_SIZE] = {};
        // Read after a default job may have been made, so that the text can reflect it. An
        // unreadable text counts as empty.
        if (devGetSysAscii(CODINGAPPL_JOB_TEXT, job) != 0)
            job[0] = '\0';
        job[DEV_SYS_TEXT_SIZE - 1] = '\0';
        // The order of the conditions is the order of work: no record without a job, and no commit
        // unless both records were written.
        recorded = jobReady &&
                   m_manager->recordCode(now, m_manager->getAppId(), m_manager->getAppSubId(), "", job, nullptr) &&
                   whole.commit();
    }
    if (!recorded)
    {
        // Nothing of it is in the job: the code and its attributes stay in
        // the fields for the next try.
        if (jobReady)
        {
            IntMemoryFullDlgC box;
            box.run();
        }
        return STATE_SHOWN;
    }
    {
        CseRecMsgBoxC box;
        box.run();
    }
    m_manager->setChanged(false);
    // Reached only after a successful commit. The reset also empties the system texts filled
    // above, so the recorded code does not stay current.
    m_manager->reset();
    devBeepLong();
    return STATE_DONE;
}

void CodingApplC::addToCodeList()
{
    // This is the manager's own entry and not a copy, so every change below is a change to the
    // manager.
    FSCodelistC& entry = m_manager->getEntry();
    if (entry.getRecordRef().isValid())
    {
        showDataManagerBox(DataManagerBoxesIC::BOX_CODE_LIST_EXISTS);
        return;
    }
    const char* filter = m_manager->getFilter();
    if (!codingApplIsUsableName(filter))
    {
        showDataManagerBox(DataManagerBoxesIC::BOX_INVALID_CODE_NAME);
        return;
    }
    if (codingApplToSerial())
    {
        showRs232InfoOnce(false);
        return;
    }
    {
        FSCodelistIteratorC same;
        // The filter holds no * at this point, so the search compares it literally. A local
        // iterator leaves the shared cursor where it stands.
        same.setWildcardMode(1);
        if (same.openWithPattern(filter) && same.getCount() > 0)
        {
            CseCodelistExistMsgBoxC box;
            box.run();
            return;
        }
    }
    if (m_manager->isCodeNoUsed())
    {
        showDataManagerBox(DataManagerBoxesIC::BOX_QUICK_CODE_EXISTS);
        return;
    }
    // The new code list's name and the entry reach the code list together
    // or not at all; the code list job is made and attached first.
    FSWriteTransactionC whole(FS_CODELIST_JOB, {FS_CONTENT_CODELIST});
    // Only an add that goes ahead creates the code list.
    bool newList = false;
    // Must be asked before the entry is stored, as the list would no longer be empty afterwards.
    if (codingApplCodeListEmpty())
    {
        FSCodelistNameC name;
        name.setName(NEW_CODE_LIST_NAME);
        if (!name.store())
        {
            CseRecErrorMsgBoxC box;
            box.run();
            return;
        }
        newList = true;
    }
    // The values must be in the entry before the loop, which reads them to set the flags.
    m_manager->copyValuesToEntry();
    for (int i = 0; i < CodeListManagerC::ATTRIBUTES; ++i)
    {
        char name[FS_TEXT_CAPACITY] = {};
        // The buffer starts zeroed and its last byte is never written, so the name stays
        // terminated even when it is cut.
        std::strncpy(name, entry.getAttributeName(i), sizeof name - 1);
        const std::size_t length = std::strlen(name);
        // Drops one trailing colon, so "Type:" is stored as "Type".
        if (length > 0 && name[length - 1] == ':')
        {
            name[length - 1] = '\0';
            entry.setAttributeName(i, name);
        }
        const char* value = entry.getAttributeValue(i);
        // A ? or ! anywhere in the value makes the attribute mandatory; without one the flag stays
        // as it was.
        if (std::strchr(value, '?') != nullptr || std::strchr(value, '!') != nullptr)
            entry.setAttributeFlag(i, CodeListManagerC::FLAG_MANDATORY);
    }
    if (!entry.store() || !whole.commit())
    {
        // The store may have set a reference although the commit failed. Left in place, it would
        // make the first check above refuse the next try as an existing code.
        entry.setRecordRef(-1, 0);
        CseRecErrorMsgBoxC box;
        box.run();
        return;
    }
    // Done only after the commit, so the active number cannot point to a list that was not
    // written.
    if (newList)
        if (ExchangeFormatsIC* formats = ExchangeFormatsIC::instance())
            formats->setActiveCodeListNo(NEW_CODE_LIST_NO);
    // Copied by value, because the reset clears the entry that the reference stands for.
    const FSRecordRefT ref = entry.getRecordRef();
    m_manager->reset();
    m_manager->setFilter("", false);
    m_manager->positionAt(ref, true);
    // The entry is in the list by now in both cases; only the message differs, and open mandatory
    // attributes get the focus.
    if (m_manager->hasMandatoryAttribute())
    {
        {
            CseRecNotSetMsgBoxC box;
            box.run();
        }
        focusAttributes();
    }
    else
    {
        CseRecSetMsgBoxC box;
        box.run();
    }
}
