/*
 * Shows one recorded point at a time through fields bound to this object's members, and handles
 * the softkeys for leaving and deleting. The record's id supplies chainage and offset through
 * showPointId(); browsing and deletion come from the base class. The adgets keep pointers to the
 * members, so changing a member changes what its field has to show.
 */
#include "app/programs/iproad/RodPointListDlgC.h"

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/programs/iproad/RodDataC.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "platform/CoreTypes.h"

RodPointListDlgC::RodPointListDlgC(const IdsT& ids, FSIpRoadIteratorC& records, std::uint8_t itemType,
                                   std::size_t counterLimit)
    : RodBrowserDlgC(ids.dialog, records, itemType, counterLimit), m_offset(INVALID_DOUBLE), m_height(INVALID_DOUBLE),
      m_ids(ids), m_command(static_cast<std::uint16_t>(ids.dialog), -1)
{
    m_counterField = new StringAdgC(ids.counter, &m_counterText, nullptr);
    m_list = new SelectionListAdgC(ids.chainageList);
    m_list->addItemText(&m_nameText, nullptr);
    m_offsetField = new DistanceAdgC(ids.offset, &m_offset, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(ids.height, &m_height, nullptr, 0, INVALID_DOUBLE);
    m_textField = new StringAdgC(ids.text, &m_text, nullptr);
    m_softkeys = new SoftkeysAdgC(ids.softkeyBar);
    for (std::int16_t id : {ids.backSoftkey, ids.deleteSoftkey, ids.deleteAllSoftkey})
        m_softkeys->addSoftkey(id, &m_command);
    // Named with its class because a virtual call in a constructor would not reach a derived
    // override anyway.
    RodPointListDlgC::clearShown();
}

RodPointListDlgC::~RodPointListDlgC()
{
    // Comes before the deletes, while the adgets still exist.
    hide();
    delete m_softkeys;
    delete m_textField;
    delete m_heightField;
    delete m_offsetField;
    delete m_list;
    delete m_counterField;
}

bool RodPointListDlgC::areAdgetsUsable() const
{
    return m_counterField->isUsable() && m_list->isUsable() && m_offsetField->isUsable() &&
           m_heightField->isUsable() && m_textField->isUsable() && m_softkeys->isUsable();
}

void RodPointListDlgC::clearShown()
{
    m_nameText.clear();
    m_text.clear();
    m_offset = INVALID_DOUBLE;
    m_height = INVALID_DOUBLE;
}

// The offset goes straight into its field's member, while the chainage becomes text: 125.5 shows
// as "125.500".
void RodPointListDlgC::showPointId(const char* pointId)
{
    double chainage = 0.0;
    RodDataC::unpackRodPointId(pointId, chainage, m_offset);
    m_nameText.format("%.3lf", chainage);
}

// Commands from other senders pass unchanged. Only back answers the dialog; both deletions end in
// a no-operation, so the list stays open.
void RodPointListDlgC::onCommand(CommandC*& command)
{
    if (command->getTarget() != m_softkeys)
        return;
    const std::int16_t pressed = m_softkeys->getPressedSoftkey();
    if (pressed == m_ids.backSoftkey)
    {
        answer(command, VALUE_BACK);
    }
    else if (pressed == m_ids.deleteSoftkey)
    {
        deleteShownRecord();
        rodReplaceWithNop(command);
    }
    else if (pressed == m_ids.deleteAllSoftkey)
    {
        deleteAllRecords();
        rodReplaceWithNop(command);
    }
}
