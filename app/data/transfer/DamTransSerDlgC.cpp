/*
 * Lets the user choose the format and the GSI options of a serial export, then hands over to its
 * status dialog. The first activation loads the usable formats and looks for the one used last.
 * Each move of m_current ends in showFormat(), which refreshes the format field and the edit state
 * of the GSI lists. The continue softkey stores the choice before it replaces this dialog, and the
 * back softkey closes it.
 */
#include "app/data/transfer/DamTransSerDlgC.h"

#include <cstring>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/transfer/DamExpSerStsDlgC.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/services/MeasurementWrappers.h"

namespace
{
const TEXT_ID TRANSSER_MASK_LABEL = 7982;
const TEXT_ID TRANSSER_GSI_LABEL = 7983;
// Three masks, so that a stored mask 2 shows and can be chosen again.
const TEXT_ID TRANSSER_MASK_ITEMS[] = {1414, 1415, 1416};
const TEXT_ID TRANSSER_GSI_ITEMS[] = {1412, 1413};
const std::uint8_t TRANSSER_TRANSFER_USE = 7;
const std::int16_t TRANSSER_GSI = 0;
const std::int16_t TRANSSER_XML = 2;
const std::int16_t TRANSSER_ASCII = 3;
} // namespace

DamTransSerDlgC::DamTransSerDlgC(DamApplC& application, bool allJobs)
    : TransferDialogC(DIALOG_ID), m_application(application), m_allJobs(allJobs), m_command(CMD_KIND_USER, 0),
      m_softkeys(new SoftkeysAdgC(SOFTKEYS)), m_formatField(new SelectionListAdgC(FORMAT_FIELD)),
      m_maskList(new SelectionListAdgC(MASK_LIST)), m_gsiList(new SelectionListAdgC(GSI_LIST)),
      m_maskLabel(new StringAdgC(MASK_LABEL, &m_maskLabelText, nullptr)),
      m_gsiLabel(new StringAdgC(GSI_LABEL, &m_gsiLabelText, nullptr)), m_current(0), m_mask(0), m_gsi16(0),
      m_firstActivation(true)
{
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_CONTINUE, &m_command);
    m_formatField->addItemText(&m_formatText, &m_command);
    for (TEXT_ID text : TRANSSER_MASK_ITEMS)
        m_maskList->addItemTextId(text, nullptr);
    for (TEXT_ID text : TRANSSER_GSI_ITEMS)
        m_gsiList->addItemTextId(text, nullptr);
    m_maskLabelText.loadText(TRANSSER_MASK_LABEL);
    m_gsiLabelText.loadText(TRANSSER_GSI_LABEL);
    for (StringAdgC* label : {m_maskLabel, m_gsiLabel})
        label->setAlignment(StringAdgC::ALIGN_LEFT);
}

DamTransSerDlgC::~DamTransSerDlgC()
{
    hide();
    delete m_gsiLabel;
    delete m_maskLabel;
    delete m_gsiList;
    delete m_maskList;
    delete m_formatField;
    delete m_softkeys;
}

bool DamTransSerDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_formatField->isUsable() && m_softkeys->isUsable();
}

// Takes a position in m_formats, not a format-list index, and does not check its range. Callers
// must rule out an empty list first.
bool DamTransSerDlgC::offered(std::size_t entry) const
{
    const std::int16_t index = m_formats[entry].index;
    return index != TRANSSER_XML && index != TRANSSER_ASCII;
}

// Keeps XML and ASCII in the list, unlike the choice on screen: offered() leaves them out when
// stepping. Position 0 stands unless a format has exactly the stored name.
void DamTransSerDlgC::buildFormatList()
{
    m_formats.clear();
    {
        FormatListC list(false);
        const std::int32_t count = list.getFormatCount();
        for (std::int32_t index = 0; index < count; ++index)
        {
            if (list.isExtraIndex(index) || !list.isFormatUsable(index))
                continue;
            FormatEntryT entry;
            entry.index = static_cast<std::int16_t>(index);
            list.getFormatName(index, entry.name, sizeof entry.name);
            m_formats.push_back(entry);
        }
    }
    m_current = 0;
    char last[DEV_SYS_TEXT_SIZE + 1] = {};
    if (devGetSysAscii(TEXT_LAST_SERIAL_FORMAT, last) == 0 && last[0] != '\0')
        for (std::size_t i = 0; i < m_formats.size(); ++i)
            if (std::strcmp(m_formats[i].name, last) == 0)
            {
                m_current = i;
                break;
            }
}

void DamTransSerDlgC::activate()
{
    if (m_firstActivation)
    {
        m_firstActivation = false;
        buildFormatList();
        // The raw values are kept so that startTransfer() can tell a change. Only the selection is
        // limited, so a stored mask 5 shows item 0.
        m_mask = devGetStatusOr(STATUS_GSI_MASK, 0);
        m_gsi16 = devGetStatusOr(STATUS_GSI_16, 0);
        m_maskList->select(static_cast<std::uint16_t>(m_mask >= 0 && m_mask <= 2 ? m_mask : 0));
        m_gsiList->select(m_gsi16 != 0 ? 1 : 0);
        // Comes after buildFormatList(), since it reads the entry at m_current and may move on
        // from it.
        showFormat();
    }
    UserDialogAdgC::activate();
}

// Shows the current format or, if it is not offered, lets nextFormat() find another. That path
// comes back here through step(), this time with an offered entry, so the recursion ends.
void DamTransSerDlgC::showFormat()
{
    if (m_formats.empty())
    {
        m_formatText.clear();
        m_formatField->setItemText(0, &m_formatText);
        return;
    }
    if (!offered(m_current))
    {
        nextFormat();
        return;
    }
    m_formatText.format("%s", m_formats[m_current].name);
    m_formatField->setItemText(0, &m_formatText);
    // GSI gives the mask and GSI adgets state 0, any other format state 2.
    const std::int32_t state = m_formats[m_current].index == TRANSSER_GSI ? 0 : 2;
    for (StringAdgC* label : {m_maskLabel, m_gsiLabel})
        label->setEditState(this, state);
    for (SelectionListAdgC* list : {m_maskList, m_gsiList})
        list->setEditState(this, state);
}

// Moves to the next offered entry and wraps at both ends. With the indices 0 to 4 in the list,
// forward from 1 passes 2 (XML) and 3 (ASCII) and stops at 4.
void DamTransSerDlgC::step(bool forward)
{
    if (m_formats.empty())
        return;
    // Every entry at most once round: GSI is always offered.
    for (std::size_t n = 0; n < m_formats.size(); ++n)
    {
        if (forward)
            m_current = m_current + 1 >= m_formats.size() ? 0 : m_current + 1;
        else
            m_current = m_current == 0 ? m_formats.size() - 1 : m_current - 1;
        if (offered(m_current))
            break;
    }
    // This test must stay: showFormat() calls nextFormat() for an entry that is not offered, so
    // without it a list with nothing to offer would make the two call each other endlessly.
    if (offered(m_current))
        showFormat();
}

void DamTransSerDlgC::nextFormat()
{
    step(true);
}

void DamTransSerDlgC::previousFormat()
{
    step(false);
}

// Selects the format by index but remembers it by name, the key that buildFormatList() searches
// for.
void DamTransSerDlgC::storeSelection()
{
    if (m_current >= m_formats.size())
        return;
    FormatListC list(false);
    list.selectFormat(m_formats[m_current].index);
    devSetSysAscii(TEXT_LAST_SERIAL_FORMAT, m_formats[m_current].name);
}

// The status dialog is given the application and the job flag, not the format or the GSI options.
// These are therefore stored before it is created.
CommandC* DamTransSerDlgC::startTransfer()
{
    storeSelection();
    countProgramUse(TRANSSER_TRANSFER_USE);
    if (m_current < m_formats.size() && m_formats[m_current].index == TRANSSER_GSI)
    {
        const std::uint16_t item = m_maskList->getSelection();
        // Items 0 and 1 give the mask of the same number, any other selection gives 2.
        const short mask = item == 0 ? 0 : item == 1 ? 1 : 2;
        if (mask != m_mask)
            devSetStatus(STATUS_GSI_MASK, mask);
        const short gsi16 = m_gsiList->getSelection() == 0 ? 0 : 1;
        // Compares with the value as it was read, so a stored 3 with item 1 chosen is written
        // again as 1.
        if (gsi16 != m_gsi16)
            devSetStatus(STATUS_GSI_16, gsi16);
    }
    auto* replaceBy = new DlgCmdC();
    replaceBy->setOperation(new DamExpSerStsDlgC(m_application, m_allJobs), DLG_OP_REPLACE);
    return replaceBy;
}

CommandC* DamTransSerDlgC::close()
{
    auto* pop = new DlgCmdC();
    pop->setOperation(nullptr, DLG_OP_CLOSE);
    return pop;
}

// Steps only for a command whose target is the format field, and leaves the command itself as it
// came.
void DamTransSerDlgC::onKey(std::int32_t keyCode, CommandC*& command)
{
    if ((keyCode == KEY_LEFT || keyCode == KEY_RIGHT) && command != nullptr && command->getTarget() == m_formatField)
        step(keyCode == KEY_RIGHT);
}

// Only the two softkeys lead to an action. Other user commands, such as one from the format field,
// end as null, while null and the remaining kinds go to the base class.
void DamTransSerDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    if (command->getTarget() == m_softkeys)
    {
        const std::int16_t softkey = m_softkeys->getPressedSoftkey();
        if (softkey == SOFTKEY_BACK)
            replace(command, close());
        else if (softkey == SOFTKEY_CONTINUE)
            replace(command, startTransfer());
        else
            replace(command, nullptr);
        return;
    }
    replace(command, nullptr);
}
