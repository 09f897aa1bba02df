/*
 * Adds two coordinate fields to the shared point list dialog to show stake results. showRecord
 * loads one record into the members and clearShown blanks them; the two fields are bound to the
 * addresses of their members.
 */
#include "app/programs/iproad/RodSRPDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/storage/FSStoResultC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
// Counters up to "9999/9999" still fit the field.
constexpr std::size_t RODSRP_COUNTER_LIMIT = 9;
// Filled by position, so the entries must keep this order.
constexpr RodPointListDlgC::IdsT RODSRP_IDS = {RodSRPDlgC::DIALOG_ID, RodSRPDlgC::COUNTER, RodSRPDlgC::CHAINAGE_LIST,
                                                RodSRPDlgC::OFFSET, RodSRPDlgC::HEIGHT, RodSRPDlgC::TEXT,
                                                RodSRPDlgC::SOFTKEY_BAR, RodSRPDlgC::BACK_SOFTKEY,
                                                RodSRPDlgC::DELETE_SOFTKEY, RodSRPDlgC::DELETE_ALL_SOFTKEY};
} // namespace

RodSRPDlgC::RodSRPDlgC(RodApplC*)
    : RodPointListDlgC(RODSRP_IDS, m_results, FS_ITEM_IP_ROAD_STAKE_RESULT, RODSRP_COUNTER_LIMIT),
      m_first(INVALID_DOUBLE), m_second(INVALID_DOUBLE)
{
    m_firstField = new CoordinateAdgC(FIRST, &m_first, nullptr, 0, INVALID_DOUBLE);
    m_secondField = new CoordinateAdgC(SECOND, &m_second, nullptr, 0, INVALID_DOUBLE);
}

RodSRPDlgC::~RodSRPDlgC()
{
    // The dialog is hidden before the fields it may be showing are deleted.
    hide();
    delete m_secondField;
    delete m_firstField;
}

bool RodSRPDlgC::areAdgetsUsable() const
{
    // The own fields are asked only once the base reports its own usable.
    return RodPointListDlgC::areAdgetsUsable() && m_firstField->isUsable() && m_secondField->isUsable();
}

void RodSRPDlgC::clearShown()
{
    RodPointListDlgC::clearShown();
    m_first = INVALID_DOUBLE;
    m_second = INVALID_DOUBLE;
}

bool RodSRPDlgC::showRecord(const FSRecordRefT& ref)
{
    FSStoResultC result;
    // A failed load returns before a shown member has changed.
    if (!result.load(ref))
        return false;
    showPointId(result.getPointId());
    // The record holds the easting first.
    m_first = result.getValue2();
    m_second = result.getValue1();
    m_height = result.getValue3();
    // The "%s" keeps a percent sign in the remark from being read as a format.
    m_text.format("%s", result.getRemark());
    m_jobName.format("%s", result.getOwnJobName());
    return true;
}
