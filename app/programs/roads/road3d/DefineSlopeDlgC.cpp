/*
 * Lets the user choose the reference line, station, slope type and gradient for the slope
 * stake-out. The shared alignment is read into the widgets once; line, type and gradient go back
 * to it in confirm, while the arrow keys step the alignment's own station at once. If recording to
 * the job is on, confirm also stores a record of the definition, and a refused record keeps the
 * dialog open. Escape and the back key return to EnterValuesDlgC; a completed confirm goes on to
 * StakeSlopeDlgC.
 */
#include "app/programs/roads/road3d/DefineSlopeDlgC.h"

#include "app/adgets/GradeAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/roads/road3d/CheckObjDlgC.h"
#include "app/programs/roads/road3d/EnterValuesDlgC.h"
#include "app/programs/roads/road3d/Road3DApplC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/programs/roads/road3d/Road3DFieldSupport.h"
#include "app/programs/roads/road3d/Road3DInclOutOfRangeDlgC.h"
#include "app/programs/roads/road3d/StakeSlopeDlgC.h"
#include "app/services/UnitTexts.h"
#include "app/storage/FSR3dEnterC.h"
#include "platform/CoreTypes.h"

namespace
{
using namespace road3dfield;

// The type confirm uses when the selected text is not one of the slope type texts.
constexpr std::int32_t DEFINESLOPE_NO_TYPE = 4;

bool defineSlopeValid(double value)
{
    // INVALID_DOUBLE marks a missing value and works as an upper bound: it and anything larger
    // fail, and so does NaN, for which the comparison is false.
    return value < INVALID_DOUBLE;
}

void defineSlopeReplaceBy(CommonBaseDlg* dialog, Road3DApplC* application, CommandC*& command)
{
    // The pending command is deleted before the pointer is overwritten; null is accepted, as
    // onEscape passes it.
    delete command;
    dialog->setApplication(application);
    auto* replace = new DlgCmdC();
    replace->setOperation(dialog, DLG_OP_REPLACE);
    replace->setExecutor(application);
    command = replace;
}
} // namespace

// Two gradients are kept: the one being edited and the last one accepted, to which an entry out of
// range falls back.
DefineSlopeDlgC::DefineSlopeDlgC()
    : CommonBaseDlg(DIALOG_ID), m_gradient(1.0), m_acceptedGradient(1.0), m_firstActivation(1),
      m_command(CMD_KIND_USER, 0)
{
    m_lineList = new SelectionListAdgC(LINE_LIST);
    m_chainageList = new SelectionListAdgC(CHAINAGE_LIST);
    // The list has this one item; the left and right keys change its text, not the selection.
    m_chainageList->addItemText(&m_chainageText, nullptr);
    m_typeList = new SelectionListAdgC(TYPE_LIST);
    // Added in type order, so an item's index is its type number; activate selects by that index.
    for (std::int32_t type = 0; type < TYPE_COUNT; ++type)
        m_typeList->addItemTextId(static_cast<TEXT_ID>(FIRST_TYPE_TEXT + type), nullptr);
    m_gradientField = new GradeAdgC(GRADIENT, &m_gradient, &m_command, true);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    for (std::int16_t key = KEY_BACK; key <= KEY_CONFIRM; ++key)
        m_softkeys->addSoftkey(key, &m_command);
}

DefineSlopeDlgC::~DefineSlopeDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_gradientField;
    delete m_typeList;
    delete m_chainageList;
    delete m_lineList;
}

bool DefineSlopeDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND;
}

void DefineSlopeDlgC::formatChainage(double chainage)
{
    // A missing chainage leaves the text already shown.
    if (defineSlopeValid(chainage))
        formatDistanceInDisplayUnit(chainage, m_chainageText);
}

void DefineSlopeDlgC::activate()
{
    CommonBaseDlg::activate();
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    AlignmentC& alignment = data->getAlignment();
    // Loaded once: a box over the dialog activates it again, and the
    // choices not yet confirmed stay.
    if (m_firstActivation == 0)
        return;
    fillLineList(*m_lineList, alignment, nullptr);
    // Cleared only once there is data, so an activation without it leaves the loading to a later
    // one.
    m_firstActivation = 0;
    m_gradient = alignment.getSlopeGradient();
    m_acceptedGradient = m_gradient;
    const std::int32_t type = alignment.getSlopeType();
    // A type outside the list's range leaves the list's own selection in place.
    if (type >= 0 && type < TYPE_COUNT)
        m_typeList->setSelectionAndInitial(static_cast<std::uint16_t>(type));
    selectLineOfMode(*m_lineList, alignment.getReferenceMode());
    formatChainage(alignment.currentChainage());
}

void DefineSlopeDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    Road3DDataC* data = getData();
    // The arrows step the station only when the command at hand comes from the chainage list;
    // elsewhere they go to the base class.
    if (key != nullptr && data != nullptr && (key->getKeyCode() == KEY_LEFT || key->getKeyCode() == KEY_RIGHT) &&
        command != nullptr && command->getTarget() == m_chainageList)
    {
        // Right passes true and left false to stepStation, and the chainage it returns becomes the
        // item's text.
        formatChainage(data->getAlignment().stepStation(key->getKeyCode() == KEY_RIGHT));
        replaceWithNop(command);
        return;
    }
    CommonBaseDlg::onKey(event, command);
}

void DefineSlopeDlgC::onEscape(CommandC*& command)
{
    delete command;
    command = nullptr;
    // Without an application no dialog can be opened, and the command stays null.
    if (m_application == nullptr)
        return;
    defineSlopeReplaceBy(new EnterValuesDlgC(), m_application, command);
}

void DefineSlopeDlgC::reset()
{
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    AlignmentC& alignment = data->getAlignment();
    // Cleared first, because formatChainage would keep the old text if the start chainage is
    // missing.
    m_chainageText.clear();
    formatChainage(alignment.getStartChainage());
    // Brings the alignment's station in line with the start chainage just shown.
    alignment.resetStation();
    m_gradient = INVALID_DOUBLE;
    // Cleared along with the edited gradient; otherwise a rejected entry after the reset would
    // bring back the old value.
    m_acceptedGradient = INVALID_DOUBLE;
    m_typeList->setSelectionAndInitial(0);
    m_lineList->setSelectionAndInitial(0);
}

void DefineSlopeDlgC::confirm(CommandC*& command)
{
    replaceWithNop(command);
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    AlignmentC& alignment = data->getAlignment();
    // Read before the setters below overwrite them; a refused record puts these four values back.
    const std::int32_t modeBefore = alignment.getReferenceMode();
    const std::int32_t typeBefore = alignment.getSlopeType();
    const double gradientBefore = alignment.getSlopeGradient();
    const std::uint8_t definedBefore = alignment.getSlopeDefined();
    alignment.setReferenceMode(referenceModeOf(m_lineList->getSelectedTextId()));
    const TEXT_ID typeText = m_typeList->getSelectedTextId();
    // The text ids run in type order, so FIRST_TYPE_TEXT itself gives type 0 and the id after it
    // type 1.
    const std::int32_t type = typeText >= FIRST_TYPE_TEXT && typeText < FIRST_TYPE_TEXT + TYPE_COUNT
                                  ? typeText - FIRST_TYPE_TEXT
                                  : DEFINESLOPE_NO_TYPE;
    alignment.setSlopeType(type);
    alignment.setSlopeGradient(m_gradient);
    alignment.setSlopeDefined(1);
    if (!defineSlopeValid(m_gradient))
    {
        CheckObjDlgC box;
        box.run();
        return;
    }
    // Without recording no record is built, and the dialog goes straight on to the stake-out.
    if (recordingToJob())
    {
        FSR3dEnterC record;
        fillHeader(record);
        // Room for 16 characters and the terminator, the length of a job name; the buffer serves
        // both names in turn.
        char name[17] = {};
        narrowName(alignment.horizontalPath().getName(), name);
        record.setAlignmentName(name);
        narrowName(alignment.verticalPath().getName(), name);
        record.setProfileName(name);
        record.setMode(static_cast<std::int16_t>(type));
        // Values 1 to 4 come from the alignment as it stands; only value 5, the gradient, was
        // entered in this dialog.
        record.setValue(1, alignment.getLeftWidth());
        record.setValue(2, alignment.getRightWidth());
        record.setValue(3, alignment.getHeightOffset());
        record.setValue(4, alignment.getFixedHeight());
        record.setValue(5, m_gradient);
        if (!storeOrTell(record))
        {
            // Refused (its box shown): the slope stays as it was and the
            // dialog with its entries.
            alignment.setReferenceMode(modeBefore);
            alignment.setSlopeType(typeBefore);
            alignment.setSlopeGradient(gradientBefore);
            alignment.setSlopeDefined(definedBefore);
            return;
        }
    }
    defineSlopeReplaceBy(new StakeSlopeDlgC(), m_application, command);
}

void DefineSlopeDlgC::onCommand(CommandC*& command)
{
    // Taken before replaceWithNop puts another command in place of this one.
    EventHandlerC* target = command->getTarget();
    if (target == m_gradientField)
    {
        replaceWithNop(command);
        if (m_gradientField->isValueValid())
        {
            // Only a valid entry moves the fallback value on.
            m_acceptedGradient = m_gradient;
            return;
        }
        {
            Road3DInclOutOfRangeDlgC box;
            box.run();
        }
        // With 1.5 accepted last, an entry out of range returns to 1.5. The box may activate the
        // dialog again, but the first-activation flag keeps that from reloading the gradient.
        m_gradient = m_acceptedGradient;
        focusById(GRADIENT);
        return;
    }
    if (target != m_softkeys)
    {
        replaceWithNop(command);
        return;
    }
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_BACK:
        // onEscape deletes the softkey's command itself, so it is not replaced here first.
        onEscape(command);
        break;
    case KEY_RESET:
        replaceWithNop(command);
        reset();
        break;
    case KEY_CONFIRM:
        confirm(command);
        break;
    default:
        replaceWithNop(command);
        break;
    }
}
