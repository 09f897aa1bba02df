/*
 * Shows and routes the dialog in which one point is measured, leaving the actions themselves to
 * the derived class. Events are first sorted by measuringEventOf; measurements refresh the
 * reading, trigger keys start an action, and measuringFinish completes the handling. Commands from
 * the two input fields and the softkeys arrive in filterCommand, which tells them apart by their
 * target. The output fields are bound to m_reading and m_info, so refreshing those members is what
 * changes the shown values.
 */
#include "app/programs/MeasPointBaseDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/menus/MenuSupport.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/height/OffsetDialogKeys.h"
#include "app/services/EdmPrismServices.h"
#include "app/services/MeasuredValues.h"
#include "app/services/PointIds.h"
#include "app/services/UnitTexts.h"
#include "platform/CoreTypes.h"

namespace
{
// Ids of the instrument's values used below. The prism type is read as a whole-number status, the
// ppm values and the prism constant as doubles, and the reflector height is only written here.
constexpr unsigned short MEASPOINT_PRISM_TYPE = 130;
constexpr unsigned short MEASPOINT_ATMOSPHERE_PPM = 522;
constexpr unsigned short MEASPOINT_PRISM_CONSTANT = 58;
constexpr unsigned short MEASPOINT_PROJECTION_PPM = 524;
constexpr unsigned short MEASPOINT_REFLECTOR_HEIGHT = 87;
// The bar holds FIRST_SOFTKEY + 0 to + 4, that is 11064 to 11068; the key constants below must
// keep to the order in which the constructor adds them.
constexpr int MEASPOINT_SOFTKEYS = 5;
// The softkeys by their place in the bar.
constexpr std::int16_t MEASPOINT_KEY_MEASURE_RECORD_TAKE = MeasPointBaseDlgC::FIRST_SOFTKEY;
constexpr std::int16_t MEASPOINT_KEY_EDM = MeasPointBaseDlgC::FIRST_SOFTKEY + 1;
constexpr std::int16_t MEASPOINT_KEY_TAKE = MeasPointBaseDlgC::FIRST_SOFTKEY + 2;
constexpr std::int16_t MEASPOINT_KEY_MEASURE = MeasPointBaseDlgC::FIRST_SOFTKEY + 3;
constexpr std::int16_t MEASPOINT_KEY_RECORD_TAKE = MeasPointBaseDlgC::FIRST_SOFTKEY + 4;

// The service fills two doubles, and only the second is of use here. Both start as INVALID_DOUBLE,
// so no unset number can be returned.
double measPointValue(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    getSysValueOrInvalid(id, VALUE_CURRENT, display, value);
    return value;
}

// Replaces a command that has been dealt with by an empty one, so the input still counts as
// answered but nothing further is started. A null command is fine, since deleting null does
// nothing.
void measPointNop(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}
} // namespace

// The adgets get the addresses of members, so those members must outlive them; the destructor
// deletes the adgets in its body, before any member goes. Fields built with &m_command report
// input to filterCommand, while those with nullptr only show a value.
MeasPointBaseDlgC::MeasPointBaseDlgC(unsigned short titleText, ApplicationC* executor, std::uint8_t programCode,
                                     std::uint8_t edmProgramCode, bool idCheckWritesText)
    : UserDialogAdgC(DIALOG_ID), m_executor(executor), m_programCode(programCode), m_edmProgramCode(edmProgramCode),
      m_idCheckWritesText(idCheckWritesText), m_command(0, -1), m_reflectorHeight(INVALID_DOUBLE)
{
    m_pointField = new PointNoAdgC(POINT_ID, &m_pointId, &m_command);
    m_pointField->addOptions(1);
    m_reflectorField = new DistanceAdgC(REFLECTOR_HEIGHT, &m_reflectorHeight, &m_command, 0, INVALID_DOUBLE);
    // 11051 the zenith angle, 11052 the horizontal direction.
    m_vField = new AngleAdgC(11051, &m_reading.v, nullptr, 22);
    m_hzField = new AngleAdgC(11052, &m_reading.hz, nullptr, 21);
    m_distanceFields[0] = new DistanceAdgC(11053, &m_reading.distance[0], nullptr, 0, INVALID_DOUBLE);
    m_distanceFields[1] = new DistanceAdgC(11054, &m_reading.distance[1], nullptr, 0, INVALID_DOUBLE);
    // The order sets the layout: ids 11055 and 11056 show the live position, 11057 and 11058 the
    // measured one.
    double* coordinates[4] = {&m_reading.live[0], &m_reading.live[1], &m_reading.measured[0],
                              &m_reading.measured[1]};
    for (int i = 0; i < 4; ++i)
        m_coordinateFields[i] =
            new CoordinateAdgC(static_cast<std::int16_t>(11055 + i), coordinates[i], nullptr, 0, INVALID_DOUBLE);
    // Ids 11059 to 11062, in the order in which fillInfoTexts fills the texts.
    for (int i = 0; i < 4; ++i)
        m_infoFields[i] = new StringAdgC(static_cast<std::int16_t>(11059 + i), &m_info[i], nullptr);
    m_title.loadText(titleText);
    m_titleField = new TitleStringAdgC(TITLE, &m_title);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (int i = 0; i < MEASPOINT_SOFTKEYS; ++i)
        m_softkeys->addSoftkey(static_cast<std::int16_t>(FIRST_SOFTKEY + i), &m_command);
}

MeasPointBaseDlgC::~MeasPointBaseDlgC()
{
    // Hidden first, while the adgets that the shown dialog refers to still exist.
    hide();
    delete m_softkeys;
    delete m_titleField;
    for (StringAdgC* field : m_infoFields)
        delete field;
    for (CoordinateAdgC* field : m_coordinateFields)
        delete field;
    for (DistanceAdgC* field : m_distanceFields)
        delete field;
    delete m_hzField;
    delete m_vField;
    delete m_reflectorField;
    delete m_pointField;
}

// A single unusable field makes the whole dialog unusable. The pointers are not tested, because
// the constructor creates every field without condition.
bool MeasPointBaseDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_pointField->isUsable() && m_reflectorField->isUsable() &&
                  m_vField->isUsable() && m_hzField->isUsable() && m_titleField->isUsable() &&
                  m_softkeys->isUsable();
    for (const DistanceAdgC* field : m_distanceFields)
        usable = usable && field->isUsable();
    for (const CoordinateAdgC* field : m_coordinateFields)
        usable = usable && field->isUsable();
    for (const StringAdgC* field : m_infoFields)
        usable = usable && field->isUsable();
    return usable;
}

// No method of this class calls this, so a derived dialog has to, and again whenever the four
// lines should follow a changed setting.
void MeasPointBaseDlgC::fillInfoTexts()
{
    formatWholeNumber(measPointValue(MEASPOINT_ATMOSPHERE_PPM), m_info[0]);
    getPrismTypeText(m_info[1], devGetStatusOr(MEASPOINT_PRISM_TYPE, 0));
    formatThousandths(measPointValue(MEASPOINT_PRISM_CONSTANT), m_info[2]);
    formatWholeNumber(measPointValue(MEASPOINT_PROJECTION_PPM), m_info[3]);
}

void MeasPointBaseDlgC::close(CommandC*& command)
{
    // The reference is both input and output: the old command is freed here, so a caller must not
    // use a copy of the old pointer afterwards.
    delete command;
    auto* closing = new DlgCmdC(DIALOG_ID);
    closing->setOperation(this, DLG_OP_CLOSE);
    closing->setTarget(this);
    command = closing;
}

// Each case leaves the switch with break rather than return, because measuringFinish must run for
// every kind of event, those not handled here included.
void MeasPointBaseDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    switch (what)
    {
    case MEASURING_MEASUREMENT:
        // With a command already waiting, the refresh is skipped and the command goes on to
        // measuringFinish untouched.
        if (command == nullptr)
        {
            m_reading.refreshLive();
            // Tracking modes bring new distances with the angles.
            if (edmTracking())
                m_reading.refreshMeasured();
        }
        break;
    case MEASURING_TRIGGER_2:
        measure(command);
        break;
    case MEASURING_TRIGGER_1:
        measureRecordTake(command);
        break;
    case MEASURING_KEY:
    {
        // Used without a null test: this relies on measuringEventOf reporting MEASURING_KEY for
        // key events only.
        const std::int32_t code = KeyEvtC::fromEvent(event)->getKeyCode();
        if (code == KEY_ESC)
        {
            markNothingTaken();
            close(command);
        }
        else if (code == KEY_USER1 || code == KEY_USER2)
        {
            // Afterwards both halves of the reading are fetched again, whether or not the key
            // produced a command, so the fields show the values as they stand after the key's
            // action.
            handleOffsetDialogKey(code, m_programCode, m_programCode, m_executor, command);
            m_reading.refreshLive();
            m_reading.refreshMeasured();
        }
        break;
    }
    default:
        break;
    }
    measuringFinish(*this, what, command);
}

void MeasPointBaseDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER_DLG)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The fields and softkeys share m_command, so its content cannot tell who sent it; the target
    // can.
    const EventHandlerC* from = command->getTarget();
    if (from == m_pointField)
    {
        // The input is finished with this check, whatever it finds, so the command ends here as an
        // empty one.
        checkDoublePointId(m_pointId, 0, m_idCheckWritesText, false);
        measPointNop(command);
        return;
    }
    if (from == m_reflectorField)
    {
        // Stored before the refresh, so that the measured values are fetched with the new height
        // already in place.
        devSetSysValue(MEASPOINT_REFLECTOR_HEIGHT, m_reflectorHeight, false);
        m_reading.refreshMeasured();
        measPointNop(command);
        return;
    }
    if (from != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // Except for the fourth key, the program's actions receive the softkey's own command and have
    // to free or replace it.
    switch (m_softkeys->getPressedSoftkey())
    {
    case MEASPOINT_KEY_MEASURE_RECORD_TAKE:
        measureRecordTake(command);
        return;
    case MEASPOINT_KEY_EDM:
    {
        // With no settings provider the null application still goes to startOrNotAvailable,
        // together with the key's id (11065), and the key is not silently dropped.
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        delete command;
        command = startOrNotAvailable(
            settings != nullptr ? settings->createEdmSetupAppl(m_edmProgramCode, 0) : nullptr, MEASPOINT_KEY_EDM);
        // The result may be null, so it is tested before this dialog is entered as the target.
        if (command != nullptr)
            command->setTarget(this);
        return;
    }
    case MEASPOINT_KEY_TAKE:
        take(command);
        return;
    case MEASPOINT_KEY_MEASURE:
        // measure may be called with no command, and here it starts that way, so the softkey's
        // spent command cannot be mistaken for a result.
        delete command;
        command = nullptr;
        measure(command);
        return;
    case MEASPOINT_KEY_RECORD_TAKE:
        recordTake(command);
        return;
    default:
        // A softkey number outside the five is swallowed instead of being passed to the base.
        measPointNop(command);
        return;
    }
}
