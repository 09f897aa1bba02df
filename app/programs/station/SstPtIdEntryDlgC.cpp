/*
 * Takes a station point id and starts a point search with it or with a wildcard. ENTER and the
 * softkeys send the dialog's closing command, but here it serves as a signal: startSearch()
 * deletes it and puts an ApplCmdC, or a NopCmdC when no search is possible, in its place. A table
 * row per softkey settles how the search is started, and the getters tell the program afterwards
 * which kind was asked for.
 */
#include "app/programs/station/SstPtIdEntryDlgC.h"

#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/PointIds.h"
#include "app/services/PointLookupC.h"

namespace
{
constexpr std::int32_t SSTPTID_FILTER_KIND = 1;

struct SstPtIdSearchRowT
{
    std::int16_t softkey;
    bool wildcard;
    std::int32_t kind;
    bool optionFlag;
};

// The row order is also the order in which the softkeys join the bar. The kind does not go to the
// lookup; it is kept for getSearchKind().
const SstPtIdSearchRowT SSTPTID_SEARCHES[] = {
    {SstPtIdEntryDlgC::KEY_FIND, false, 2, false},
    {SstPtIdEntryDlgC::KEY_LIST, true, 3, false},
    {SstPtIdEntryDlgC::KEY_PICK, false, 1, true},
};
}  // namespace

SstPtIdEntryDlgC::SstPtIdEntryDlgC(const FixStringT& pointId, std::uint8_t applicationCode, PointLookupC* lookup)
    : UserDialogAdgC(DIALOG_ID), m_pointId(pointId), m_lastUsableId(pointId), m_lookup(lookup),
      m_applicationCode(applicationCode), m_searchKind(0), m_searchStarted(0), m_closeCommand(DIALOG_ID)
{
    m_closeCommand.setOperation(this, DLG_OP_CLOSE);
    m_pointIdField = new PointNoAdgC(POINT_ID_FIELD, &m_pointId, &m_closeCommand);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (const SstPtIdSearchRowT& row : SSTPTID_SEARCHES)
        m_softkeys->addSoftkey(row.softkey, &m_closeCommand);
}

SstPtIdEntryDlgC::~SstPtIdEntryDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_pointIdField;
}

void SstPtIdEntryDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_DLG && command->getValue() == DIALOG_ID)
    {
        // ENTER on the id searches as the first softkey does.
        const std::int16_t key =
            command->getTarget() == m_softkeys ? m_softkeys->getPressedSoftkey() : static_cast<std::int16_t>(KEY_FIND);
        startSearch(key, command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

bool SstPtIdEntryDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND;
}

void SstPtIdEntryDlgC::activate()
{
    // A new activation forgets the earlier search start, while m_searchKind keeps its last value.
    m_searchStarted = 0;
    UserDialogAdgC::activate();
}

void SstPtIdEntryDlgC::startSearch(std::int16_t softkey, CommandC*& command)
{
    const SstPtIdSearchRowT* row = nullptr;
    for (const SstPtIdSearchRowT& r : SSTPTID_SEARCHES)
        if (r.softkey == softkey)
            row = &r;
    delete command;
    command = nullptr;
    if (row == nullptr || m_lookup == nullptr)
    {
        command = new NopCmdC();
        command->setTarget(this);
        return;
    }
    command = new ApplCmdC();
    // m_lastUsableId changes only for an id that passes the check; until then it holds the id
    // given to the constructor.
    if (checkPointIdUsable(m_pointId, false))
        m_lastUsableId.assign(m_pointId);
    FixStringT text;
    // With "12" entered, KEY_FIND searches for "12" with kind 2, KEY_LIST for "*" with kind 3.
    if (row->wildcard)
        text.assignNarrow("*");
    else
        text.assign(m_pointId);
    m_lookup->startSearch(command, text, m_applicationCode, false, SSTPTID_FILTER_KIND, row->optionFlag, false);
    // Should the command be null after the lookup's call, a NopCmdC stands in, since the next line
    // needs an object.
    if (command == nullptr)
        command = new NopCmdC();
    command->setTarget(this);
    m_searchStarted = 1;
    m_searchKind = row->kind;
}
