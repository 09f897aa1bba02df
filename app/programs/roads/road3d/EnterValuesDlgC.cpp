/*
 * Edits the design values in member doubles that the fields are bound to by address, and copies
 * them to the alignment when a softkey other than clear is pressed. The first activation fills the
 * members from the alignment; after that the dialog works on its own copies. onCommand sorts
 * commands by their target: field changes only adjust other controls, softkeys go to onSoftkey.
 * There the values are stored first, then the checks of the pressed key run, and if none stops it
 * the command is replaced by one that opens the next dialog. INVALID_DOUBLE stands for a value not
 * given.
 */
#include "app/programs/roads/road3d/EnterValuesDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/roads/alignment/CurveC.h"
#include "app/programs/roads/road3d/CheckRoadDlgC.h"
#include "app/programs/roads/road3d/CheckSlopeDlgC.h"
#include "app/programs/roads/road3d/DefineSlopeDlgC.h"
#include "app/programs/roads/road3d/Road3DApplC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/programs/roads/road3d/Road3DDefChainNeededDlgC.h"
#include "app/programs/roads/road3d/Road3DFieldSupport.h"
#include "app/programs/roads/road3d/Road3DHgtMustBeDefinedDlgC.h"
#include "app/programs/roads/road3d/Road3DOutOfAlignDlgC.h"
#include "app/programs/roads/road3d/Road3DStakeInfoDlgC.h"
#include "app/programs/roads/road3d/SelAlignFilesDlg.h"
#include "app/programs/roads/road3d/StakeRoadDlgC.h"
#include "app/storage/FSR3dEnterC.h"
#include "platform/CoreTypes.h"

namespace
{
// Slack at both ends of the alignment, so that rounding in a chainage at the very start or end
// does not count as outside.
constexpr double ENTERVALUES_RANGE_TOLERANCE = 0.001;
// No slope in the design values record.
constexpr std::int16_t ENTERVALUES_NO_SLOPE = 4;

// The marker INVALID_DOUBLE itself fails this comparison, and so does NaN, so both read as not
// given.
bool enterValuesValid(double value)
{
    return value < INVALID_DOUBLE;
}
} // namespace

// The fields keep working on the members whose addresses they get here, so the members must live
// as long as the fields. Fields given &m_command report back to onCommand; those given nullptr are
// simply read from their member when the values are stored.
EnterValuesDlgC::EnterValuesDlgC()
    : CommonBaseDlg(DIALOG_ID), m_leftWidth(INVALID_DOUBLE), m_rightWidth(INVALID_DOUBLE),
      m_heightOffset(INVALID_DOUBLE), m_startChainage(INVALID_DOUBLE), m_interval(INVALID_DOUBLE),
      m_fixedHeight(INVALID_DOUBLE), m_firstActivation(1), m_command(CMD_KIND_USER, 0)
{
    m_leftWidthField = new DistanceAdgC(LEFT_WIDTH, &m_leftWidth, nullptr, 0, 0.0);
    m_rightWidthField = new DistanceAdgC(RIGHT_WIDTH, &m_rightWidth, nullptr, 0, 0.0);
    m_heightOffsetField = new DistanceAdgC(HEIGHT_OFFSET, &m_heightOffset, nullptr, 0, 0.0);
    // This field reports its changes because the curve centre softkey depends on the start
    // chainage.
    m_startChainageField = new CoordinateAdgC(START_CHAINAGE, &m_startChainage, &m_command, 0, INVALID_DOUBLE);
    m_intervalField = new DistanceAdgC(INTERVAL, &m_interval, nullptr, 0, INVALID_DOUBLE);
    m_heightSource = new SelectionListAdgC(HEIGHT_SOURCE);
    // The order fixes the indices used by loadValues: 0 is the profile, 1 the fixed height.
    m_heightSource->addItemTextId(FROM_PROFILE, &m_command);
    m_heightSource->addItemTextId(FIXED, &m_command);
    m_fixedHeightField = new DistanceAdgC(FIXED_HEIGHT, &m_fixedHeight, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    // Relies on the softkey ids being consecutive, 12459 to 12465; an id outside this run would
    // get no softkey.
    for (std::int16_t key = KEY_STAKE; key <= KEY_CLEAR; ++key)
        m_softkeys->addSoftkey(key, &m_command);
}

EnterValuesDlgC::~EnterValuesDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_fixedHeightField;
    delete m_heightSource;
    delete m_intervalField;
    delete m_startChainageField;
    delete m_heightOffsetField;
    delete m_rightWidthField;
    delete m_leftWidthField;
}

bool EnterValuesDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_leftWidthField->isUsable() &&
           m_rightWidthField->isUsable() && m_heightOffsetField->isUsable() && m_startChainageField->isUsable() &&
           m_intervalField->isUsable() && m_heightSource->isUsable() && m_fixedHeightField->isUsable() &&
           m_softkeys->isUsable();
}

void EnterValuesDlgC::handleEvent(EventC* event, CommandC*& command)
{
    dispatchKeyEvent(event, command);
}

// Values are loaded once only, so that a later activation keeps what was typed. The curve softkey
// is worked out again each time.
void EnterValuesDlgC::activate()
{
    CommonBaseDlg::activate();
    if (m_firstActivation != 0)
    {
        m_firstActivation = 0;
        loadValues();
    }
    updateCurveSoftkey();
}

// Sets the members only. The alignment stays as it is until storeValues, and the curve softkey
// until updateCurveSoftkey, so callers that change the start chainage must follow up.
void EnterValuesDlgC::setValues(double left, double right, double heightOffset, double start, double interval,
                                double fixedHeight)
{
    m_leftWidth = left;
    m_rightWidth = right;
    m_heightOffset = heightOffset;
    m_startChainage = start;
    m_interval = interval;
    m_fixedHeight = fixedHeight;
}

// Fills the members from the alignment and brings the height source list and the fixed height
// field into matching states. Without data the members keep the values they had.
void EnterValuesDlgC::loadValues()
{
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    AlignmentC& alignment = data->getAlignment();
    setValues(alignment.getLeftWidth(), alignment.getRightWidth(), alignment.getHeightOffset(),
              alignment.getStartChainage(), alignment.getInterval(), alignment.getFixedHeight());
    if (alignment.verticalPath().count() == 0)
    {
        // Without a profile the fixed height is the only source.
        m_heightSource->setSelectionAndInitial(1);
        // Locked because there is nothing to choose: a path without segments can give no heights.
        m_heightSource->setEditState(this, FIELD_LOCKED);
        m_fixedHeightField->setEditState(this, FIELD_EDITABLE);
    }
    else if (alignment.getUseProfile() != 0)
    {
        // With heights from the profile the fixed height is not used, so its field is locked;
        // onCommand keeps the same pairing when the source changes.
        m_heightSource->setSelectionAndInitial(0);
        m_fixedHeightField->setEditState(this, FIELD_LOCKED);
    }
    else
    {
        m_heightSource->setSelectionAndInitial(1);
        m_fixedHeightField->setEditState(this, FIELD_EDITABLE);
    }
}

// Compares the text id, not the index, so it does not depend on the order of the list items.
bool EnterValuesDlgC::heightsFromProfile() const
{
    return m_heightSource->getSelectedTextId() == FROM_PROFILE;
}

// Copies the members as they are, INVALID_DOUBLE included, without checking them. Checks come
// afterwards in onSoftkey, so the values stay in the alignment even when a check stops the
// softkey.
void EnterValuesDlgC::storeValues()
{
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    AlignmentC& alignment = data->getAlignment();
    alignment.setLeftWidth(m_leftWidth);
    alignment.setRightWidth(m_rightWidth);
    alignment.setHeightOffset(m_heightOffset);
    alignment.setStartChainage(m_startChainage);
    alignment.setInterval(m_interval);
    alignment.setFixedHeight(m_fixedHeight);
    alignment.setUseProfile(heightsFromProfile() ? 1 : 0);
    // A slope is defined anew after the design values changed.
    alignment.setSlopeDefined(0);
}

// Widths and height offset go to 0.0, which is a usable value, while chainage, interval and fixed
// height become not given. With no chainage the curve softkey is hidden. The height source keeps
// its selection.
void EnterValuesDlgC::clearValues()
{
    setValues(0.0, 0.0, 0.0, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE);
    updateCurveSoftkey();
}

bool EnterValuesDlgC::isCurveSoftkeyShown() const
{
    const SoftkeysAdgC::EntryT* entry = m_softkeys->findEntry(KEY_CURVE_CENTRE);
    return entry != nullptr && entry->state == KEY_SHOWN;
}

// Starts from hidden and shows the softkey only if the start chainage is given and lies on a curve
// of the horizontal path. No data, no chainage, no segment there or a segment of another kind all
// leave it hidden.
void EnterValuesDlgC::updateCurveSoftkey()
{
    std::int32_t state = KEY_HIDDEN;
    Road3DDataC* data = getData();
    if (data != nullptr && enterValuesValid(m_startChainage))
    {
        SegmentC* segment = data->getAlignment().horizontalPath().segmentAtChainage(m_startChainage);
        if (segment != nullptr && segment->getKind() == SEGMENT_CURVE)
            state = KEY_SHOWN;
    }
    m_softkeys->setSoftkeyState(KEY_CURVE_CENTRE, state);
}

// With a path from 100 of length 50, chainage 150.0005 is still inside and 150.002 is outside.
// Without data nothing counts as outside.
bool EnterValuesDlgC::isChainageOutsideAlignment(double chainage)
{
    Road3DDataC* data = getData();
    if (data == nullptr)
        return false;
    PathC& path = data->getAlignment().horizontalPath();
    const double start = path.getStartChainage();
    return chainage < start - ENTERVALUES_RANGE_TOLERANCE ||
           chainage > start + path.totalLength() + ENTERVALUES_RANGE_TOLERANCE;
}

// Reads the alignment, not the members, so storeValues must have run before. When nothing is being
// recorded to the job it returns true, since callers take false as a reason to stop.
bool EnterValuesDlgC::recordDesignValues()
{
    Road3DDataC* data = getData();
    if (data == nullptr || !road3dfield::recordingToJob())
        return true;
    AlignmentC& alignment = data->getAlignment();
    FSR3dEnterC record;
    road3dfield::fillHeader(record);
    char name[17] = {};
    road3dfield::narrowName(alignment.horizontalPath().getName(), name);
    record.setAlignmentName(name);
    road3dfield::narrowName(alignment.verticalPath().getName(), name);
    record.setProfileName(name);
    record.setMode(ENTERVALUES_NO_SLOPE);
    record.setValue(1, alignment.getLeftWidth());
    record.setValue(2, alignment.getRightWidth());
    record.setValue(3, alignment.getHeightOffset());
    record.setValue(4, alignment.getFixedHeight());
    // No value is available for this slot here, so it is written as not given.
    record.setValue(5, INVALID_DOUBLE);
    return road3dfield::storeOrTell(record);
}

// Each path leaves a command behind: onSoftkey replaces it itself, hence the early return, and the
// field changes end in a nop because their work is done here.
void EnterValuesDlgC::onCommand(CommandC*& command)
{
    EventHandlerC* target = command->getTarget();
    if (target == m_softkeys)
    {
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
        return;
    }
    if (target == m_startChainageField)
        updateCurveSoftkey();
    else if (target == m_heightSource)
        m_fixedHeightField->setEditState(this, heightsFromProfile() ? FIELD_LOCKED : FIELD_EDITABLE);
    replaceWithNop(command);
}

bool EnterValuesDlgC::chainageGiven()
{
    if (enterValuesValid(m_startChainage))
        return true;
    {
        Road3DDefChainNeededDlgC box;
        box.run();
    }
    // The block above ends the life of the box before the focus moves to the field.
    focusById(START_CHAINAGE);
    return false;
}

bool EnterValuesDlgC::heightGiven()
{
    Road3DDataC* data = getData();
    // A profile with at least one segment is enough, whichever source is selected. Without data
    // there is nothing to ask about, so the softkey may go on.
    if (enterValuesValid(m_fixedHeight) || data == nullptr || data->getAlignment().verticalPath().count() > 0)
        return true;
    Road3DHgtMustBeDefinedDlgC box;
    return box.run() == 1;
}

// Deletes the current command and puts a replacing dialog command in its place, so callers must
// not use the old command afterwards. The new dialog gets the application before it is handed
// over.
void EnterValuesDlgC::open(CommonBaseDlg* dialog, CommandC*& command)
{
    delete command;
    dialog->setApplication(m_application);
    auto* replace = new DlgCmdC();
    replace->setOperation(dialog, DLG_OP_REPLACE);
    replace->setExecutor(m_application);
    command = replace;
}

void EnterValuesDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    // Done first, so that every early return below leaves a command that does nothing and the
    // dialog stays open.
    replaceWithNop(command);
    if (m_application == nullptr)
        return;
    // Handled before storeValues: clearing empties the fields, but the alignment keeps its values
    // until another softkey stores them.
    if (softkey == KEY_CLEAR)
    {
        clearValues();
        return;
    }
    // Must come before the checks, because the record, heightGiven and the opened dialogs work
    // from the alignment.
    storeValues();
    switch (softkey)
    {
    case KEY_STAKE:
        if (!chainageGiven())
            return;
        if (!recordDesignValues())
            return;
        // Meaningful only after chainageGiven, since an unset chainage cannot be compared. Any
        // answer but 1 stays in this dialog.
        if (isChainageOutsideAlignment(m_startChainage))
        {
            Road3DOutOfAlignDlgC box;
            if (box.run() != 1)
                return;
        }
        open(new StakeRoadDlgC(), command);
        return;
    case KEY_CHECK:
    case KEY_SLOPE_CHECK: {
        // Only the slope check asks for heights; neither of the two checks needs a start chainage.
        if (softkey == KEY_SLOPE_CHECK && !heightGiven())
            return;
        int answer = 0;
        {
            Road3DStakeInfoDlgC box;
            answer = box.run();
        }
        if (answer == 0)
            return;
        if (!recordDesignValues())
            return;
        if (softkey == KEY_CHECK)
            open(new CheckRoadDlgC(), command);
        else
            open(new CheckSlopeDlgC(), command);
        return;
    }
    // No record is written here: the slope goes into the job when its own dialog is confirmed.
    case KEY_SLOPE:
        if (!chainageGiven() || !heightGiven())
            return;
        open(new DefineSlopeDlgC(), command);
        return;
    case KEY_CURVE_CENTRE: {
        if (!chainageGiven())
            return;
        SegmentC* segment =
            getData()->getAlignment().horizontalPath().segmentAtChainage(m_startChainage);
        // The cast gives null both for a missing segment and for one that is no curve, so a single
        // test covers both, together with a centre that cannot be computed.
        auto* curve = dynamic_cast<CurveC*>(segment);
        GmpPointC centre;
        if (curve == nullptr || curve->centerPoint(centre) != 1)
        {
            devBeepAlarm();
            return;
        }
        if (!recordDesignValues())
            return;
        auto* stake = new StakeRoadDlgC();
        // Set before the dialog is opened, so that it starts in the curve centre mode.
        stake->setCurveCentreMode(true);
        open(stake, command);
        return;
    }
    case KEY_SELECTION:
        open(new SelAlignFilesDlg(), command);
        return;
    default:
        return;
    }
}

// The alignment is emptied along with the fields. The store here also works without an
// application, where onSoftkey returns before its own store.
void EnterValuesDlgC::onEscape(CommandC*& command)
{
    clearValues();
    storeValues();
    onSoftkey(KEY_SELECTION, command);
}
