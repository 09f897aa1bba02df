/*
 * Shows the defined arc, records it as a result and leads on to measuring or staking out. The base
 * dialog binds its display fields to its own members; activate clears these and lets the
 * subclass's fill read ids and radius from the shared RLIDataC and derive the lengths, before the
 * fields are activated. A softkey arrives in filterCommand as a user command and goes to the
 * subclass's onSoftkey, which changes the step or, when storing fails, stays put. The stake-out
 * menu works on the same data object and sets the chosen method there before it moves the program
 * on.
 */
#include "app/programs/reference/RefArcResultDlgC.h"

#include <cmath>

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefArcConstruction.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/programs/reference/RefLineApplC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/storage/FSRefArcResultC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double REFARCRES_TWO_PI = 2.0 * M_PI;

// INVALID_DOUBLE of either sign stands for a missing value. NaN counts as missing too, since both
// comparisons fail for it.
bool refarcresHas(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

// A missing value stays INVALID_DOUBLE, also when it came in with a minus sign, so callers have
// one marker to test.
double refarcresAbs(double v)
{
    return refarcresHas(v) ? std::fabs(v) : INVALID_DOUBLE;
}

// The radius as entered when it is negative (methods 2 and 5), else the
// radius.
double refarcresShownRadius(const RLIDataC& d)
{
    // A signed radius of INVALID_DOUBLE is not below zero and so falls through to getRadius.
    return d.getSignedRadius() < 0.0 ? d.getSignedRadius() : d.getRadius();
}

// The clockwise length from the start point to the end point about the
// data object's centre with the signed radius.
double refarcresEndLength(const RLIDataC& d, double radius)
{
    // The offsets are not returned: getLineAlong picks up the result afterwards, so no other
    // offset computation may come between the two calls.
    arcOffsetsOfPoint(d.points[0], d.points[1], radius, d.points[2].easting, d.points[2].northing,
                      d.points[2].height);
    return refarcresAbs(getLineAlong());
}

// The arc of start, end and signed radius: its centre into the data
// object, its length.
double refarcresChordLength(RLIDataC& d, double radius)
{
    // Without a radius the centre already in the data object is left as it is.
    if (!refarcresHas(radius))
        return INVALID_DOUBLE;
    // The centre must be in place first, because refarcresEndLength measures about points[0].
    centreFromChord(d.points[0], d.points[1], d.points[2], radius);
    return refarcresEndLength(d, radius);
}


// When the text cannot be converted the buffer is emptied, so the record gets a blank id and not a
// partly written one.
void refarcresNarrow(const FixStringT& text, char (&out)[RLICoordPointC::TEXT_SIZE])
{
    if (!text.toNarrow(out, sizeof out))
        out[0] = '\0';
}
} // namespace

// The parameters follow the record, with the third point before the end point. The dialogs keep
// the end at index 2 and the third point at index 3, so a caller has to swap these two.
bool storeArcResult(const RLIDataC& data, const char* centreId, const char* startId, const char* thirdId,
                    const char* endId, double radius, double arcLength)
{
    FSRefArcResultC record;
    refFillRecordHead(record, data);
    // The viewer reads centre, start, third and end point, then radius and
    // arc length.
    record.setId1(centreId);
    record.setId2(startId);
    record.setId3(thirdId);
    record.setId4(endId);
    record.setValue1(radius);
    record.setValue2(arcLength);
    return record.store();
}

// ---------------------------------------------------------------------------

RefArcResultBaseDlgC::RefArcResultBaseDlgC(std::int16_t dialogId, RefLineApplC* program, std::int16_t firstSoftkey,
                                           int softkeyCount)
    : UserDialogAdgC(dialogId), m_program(program), m_data(RLIDataC::getInstance()), m_radius(INVALID_DOUBLE),
      m_length(INVALID_DOUBLE), m_secondLength(INVALID_DOUBLE), m_command(CMD_KIND_USER, 0)
{
    // Display only: the fields are bound without a command.
    for (int i = 0; i < 4; ++i)
        m_idFields[i] = new PointNoAdgC(static_cast<std::int16_t>(dialogId + 1 + i), &m_ids[i], nullptr);
    m_valueFields[0] = new DistanceAdgC(static_cast<std::int16_t>(dialogId + 5), &m_radius, nullptr, 0, INVALID_DOUBLE);
    m_valueFields[1] = new DistanceAdgC(static_cast<std::int16_t>(dialogId + 6), &m_length, nullptr, 0, INVALID_DOUBLE);
    m_valueFields[2] =
        new DistanceAdgC(static_cast<std::int16_t>(dialogId + 7), &m_secondLength, nullptr, 0, INVALID_DOUBLE);
    // The adget ids follow from the dialog id: for 11780 the point ids take 11781 to 11784, the
    // values 11785 to 11787 and the bar 11788. The SOFTKEY_BAR constants of the subclasses must
    // agree with this layout.
    m_softkeys = new SoftkeysAdgC(static_cast<std::int16_t>(dialogId + 8));
    for (int k = 0; k < softkeyCount; ++k)
        m_softkeys->addSoftkey(static_cast<std::int16_t>(firstSoftkey + k), &m_command);
}

RefArcResultBaseDlgC::~RefArcResultBaseDlgC()
{
    // The dialog is hidden while its fields still exist; they are then deleted in the reverse
    // order of their creation.
    hide();
    delete m_softkeys;
    for (int i = 2; i >= 0; --i)
        delete m_valueFields[i];
    for (int i = 3; i >= 0; --i)
        delete m_idFields[i];
}

bool RefArcResultBaseDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && getKind() == KIND && m_softkeys->isUsable();
    for (const DistanceAdgC* field : m_valueFields)
        usable = usable && field->isUsable();
    for (const PointNoAdgC* field : m_idFields)
        usable = usable && field->isUsable();
    return usable;
}

void RefArcResultBaseDlgC::activate()
{
    // Everything is cleared first because fill sets only what the arc's method provides; ids or
    // lengths from an earlier activation would otherwise stay on show.
    m_radius = INVALID_DOUBLE;
    m_length = INVALID_DOUBLE;
    m_secondLength = INVALID_DOUBLE;
    for (FixStringT& id : m_ids)
        id.assignNarrow("");
    if (m_data != nullptr)
        fill();
    for (PointNoAdgC* field : m_idFields)
        field->setSecondFlag(true);
    // The base activation comes last, when the values bound to the fields are complete.
    UserDialogAdgC::activate();
}

void RefArcResultBaseDlgC::moveTo(std::int32_t group, std::int32_t step, CommandC*& command)
{
    refGoToStep(m_program, group, step, command);
}

void RefArcResultBaseDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The answer of onSoftkey is not used here: a softkey it does not know leaves the command as
    // it came.
    if (command->getTarget() == m_softkeys && m_data != nullptr)
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
}

// ---------------------------------------------------------------------------

RefArcResultDlgC::RefArcResultDlgC(RefLineApplC* program) : RefArcResultBaseDlgC(DIALOG_ID, program, NEW_SOFTKEY, 3)
{}

void RefArcResultDlgC::fill()
{
    RLIDataC& d = *m_data;
    // The method decides which points were given, and only their ids are shown. Method 6, for
    // example, has start, end and third point, so the centre id stays empty although points[0] is
    // used for the length.
    const std::int32_t method = d.getArcMethod();
    switch (method)
    {
    case 2:
        m_radius = refarcresShownRadius(d);
        m_ids[0].assignNarrow(d.points[0].id);
        break;
    case 3:
        m_radius = d.getRadius();
        m_ids[0].assignNarrow(d.points[0].id);
        m_ids[1].assignNarrow(d.points[1].id);
        break;
    case 4:
        m_radius = d.getRadius();
        m_ids[0].assignNarrow(d.points[0].id);
        m_ids[1].assignNarrow(d.points[1].id);
        m_ids[2].assignNarrow(d.points[2].id);
        break;
    case 6:
        m_radius = d.getRadius();
        m_ids[1].assignNarrow(d.points[1].id);
        m_ids[2].assignNarrow(d.points[2].id);
        m_ids[3].assignNarrow(d.points[3].id);
        break;
    // Any other method leaves the radius invalid, and fill then ends at the check below with the
    // lengths empty.
    default:
        break;
    }
    if (!refarcresHas(m_radius))
        return;
    // The sign does not count for the circumference: a radius of -10 gives a length of about
    // 62.83.
    if (method == 2 || method == 3)
        // Centre and radius, centre and start: the full circle (method 2 has
        // no end point).
        m_length = REFARCRES_TWO_PI * std::fabs(m_radius);
    else if (method == 4 || method == 6)
        m_length = refarcresEndLength(d, m_radius);
    else
        m_length = refarcresChordLength(d, m_radius);
}

bool RefArcResultDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    if (softkey == NEW_SOFTKEY)
    {
        moveTo(RefLineApplC::GROUP_ARC, 9, command);
        return true;
    }
    if (softkey != MEASURE_SOFTKEY && softkey != STAKE_SOFTKEY)
        return false;
    // The ids are taken from the display members, so the record holds what the user saw; an id the
    // method does not have is stored blank.
    char ids[4][RLICoordPointC::TEXT_SIZE] = {};
    for (int i = 0; i < 4; ++i)
        refarcresNarrow(m_ids[i], ids[i]);
    // Centre, start, third and end point, as shown.
    if (!storeArcResult(*m_data, ids[0], ids[1], ids[3], ids[2], refarcresAbs(m_radius), refarcresAbs(m_length)))
    {
        // The arc is not left unrecorded.
        IntMemoryFullDlgC box;
        // After the message the command becomes a no-op and no step is set, so the dialog stays.
        box.run();
        refReplaceWithNop(command);
        return true;
    }
    // Group and step change only once the record is stored.
    m_data->setGroup(RefLineApplC::GROUP_ARC);
    moveTo(RefLineApplC::GROUP_ARC, softkey == MEASURE_SOFTKEY ? 17 : 18, command);
    return true;
}

// ---------------------------------------------------------------------------

RefArcResultInfoStartEndRadiusDlgC::RefArcResultInfoStartEndRadiusDlgC(RefLineApplC* program)
    : RefArcResultBaseDlgC(DIALOG_ID, program, NEW_SOFTKEY, 2)
{}

void RefArcResultInfoStartEndRadiusDlgC::fill()
{
    RLIDataC& d = *m_data;
    // For another method the dialog stays empty and the centre in the data object is not touched.
    if (d.getArcMethod() != 5)
        return;
    m_radius = refarcresShownRadius(d);
    m_ids[1].assignNarrow(d.points[1].id);
    m_ids[2].assignNarrow(d.points[2].id);
    // Each of the two calls overwrites the centre, so their order decides which one remains. The
    // lengths are then compared by their truncated difference: 12.9 and 12.2 differ by 0.7, which
    // gives 0 and blanks the second; 13.5 and 12.2 differ by 1.3 and both are shown.
    m_length = refarcresChordLength(d, m_radius);
    // Last, so the data object keeps the centre of the -R arc.
    m_secondLength = refarcresChordLength(d, refarcresHas(m_radius) ? -m_radius : INVALID_DOUBLE);
    // Lengths less than a metre apart: one arc worth showing.
    if (refarcresHas(m_length) && refarcresHas(m_secondLength) && std::trunc(m_length - m_secondLength) == 0.0)
        m_secondLength = INVALID_DOUBLE;
}

bool RefArcResultInfoStartEndRadiusDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    if (softkey == NEW_SOFTKEY)
    {
        moveTo(RefLineApplC::GROUP_ARC, 9, command);
        return true;
    }
    if (softkey == CHOICE_SOFTKEY)
    {
        // The centre is still provisional at this point: the choice dialog computes the chosen arc
        // again.
        moveTo(RefLineApplC::GROUP_ARC, 16, command);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------

RefStakeChDlgC::RefStakeChDlgC(RefLineApplC* program)
    : UserDialogAdgC(DIALOG_ID), m_program(program), m_data(RLIDataC::getInstance()), m_command(CMD_KIND_USER, 0),
      m_menu(METHOD_COUNT, FIRST_LINE, SOFTKEY_BAR, FIRST_SOFTKEY, &m_command)
{
    // The distance measurement is cleared once, when the menu is built, and not at each
    // activation.
    clearDistanceMeasurement();
}

RefStakeChDlgC::~RefStakeChDlgC()
{
    hide();
}

bool RefStakeChDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_menu.softkeys->isUsable();
}

void RefStakeChDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // The inner handlers see the key first; the dialog's own meaning for Escape and the measuring
    // keys applies only when they made no command.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
    {
        const std::int32_t code = key->getKeyCode();
        if (code == KEY_ESC && m_program != nullptr)
        {
            // Back to the arc (the program opens the choice of arc for an
            // arc by start, end and radius).
            m_program->goToStep(RefLineApplC::GROUP_ARC, 15);
            command = m_program->replaceCommand();
        }
        else if (code >= KEY_USER1 && code <= KEY_SYSTEM)
        {
            // Nothing to measure here.
            devBeepAlarm();
            // The no-op makes the key count as answered.
            command = new NopCmdC();
        }
    }
    // A command without a target gets this dialog as its target before filterCommand asks for the
    // sender.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void RefStakeChDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    if (!m_menu.isSender(from) || m_data == nullptr)
        return;
    // The stake-out dialogs start from zero, not from stake values kept.
    m_data->stakeFlag = 0;
    const int chosen = m_menu.chosen(from);
    if (chosen < 0)
    {
        // Without a valid choice the menu stays, and no method is set.
        refReplaceWithNop(command);
        return;
    }
    // Indexed by the chosen entry: the second gives chosen 1, stake method 2 and step 21. Step 20
    // is left out because it belongs to the arc's centre, which the stake dialogs reach by a
    // softkey of their own.
    static constexpr std::int32_t STEPS[METHOD_COUNT] = {19, 21, 22, 23};
    m_data->setGroup(RefLineApplC::GROUP_ARC);
    m_data->setArcStakeMethod(chosen + 1);
    refGoToStep(m_program, RefLineApplC::GROUP_ARC, STEPS[chosen], command);
}
