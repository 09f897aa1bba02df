/*
 * Edits the rod's dimensions and the program's EDM mode, reflector and constant, and writes both
 * records on KEY_SAVE. The constructor loads the saved settings; each field then reports through
 * filterCommand to its own handler. Mode, reflector and constant changes all end in refreshEdm,
 * which rebuilds the lists and locks from the members, while rod values are checked against the
 * last accepted ones. The instrument's own settings are kept in m_deviceEdm, because refreshEdm
 * switches the reflector for a moment and must put it back.
 */
#include "app/programs/height/HipSetRodDlgC.h"

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/height/HiddenPointApplC.h"
#include "app/programs/height/HipRodInputWarningDlgC.h"
#include "app/services/EdmPrismServices.h"
#include "app/services/InfoFixDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/TiltStateT.h"
#include "app/settings/EsuPrsCDlgC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short HIPROD_EDM_MODE = 161;
constexpr unsigned short HIPROD_REFLECTOR = 130;
constexpr unsigned short HIPROD_CONSTANT = 58;
constexpr TEXT_ID HIPROD_LABEL_TEXTS[3] = {1980, 1981, 1983};
constexpr std::int16_t HIPROD_LABEL_IDS[3] = {HipSetRodDlgC::REFLECTOR_LABEL, HipSetRodDlgC::CONSTANT_LABEL,
                                              HipSetRodDlgC::CONSTANT_UNIT};
// The reflector items (text ids) and the types they stand for.
struct HipRodReflectorT
{
    TEXT_ID text;
    std::int16_t type;
};
// Read in both directions: from type to list item in refreshEdm, from item to type in
// onReflectorType. Text ids and types follow no common order, so a new reflector needs its own
// pair here.
constexpr HipRodReflectorT HIPROD_REFLECTORS[] = {{4, 1}, {5, 2},  {6, 6},  {7, 3},  {8, 4},  {9, 5},
                                                  {10, 0}, {11, 8}, {12, 7}, {13, 9}, {14, 10}};
constexpr TEXT_ID HIPROD_NO_REFLECTOR = 9;
constexpr TEXT_ID HIPROD_USER_REFLECTOR = 10;
constexpr TEXT_ID HIPROD_USER_REFLECTOR_2 = 11;

// The list entry of an EDM mode (modes above 10 count as 0).
TEXT_ID hipRodEdmText(std::int16_t mode)
{
    // Modes 4 and 5 share entry 76, and 8 and 9 share entry 79. Since hipRodEdmMode gives 5 and 9
    // for these, a saved mode 4 stays 4 until the list reports a selection.
    switch (mode)
    {
    case 1:
        return 75;
    case 4:
    case 5:
        return 76;
    case 6:
        return 78;
    case 7:
        return 80;
    case 8:
    case 9:
        return 79;
    case 10:
        return 77;
    default:
        return 74;
    }
}

std::int16_t hipRodEdmMode(TEXT_ID text)
{
    switch (text)
    {
    case 75:
        return 1;
    case 76:
        return 5;
    case 77:
        return 10;
    case 78:
        return 6;
    case 79:
        return 9;
    case 80:
        return 7;
    default:
        return 0;
    }
}

bool hipRodReflectorless(std::int16_t mode)
{
    return mode >= 6 && mode <= 9;
}

// Types 0 and 8 are the user reflectors, items 10 and 11; their constant comes from this dialog
// and not from the instrument.
bool hipRodUserType(std::int16_t type)
{
    return type == 0 || type == 8;
}
} // namespace

HipSetRodDlgC::HipSetRodDlgC(HiddenPointApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_command(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID)),
      m_edmMode(0), m_reflectorType(0), m_constant(INVALID_DOUBLE), m_constantMm(0.0), m_rod(INVALID_DOUBLE),
      m_spacing(INVALID_DOUBLE), m_tolerance(INVALID_DOUBLE), m_edmFixed(false), m_reflectorless(false)
{
    m_edmList = new SelectionListAdgC(EDM_LIST);
    m_reflectorList = new SelectionListAdgC(REFLECTOR_LIST);
    for (int i = 0; i < 3; ++i)
    {
        m_labels[i].loadText(HIPROD_LABEL_TEXTS[i]);
        if (HIPROD_LABEL_IDS[i] != CONSTANT_UNIT)
            m_labels[i].appendNarrow("                ");
        m_labelFields[i] = new StringAdgC(HIPROD_LABEL_IDS[i], &m_labels[i], nullptr);
    }
    m_constantField = new NumericAdgC(CONSTANT_FIELD, &m_constantMm, &m_command);
    m_constantField->setDecimals(1);
    m_constantField->setRange(-1034.4, 1034.4);
    m_constantField->setNegativeAllowed(true);
    m_rodField = new DistanceAdgC(ROD_FIELD, &m_rod, &m_command, 0, INVALID_DOUBLE);
    m_spacingField = new DistanceAdgC(SPACING_FIELD, &m_spacing, &m_command, 0, INVALID_DOUBLE);
    m_toleranceField = new DistanceAdgC(TOLERANCE_FIELD, &m_tolerance, &m_command, 0, INVALID_DOUBLE);

    // m_hipEdm is first filled from the instrument, so whatever readHipEdmSettings leaves alone
    // below keeps the instrument's value. m_deviceEdm stays unchanged as the state to restore.
    readDeviceEdmSettings(m_hipEdm);
    readDeviceEdmSettings(m_deviceEdm);
    devMeasDist(static_cast<TMC_MEASURE_PRG>(0), false);
    m_edmFixed = isStatusFixed(HIPROD_EDM_MODE);
    m_reflectorless = isReflectorlessAvailable() != 0;
    if (m_reflectorless)
        fill(*m_edmList, m_edmTexts, {75, 76, 77, 78, 79, 80, 74});
    else
        fill(*m_edmList, m_edmTexts, {75, 76, 77, 74});
    // m_accepted holds the last values that passed the checks; m_rod, m_spacing and m_tolerance
    // are the copies the fields edit.
    readRodSettings(m_accepted);
    readHipEdmSettings(m_hipEdm);
    m_edmMode = m_hipEdm.edmMode;
    m_reflectorType = m_hipEdm.reflectorType;
    m_constant = m_hipEdm.reflectorConstant;
    // The constant is kept in metres and edited in millimetres, so 0.0344 shows as 34.4; an
    // invalid one shows as 0.
    m_constantMm = isValidDouble(m_constant) ? m_constant * 1000.0 : 0.0;
    // Mode 8 too: the list has no place for it without reflectorless
    // measuring.
    if (!m_reflectorless && hipRodReflectorless(m_edmMode))
        m_edmMode = 0;
    m_rod = m_accepted.rodLength;
    m_spacing = m_accepted.prismSpacing;
    m_tolerance = m_accepted.tolerance;
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_SAVE, &m_command);
}

HipSetRodDlgC::~HipSetRodDlgC()
{
    // Hidden before the adgets go, which are then deleted in reverse order of creation.
    hide();
    delete m_softkeys;
    delete m_toleranceField;
    delete m_spacingField;
    delete m_rodField;
    delete m_constantField;
    for (StringAdgC*& label : m_labelFields)
        delete label;
    delete m_reflectorList;
    delete m_edmList;
}

bool HipSetRodDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_edmList->isUsable() && m_reflectorList->isUsable() &&
           m_constantField->isUsable() && m_rodField->isUsable() && m_spacingField->isUsable() &&
           m_toleranceField->isUsable() && m_softkeys->isUsable();
}

// Empties every slot of the list, then adds the items in the order of ids. texts receives the same
// order, so an index found in it is also the position in the list.
void HipSetRodDlgC::fill(SelectionListAdgC& list, std::vector<TEXT_ID>& texts, std::initializer_list<TEXT_ID> ids)
{
    for (std::uint16_t i = 0; i < SelectionListAdgC::MAX_ITEMS; ++i)
        list.removeItem(i);
    texts.assign(ids);
    for (TEXT_ID id : texts)
        list.addItemTextId(id, &m_command);
}

void HipSetRodDlgC::selectPosition(SelectionListAdgC& list, std::size_t position)
{
    list.setSelectionAndInitial(static_cast<std::uint16_t>(position));
}

LeafAdgC* HipSetRodDlgC::edmAdget(std::int16_t adgetId) const
{
    switch (adgetId)
    {
    case REFLECTOR_LABEL:
        return m_labelFields[0];
    case REFLECTOR_LIST:
        return m_reflectorList;
    case CONSTANT_LABEL:
        return m_labelFields[1];
    case CONSTANT_FIELD:
        return m_constantField;
    case CONSTANT_UNIT:
        return m_labelFields[2];
    default:
        return nullptr;
    }
}

std::int32_t HipSetRodDlgC::getEditStateOf(std::int16_t adgetId) const
{
    // An id that edmAdget does not know gives -1, which is distinct from the states 0 and 1 set in
    // refreshEdm.
    const LeafAdgC* adget = edmAdget(adgetId);
    return adget != nullptr ? adget->getEditState() : -1;
}

// Returns a reference so that onRodValue can put a refused input back; any id other than the rod's
// or the spacing's means the tolerance.
double& HipSetRodDlgC::shownValue(std::int16_t field)
{
    if (field == ROD_FIELD)
        return m_rod;
    if (field == SPACING_FIELD)
        return m_spacing;
    return m_tolerance;
}

// Brings lists, constant and locks into line with m_edmMode and m_reflectorType. The order
// matters: the mode decides the reflectors on offer, these may change the type, and the type
// decides the constant and what can be edited.
void HipSetRodDlgC::refreshEdm()
{
    // 1. The EDM mode.
    if (m_edmMode > 10)
        m_edmMode = 0;
    const TEXT_ID modeText = hipRodEdmText(m_edmMode);
    for (std::size_t i = 0; i < m_edmTexts.size(); ++i)
        if (m_edmTexts[i] == modeText)
            selectPosition(*m_edmList, i);
    // 2. The reflectors the mode allows; a type outside them becomes the
    // first.
    std::size_t position = 0;
    if (hipRodReflectorless(m_edmMode))
    {
        // The single item stands for type 5, so position 0 is right without a search.
        fill(*m_reflectorList, m_reflectorTexts, {HIPROD_NO_REFLECTOR});
        m_reflectorType = 5;
    }
    else
    {
        if (m_edmMode == 10)
            fill(*m_reflectorList, m_reflectorTexts, {8, HIPROD_USER_REFLECTOR, HIPROD_USER_REFLECTOR_2});
        else
            fill(*m_reflectorList, m_reflectorTexts, {4, 5, 13, 6, 7, 12, 14, HIPROD_USER_REFLECTOR,
                                                      HIPROD_USER_REFLECTOR_2});
        bool found = false;
        // Finds the list position whose item maps to the current type. Type 7, for example, has
        // text 12, which is at position 5 of the longer list.
        for (std::size_t i = 0; i < m_reflectorTexts.size() && !found; ++i)
        {
            for (const HipRodReflectorT& item : HIPROD_REFLECTORS)
            {
                if (item.text == m_reflectorTexts[i] && item.type == m_reflectorType)
                {
                    position = i;
                    found = true;
                }
            }
        }
        // Types 4 and 1 belong to texts 8 and 4, the first items of their lists, so position is
        // rightly still 0. A type 1 carried into mode 10 thus becomes 4.
        if (!found)
            m_reflectorType = m_edmMode == 10 ? 4 : 1;
    }
    selectPosition(*m_reflectorList, position);
    // 3. The constant of the type, as the instrument has it; the user
    // reflectors' is the program's own.
    devSetStatus(HIPROD_REFLECTOR, m_reflectorType);
    // The reflector status is set to the shown type only while its constant is read from system
    // value 58; the instrument's own type is put back right after.
    double display = INVALID_DOUBLE;
    double constant = INVALID_DOUBLE;
    getSysValueOrInvalid(HIPROD_CONSTANT, VALUE_CURRENT, display, constant);
    m_constantMm = isValidDouble(constant) ? constant * 1000.0 : 0.0;
    // For a user reflector the value just read is replaced by the program's constant, so an edited
    // value survives the refresh.
    if (hipRodUserType(m_reflectorType))
        m_constantMm = isValidDouble(m_constant) ? m_constant * 1000.0 : 0.0;
    devSetStatus(HIPROD_REFLECTOR, m_deviceEdm.reflectorType);
    // 4. What may be edited: the constant only for the user reflectors,
    // nothing without a reflector.
    std::int32_t states[5] = {0, 0, 1, 1, 1};
    // State 0 leaves an adget editable and 1 locks it. Type 1 keeps {0, 0, 1, 1, 1}, a user type
    // gets all 0 and type 5 all 1.
    if (hipRodUserType(m_reflectorType))
        states[2] = states[3] = states[4] = 0;
    else if (m_reflectorType == 5)
        states[0] = states[1] = 1;
    // Must list the ids in the same order as states, since both are read with one index.
    const std::int16_t ids[5] = {REFLECTOR_LABEL, REFLECTOR_LIST, CONSTANT_LABEL, CONSTANT_FIELD, CONSTANT_UNIT};
    for (int i = 0; i < 5; ++i)
        edmAdget(ids[i])->setEditState(this, states[i]);
}

void HipSetRodDlgC::activate()
{
    UserDialogAdgC::activate();
    // Selects the item for the current type first, because onReflectorType reads the type back
    // from that selection.
    refreshEdm();
    onReflectorType();
}

void HipSetRodDlgC::onEdmMode()
{
    // With a fixed mode m_edmMode is left alone, and the refresh moves the list back from the
    // user's selection to it.
    if (m_edmFixed)
    {
        InfoFixDlgC box;
        box.run();
        refreshEdm();
        return;
    }
    // The refresh may change the reflector too: going from a reflectorless mode to mode 5, type 5
    // is not on offer and becomes 1.
    m_edmMode = hipRodEdmMode(m_edmList->getSelectedTextId());
    refreshEdm();
}

void HipSetRodDlgC::onReflectorType()
{
    const TEXT_ID text = m_reflectorList->getSelectedTextId();
    // A text without an entry in the table leaves the type as it was.
    for (const HipRodReflectorT& item : HIPROD_REFLECTORS)
        if (item.text == text)
            m_reflectorType = item.type;
    refreshEdm();
}

void HipSetRodDlgC::onConstant()
{
    const TEXT_ID item = m_reflectorList->getSelectedTextId();
    if (item == HIPROD_USER_REFLECTOR || item == HIPROD_USER_REFLECTOR_2)
    {
        // Millimetres back to metres: an input of 12.5 is kept as 0.0125.
        m_constant = m_constantMm * 0.001;
    }
    else if ((item >= 4 && item <= 9) || item == 12)
    {
        EsuPrsCDlgC box;
        box.run();
    }
    // Shows m_constant again for a user reflector and the instrument's constant for the others,
    // whatever was typed.
    refreshEdm();
}

// Checks one edited value against the accepted record and either takes it over or warns and
// restores the old one. The rod must stay longer than the spacing, so the order of edits counts:
// with 3.0 and 1.0 accepted, a rod of 0.8 is refused until the spacing is below 0.8.
void HipSetRodDlgC::onRodValue(std::int16_t field)
{
    double& shown = shownValue(field);
    bool accepted = false;
    double* target = nullptr;
    switch (field)
    {
    case ROD_FIELD:
        accepted = shown > m_accepted.prismSpacing && shown > 0.0 && shown < ROD_LIMIT;
        target = &m_accepted.rodLength;
        break;
    case SPACING_FIELD:
        // Equality is refused as well: a spacing of 3.0 with a rod of 3.0 brings the warning.
        accepted = shown < m_accepted.rodLength && shown > SMALLEST_SPACING && shown < ROD_LIMIT;
        target = &m_accepted.prismSpacing;
        break;
    default:
        accepted = shown >= 0.0 && shown < TOLERANCE_LIMIT;
        target = &m_accepted.tolerance;
        break;
    }
    if (accepted)
    {
        *target = shown;
        return;
    }
    HipRodInputWarningDlgC box;
    box.run();
    // shown refers to the member behind the field, so this puts the last accepted value back into
    // it.
    shown = *target;
}

void HipSetRodDlgC::onSave(CommandC*& command)
{
    // The shown values can be saved directly, because a refused input has already been replaced in
    // onRodValue.
    HipRodSettingsT rod;
    rod.prismSpacing = m_spacing;
    rod.rodLength = m_rod;
    rod.tolerance = m_tolerance;
    writeRodSettings(rod);
    // Only the program's own EDM record is written; the instrument's settings are not switched
    // here.
    HipEdmSettingsT edm;
    edm.edmMode = m_edmMode;
    edm.reflectorType = m_reflectorType;
    edm.reflectorConstant = m_constant;
    writeHipEdmSettings(edm);
    delete command;
    command = new UserDlgCmdC(0, HiddenPointApplC::VALUE_SETTINGS);
    command->setTarget(this);
}

void HipSetRodDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The sender is kept as a pointer before the command is deleted, as the comparisons below need
    // it.
    const EventHandlerC* from = command->getTarget();
    delete command;
    command = nullptr;
    if (from == m_edmList)
        onEdmMode();
    else if (from == m_reflectorList)
        onReflectorType();
    else if (from == m_constantField)
        onConstant();
    else if (from == m_rodField)
        onRodValue(ROD_FIELD);
    else if (from == m_spacingField)
        onRodValue(SPACING_FIELD);
    else if (from == m_toleranceField)
        onRodValue(TOLERANCE_FIELD);
    else if (from == m_softkeys && m_softkeys->getPressedSoftkey() == KEY_SAVE)
        onSave(command);
    // Only onSave puts in an answer; after the other handlers the command is still null and an
    // idle one takes its place.
    if (command == nullptr)
        command = new NopCmdC();
}
