#include "app/programs/iproad/RodSRPDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/programs/iproad/RodDataC.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "app/storage/FSStoResultC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
// Counters up to "9999/9999" still fit the field.
constexpr std::size_t RODSRP_COUNTER_LIMIT = 9;
} // namespace

RodSRPDlgC::RodSRPDlgC(RodApplC*)
    : RodBrowserDlgC(DIALOG_ID, m_results, FS_ITEM_IP_ROAD_STAKE_RESULT, RODSRP_COUNTER_LIMIT),
      m_offset(INVALID_DOUBLE), m_first(INVALID_DOUBLE), m_second(INVALID_DOUBLE), m_height(INVALID_DOUBLE), m_command(static_cast<std::uint16_t>(DIALOG_ID), -1)
{
    m_counterField = new StringAdgC(COUNTER, &m_counterText, nullptr);
    m_list = new SelectionListAdgC(CHAINAGE_LIST);
    m_list->addItemText(&m_nameText, nullptr);
    m_firstField = new CoordinateAdgC(FIRST, &m_first, nullptr, 0, INVALID_DOUBLE);
    m_secondField = new CoordinateAdgC(SECOND, &m_second, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(HEIGHT, &m_height, nullptr, 0, INVALID_DOUBLE);
    m_textField = new StringAdgC(TEXT, &m_text, nullptr);
    m_offsetField = new DistanceAdgC(OFFSET, &m_offset, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (std::int16_t id : {BACK_SOFTKEY, DELETE_SOFTKEY, DELETE_ALL_SOFTKEY})
        m_softkeys->addSoftkey(id, &m_command);
    clearShown();
}

RodSRPDlgC::~RodSRPDlgC()
{
    hide();
    delete m_softkeys;
    delete m_offsetField;
    delete m_textField;
    delete m_heightField;
    delete m_secondField;
    delete m_firstField;
    delete m_list;
    delete m_counterField;
}

bool RodSRPDlgC::areAdgetsUsable() const
{
    return m_counterField->isUsable() && m_list->isUsable() && m_firstField->isUsable() &&
           m_secondField->isUsable() && m_heightField->isUsable() && m_textField->isUsable() &&
           m_offsetField->isUsable() && m_softkeys->isUsable();
}

void RodSRPDlgC::clearShown()
{
    m_nameText.clear();
    m_text.clear();
    m_offset = INVALID_DOUBLE;
    m_first = INVALID_DOUBLE;
    m_second = INVALID_DOUBLE;
    m_height = INVALID_DOUBLE;
}

bool RodSRPDlgC::showRecord(const FSRecordRefT& ref)
{
    FSStoResultC result;
    if (!result.load(ref))
        return false;
    double chainage = 0.0;
    RodDataC::unpackRodPointId(result.getPointId(), chainage, m_offset);
    m_nameText.format("%.3lf", chainage);
    // The record holds the easting first.
    m_first = result.getValue2();
    m_second = result.getValue1();
    m_height = result.getValue3();
    m_text.format("%s", result.getRemark());
    m_jobName.format("%s", result.getOwnJobName());
    return true;
}

void RodSRPDlgC::onCommand(CommandC*& command)
{
    if (command->getTarget() != m_softkeys)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case BACK_SOFTKEY:
        answer(command, VALUE_BACK);
        return;
    case DELETE_SOFTKEY:
        deleteShownRecord();
        rodReplaceWithNop(command);
        return;
    case DELETE_ALL_SOFTKEY:
        deleteAllRecords();
        rodReplaceWithNop(command);
        return;
    default:
        return;
    }
}
