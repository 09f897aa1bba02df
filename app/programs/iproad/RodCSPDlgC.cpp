/*
 * Fills the point list dialog with cross-section points; stepping, counting and deleting come from
 * the base classes.
 */
#include "app/programs/iproad/RodCSPDlgC.h"

#include "app/storage/FSCssPTC.h"
#include "app/storage/FSTypes.h"

namespace
{
// Counters up to "9999/9999" still fit the field.
constexpr std::size_t RODCSP_COUNTER_LIMIT = 9;
constexpr RodPointListDlgC::IdsT RODCSP_IDS = {RodCSPDlgC::DIALOG_ID, RodCSPDlgC::COUNTER, RodCSPDlgC::CHAINAGE_LIST,
                                                RodCSPDlgC::OFFSET, RodCSPDlgC::HEIGHT, RodCSPDlgC::TEXT,
                                                RodCSPDlgC::SOFTKEY_BAR, RodCSPDlgC::BACK_SOFTKEY,
                                                RodCSPDlgC::DELETE_SOFTKEY, RodCSPDlgC::DELETE_ALL_SOFTKEY};
} // namespace

// m_points is constructed after the base class, so the base constructor may only keep the
// reference and must not open it.
RodCSPDlgC::RodCSPDlgC(RodApplC*)
    : RodPointListDlgC(RODCSP_IDS, m_points, FS_ITEM_IP_ROAD_CROSS_SECTION_POINT, RODCSP_COUNTER_LIMIT)
{
}

RodCSPDlgC::~RodCSPDlgC()
{
    // Hidden here, while m_points and the showRecord override still exist.
    hide();
}

bool RodCSPDlgC::showRecord(const FSRecordRefT& ref)
{
    FSCssPTC point;
    if (!point.load(ref))
        return false;
    showPointId(point.getPointId());
    m_height = point.getValue();
    m_text.format("%s", point.getSecondText());
    // The job name shown comes from the record itself.
    m_jobName.format("%s", point.getOwnJobName());
    return true;
}
