/*
 * Shows the traverse adjustment records stored in the working job one point at a time, with kind,
 * coordinates and corrections. Activation gathers only the record references; a record is loaded
 * when it is stepped to, and its values go into one array that the display fields point at. The
 * left and right keys step through the points: the event handler keeps the key while the base
 * class runs, and the command filter reads it to choose the direction. Escape and the back softkey
 * lead to the result dialog, the menu softkey to the menu.
 */
#include "app/programs/traverse/secondtraverse/TrvAdjustmentDlgC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/traverse/secondtraverse/TrvApplC.h"
#include "app/programs/traverse/secondtraverse/TrvDlgSupport.h"
#include "app/programs/traverse/secondtraverse/TrvMenuDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvResultDlgC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSTrvAdjustmentC.h"
#include "app/storage/FSTypes.h"

namespace
{
void trvAdjustmentLock(AdgetC& adget)
{
    adget.setStateFlag(true);
    adget.setSecondFlag(true);
}
} // namespace

TrvAdjustmentDlgC::TrvAdjustmentDlgC(TrvApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_at(-1), m_lastKey(0), m_values{},
      m_command(DIALOG_ID, 0), m_pointList(POINT_LIST), m_kindField(KIND_FIELD, &m_kindText, nullptr),
      m_north(NORTH_FIELD, &m_values[0], nullptr, 0, INVALID_DOUBLE),
      m_east(EAST_FIELD, &m_values[1], nullptr, 0, INVALID_DOUBLE),
      m_height(HEIGHT_FIELD, &m_values[2], nullptr, 0, INVALID_DOUBLE),
      m_northCorrection(NORTH_CORRECTION, &m_values[3], nullptr, 0, INVALID_DOUBLE),
      m_eastCorrection(EAST_CORRECTION, &m_values[4], nullptr, 0, INVALID_DOUBLE),
      m_heightCorrection(HEIGHT_CORRECTION, &m_values[5], nullptr, 0, INVALID_DOUBLE),
      m_angleCorrection(ANGLE_CORRECTION, &m_values[6], nullptr, 0), m_softkeys(SOFTKEY_BAR)
{
    // The initializer list zeroes the values; this turns them into INVALID_DOUBLE, so that no zero
    // stands in for a coordinate before a point is loaded.
    clearShown();
    m_pointList.addItemText(&m_pointId, &m_command);
    for (AdgetC* field : std::initializer_list<AdgetC*>{&m_kindField, &m_north, &m_east, &m_height,
                                                        &m_northCorrection, &m_eastCorrection, &m_heightCorrection,
                                                        &m_angleCorrection})
        trvAdjustmentLock(*field);
    m_softkeys.addSoftkey(KEY_BACK, &m_command);
    m_softkeys.addSoftkey(KEY_MENU, &m_command);
}

TrvAdjustmentDlgC::~TrvAdjustmentDlgC()
{
    hide();
}

bool TrvAdjustmentDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_pointList.isUsable() && m_kindField.isUsable() && m_north.isUsable() &&
           m_east.isUsable() && m_height.isUsable() && m_northCorrection.isUsable() && m_eastCorrection.isUsable() &&
           m_heightCorrection.isUsable() && m_angleCorrection.isUsable() && m_softkeys.isUsable();
}

void TrvAdjustmentDlgC::clearShown()
{
    m_pointId.clear();
    m_kindText.clear();
    for (double& v : m_values)
        v = INVALID_DOUBLE;
}

// An index outside the list or a record that fails to load returns before anything is cleared, so
// the point shown and m_at stay as they were. Stepping therefore stops at both ends without
// wrapping.
void TrvAdjustmentDlgC::showPoint(int index)
{
    if (index < 0 || index >= static_cast<int>(m_points.size()))
        return;
    FSTrvAdjustmentC point;
    if (!point.load(m_points[static_cast<std::size_t>(index)]))
        return;
    m_at = index;
    clearShown();
    m_pointId.assignNarrow(point.getPointId());
    // Kinds 1 to 3 map to consecutive texts, so kind 3 loads TEXT_FIRST_KIND + 2. Any other kind
    // keeps the text that clearShown has just emptied.
    if (point.getKind() >= 1 && point.getKind() <= 3)
        m_kindText.loadText(static_cast<TEXT_ID>(TEXT_FIRST_KIND + point.getKind() - 1));
    m_values[0] = point.getCoordinate1();
    m_values[1] = point.getCoordinate2();
    m_values[2] = point.getCoordinate3();
    // The residuals are not stored in display order: 2, 3 and 4 belong to north, east and height,
    // while residual 1 is the angle correction and goes to the last slot.
    m_values[3] = point.getResidual2();
    m_values[4] = point.getResidual3();
    m_values[5] = point.getResidual4();
    m_values[6] = point.getResidual1();
}

void TrvAdjustmentDlgC::activate()
{
    UserDialogAdgC::activate();
    // Read once: the dialog comes back where it was after a box or another
    // application.
    if (m_at >= 0 || !m_points.empty())
        return;
    // Room for 16 characters and the terminator. A name that cannot be converted, or an empty one,
    // leaves the list empty, and the next activation tries again.
    char job[17] = {};
    if (!trvNarrow(m_application->getWorkData().jobName, job) || job[0] == '\0')
        return;
    FSItemIteratorC records;
    records.setWrapAround(false);
    if (records.startOn(FS_CONTENT_FIXPOINT, job, FS_ITEM_TRAVERSE2_ADJUSTMENT, true, false) &&
        records.getCount() > 0)
        do
        {
            FSRecordRefT ref;
            records.getCurrentRef(ref);
            if (ref.isValid())
                m_points.push_back(ref);
        } while (records.next());
    showPoint(0);
}

void TrvAdjustmentDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // Set only for the length of the base call and zeroed afterwards, so filterCommand cannot act
    // on a key from an earlier event.
    m_lastKey = key != nullptr ? key->getKeyCode() : 0;
    UserDialogAdgC::handleEvent(event, command);
    m_lastKey = 0;
    if (key == nullptr)
        return;
    CommandC* own = nullptr;
    switch (key->getKeyCode())
    {
    case KEY_ESC:
        own = trvReplaceBy(new TrvResultDlgC(m_application));
        break;
    case KEY_USER1:
    case KEY_USER2:
        own = trvUserKey(key->getKeyCode());
        break;
    default:
        return;
    }
    // For the keys handled above, whatever command the base class produced is discarded in favour
    // of the dialog's own, which may be null.
    delete command;
    command = own;
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
}

void TrvAdjustmentDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER_DLG || command->getTarget() == this)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The point list and both softkeys share m_command, so the sender is told apart by the id of
    // the command's target and, for the bar, by the softkey pressed.
    const AdgetC* from = toAdget(command->getTarget());
    const std::int16_t id = from != nullptr ? from->getId() : 0;
    if (id == SOFTKEY_BAR && m_softkeys.getPressedSoftkey() == KEY_BACK)
    {
        delete command;
        command = trvReplaceBy(new TrvResultDlgC(m_application));
        return;
    }
    if (id == SOFTKEY_BAR && m_softkeys.getPressedSoftkey() == KEY_MENU)
    {
        delete command;
        command = trvReplaceBy(new TrvMenuDlgC(m_application));
        return;
    }
    if (id == POINT_LIST && m_lastKey == KEY_LEFT)
        showPoint(m_at - 1);
    else if (id == POINT_LIST && m_lastKey == KEY_RIGHT)
        showPoint(m_at + 1);
    // Remaining commands end here as a no-op, whether or not they moved to another point.
    delete command;
    command = new NopCmdC();
}
