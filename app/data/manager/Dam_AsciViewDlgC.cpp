/*
 * Shows the start of the picked file as numbered text lines in a dialog. Each activation runs
 * readFile before the base class activates: it blanks the lines, reads the file into a local
 * buffer and hands the bytes to showData, which calls addLine until the data or the fourteen lines
 * run out. The line counter is shared state: addLine numbers and indexes by it, and onPageKey
 * later judges from it whether there is a second page to go to. Keys and softkeys take effect by
 * replacing the pending command.
 */
#include "app/data/manager/Dam_AsciViewDlgC.h"

#include <string>

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/manager/DamAsciLayout.h"
#include "app/data/manager/DamKeyFirst.h"
#include "app/data/files/FileListC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/DialogWdgC.h"
#include "platform/FileC.h"

namespace
{
const std::int32_t ASCIIVIEW_IDLE = 3;
// Fewer than six lines read: nothing on the second page.
const std::uint16_t ASCIIVIEW_PAGE_LIMIT = 7;

// Deletes the pending command and puts the new one in its slot, so a caller must finish reading
// the old command before calling this.
void asciiViewReplace(CommandC*& command, CommandC* with)
{
    delete command;
    command = with;
}
} // namespace

Dam_AsciViewDlgC::Dam_AsciViewDlgC()
    : UserDialogAdgC(DIALOG_ID), m_lines(), m_counter(0), m_command(CMD_KIND_USER, 0), m_fields(),
      m_softkeys(new SoftkeysAdgC(SOFTKEYS))
{
    // Field i gets id 15321 + i and the address of line i, so the last of the fourteen is 15334.
    for (int i = 0; i < LINES; ++i)
    {
        m_lines[i].assignNarrow(" ");
        m_fields[i] = new StringAdgC(static_cast<std::int16_t>(FIRST_LINE_FIELD + i), &m_lines[i], nullptr);
        m_fields[i]->setEditState(nullptr, ASCIIVIEW_IDLE);
        m_fields[i]->setAlignment(StringAdgC::ALIGN_LEFT);
    }
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
}

Dam_AsciViewDlgC::~Dam_AsciViewDlgC()
{
    // The dialog is hidden while its fields and softkeys still exist; only then are they deleted.
    hide();
    delete m_softkeys;
    for (StringAdgC* field : m_fields)
        delete field;
}

void Dam_AsciViewDlgC::activate()
{
    readFile();
    UserDialogAdgC::activate();
}

void Dam_AsciViewDlgC::readFile()
{
    BusyStateGuardC busy;
    // Blanking comes first, so each early return below leaves empty lines and not those of the
    // file shown before.
    for (FixStringT& line : m_lines)
        line.assignNarrow(" ");
    FileListC* list = FileListC::existing();
    if (list == nullptr)
        return;
    char16_t folder[FileListC::PATH_UNITS] = {};
    char16_t name[FileListC::TEXT_UNITS] = {};
    if (list->getFolder(folder, name) != 1)
        return;
    std::u16string path(folder);
    path += u"\\";
    path += name;
    // The path names the picked file only; what the file holds names nothing.
    plat::FileC file;
    if (file.open(path, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok)
        return;
    char data[READ_LIMIT];
    std::size_t size = 0;
    // A read may deliver less than was asked for, so the loop goes on until the buffer is full, a
    // read fails or nothing more comes. Bytes gathered before a failure are still shown.
    while (size < READ_LIMIT)
    {
        std::size_t got = 0;
        if (file.read(data + size, READ_LIMIT - size, got) != plat::Rc::Ok || got == 0)
            break;
        size += got;
    }
    file.close();
    if (size > 0)
        showData(data, size);
}

void Dam_AsciViewDlgC::showData(const char* data, std::size_t size)
{
    if (size > READ_LIMIT)
        size = READ_LIMIT;
    // Counts from 1 and ends one above the number of lines added: five lines leave 6, fourteen
    // leave 15.
    m_counter = 1;
    std::size_t start = 0;
    while (start < size && m_counter <= LINES)
        start = addLine(data, start, size);
}

std::size_t Dam_AsciViewDlgC::addLine(const char* data, std::size_t start, std::size_t size)
{
    std::size_t end = start;
    while (end < size && data[end] != '\n')
        ++end;
    // For "ab\r\ncd" the first line ends at index 3, its length drops from 3 to 2, and the next
    // start is 4.
    std::size_t length = end - start;
    // Text mode: a carriage return before the line feed is not part of it.
    if (end < size && length > 0 && data[end - 1] == '\r')
        --length;
    // 35 less the three characters of "01:" leaves 32 for text; longer lines are cut there.
    std::size_t shown = LINE_FIELD_WIDTH - 3;
    if (shown > LINE_TEXT_LIMIT)
        shown = LINE_TEXT_LIMIT;
    if (length > shown)
        length = shown;
    char text[LINE_TEXT_LIMIT + 1] = {};
    for (std::size_t i = 0; i < length; ++i)
    {
        // Unsigned, because a byte such as 0xE4 would be negative as a signed char and fall under
        // the blank test below.
        const auto c = static_cast<unsigned char>(data[start + i]);
        // Control characters would not draw: they show as blanks.
        text[i] = (c < 0x20 || c == 0x7F) ? ' ' : static_cast<char>(c);
    }
    // showData calls only while the counter is 1 to 14, which keeps the index within 0 to 13.
    const int index = m_counter - 1;
    bool moreFollow = false;
    // On the fourteenth line only: looks for another line feed after the one ending this line. If
    // found, the dots replace the line's own text.
    if (m_counter == LINES && end < size)
        for (std::size_t i = end + 1; i < size && !moreFollow; ++i)
            moreFollow = data[i] == '\n';
    if (moreFollow)
        m_lines[index].assignNarrow("...");
    else
        m_lines[index].format("%02d:%s", m_counter, text);
    dam_ascii::padWithBlanks(m_lines[index], LINE_FIELD_WIDTH);
    ++m_counter;
    return end < size ? end + 1 : size;
}

bool Dam_AsciViewDlgC::onPageKey(CommandC*& command)
{
    // The counter is one above the lines shown: with six lines it is 7 and the key goes on to
    // normal handling; with five it is 6 and the key is used up here.
    if (m_counter >= ASCIIVIEW_PAGE_LIMIT)
        return false;
    if (auto* widget = dynamic_cast<DialogWdgC*>(getDialogWidget()))
        widget->selectPage(0);
    devBeepAlarm();
    asciiViewReplace(command, new NopCmdC());
    return true;
}

void Dam_AsciViewDlgC::onKey(std::int32_t key, CommandC*& command)
{
    if (key == KEY_ESC)
    {
        auto* close = new DlgCmdC();
        close->setOperation(nullptr, DLG_OP_CLOSE);
        asciiViewReplace(command, close);
    }
}

void Dam_AsciViewDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && key->getKeyCode() == KEY_63 && onPageKey(command))
        return;
    // The base class sees the event only when damHandleKeyFirst answers false.
    if (!damHandleKeyFirst(*this, event, command, [this](std::int32_t code, CommandC*& slot) { onKey(code, slot); }))
        UserDialogAdgC::handleEvent(event, command);
}

void Dam_AsciViewDlgC::filterCommand(CommandC*& command)
{
    // A command from the softkeys ends here whichever key was pressed: back becomes a close,
    // another key a command that does nothing. The base class filters the rest.
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
    {
        if (m_softkeys->getPressedSoftkey() == SOFTKEY_BACK)
        {
            auto* close = new DlgCmdC();
            close->setOperation(nullptr, DLG_OP_CLOSE);
            asciiViewReplace(command, close);
        }
        else
        {
            asciiViewReplace(command, new NopCmdC());
        }
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

bool Dam_AsciViewDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_softkeys->isUsable();
    for (const StringAdgC* field : m_fields)
        usable = usable && field->isUsable();
    return usable;
}
