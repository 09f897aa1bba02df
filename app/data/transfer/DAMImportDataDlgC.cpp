/*
 * Shows the instruction lines that come before an import and leads on to the file manager in
 * import mode. The constructor builds the lines and softkeys and empties the data manager's file
 * list; filterCommand then turns a softkey press into the command of backAction or selectFile. The
 * dialog imports nothing itself.
 */
#include "app/data/transfer/DAMImportDataDlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/files/FileManagerApplC.h"
#include "app/data/files/FileManagerResultT.h"
#include "app/data/files/FileListC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/services/MeasurementWrappers.h"

namespace
{
const std::uint8_t IMPORT_TRANSFER_USE = 7;
}

DAMImportDataDlgC::DAMImportDataDlgC()
    : TransferDialogC(DIALOG_ID), m_command(CMD_KIND_USER, 0), m_lines{}, m_softkeys(new SoftkeysAdgC(SOFTKEYS))
{
    for (int i = 0; i < LINES; ++i)
    {
        m_texts[i].loadText(static_cast<TEXT_ID>(FIRST_TEXT + i));
        // Text and line ids both run on from their first value, so the texts must keep consecutive
        // numbers.
        m_lines[i] = new StringAdgC(static_cast<std::int16_t>(FIRST_LINE + i), &m_texts[i], nullptr);
        m_lines[i]->setAlignment(StringAdgC::ALIGN_LEFT);
    }
    // Both softkeys share one command; filterCommand tells them apart by the pressed softkey.
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_CONTINUE, &m_command);
    if (FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER))
    {
        list->clearSelection();
        list->clearLineIndex();
        list->setPath(u"");
    }
}

DAMImportDataDlgC::~DAMImportDataDlgC()
{
    // Hidden before its parts are deleted, while the lines and softkeys still exist.
    hide();
    delete m_softkeys;
    for (StringAdgC* line : m_lines)
        delete line;
}

CommandC* DAMImportDataDlgC::selectFile()
{
    // Without a stick the caller still gets a command, and neither the folder nor the file manager
    // is touched.
    if (!waitForStick())
        return new NopCmdC();
    ensureFolder(exportRoot() + JOBS_FOLDER);
    auto* manager = new FileManagerApplC();
    FileManagerApplC::setMode(fmg::MODE_IMPORT);
    auto* start = new ApplCmdC();
    start->setOperation(manager, APPL_OP_START);
    // Counted when the file manager is about to start, whether or not a file is imported
    // afterwards.
    countProgramUse(IMPORT_TRANSFER_USE);
    return start;
}

CommandC* DAMImportDataDlgC::backAction()
{
    auto* close = new DlgCmdC();
    close->setOperation(nullptr, DLG_OP_CLOSE);
    return close;
}

void DAMImportDataDlgC::filterCommand(CommandC*& command)
{
    // Null and commands from other sources go to the base class; a softkey other than the two
    // handled here is replaced with null.
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const std::int16_t softkey = m_softkeys->getPressedSoftkey();
    if (softkey == SOFTKEY_BACK)
        replace(command, backAction());
    else if (softkey == SOFTKEY_CONTINUE)
        replace(command, selectFile());
    else
        replace(command, nullptr);
}

bool DAMImportDataDlgC::isUsable() const
{
    for (const StringAdgC* line : m_lines)
        if (!line->isUsable())
            return false;
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable();
}
