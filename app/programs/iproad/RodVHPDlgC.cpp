/*
 * Shows one stored principal point at a time and lets the user act on it from three softkeys. The
 * fields are built on the addresses of this object's texts and doubles, so showRecord fills them
 * by copying a loaded point into those members, and clearShown puts the members back to their
 * empty look. A softkey press arrives in onCommand, which either answers the command or does the
 * work on the spot and turns the command into a no-op.
 */
#include "app/programs/iproad/RodVHPDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/programs/iproad/RodApplC.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "app/programs/iproad/RodEHIDlgC.h"
#include "app/storage/FSPrincipalPTC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

RodVHPDlgC::RodVHPDlgC(RodApplC* application)
    : RodBrowserDlgC(DIALOG_ID, m_points, FS_ITEM_IP_ROAD_PRINCIPAL_POINT, 5), m_first(INVALID_DOUBLE),
      m_second(INVALID_DOUBLE), m_application(application), m_command(static_cast<std::uint16_t>(DIALOG_ID), -1)
{
    m_counterField = new StringAdgC(COUNTER, &m_counterText, nullptr);
    m_list = new SelectionListAdgC(NAME_LIST);
    m_list->addItemText(&m_nameText, nullptr);
    m_typeField = new StringAdgC(TYPE, &m_typeText, nullptr);
    m_radiusField = new StringAdgC(RADIUS, &m_radiusText, nullptr);
    m_firstField = new CoordinateAdgC(FIRST, &m_first, nullptr, 0, INVALID_DOUBLE);
    m_secondField = new CoordinateAdgC(SECOND, &m_second, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // The three softkeys share one command, so the command alone does not tell which was pressed;
    // onCommand asks the bar.
    for (std::int16_t id : {ENTRY_SOFTKEY, CHECK_SOFTKEY, DELETE_SOFTKEY})
        m_softkeys->addSoftkey(id, &m_command);
    clearShown();
}

RodVHPDlgC::~RodVHPDlgC()
{
    // Hidden before its fields are deleted, so the dialog is not on show with deleted fields.
    hide();
    delete m_softkeys;
    delete m_secondField;
    delete m_firstField;
    delete m_radiusField;
    delete m_typeField;
    delete m_list;
    delete m_counterField;
}

bool RodVHPDlgC::areAdgetsUsable() const
{
    return m_counterField->isUsable() && m_list->isUsable() && m_typeField->isUsable() && m_radiusField->isUsable() &&
           m_firstField->isUsable() && m_secondField->isUsable() && m_softkeys->isUsable();
}

void RodVHPDlgC::clearShown()
{
    m_nameText.clear();
    m_typeText.clear();
    m_radiusText.format("--------.---");
    m_first = INVALID_DOUBLE;
    m_second = INVALID_DOUBLE;
}

// The load comes first: if it fails, the members still hold what they held before and the caller
// gets false.
bool RodVHPDlgC::showRecord(const FSRecordRefT& ref)
{
    FSPrincipalPTC point;
    if (!point.load(ref))
        return false;
    m_nameText.format("%s", point.getPointId());
    m_radiusText.format("%.3lf", point.getValue3());
    const std::int32_t kind = point.getElementKind();
    // Kinds 0 to 3 map to consecutive texts, so kind 2 loads 13565 + 2 = 13567. A kind outside
    // that range leaves the text empty instead of loading an unrelated one.
    if (kind >= 0 && kind <= 3)
        m_typeText.loadText(static_cast<TEXT_ID>(FIRST_KIND_TEXT + kind));
    else
        m_typeText.clear();
    // The order is crossed on purpose of the fields: the first shows value 2, the second value 1.
    m_first = point.getValue2();
    m_second = point.getValue1();
    m_jobName.format("%s", point.getOwnJobName());
    return true;
}

void RodVHPDlgC::onCommand(CommandC*& command)
{
    // Commands from other fields pass through unchanged.
    if (command->getTarget() != m_softkeys)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case ENTRY_SOFTKEY:
        answer(command, VALUE_ENTRY);
        return;
    case CHECK_SOFTKEY:
        rodShowAlignmentCheck(m_application);
        rodReplaceWithNop(command);
        return;
    case DELETE_SOFTKEY:
        deleteShownRecord();
        rodReplaceWithNop(command);
        return;
    default:
        return;
    }
}
