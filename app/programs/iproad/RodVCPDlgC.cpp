/*
 * Shows the job's fixed points through the browsing base class. The base works on m_points; this
 * class opens that iterator, loads a record into the bound members and blanks them. The softkeys
 * either answer with VALUE_ENTRY or have the base delete the shown point.
 */
#include "app/programs/iproad/RodVCPDlgC.h"

#include <string>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

// m_points is passed to the base before it is constructed, so the base constructor may only keep
// the reference and must not use the iterator yet.
RodVCPDlgC::RodVCPDlgC()
    : RodBrowserDlgC(DIALOG_ID, static_cast<FSItemIteratorC&>(m_points), FS_ITEM_FIXED_POINT, 5),
      m_northing(INVALID_DOUBLE), m_easting(INVALID_DOUBLE), m_height(INVALID_DOUBLE),
      m_command(static_cast<std::uint16_t>(DIALOG_ID), -1)
{
    m_pattern.clear();
    m_counterField = new StringAdgC(COUNTER, &m_counterText, nullptr);
    m_list = new SelectionListAdgC(ID_LIST);
    m_list->addItemText(&m_nameText, nullptr);
    m_northingField = new CoordinateAdgC(NORTHING, &m_northing, nullptr, 0, INVALID_DOUBLE);
    m_eastingField = new CoordinateAdgC(EASTING, &m_easting, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(HEIGHT, &m_height, nullptr, 0, INVALID_DOUBLE);
    m_codeField = new StringAdgC(CODE, &m_code, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (std::int16_t id : {NEW_SOFTKEY, DELETE_SOFTKEY})
        m_softkeys->addSoftkey(id, &m_command);
    clearShown();
}

RodVCPDlgC::~RodVCPDlgC()
{
    hide();
    delete m_softkeys;
    delete m_codeField;
    delete m_heightField;
    delete m_eastingField;
    delete m_northingField;
    delete m_list;
    delete m_counterField;
}

bool RodVCPDlgC::areAdgetsUsable() const
{
    return m_counterField->isUsable() && m_list->isUsable() && m_northingField->isUsable() &&
           m_eastingField->isUsable() && m_heightField->isUsable() && m_codeField->isUsable() &&
           m_softkeys->isUsable();
}

bool RodVCPDlgC::openRecords(const char* job)
{
    // Held in a local so that the characters stay alive during the call.
    const std::string pattern = rodNarrow(m_pattern);
    return m_points.openWithPattern(job, pattern.c_str());
}

void RodVCPDlgC::clearShown()
{
    m_nameText.clear();
    m_code.clear();
    m_northing = INVALID_DOUBLE;
    m_easting = INVALID_DOUBLE;
    m_height = INVALID_DOUBLE;
}

// Takes over a record only if it is a fixed point that loads; on false the shown members are
// unchanged.
bool RodVCPDlgC::showRecord(const FSRecordRefT& ref)
{
    if (ref.type != FS_ITEM_FIXED_POINT)
        return false;
    FSFixedPointC point;
    if (!point.load(ref))
        return false;
    // The id goes through "%s" so that a percent sign in it is text, not a format.
    m_nameText.format("%s", point.getPointId());
    m_code.format("%s", point.getCode());
    m_northing = point.getNorthing();
    m_easting = point.getEasting();
    m_height = point.getHeight();
    m_jobName.format("%s", point.getJobName());
    return true;
}

void RodVCPDlgC::onCommand(CommandC*& command)
{
    if (command->getTarget() != m_softkeys)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case NEW_SOFTKEY:
        answer(command, VALUE_ENTRY);
        return;
    // Deleting stays in this dialog, so the command is used up; a new point instead answers the
    // dialog.
    case DELETE_SOFTKEY:
        deleteShownRecord();
        rodReplaceWithNop(command);
        return;
    default:
        return;
    }
}
