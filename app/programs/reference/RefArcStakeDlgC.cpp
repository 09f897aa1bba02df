/*
 * Takes the arc length and offset of the point to stake out, either stepped along a divided arc or
 * typed for a single point. In the series dialog an accepted increment is divided over the arc and
 * the result stored in the shared RLIDataC; the previous and next softkeys then step from these
 * stored values, and OK writes position and offset before the stake-out step is set. The
 * single-point dialog checks and writes its fields on OK, and writes the position again when it is
 * destroyed. Both constructors take over kept values only when stakeFlag is set, so that flag must
 * be right before a dialog is built.
 */
#include "app/programs/reference/RefArcStakeDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RLiMsgBoxes.h"
#include "app/programs/reference/RefArcStakeSeries.h"
#include "app/programs/reference/RefDlgSupport.h"
#include "app/programs/reference/RefLineApplC.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::int32_t ARCSTK_GROUP_ARC = RefLineApplC::GROUP_ARC;
constexpr std::int32_t ARCSTK_MENU_STEP = 18;
constexpr std::int32_t ARCSTK_CENTRE_STEP = 20;
constexpr std::int32_t ARCSTK_STAKE_STEP = 24;
constexpr unsigned short ARCSTK_REFLECTOR = 87;
// The slots of arcStakeValues these dialogs use beside the increments.
constexpr int ARCSTK_TOTAL = 4;
// Held in radians, since stepLength multiplies it by the radius to get an arc length.
constexpr int ARCSTK_STEP_ANGLE = 5;
constexpr int ARCSTK_LAST_REGULAR = 6;
constexpr int ARCSTK_SHARE = 7;

// An emptied field holds INVALID_DOUBLE and counts as having no value; so does NaN, for which both
// comparisons fail.
bool arcstkHas(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

bool arcstkIsKey(EventC* event, std::int32_t code)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    return key != nullptr && key->getKeyCode() == code;
}
} // namespace

// ---------------------------------------------------------------------------
// The series dialogs

RefArcStakeDlgC::RefArcStakeDlgC(RefLineApplC* program, std::int16_t dialogId, std::int32_t kind, int slot)
    : UserDialogAdgC(dialogId), m_program(program), m_data(RLIDataC::getInstance()), m_command(CMD_KIND_USER, 0),
      m_listCommand(CMD_KIND_USER, 0), m_dialogId(dialogId), m_kind(kind), m_slot(slot), m_arcLength(0.0),
      m_offset(0.0), m_increment(0.0), m_remainder(0.0), m_stepAngle(0.0), m_count(0), m_mode(REF_ARC_END),
      m_accepted(false), m_listKey(0)
{
    m_idField = new PointNoAdgC(id(POINT_ID), &m_pointId, &m_command);
    m_list = new SelectionListAdgC(id(DISTRIBUTION));
    // All kinds share m_increment and only the type of field differs: by angle the member holds an
    // angle, otherwise a length.
    if (kind == REF_ARC_BY_ANGLE)
        m_incrementField = new AngleAdgC(id(INCREMENT), &m_increment, &m_command, 0);
    else
        m_incrementField = new DistanceAdgC(id(INCREMENT), &m_increment, &m_command, 0, INVALID_DOUBLE);
    // Read when a softkey uses them.
    m_offsetField = new DistanceAdgC(id(OFFSET), &m_offset, nullptr, 0, 0.0);
    m_lengthField = new DistanceAdgC(id(ARC_LENGTH), &m_arcLength, nullptr, 0, 0.0);
    m_softkeys = new SoftkeysAdgC(id(SOFTKEY_BAR));
    // The offsets from KEY_RESET to KEY_CENTRE must be consecutive for this loop, and onSoftkey
    // subtracts the dialog id to get them back.
    for (int key = KEY_RESET; key <= KEY_CENTRE; ++key)
        m_softkeys->addSoftkey(id(key), &m_command);
    if (m_data != nullptr)
    {
        // The mode decides; the text is the current language's for it.
        m_mode = refArcDistributionMode(m_data->stakeMode);
        // With the flag at zero the increment, arc length and offset start from 0; the
        // distribution mode is taken over in either case.
        if (m_data->stakeFlag != 0)
        {
            m_increment = m_data->arcStakeValues[m_slot];
            m_arcLength = m_data->pointAlong;
            m_offset = m_data->pointOffset;
        }
    }
    m_distributionText.loadText(refArcDistributionText(m_mode));
    m_list->addItemText(&m_distributionText, &m_listCommand);
}

RefArcStakeDlgC::~RefArcStakeDlgC()
{
    // Arc length and offset are not written back here: in this dialog they reach the data object
    // only through writeDefinition.
    hide();
    delete m_softkeys;
    delete m_lengthField;
    delete m_offsetField;
    delete m_incrementField;
    delete m_list;
    delete m_idField;
}

bool RefArcStakeDlgC::isUsable() const
{
    // The data object is part of the test because the methods for the increment, the distribution
    // and the softkeys use it without a check of their own.
    return UserDialogAdgC::isUsable() && m_data != nullptr && m_idField->isUsable() && m_list->isUsable() &&
           m_incrementField->isUsable() && m_offsetField->isUsable() && m_lengthField->isUsable() &&
           m_softkeys->isUsable();
}

void RefArcStakeDlgC::activate()
{
    // The next free id is looked up at each activation and replaces one typed before.
    char next[POINT_ID_BUFFER_SIZE] = {};
    findNextFreePointId(next, 0, false);
    m_pointId.assignNarrow(next);
    UserDialogAdgC::activate();
}

double RefArcStakeDlgC::stepLength() const
{
    if (m_kind == REF_ARC_BY_LENGTH)
        return m_increment;
    // A chord or an angle is not itself a length along the arc, so the step comes from the stored
    // step angle: 0.1 at a radius of 50 gives 5. By arc length the increment already is the step.
    const double s = m_data->arcStakeValues[ARCSTK_STEP_ANGLE] * m_data->getRadius();
    return arcstkHas(s) ? s : INVALID_DOUBLE;
}

// Takes an offset within the dialog, not a full adget id. All three entries go back to zero,
// whichever was wrong, while the data object is left alone.
void RefArcStakeDlgC::refuse(std::int16_t focusOffset)
{
    Err2REFARCDlgC box;
    box.run();
    m_increment = 0.0;
    m_arcLength = 0.0;
    m_offset = 0.0;
    focusAdgetOf(*this, id(focusOffset));
}

void RefArcStakeDlgC::acceptIncrement()
{
    RLIDataC& d = *m_data;
    const double radius = d.getRadius();
    // The angle depends on how the arc was defined, hence the method beside the three points. It
    // is the whole that refArcDivide splits by the increment.
    const double angle = refArcFigureAngle(d.getArcMethod(), d.points[0], d.points[1], d.points[2]);
    RefArcSeriesT series;
    const bool accepted = refArcDivide(m_kind, m_increment, radius, angle, series);
    // The total is kept also for an increment refused.
    if (arcstkHas(angle))
        d.setArcProduct(angle, radius);
    if (!accepted)
    {
        refuse(INCREMENT);
        return;
    }
    // Copies of the stored series, kept so that writeDefinition can put the count and step angle
    // back on OK.
    m_count = series.count;
    m_remainder = series.remainder;
    m_stepAngle = series.stepAngle;
    m_accepted = true;
    d.arcStakeValues[m_slot] = m_increment;
    // Not needed by arc length, where stepLength returns the increment itself.
    if (m_kind != REF_ARC_BY_LENGTH)
        d.arcStakeValues[ARCSTK_STEP_ANGLE] = series.stepAngle;
    d.arcStakeValues[ARCSTK_SHARE] = series.share;
    d.arcStakeWord = series.count;
    // The position jumps to the start of the new series, so an accepted increment replaces an arc
    // length typed before it.
    m_arcLength = refArcFirstPosition(m_mode, series.stepLength, series.count, series.share, radius);
}

void RefArcStakeDlgC::changeDistribution(bool left)
{
    RLIDataC& d = *m_data;
    // The new mode stays in the dialog until writeDefinition stores it.
    m_mode = left ? refArcDistributionLeft(m_mode) : refArcDistributionRight(m_mode);
    m_distributionText.loadText(refArcDistributionText(m_mode));
    m_list->setItemText(0, &m_distributionText);
    // The first position of the series as stored.
    const double s = m_kind == REF_ARC_BY_LENGTH ? d.arcStakeValues[1] : stepLength();
    const double first = refArcFirstPosition(m_mode, s, d.arcStakeWord, d.arcStakeValues[ARCSTK_SHARE], d.getRadius());
    // Without a valid first position the mode still changes, but the arc length shown is kept.
    if (arcstkHas(first))
        m_arcLength = first;
}

bool RefArcStakeDlgC::writeDefinition()
{
    // What is staked must have a value: an emptied field is named, not
    // staked as something else.
    if (!arcstkHas(m_arcLength))
    {
        refuse(ARC_LENGTH);
        return false;
    }
    if (!arcstkHas(m_offset))
    {
        refuse(OFFSET);
        return false;
    }
    // Both checks come before the first write, so a refused entry leaves the stored definition
    // whole.
    RLIDataC& d = *m_data;
    d.setStakeMode(m_mode);
    d.arcStakeValues[m_slot] = m_increment;
    d.pointAlong = m_arcLength;
    d.pointOffset = m_offset;
    // Only when an increment was accepted in this dialog. Otherwise m_count and m_stepAngle are
    // still the zeros from the constructor and would wipe out the values of a series kept from
    // before.
    if (m_kind != REF_ARC_BY_LENGTH && m_accepted)
    {
        d.arcStakeWord = m_count;
        d.arcStakeValues[ARCSTK_STEP_ANGLE] = m_stepAngle;
    }
    return true;
}

void RefArcStakeDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    RLIDataC& d = *m_data;
    const int key = softkey - m_dialogId;
    switch (key)
    {
    case KEY_RESET:
        // Only the entries are cleared; the series in the data object remains.
        m_increment = m_arcLength = m_offset = 0.0;
        break;
    case KEY_PREVIOUS:
        // Steps from the arc length now in the field, with the count, share and limits stored when
        // the increment was accepted. The result is only shown; OK has to take it over.
        m_arcLength = refArcStepBack(m_arcLength, m_mode, stepLength(), d.arcStakeWord, d.arcStakeValues[ARCSTK_SHARE],
                                     d.getRadius(), d.arcStakeValues[ARCSTK_TOTAL],
                                     d.arcStakeValues[ARCSTK_LAST_REGULAR]);
        break;
    case KEY_NEXT:
        m_arcLength = refArcStepForward(m_arcLength, m_mode, stepLength(), d.arcStakeValues[ARCSTK_SHARE],
                                        d.getRadius(), d.arcStakeValues[ARCSTK_TOTAL],
                                        d.arcStakeValues[ARCSTK_LAST_REGULAR]);
        break;
    case KEY_OK:
        // When an entry was refused the message has been shown and the focus set, so the key ends
        // as a no-op and the dialog stays.
        if (writeDefinition())
        {
            refGoToStep(m_program, ARCSTK_GROUP_ARC, ARCSTK_STAKE_STEP, command);
            return;
        }
        break;
    case KEY_CENTRE:
        // The centre does not depend on arc length or offset, so they are neither checked nor
        // written.
        refGoToStep(m_program, ARCSTK_GROUP_ARC, ARCSTK_CENTRE_STEP, command);
        return;
    default:
        break;
    }
    refReplaceWithNop(command);
}

void RefArcStakeDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (m_data == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // Escape a field answers ends its entry; the program takes the one no
    // field answers back to the stake-out menu. Left and right on the list
    // turn the distribution when the list's command comes to filterCommand.
    m_listKey = arcstkIsKey(event, KEY_LEFT) ? KEY_LEFT : arcstkIsKey(event, KEY_RIGHT) ? KEY_RIGHT : 0;
    refDialogHandleEvent(*this, event, command, false);
    // Cleared again, so that a list command raised outside this call does not turn the
    // distribution.
    m_listKey = 0;
}

void RefArcStakeDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || m_data == nullptr)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The sender is read first, since the command is replaced further down.
    EventHandlerC* from = command->getTarget();
    if (from == m_softkeys)
    {
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
        return;
    }
    if (from == m_idField)
        checkDoublePointId(m_pointId, 0, true, true);
    else if (from == m_incrementField)
        acceptIncrement();
    else if (from == m_list && m_listKey != 0)
        changeDistribution(m_listKey == KEY_LEFT);
    // An entry is used up here, whether it was accepted or refused, and the program does not move.
    refReplaceWithNop(command);
}

// ---------------------------------------------------------------------------
// The single point

RefArcStakePTDlgC::RefArcStakePTDlgC(RefLineApplC* program)
    : UserDialogAdgC(DIALOG_ID), m_program(program), m_data(RLIDataC::getInstance()), m_command(CMD_KIND_USER, 0),
      m_arcLength(0.0), m_offset(0.0), m_reflector(INVALID_DOUBLE)
{
    m_idField = new PointNoAdgC(POINT_ID_FIELD, &m_pointId, &m_command);
    m_lengthField = new DistanceAdgC(ARC_LENGTH_FIELD, &m_arcLength, &m_command, 0, INVALID_DOUBLE);
    // Bound without a command, so the offset is first checked on OK, whereas the arc length and
    // the reflector height are looked at as soon as they are entered.
    m_offsetField = new DistanceAdgC(OFFSET_FIELD, &m_offset, nullptr, 0, 0.0);
    m_reflectorField = new DistanceAdgC(REFLECTOR_FIELD, &m_reflector, &m_command, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_OK, &m_command);
    m_softkeys->addSoftkey(KEY_RESET, &m_command);
    m_softkeys->addSoftkey(KEY_CENTRE, &m_command);
    if (m_data != nullptr && m_data->stakeFlag != 0)
    {
        m_arcLength = m_data->pointAlong;
        m_offset = m_data->pointOffset;
    }
}

RefArcStakePTDlgC::~RefArcStakePTDlgC()
{
    hide();
    // The position as shown goes to the data object; a field left empty
    // keeps what was there.
    if (m_data != nullptr && arcstkHas(m_arcLength))
        m_data->pointAlong = m_arcLength;
    if (m_data != nullptr && arcstkHas(m_offset))
        m_data->pointOffset = m_offset;
    delete m_softkeys;
    delete m_reflectorField;
    delete m_offsetField;
    delete m_lengthField;
    delete m_idField;
}

bool RefArcStakePTDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_data != nullptr && m_idField->isUsable() && m_lengthField->isUsable() &&
           m_offsetField->isUsable() && m_reflectorField->isUsable() && m_softkeys->isUsable();
}

void RefArcStakePTDlgC::activate()
{
    setNextFreePointId(m_pointId, 0, false);
    // Read anew each time, so a height left in the field from an earlier activation does not
    // linger.
    m_reflector = refCurrentValue(ARCSTK_REFLECTOR);
    UserDialogAdgC::activate();
}

// Here the focus is a full adget id. Arc length and offset go back to zero; the reflector height
// and the point id stay.
void RefArcStakePTDlgC::refuse(std::int16_t focus)
{
    Err2REFARCDlgC box;
    box.run();
    m_arcLength = 0.0;
    m_offset = 0.0;
    focusAdgetOf(*this, focus);
}

void RefArcStakePTDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    switch (softkey)
    {
    case KEY_RESET:
        m_arcLength = m_offset = 0.0;
        break;
    case KEY_OK:
        // Any arc length from the start point on, beyond the end too.
        if (!arcstkHas(m_arcLength) || m_arcLength < 0.0)
        {
            refuse(ARC_LENGTH_FIELD);
            break;
        }
        if (!arcstkHas(m_offset))
        {
            refuse(OFFSET_FIELD);
            break;
        }
        // Slot 0 carries the reflector height of the single point. The values are written before
        // the step is set, and only after both checks have passed.
        m_data->arcStakeValues[0] = m_reflector;
        m_data->pointAlong = m_arcLength;
        m_data->pointOffset = m_offset;
        refGoToStep(m_program, ARCSTK_GROUP_ARC, ARCSTK_STAKE_STEP, command);
        return;
    case KEY_CENTRE:
        refGoToStep(m_program, ARCSTK_GROUP_ARC, ARCSTK_CENTRE_STEP, command);
        return;
    default:
        break;
    }
    refReplaceWithNop(command);
}

void RefArcStakePTDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (m_data == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // Escape a field answers ends its entry; the program takes the one no
    // field answers back to the stake-out menu.
    refDialogHandleEvent(*this, event, command, false);
}

void RefArcStakePTDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || m_data == nullptr)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    EventHandlerC* from = command->getTarget();
    if (from == m_softkeys)
    {
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
        return;
    }
    if (from == m_lengthField)
    {
        // Only a negative length is refused on entry; an empty one is let through here and caught
        // on OK.
        if (arcstkHas(m_arcLength) && m_arcLength < 0.0)
            refuse(ARC_LENGTH_FIELD);
    }
    // An emptied reflector height is not the instrument's.
    else if (from != m_reflectorField || arcstkHas(m_reflector))
        refCommitIdOrReflector(from, m_idField, m_pointId, m_reflectorField, m_reflector);
    // Every entry ends as a no-op, a refused one too, so the dialog stays open for the next field.
    refReplaceWithNop(command);
}
