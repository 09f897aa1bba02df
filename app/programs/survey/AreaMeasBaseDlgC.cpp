/*
 * Provides the measuring screen shared by the area program's dialogs: point id, reflector height,
 * live and last measured values, and the keys to measure, record and search. Keys and softkeys end
 * in the same few actions, and those that yield a point call takeRecordedPoint(), which the
 * derived dialogs override. A search instead leaves a pending mark, and the next activate() passes
 * its result to takeFoundPoint(). The fields are bound to one value array by address, so reading
 * new values means writing to that array. Answers travel as commands up to AreaC, which recognises
 * the dialog by the command's target.
 */
#include "app/programs/survey/AreaMeasBaseDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/survey/AreaC.h"
#include "app/programs/survey/MaxPointsReachedDlgC.h"
#include "app/services/ErrNoDistanceDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/services/PointRecords.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short AREAMEAS_DISTANCE_CURRENT = 160;
constexpr unsigned short AREAMEAS_EDM_MODE = 161;
constexpr unsigned short AREAMEAS_REFLECTOR = 87;
constexpr std::uint8_t AREAMEAS_FNC_CODING_SUB_ID = 48;

// The value index of an adget id (4903 to 4920 without 4914).
int areaMeasIndex(std::int16_t adget)
{
    // Closes the gap that the reflector height leaves in the ids: 4903 gives 0, 4913 gives 10,
    // 4915 gives 11 and 4920 gives 16. Id 4914 must not be passed, as it would also give 10 and
    // hit the value of 4913.
    return adget < AreaMeasBaseDlgC::REFLECTOR_HEIGHT ? adget - AreaMeasBaseDlgC::HZ
                                                       : adget - AreaMeasBaseDlgC::HZ - 1;
}

// The adget ids of system values 31, 32, 33, 81, 82, 83 with relation 23.
std::int16_t areaMeasMeasuredAdget(unsigned short sysValue)
{
    switch (sysValue)
    {
    case 31:
        return 4905;
    case 32:
        return 4908;
    case 33:
        return 4911;
    case 81:
        return 4915;
    case 82:
        return 4917;
    case 83:
        return 4919;
    default:
        return 0;
    }
}

std::int16_t areaMeasLiveAdget(unsigned short sysValue)
{
    const std::int16_t measured = areaMeasMeasuredAdget(sysValue);
    // Each live field has the id after its measured one, for example 4905 and 4906, or 4915 and
    // 4916. The 0 for an unknown system value is passed through and not raised to 1.
    return measured == 0 ? 0 : static_cast<std::int16_t>(measured + 1);
}

double areaMeasRead(unsigned short id, VALUE_RELATION relation)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    getSysValueOrInvalid(id, relation, display, value);
    return value;
}
} // namespace

AreaMeasBaseDlgC::AreaMeasBaseDlgC(std::int16_t dialogId, AreaC* application)
    : UserDialogAdgC(dialogId), m_application(application),
      m_calc(application != nullptr ? &application->getCalc() : nullptr), m_searchPending(false),
      m_command(CMD_KIND_USER, 0), m_reflectorHeight(INVALID_DOUBLE)
{
    // The values are made invalid before the fields are bound to them, so that no field can pick
    // up an uninitialised number.
    for (double& v : m_values)
        v = INVALID_DOUBLE;
    m_pointIdField = new PointNoAdgC(POINT_ID, &m_pointId, &m_command);
    m_pointIdField->addOptions(1);
    m_reflectorHeightField = new DistanceAdgC(REFLECTOR_HEIGHT, &m_reflectorHeight, &m_command, 0, 0.0);
    for (std::int16_t adget = HZ; adget <= 4920; ++adget)
    {
        if (adget == REFLECTOR_HEIGHT)
            continue;
        // The field keeps this address, so m_values must stay in place for as long as the fields
        // exist.
        double* bound = &m_values[areaMeasIndex(adget)];
        LeafEdAdgC* field = nullptr;
        if (adget == HZ || adget == V)
            field = new AngleAdgC(adget, bound, nullptr, adget == HZ ? 21 : 22);
        else if (adget >= EASTING)
            field = new CoordinateAdgC(adget, bound, nullptr, 0, INVALID_DOUBLE);
        else
            field = new DistanceAdgC(adget, bound, nullptr, 0, INVALID_DOUBLE);
        m_fields[areaMeasIndex(adget)] = field;
    }
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // The standard softkeys have consecutive ids. All share m_command, so filterCommand has to ask
    // the bar which one was pressed.
    for (std::int16_t key = KEY_SEARCH_WILDCARD; key <= KEY_REC; ++key)
        addSoftkey(key);
}

AreaMeasBaseDlgC::~AreaMeasBaseDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    for (LeafEdAdgC* field : m_fields)
        delete field;
    delete m_reflectorHeightField;
    delete m_pointIdField;
}

void AreaMeasBaseDlgC::addSoftkey(std::int16_t softkey)
{
    m_softkeys->addSoftkey(softkey, &m_command);
}

bool AreaMeasBaseDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && getKind() == KIND;
}

double AreaMeasBaseDlgC::getMeasured(unsigned short sysValue) const
{
    const std::int16_t adget = areaMeasMeasuredAdget(sysValue);
    // The test for 0 matters: an unknown system value would otherwise give an index far below the
    // start of the array.
    return adget == 0 ? INVALID_DOUBLE : m_values[areaMeasIndex(adget)];
}

double AreaMeasBaseDlgC::getLive(unsigned short sysValue) const
{
    const std::int16_t adget = areaMeasLiveAdget(sysValue);
    return adget == 0 ? INVALID_DOUBLE : m_values[areaMeasIndex(adget)];
}

void AreaMeasBaseDlgC::activate()
{
    if (m_searchPending)
    {
        // The mark is cleared first, so one search result is taken once, even if a box run by
        // takeFoundPoint() should activate this dialog again.
        m_searchPending = false;
        takeFoundPoint();
    }
    m_reflectorHeight = areaMeasRead(AREAMEAS_REFLECTOR, VALUE_CURRENT);
    // Comes after the found point, because taking it changes m_pointId, from which the next free
    // id is sought.
    setNextFreePointId(m_pointId, 0, false);
    devMeasAngle();
    readBothValueSets();
    refreshResults();
}

void AreaMeasBaseDlgC::readValues(VALUE_RELATION relation)
{
    // Without a current distance all six values become invalid, so the screen can't show results
    // of an earlier target beside the new angles.
    const bool current = devGetStatusOr(AREAMEAS_DISTANCE_CURRENT, 0) == 1;
    for (unsigned short sysValue : {31, 32, 33, 81, 82, 83})
    {
        const std::int16_t adget =
            relation == VALUE_LAST_MEASUREMENT ? areaMeasMeasuredAdget(sysValue) : areaMeasLiveAdget(sysValue);
        m_values[areaMeasIndex(adget)] = current ? areaMeasRead(sysValue, relation) : INVALID_DOUBLE;
    }
    if (relation == VALUE_LAST_MEASUREMENT)
        for (std::int16_t adget : {4905, 4908, 4911})
            m_values[areaMeasIndex(static_cast<std::int16_t>(adget + 2))] = m_values[areaMeasIndex(adget)];
}

void AreaMeasBaseDlgC::readBothValueSets()
{
    // The angles are read regardless of the distance status, unlike the values that readValues()
    // fills.
    m_values[areaMeasIndex(HZ)] = areaMeasRead(21, VALUE_CURRENT);
    m_values[areaMeasIndex(V)] = areaMeasRead(22, VALUE_CURRENT);
    readValues(VALUE_LAST_MEASUREMENT);
    readValues(VALUE_CURRENT);
}

void AreaMeasBaseDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    // A measurement event only updates the values and ends here with a no-operation; it is not
    // passed to the next handler.
    if (type == UI_EVENT_MEASUREMENT)
    {
        readBothValueSets();
        delete command;
        command = new NopCmdC();
        return;
    }
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // The focused handlers see the key first. The dialog's own key functions apply only if none of
    // them produced a command.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
    {
        switch (key->getKeyCode())
        {
        case KEY_USER1:
        case KEY_USER2:
        {
            UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
            // A user key without an assigned function, or with no key service present, toggles the
            // EDM target mode instead.
            const std::int32_t function =
                functions != nullptr ? functions->getUserKeyFunction(key->getKeyCode()) : 0;
            if (functions != nullptr && function != 0)
            {
                functions->runQuickFunction(function, PROGRAM_CODE, command);
            }
            else
            {
                toggleEdmTargetMode(PROGRAM_CODE, true, false);
                readValues(VALUE_LAST_MEASUREMENT);
                command = new NopCmdC();
            }
            break;
        }
        case KEY_TRIGGER_2:
            measureOnly(command);
            break;
        case KEY_TRIGGER_1:
            measureAndRecord(command);
            // takeRecordedPoint() is virtual and may leave no command; the no-operation marks the
            // trigger key as handled.
            if (command == nullptr)
                command = new NopCmdC();
            break;
        case KEY_SYSTEM:
        {
            auto* open = new DlgCmdC();
            open->setOperation(new FncDlgC(PROGRAM_CODE, PROGRAM_CODE, AREAMEAS_FNC_CODING_SUB_ID), DLG_OP_OPEN);
            command = open;
            break;
        }
        case KEY_ESC:
            onEscape(command);
            break;
        default:
            break;
        }
    }
    // filterCommand tells the sources apart by target, so a command without one gets this dialog
    // before it is filtered.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

// The command stays null, and AreaC::handleEvent then treats ESC itself. A derived dialog that
// wants to go one step back overrides this with an answer.
void AreaMeasBaseDlgC::onEscape(CommandC*&)
{
    // Left to the program.
}

void AreaMeasBaseDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    EventHandlerC* from = command->getTarget();
    // Source and softkey are read before the command is deleted; afterwards the source pointer is
    // only compared.
    const std::int16_t pressed = from == m_softkeys ? m_softkeys->getPressedSoftkey() : 0;
    delete command;
    command = nullptr;
    if (from == m_pointIdField)
    {
        checkDoublePointId(m_pointId, 0, true, true);
        command = new NopCmdC();
        return;
    }
    if (from == m_reflectorHeightField)
    {
        // Writes the edited height to the same system value that activate() reads, so the entry is
        // still there when the dialog comes back.
        devSetSysValue(AREAMEAS_REFLECTOR, m_reflectorHeight, false);
        command = new NopCmdC();
        return;
    }
    switch (pressed)
    {
    case KEY_SEARCH_WILDCARD:
    case KEY_SEARCH:
    case KEY_SEARCH_TAKEN:
        searchPoint(pressed, command);
        return;
    case KEY_EDM:
    {
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        command = startOrNotAvailable(settings != nullptr ? settings->createEdmSetupAppl(PROGRAM_CODE, 0) : nullptr,
                                      KEY_EDM);
        return;
    }
    case KEY_ALL:
        measureAndRecord(command);
        return;
    case KEY_DIST:
        measureOnly(command);
        return;
    case KEY_REC:
        recordOnly(command);
        return;
    case 0:
        return;
    // Softkeys that a derived dialog added with addSoftkey() end up here.
    default:
        onOwnSoftkey(pressed, command);
        return;
    }
}

void AreaMeasBaseDlgC::onOwnSoftkey(std::int16_t, CommandC*&)
{}

void AreaMeasBaseDlgC::measureAndRecord(CommandC*& command)
{
    delete command;
    command = nullptr;
    // A result of 0 means that there is nothing to record: the fields are brought up to date and
    // the dialog stays. Any other result goes on to the derived dialog's recording.
    if (runDistanceMeasurement(PROGRAM_CODE) == 0)
    {
        readBothValueSets();
        command = new NopCmdC();
        return;
    }
    takeRecordedPoint(command);
}

void AreaMeasBaseDlgC::recordOnly(CommandC*& command)
{
    delete command;
    command = nullptr;
    // Uses the distance already at hand, so the conditions that a fresh measurement would bring
    // have to be checked first.
    if (!prepareRecord())
    {
        readBothValueSets();
        command = new NopCmdC();
        return;
    }
    takeRecordedPoint(command);
}

void AreaMeasBaseDlgC::takeRecordedPoint(CommandC*& command)
{
    readBothValueSets();
    delete command;
    command = new NopCmdC();
}

void AreaMeasBaseDlgC::measureOnly(CommandC*& command)
{
    runDistanceMeasurement(PROGRAM_CODE);
    readBothValueSets();
    delete command;
    command = new NopCmdC();
}

bool AreaMeasBaseDlgC::prepareRecord()
{
    // The compensator is checked before the distance, so a failure there returns without the
    // missing distance box.
    if (checkCompensatorInRange(true) == 0)
        return false;
    autoSwitchEdmToPrism(false);
    if (devGetStatusOr(AREAMEAS_DISTANCE_CURRENT, 0) != 1)
    {
        ErrNoDistanceDlgC box;
        box.run();
        return false;
    }
    return true;
}

void AreaMeasBaseDlgC::searchPoint(std::int16_t softkey, CommandC*& command)
{
    // The search limit is the polygon's, in every dialog.
    if (m_calc == nullptr || m_calc->isFull())
    {
        MaxPointsReachedDlgC box;
        box.run();
        command = new NopCmdC();
        return;
    }
    // The wildcard is added to a copy, so the id in the field stays as typed: "P1" is searched as
    // "P1*".
    FixStringT text = m_pointId;
    if (softkey == KEY_SEARCH_WILDCARD)
        text.appendChar('*');
    m_lookup.startSearch(command, text, PROGRAM_CODE, true, searchFilter(), softkey == KEY_SEARCH_TAKEN, false);
    // Set for every search that is started. If it ends without a result, readFoundPoint() returns
    // false and the pending mark has no further effect.
    m_searchPending = true;
}

// Returns true as soon as a valid record reference exists, even if the record itself could not be
// read. Callers therefore preset their outputs to INVALID_DOUBLE and test them afterwards. Null
// pointers are passed for values that are not wanted.
bool AreaMeasBaseDlgC::readFoundPoint(double* easting, double* northing, double* height)
{
    m_lookup.takeResult(&m_pointId);
    if (!m_lookup.isFound())
        return false;
    const FSRecordRefT ref = m_lookup.readFoundPoint();
    if (!ref.isValid())
        return false;
    char id[18] = {};
    // The found point's id replaces the entered one only if the record supplied a non-empty id.
    if (readPointRecord(ref, id, easting, northing, height, nullptr, nullptr, nullptr, false) && id[0] != '\0')
        m_pointId.assignNarrow(id);
    return true;
}

void AreaMeasBaseDlgC::answer(std::int32_t value, CommandC*& command)
{
    delete command;
    command = new UserDlgCmdC(0, value);
    // The target is essential: AreaC::onDialogCommand takes the dialog id from it and would ignore
    // the answer without one.
    command->setTarget(this);
}

void AreaMeasBaseDlgC::afterRecord()
{
    checkDoublePointId(m_pointId, 0, true, false);
}
