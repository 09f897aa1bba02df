/*
 * Lets the user edit three target offsets, the reflector height and the offset mode, and writes
 * them to the instrument on KEY_SET. activate() loads the values once, and the fields then work on
 * the members through the pointers they were given. Offset commits and softkeys come back as user
 * commands with the dialog's id, which filterCommand() tells apart by their target. Hardware keys
 * take another way, through handleEvent() to onKey(). Ending with ESC or starting the cylinder
 * offset does not call setOffsets().
 */
#include "app/programs/height/O3dEntryDlgC.h"

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/height/O3dOverLimDlgC.h"
#include "app/programs/height/OffsetMeasureApplC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short O3D_REFLECTOR_HEIGHT = 87;
constexpr unsigned short O3D_HORIZONTAL_DISTANCE = 32;
constexpr unsigned short O3D_OFFSET_MODE = 214;
constexpr unsigned short O3D_OFFSET_ACTIVE = 168;
// Offsets by index: system values 570, 571, 572 and their fields.
constexpr unsigned short O3D_OFFSET_VALUES[3] = {570, 571, 572};
// The ids do not run in index order: index 0 is field 5404, index 1 is 5403 and index 2 is 5405.
constexpr std::int16_t O3D_OFFSET_FIELDS[3] = {O3dEntryDlgC::OFFSET_570, O3dEntryDlgC::OFFSET_571,
                                               O3dEntryDlgC::OFFSET_572};
// The quick function that starts this entry: inside it, only a beep.
constexpr std::int32_t O3D_OWN_QUICK_FUNCTION = 5;

// Replaces a command that has been dealt with by a no-op, so the caller's pointer never refers to
// the deleted one.
void o3dNop(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}

CommandC* o3dEnd()
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}
} // namespace

// The offset fields and the softkeys share m_command, which brings their actions to
// filterCommand(). The point id and reflector height fields get no command, so their values are
// not checked here. All numbers stay INVALID_DOUBLE until the first activate().
O3dEntryDlgC::O3dEntryDlgC()
    : UserDialogAdgC(DIALOG_ID), m_reflectorHeight(INVALID_DOUBLE), m_offsets{INVALID_DOUBLE, INVALID_DOUBLE,
                                                                              INVALID_DOUBLE},
      m_accepted{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, m_firstActivation(1),
      m_command(CMD_KIND_USER, DIALOG_ID)
{
    m_pointIdField = new PointNoAdgC(POINT_ID, &m_pointId, nullptr);
    m_reflectorHeightField = new DistanceAdgC(REFLECTOR_HEIGHT, &m_reflectorHeight, nullptr, 0, 0.0);
    for (int i = 0; i < 3; ++i)
        m_offsetFields[i] = new DistanceAdgC(O3D_OFFSET_FIELDS[i], &m_offsets[i], &m_command, 0, 0.0);
    m_modeList = new SelectionListAdgC(MODE_LIST);
    // The order matters: position 0 is once and position 1 is permanent, and activate() and
    // setOffsets() translate these to status values 1 and 2.
    m_modeList->addItemTextId(ITEM_ONCE, nullptr);
    m_modeList->addItemTextId(ITEM_PERMANENT, nullptr);
    m_modeList->setSelectionAndInitial(0);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    // Relies on the key ids being consecutive, 5421 to 5423.
    for (std::int16_t key = KEY_ZERO; key <= KEY_CYLINDER; ++key)
        m_softkeys->addSoftkey(key, &m_command);
}

O3dEntryDlgC::~O3dEntryDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_modeList;
    for (DistanceAdgC* field : m_offsetFields)
        delete field;
    delete m_reflectorHeightField;
    delete m_pointIdField;
}

void O3dEntryDlgC::activate()
{
    // Later activations skip the loading, which would overwrite what the user has entered.
    if (m_firstActivation != 0)
    {
        m_firstActivation = 0;
        setNextFreePointId(m_pointId, 0, false);
        double display = 0.0;
        getSysValueOrInvalid(O3D_REFLECTOR_HEIGHT, VALUE_CURRENT, display, m_reflectorHeight);
        for (int i = 0; i < 3; ++i)
        {
            getSysValueOrInvalid(O3D_OFFSET_VALUES[i], VALUE_CURRENT, display, m_offsets[i]);
            // The loaded value counts as accepted without a range check, so a refused first entry
            // returns to it.
            m_accepted[i] = m_offsets[i];
        }
        // Only status 2 selects permanent; any other value selects once.
        m_modeList->setSelectionAndInitial(devGetStatusOr(O3D_OFFSET_MODE, 0) == 2 ? 1 : 0);
    }
    UserDialogAdgC::activate();
}

void O3dEntryDlgC::checkOffset(int index)
{
    const double value = m_offsets[index];
    // The limits themselves pass: 100.0 is accepted, while 120.0 is refused and an earlier
    // accepted 2.5 comes back.
    if (value < -OFFSET_LIMIT || value > OFFSET_LIMIT)
    {
        devBeepAlarm();
        O3dOverLimDlgC box;
        box.run();
        m_offsets[index] = m_accepted[index];
        return;
    }
    m_accepted[index] = value;
}

void O3dEntryDlgC::setOffsets()
{
    devSetSysValue(O3D_REFLECTOR_HEIGHT, m_reflectorHeight, false);
    const std::uint16_t selection = m_modeList->getSelection();
    // Position 0 gives mode 1 and position 1 gives mode 2. Any other selection gives mode 0, and
    // then status 168 below is set to 0 although the offsets have been written.
    const short mode = selection == 0 ? 1 : (selection == 1 ? 2 : 0);
    devSetStatus(O3D_OFFSET_MODE, mode);
    devOffsetDist(true, m_offsets[0], m_offsets[1], m_offsets[2]);
    devSetStatus(O3D_OFFSET_ACTIVE, mode != 0 ? 1 : 0);
    // A negative distance left from before would carry the new offsets.
    double display = 0.0;
    double distance = 0.0;
    // A failed read, or a distance of zero or more, leaves the measurement as it is.
    if (devGetSysValue(O3D_HORIZONTAL_DISTANCE, VALUE_CURRENT, display, distance) == 0 && distance < 0.0)
        clearDistanceMeasurement();
}

// Takes over the incoming command: each branch deletes it and leaves a new one in its place, be it
// a no-op, the application's end or the start of the cylinder offset.
void O3dEntryDlgC::onSoftkey(std::int16_t key, CommandC*& command)
{
    switch (key)
    {
    case KEY_ZERO:
        // The accepted copies stay: a refused value later returns to them.
        for (double& offset : m_offsets)
            offset = 0.0;
        o3dNop(command);
        return;
    case KEY_SET:
        setOffsets();
        delete command;
        command = o3dEnd();
        countProgramUse(PROGRAM_CODE);
        return;
    case KEY_CYLINDER:
        delete command;
        command = makeApplStartCommand(new OffsetMeasureApplC());
        return;
    default:
        o3dNop(command);
        return;
    }
}

// Expects a null command, as handleEvent() ensures, because it assigns without deleting. For a key
// it does not know the command stays null.
void O3dEntryDlgC::onKey(std::int32_t code, CommandC*& command)
{
    switch (code)
    {
    case KEY_ESC:
        command = o3dEnd();
        return;
    case KEY_USER1:
    case KEY_USER2:
    {
        // Counted before the function is looked up, so a press that ends in the beep below counts
        // too.
        countProgramUse(PROGRAM_CODE);
        UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
        // Without a functions object, -1 matches no own function and nothing is run, so the
        // command stays null.
        const std::int32_t function = functions != nullptr ? functions->getUserKeyFunction(code) : -1;
        if (function == O3D_OWN_QUICK_FUNCTION)
        {
            devBeepAlarm();
            command = new NopCmdC();
            return;
        }
        if (functions != nullptr)
            functions->runQuickFunction(function, PROGRAM_CODE, command);
        return;
    }
    default:
        return;
    }
}

void O3dEntryDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // The base class goes first; a key is handled here only when the base made no command of it.
    UserDialogAdgC::handleEvent(event, command);
    if (key != nullptr && command == nullptr)
    {
        onKey(key->getKeyCode(), command);
        // A target that is already set is kept; otherwise the command is given this dialog as its
        // target.
        if (command != nullptr && command->getTarget() == nullptr)
            command->setTarget(this);
    }
}

void O3dEntryDlgC::filterCommand(CommandC*& command)
{
    // Everything but this dialog's own user command, a null pointer included, is left to the base
    // class.
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    if (from == m_softkeys)
    {
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
        return;
    }
    // A commit from an offset field is checked and then, like one from an unknown source, ends as
    // a no-op.
    for (int i = 0; i < 3; ++i)
        if (from == m_offsetFields[i])
            checkOffset(i);
    o3dNop(command);
}
