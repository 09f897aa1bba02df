/*
 * Keeps two copies of a code's data: the texts the user edits and the record that is stored. The
 * constructor fills the texts from the record; a committed line sends m_command, and commitLine
 * copies that line's text into the record and sets m_changed. Save tests that flag and writes the
 * record, not the texts, so a text has to be committed before it can be stored. Leaving puts a new
 * code viewer in place of this dialog.
 */
#include "app/data/manager/DamEditCodeDlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamDataNotChangedDlgC.h"
#include "app/data/manager/DamEditMeasFailedDlgC.h"
#include "app/data/manager/viewers/DamEvd35DlgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/storage/FSCodingSchemeC.h"
#include "app/storage/FSTypes.h"

namespace
{
// No '*' in a stored code or description, as where they are first entered.
const std::uint32_t DAMEDITCODE_TEXT_OPTION = 1;

// The record's text: its 16-bit text as narrow, empty when a unit does not fit.
void narrowOf(const FixStringT& text, char (&out)[FixStringT::MAX_LENGTH + 1])
{
    // A text that does not convert gives an empty string, so no part of it reaches the record.
    if (!text.toNarrow(out, sizeof(out)))
        out[0] = '\0';
}
} // namespace

DamEditCodeDlgC::DamEditCodeDlgC(DamApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_code(), m_description(), m_names(), m_values(), m_command(CMD_KIND_USER, 0),
      m_codeLine(nullptr), m_descriptionLine(nullptr), m_nameLines(), m_valueLines(),
      m_softkeys(new SoftkeysAdgC(SOFTKEYS)), m_application(application), m_record(), m_loaded(false),
      m_changed(false)
{
    m_codeLine = new StringAdgC(CODE_LINE, &m_code, &m_command);
    m_descriptionLine = new StringAdgC(DESCRIPTION_LINE, &m_description, &m_command);
    m_codeLine->addOptions(DAMEDITCODE_TEXT_OPTION);
    m_descriptionLine->addOptions(DAMEDITCODE_TEXT_OPTION);
    for (int i = 0; i < ATTRIBUTES; ++i)
    {
        // The name lines get no command, so nothing is committed from them; the value lines share
        // m_command with the code and the description.
        m_nameLines[i] = new StringAdgC(static_cast<std::int16_t>(FIRST_NAME_LINE + i), &m_names[i], nullptr);
        m_valueLines[i] = new StringAdgC(static_cast<std::int16_t>(FIRST_VALUE_LINE + i), &m_values[i], &m_command);
    }
    m_softkeys->addSoftkey(SOFTKEY_SAVE, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
    FSRecordRefT ref;
    m_application.getRecordList().getCurrentRef(ref);
    // When the record does not load, the texts stay empty and a later save of changes ends in the
    // failure box.
    m_loaded = m_record.load(ref);
    if (!m_loaded)
        return;
    m_code.format("%s", m_record.getCode());
    m_description.format("%s", m_record.getDescription());
    for (int i = 0; i < ATTRIBUTES; ++i)
        m_values[i].format("%s", m_record.getAttributeValue(i));
    FSRecordRefT schemeRef;
    m_record.getCodingSchemeRef(schemeRef);
    FSCodingSchemeC scheme;
    // Without a scheme that loads, the names stay empty; the values are shown all the same.
    if (schemeRef.isValid() && scheme.load(schemeRef))
        for (int i = 0; i < ATTRIBUTES; ++i)
            m_names[i].format("%s", scheme.getAttributeName(i));
}

DamEditCodeDlgC::~DamEditCodeDlgC()
{
    // Hidden first, while the lines and softkeys it shows still exist.
    hide();
    delete m_softkeys;
    for (int i = ATTRIBUTES - 1; i >= 0; --i)
    {
        delete m_valueLines[i];
        delete m_nameLines[i];
    }
    delete m_descriptionLine;
    delete m_codeLine;
}

void DamEditCodeDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // Escape counts as back only when the base class made no command from the event, so a command
    // already there is not lost.
    if (command == nullptr && key != nullptr && key->getKeyCode() == KEY_ESC)
        back(command);
}

void DamEditCodeDlgC::commitLine(std::int16_t lineId)
{
    char narrow[FixStringT::MAX_LENGTH + 1] = {};
    if (lineId == CODE_LINE)
    {
        narrowOf(m_code, narrow);
        m_record.setCode(narrow);
    }
    else if (lineId == DESCRIPTION_LINE)
    {
        narrowOf(m_description, narrow);
        m_record.setDescription(narrow);
    }
    else if (lineId >= FIRST_VALUE_LINE && lineId < FIRST_VALUE_LINE + ATTRIBUTES)
    {
        // The line id gives the index: 15173 - 15171 = 2, the third value.
        narrowOf(m_values[lineId - FIRST_VALUE_LINE], narrow);
        m_record.setAttributeValue(lineId - FIRST_VALUE_LINE, narrow);
    }
    else
    {
        return;
    }
    // Set for each line handled above, even when its text is the same as before; save then writes
    // the record.
    m_changed = true;
}

void DamEditCodeDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // Tested before the general target below, since the softkeys send the same m_command as the
    // lines.
    if (command->getTarget() == m_softkeys)
    {
        if (m_softkeys->getPressedSoftkey() == SOFTKEY_SAVE)
            save(command);
        else if (m_softkeys->getPressedSoftkey() == SOFTKEY_BACK)
            back(command);
        else
            UserDialogAdgC::filterCommand(command);
        return;
    }
    const AdgetC* target = toAdget(command->getTarget());
    if (target != nullptr)
    {
        // Other ids pass through commitLine without effect; the command is used up either way.
        commitLine(target->getId());
        delete command;
        command = new NopCmdC();
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

void DamEditCodeDlgC::back(CommandC*& command)
{
    DamApplC::discardCommand(command);
    auto* replace = new DlgCmdC();
    replace->setOperation(new DamEvd35DlgC(m_application), DLG_OP_REPLACE);
    replace->setExecutor(&m_application);
    command = replace;
}

void DamEditCodeDlgC::save(CommandC*& command)
{
    if (!m_changed)
    {
        DamDataNotChangedDlgC box;
        box.run();
        DamApplC::discardCommand(command);
        command = new NopCmdC();
        return;
    }
    // A record that did not load is not written: the test stops at m_loaded. On failure the dialog
    // stays open and m_changed stays set, so save can be tried again.
    if (m_loaded && m_record.updateStored(m_record.getJobName(), FS_CONTENT_MEASUREMENT))
    {
        back(command);
        return;
    }
    DamEditMeasFailedDlgC box;
    box.run();
    DamApplC::discardCommand(command);
    command = new NopCmdC();
}
