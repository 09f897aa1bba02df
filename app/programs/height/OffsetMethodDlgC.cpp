/*
 * Gives the offset dialogs their common frame: instrument settings saved and restored, event
 * routing, and the path from a result to a stored point. Keys and measurement events go through
 * handleEvent, to the fields and then, if no command came back, to the shared keys or
 * onAngleUpdate. Softkey commands are caught in filterCommand and passed to the derived dialog's
 * onSoftkey. recordShown stores a point and answers the program. activate and deactivate work as a
 * pair, sharing the saved reflector height and offset flag.
 */
#include "app/programs/height/OffsetMethodDlgC.h"

#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/height/ChineseOffsetMeasureApplC.h"
#include "app/programs/height/OCNErrInfoC.h"
#include "app/programs/height/OCNRecResultC.h"
#include "app/programs/height/HipTargetStore.h"
#include "app/programs/height/OffsetDialogKeys.h"
#include "app/services/InfoRs232DlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short OFFMETHOD_REFLECTOR_HEIGHT = 87;
constexpr unsigned short OFFMETHOD_OFFSETS_ACTIVE = 168;
constexpr unsigned short OFFMETHOD_SERIAL = 76;
constexpr unsigned short OFFMETHOD_DISTANCE_MEASURED = 160;
constexpr unsigned short OFFMETHOD_STATION[3] = {84, 85, 86};
constexpr unsigned short OFFMETHOD_INSTRUMENT_HEIGHT = 88;
} // namespace

OffsetMethodDlgC::OffsetMethodDlgC(std::int16_t dialogId, ChineseOffsetMeasureApplC* application,
                                   std::int16_t pointField, std::int16_t softkeyBar)
    : UserDialogAdgC(dialogId), m_app(application), m_command(0, -1), m_savedReflectorHeight(0.0),
      m_savedOffsetFlag(0)
{
    // The field is given the addresses of the id and command members, which live until after the
    // destructor has deleted it.
    m_pointField = new PointNoAdgC(pointField, &m_pointId, &m_command);
    m_pointField->addOptions(1);
    m_softkeys = new SoftkeysAdgC(softkeyBar);
    clearDistanceMeasurement();
}

OffsetMethodDlgC::~OffsetMethodDlgC()
{
    hide();
    devSetSysValue(OFFMETHOD_REFLECTOR_HEIGHT, m_savedReflectorHeight, false);
    delete m_softkeys;
    delete m_pointField;
}

bool OffsetMethodDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_pointField->isUsable() && m_softkeys->isUsable() && fieldsUsable() &&
           getKind() == KIND;
}

double OffsetMethodDlgC::readValue(unsigned short id, std::int32_t relation)
{
    double display = 0.0;
    double value = INVALID_DOUBLE;
    getSysValueOrInvalid(id, static_cast<VALUE_RELATION>(relation), display, value);
    return value;
}

void OffsetMethodDlgC::activate()
{
    // Every measurement of these dialogs aims at the point itself.
    m_savedReflectorHeight = readValue(OFFMETHOD_REFLECTOR_HEIGHT, VALUE_CURRENT);
    // The old height must be saved before this line; a second activate without a deactivate
    // between them would save this 0.0 instead.
    devSetSysValue(OFFMETHOD_REFLECTOR_HEIGHT, 0.0, false);
    m_savedOffsetFlag = devGetStatusOr(OFFMETHOD_OFFSETS_ACTIVE, 0);
    devSetStatus(OFFMETHOD_OFFSETS_ACTIVE, 0);
    char id[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(11, id) != 0)
        id[0] = '\0';
    m_pointId.assignNarrow(id);
    devMeasAngle();
    clearResults();
    UserDialogAdgC::activate();
}

void OffsetMethodDlgC::deactivate()
{
    devSetSysValue(OFFMETHOD_REFLECTOR_HEIGHT, m_savedReflectorHeight, false);
    devSetStatus(OFFMETHOD_OFFSETS_ACTIVE, m_savedOffsetFlag);
    UserDialogAdgC::deactivate();
}

ChineseOSTCoordPointC OffsetMethodDlgC::readStation()
{
    double values[3] = {INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE};
    for (int i = 0; i < 3; ++i)
    {
        double display = 0.0;
        // Failure is told by the return value, so whatever the call left in the variable is
        // replaced by the missing mark.
        if (getSysValueRetry(OFFMETHOD_STATION[i], VALUE_CURRENT, display, values[i]) != 0)
            values[i] = INVALID_DOUBLE;
    }
    // A missing station height stays missing: the result then has no
    // height, and the station's value is left for the programs that own it.
    double display = 0.0;
    double instrument = INVALID_DOUBLE;
    if (devGetSysValue(OFFMETHOD_INSTRUMENT_HEIGHT, VALUE_CURRENT, display, instrument) != 0)
        instrument = INVALID_DOUBLE;
    return ChineseOSTCoordPointC(values[0], values[1], values[2], instrument);
}

OffsetMethodDlgC::StoreT OffsetMethodDlgC::storeResult(double easting, double northing, double height,
                                                       const FixStringT* code)
{
    // The return comes before storeHipTarget, so with serial output the point id and text 11 stay
    // as they are.
    if (devGetStatusOr(OFFMETHOD_SERIAL, 0) != 0)
    {
        // Records go to the serial interface: the point is neither stored
        // nor sent, and the box says so.
        InfoRs232DlgC box;
        box.run();
        return STORE_SERIAL;
    }
    if (!storeHipTarget(m_pointId, code, easting, northing, height, PROGRAM_CODE))
        return STORE_FAILED;
    // activate reads text 11, so the next dialog starts with the id left by this store.
    setPointIdText(m_pointId, 0);
    return STORE_DONE;
}

void OffsetMethodDlgC::showRecorded(StoreT stored)
{
    if (stored != STORE_DONE)
        return;
    OCNRecResultC box;
    box.run();
}

void OffsetMethodDlgC::recordShown(CommandC*& command, double easting, double northing, double height,
                                   const FixStringT* code)
{
    // A store is tried only when status 160 equals 1; a status that cannot be read counts as 0 and
    // gives STORE_FAILED.
    const StoreT stored = devGetStatusOr(OFFMETHOD_DISTANCE_MEASURED, 0) == 1
                              ? storeResult(easting, northing, height, code)
                              : STORE_FAILED;
    if (stored == STORE_FAILED)
    {
        // A failure stays in the dialog: the no-operation replaces the softkey command, so the
        // program gets no end value.
        nop(command);
        OCNErrInfoC box;
        box.run();
        return;
    }
    // STORE_SERIAL comes here too: showRecorded stays silent, since storeResult has shown its box,
    // and the program still gets value 13.
    showRecorded(stored);
    answer(command, VALUE_END);
}

void OffsetMethodDlgC::answer(CommandC*& command, std::int32_t value)
{
    // The old command is deleted, so callers must not hold on to it. With this dialog as its
    // target, the new one is not mistaken for a softkey command in filterCommand.
    delete command;
    command = new UserDlgCmdC(0, value);
    command->setTarget(this);
}

void OffsetMethodDlgC::nop(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}

bool OffsetMethodDlgC::onOwnKey(std::int32_t)
{
    return false;
}

void OffsetMethodDlgC::onKey(std::int32_t code, CommandC*& command)
{
    handleOffsetDialogKey(code, PROGRAM_CODE, PROGRAM_CODE, m_app, command);
}

void OffsetMethodDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const bool measurement = key == nullptr && event != nullptr && event->getType() == UI_EVENT_MEASUREMENT;
    if (key == nullptr && !measurement)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // A key of the dialog's own comes before the fields' editors.
    if (key != nullptr && command == nullptr && onOwnKey(key->getKeyCode()))
        command = new NopCmdC();
    else if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    // A key used by onOwnKey or turned into a command by a field already has its command here, so
    // escape or a user key gets its shared meaning only when neither did.
    if (command == nullptr)
    {
        if (key != nullptr)
        {
            onKey(key->getKeyCode(), command);
        }
        else
        {
            onAngleUpdate();
            command = new NopCmdC();
        }
    }
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void OffsetMethodDlgC::filterCommand(CommandC*& command)
{
    // Commands are told apart by target: those of the softkey bar go to onSoftkey, which has the
    // last word on them, as the base filter is skipped.
    if (command != nullptr && command->getKind() == CMD_KIND_USER_DLG && command->getTarget() == m_softkeys)
    {
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}
