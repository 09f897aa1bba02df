#include "app/data/transfer/DAMImpCListStsDlgC.h"

#include "app/exchange/idex/IdexImport.h"
#include "app/exchange/idex/IdexTypes.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSStorageC.h"

namespace
{
constexpr TEXT_ID UNREADABLE_TITLE = 23780;
constexpr TEXT_ID UNREADABLE_LINES[] = {23781, 23782};

FixStringT clistText(TEXT_ID id)
{
    FixStringT text;
    text.loadText(id);
    return text;
}

FixStringT clistFileName(const std::u16string& path)
{
    const std::size_t slash = path.find_last_of(u"\\/");
    FixStringT text;
    text.assignWide((slash == std::u16string::npos ? path : path.substr(slash + 1)).c_str());
    return text;
}

bool clistStoreName(const char* name)
{
    FSCodelistNameC record;
    record.setName(name);
    return record.store();
}
} // namespace

DAMImpCListStsDlgC::DAMImpCListStsDlgC(const char* codeListName) : ImportStatusDlgC(DIALOG_ID, codeListName)
{
    m_text1.loadText(CODE_LIST_TEXT);
    m_text2.assignNarrow(m_targetName);
    if (openSource())
        m_reader = std::make_unique<IdexReaderC>(source(), true);
    else
    {
        m_sourceUnreadable = true;
        setState(STATE_NOT_APPLIED);
    }
}

DAMImpCListStsDlgC::UnreadableBoxC::UnreadableBoxC(const std::u16string& file)
    : IndividualMsgBoxC(clistText(UNREADABLE_TITLE), clistFileName(file), clistText(UNREADABLE_LINES[0]),
                        clistText(UNREADABLE_LINES[1]), FixStringT(), FixStringT())
{
}

DAMImpCListStsDlgC::~DAMImpCListStsDlgC()
{
    m_reader.reset();
}

void DAMImpCListStsDlgC::readFile()
{
    int steps = 0;
    while (getState() == STATE_SOUND)
    {
        const std::uint16_t result = idexImportStep(*m_reader, IDEX_MASK_CODE_LIST);
        if (result == IDEX_RC_INPUT_END)
            break;
        if (result == IDEX_RC_ABORTED)
        {
            // The storage (the name records could not be read or replaced:
            // the job's file held, I/O) is told as a failed store; anything
            // else is the file's, named at the end.
            if (idexGetFirstError() == IDEX_IMPORT_CODE_LIST_FAILED)
                setState(STATE_STORAGE_FULL);
            else
            {
                m_sourceUnreadable = true;
                setState(STATE_NOT_APPLIED);
            }
            break;
        }
        if (++steps % STEPS_PER_POLL == 0)
        {
            pollAndRedraw();
            updateProgress(0.1f);
        }
    }
    if (getState() == STATE_SOUND)
    {
        pollAndRedraw();
        updateProgress(0.1f);
    }
}

bool DAMImpCListStsDlgC::replaceCodeList()
{
    // A name record first: the table store then replaces the stored codes
    // instead of adding to them; the chosen name is stored after them.
    return clistStoreName(m_targetName) && idexStoreCodeTable() == IDEX_TABLE_OK && clistStoreName(m_targetName);
}

void DAMImpCListStsDlgC::runFirst()
{
    if (getState() != STATE_SOUND)
        return;
    if (stickAbsent())
    {
        setState(STATE_STICK_GONE);
        return;
    }
    FSStorageC* storage = FSStorageC::getInstance();
    // The whole import in one transaction: the name record the file's
    // CODELIST block stores is rolled back with the rest.
    if (storage->isMemoryFull() || !storage->transaction(FSStorageC::TRANSACTION_BEGIN))
    {
        setState(STATE_NOT_APPLIED);
        return;
    }
    idexResetCodeTable();
    redraw();
    if (getFileSize() > 0)
        readFile();
    if (getState() == STATE_SOUND)
    {
        setProgress(0.1f);
        if (replaceCodeList() && storage->transaction(FSStorageC::TRANSACTION_COMMIT))
        {
            setProgress(1.0f);
            setDone();
        }
        else
            setState(STATE_STORAGE_FULL);
    }
    if (storage->getConnection().isInTransaction())
        storage->transaction(FSStorageC::TRANSACTION_ROLLBACK);
    closeSource();
    redraw();
}

CommandC* DAMImpCListStsDlgC::finish()
{
    if (getState() == STATE_SOUND && !isDone())
        return nullptr;
    if (getState() != STATE_SOUND)
    {
        closeSource();
        if (m_sourceUnreadable)
        {
            UnreadableBoxC box(getSourcePath());
            return failureCommand(box.run());
        }
        return failureCommand(showStateBox(getState()));
    }
    return doneCommand(m_text2, 0, false);
}
