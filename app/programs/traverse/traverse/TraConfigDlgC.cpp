/*
 * Edits a private copy of the traverse configuration. The constructor loads that copy from the
 * job, and configToDialog puts its values into the members and lists that the adgets show. The
 * adgets share one command object, so filterCommand tells them apart by the id of the command's
 * target. Texts are checked and taken over as they are committed, while the lists and the
 * tolerance wait for Continue, which gathers everything, stores it and answers the caller.
 */
#include "app/programs/traverse/traverse/TraConfigDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/UserDlgCmdC.h"
#include "platform/CoreTypes.h"

namespace
{
// What a record and a system text can hold: 16 characters of 8 bits.
bool traConfigFits(const FixStringT& text)
{
    if (text.length() > TraConfigDlgC::MAX_TEXT)
        return false;
    // The limit is per character: 0xFF still passes, 0x100 is refused.
    for (std::uint32_t i = 0; i < text.length(); ++i)
        if (text.data()[i] > 0xFF)
            return false;
    return true;
}
} // namespace

TraConfigDlgC::TraConfigDlgC() : CommonBaseDlgC(DIALOG_ID), m_command(CMD_KIND_USER, 0), m_tolerance(INVALID_DOUBLE)
{
    m_config.loadFromJob();
    // The adgets are given pointers to members of this dialog, so those members must outlive them.
    for (int i = 0; i < 3; ++i)
        m_textFields[i] = new StringAdgC(static_cast<std::int16_t>(ID_FIELD + i), &m_texts[i], &m_command);
    m_orderList = new SelectionListAdgC(ORDER_LIST);
    for (int i = 0; i < 3; ++i)
        m_orderList->addItemTextId(static_cast<TEXT_ID>(TEXT_FIRST_ORDER + i), &m_command);
    m_setsList = new SelectionListAdgC(SETS_LIST);
    // Index 0 shows "1" and index 9 shows "10": a selection is always the number of sets less one.
    for (int i = 0; i < 10; ++i)
    {
        m_setCounts[i].format("%d", i + 1);
        m_setsList->addItemText(&m_setCounts[i], &m_command);
    }
    m_checkList = new SelectionListAdgC(CHECK_LIST);
    m_checkList->addItemTextId(TEXT_ON, &m_command);
    m_checkList->addItemTextId(TEXT_OFF, &m_command);
    m_toleranceLabel.loadText(TEXT_TOLERANCE);
    m_labelField = new StringAdgC(TOLERANCE_LABEL, &m_toleranceLabel, nullptr);
    m_labelField->setAlignment(StringAdgC::ALIGN_LEFT);
    m_toleranceField = new AngleAdgC(TOLERANCE_FIELD, &m_tolerance, &m_command, 0);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_CONTINUE, &m_command);
    // Replaces the invalid tolerance set in the initializer list, and needs the three lists to
    // exist.
    configToDialog();
}

TraConfigDlgC::~TraConfigDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_toleranceField;
    delete m_labelField;
    delete m_checkList;
    delete m_setsList;
    delete m_orderList;
    for (StringAdgC* field : m_textFields)
        delete field;
}

void TraConfigDlgC::activate()
{
    DialogAdgC::activate();
    configToDialog();
    // Must follow configToDialog, because it reads the selection of the check list that was just
    // set.
    updateToleranceFields();
}

void TraConfigDlgC::configToDialog()
{
    m_texts[0] = m_config.getTraverseId();
    m_texts[1] = m_config.getDescription();
    m_texts[2] = m_config.getObserver();
    m_tolerance = m_config.getSetTolerance();
    const std::uint16_t sets = m_config.getNumberOfSets();
    // Three sets select index 2; a count outside 1 to 10, such as 0 or 12, falls back to index 0,
    // one set.
    m_setsList->setSelectionAndInitial(static_cast<std::uint16_t>(sets >= 1 && sets <= 10 ? sets - 1 : 0));
    const std::int32_t order = m_config.getOrder();
    m_orderList->setSelectionAndInitial(static_cast<std::uint16_t>(order >= 0 && order <= 2 ? order : 0));
    // Index 0 is the "on" text and 1 the "off" text, in the order the constructor added them.
    m_checkList->setSelectionAndInitial(m_config.getCheckSets() ? 0 : 1);
}

void TraConfigDlgC::updateToleranceFields()
{
    // With the check off the tolerance is not asked for.
    const std::int32_t state = m_checkList->getSelectedTextId() == TEXT_OFF ? 1 : 0;
    m_labelField->setEditState(this, state);
    m_toleranceField->setEditState(this, state);
}

void TraConfigDlgC::dialogToConfig()
{
    // Runs the texts through the same check as a commit, so a refused one leaves the
    // configuration's text as it was.
    for (int i = 0; i < 3; ++i)
        onTextCommitted(i);
    // An invalid or negative tolerance is passed over and the configured one stays; zero is
    // accepted.
    if (m_tolerance < INVALID_DOUBLE && m_tolerance >= 0.0)
        m_config.setSetTolerance(m_tolerance);
    m_config.setNumberOfSets(static_cast<std::uint16_t>(m_setsList->getSelection() + 1));
    m_config.setOrder(m_orderList->getSelection());
    m_config.setCheckSets(m_checkList->getSelectedTextId() == TEXT_ON);
}

void TraConfigDlgC::onTextCommitted(int field)
{
    const FixStringT inForce[] = {m_config.getTraverseId(), m_config.getDescription(), m_config.getObserver()};
    FixStringT& typed = m_texts[field];
    // Only field 0, the traverse id, must not be empty; description and observer may be cleared.
    const bool refused = !traConfigFits(typed) || (field == 0 && typed.isEmpty());
    if (refused)
    {
        // A text that does not fit is named by the beep and the text in
        // force shown again; an empty id simply shows the one in force.
        if (!typed.isEmpty())
            devBeepAlarm();
        typed = inForce[field];
        return;
    }
    if (field == 0)
        m_config.setTraverseId(typed);
    else if (field == 1)
        m_config.setDescription(typed);
    else
        m_config.setObserver(typed);
}

CommandC* TraConfigDlgC::accept()
{
    // Has to come before the store, which writes what m_config holds.
    dialogToConfig();
    m_config.store();
    auto* answer = new UserDlgCmdC(0, ANSWER_DONE);
    answer->setTarget(this);
    return answer;
}

void TraConfigDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const auto* from = dynamic_cast<const AdgetC*>(command->getTarget());
    // A target that is no adget gives id 0, which matches none of the branches below.
    const std::int16_t id = from != nullptr ? from->getId() : 0;
    // The incoming command ends here, so the caller gets null back unless Continue puts an answer
    // in its place.
    delete command;
    command = nullptr;
    if (id == SOFTKEY_BAR)
    {
        if (m_softkeys->getPressedSoftkey() == KEY_CONTINUE)
            command = accept();
        return;
    }
    // The three field ids are consecutive: 17032 less 17031 gives index 1, the description.
    if (id >= ID_FIELD && id <= OBSERVER_FIELD)
        onTextCommitted(id - ID_FIELD);
    else if (id == CHECK_LIST)
        updateToleranceFields();
    else if (id == TOLERANCE_FIELD && !(m_tolerance < INVALID_DOUBLE && m_tolerance >= 0.0))
        m_tolerance = m_config.getSetTolerance();
}
