/*
 * Shows the shared settings record in lists and fields and writes the user's answers back to it.
 * filterCommand takes the dialog's own commands, deletes them and calls a handler chosen by the
 * adget that answered; the list and field handlers change the record and end in refresh, which
 * corrects inconsistent values, rebuilds the prism list and greys what does not apply. The lists
 * work in text ids, so small mapping functions translate between these and the record's mode and
 * type numbers. Softkeys replace this dialog, open the scale dialog over it or end the
 * application.
 */
#include "app/settings/EsuSetDlgC.h"

#include "app/adgets/NumericAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/ColourPaletteC.h"
#include "app/services/InfoFixDlgC.h"
#include "app/services/TiltStateT.h"
#include "app/settings/EsuAtmosDlgC.h"
#include "app/settings/EsuDataC.h"
#include "app/settings/EsuPpmDlgC.h"
#include "app/settings/EsuPrsCDlgC.h"
#include "app/settings/EsuLasrDlgC.h"
#include "app/settings/EsuResetDlgC.h"
#include "app/settings/EsuScaleDlgC.h"
#include "app/settings/EsuSignalDlgC.h"

namespace
{
const unsigned short ESUSET_EDM_TYPE = 110;
// Label i shows text 1980 + i, so the order of ESUSET_LABELS must follow the order of the texts:
// CONSTANT_UNIT_2, at index 3, shows 1983. refresh and activate also address the labels by these
// indices.
const TEXT_ID ESUSET_FIRST_LABEL_TEXT = 1980;
// The label adgets and the texts they show; all but the last unit are
// padded with blanks.
const std::int16_t ESUSET_LABELS[6] = {EsuSetDlgC::PRISM_LABEL,  EsuSetDlgC::CONSTANT_LABEL,
                                       EsuSetDlgC::CONSTANT_UNIT, EsuSetDlgC::CONSTANT_UNIT_2,
                                       EsuSetDlgC::LASER_LABEL,   EsuSetDlgC::GUIDE_LABEL};
// Greyed ink: the palette's tone nearest a mid grey.
COLOUR_CODE greyInk()
{
    static const COLOUR_CODE grey = ColourPaletteC::nearest(RgbT{128, 128, 128});
    return grey;
}

// The list entry of an EDM mode (a mode above 10 counts as 0).
TEXT_ID edmText(std::int16_t mode)
{
    // Several modes share an entry, so the way back through edmModeOf is not exact: mode 4 shows
    // text 76, and choosing 76 stores mode 5; likewise 8 comes back as 9.
    switch (mode)
    {
    case 1:
        return 75;
    case 4:
    case 5:
        return 76;
    case 10:
        return 77;
    case 7:
        return 80;
    case 6:
        return 78;
    case 8:
    case 9:
        return 79;
    default:
        return 74;
    }
}

std::int16_t edmModeOf(TEXT_ID text)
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

std::int16_t prismTypeOf(TEXT_ID text, std::int16_t fallback)
{
    // Text 10 is the user prism, type 0. A text without a type, such as 11, keeps the caller's
    // value.
    switch (text)
    {
    case 4:
        return 1;
    case 5:
        return 2;
    case 6:
        return 6;
    case 7:
        return 3;
    case 8:
        return 4;
    case 9:
        return 5;
    case 10:
        return 0;
    case 12:
        return 7;
    case 13:
        return 9;
    case 14:
        return 10;
    default:
        return fallback;
    }
}
} // namespace

EsuSetDlgC::EsuSetDlgC(EsuDataC& data)
    : UserDialogAdgC(DIALOG_ID), m_data(data), m_reflectorless(false), m_laser(false), m_edmFixed(false),
      m_constantMm(0.0), m_constantMm2(0.0), m_prototype(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID)),
      m_labels(), m_labelAdgets()
{
    BusyStateGuardC busy;
    devMeasDist(static_cast<TMC_MEASURE_PRG>(0), false);
    // An answer of 1 rules out the reflectorless modes; the fallback 0 leaves them available.
    m_reflectorless = devGetStatusOr(ESUSET_EDM_TYPE, 0) != 1;
    m_laser = m_reflectorless;
    m_edmFixed = isStatusFixed(EsuDataC::ST_EDM_MODE);

    m_edmList = new SelectionListAdgC(EDM_LIST);
    if (m_reflectorless && m_laser)
        fill(*m_edmList, m_edmTexts, {74, 75, 76, 77, 80, 78, 79});
    else
        fill(*m_edmList, m_edmTexts, {74, 75, 76, 77});
    EsuDataC::ValuesT& v = m_data.values();
    // These modes have no entry in the four-item list, so selectText would find nothing to select.
    if (!m_reflectorless && (v.edmMode == 6 || v.edmMode == 7 || v.edmMode == 9))
        v.edmMode = 0;
    m_prismList = new SelectionListAdgC(PRISM_LIST);
    m_laserList = new SelectionListAdgC(LASER_LIST);
    fill(*m_laserList, m_onOffTexts, {TEXT_ON, TEXT_OFF});
    m_guideList = new SelectionListAdgC(GUIDE_LIST);
    // The guide list holds the same entries in the same order as the laser list, which lets
    // refresh and listTexts use m_onOffTexts for both; this vector is not needed afterwards.
    std::vector<TEXT_ID> guideTexts;
    fill(*m_guideList, guideTexts, {TEXT_ON, TEXT_OFF});
    m_constantField = new NumericAdgC(CONSTANT_FIELD, &m_constantMm, &m_prototype);
    m_constantField2 = new NumericAdgC(CONSTANT_FIELD_2, &m_constantMm2, &m_prototype);
    for (NumericAdgC* field : {m_constantField, m_constantField2})
    {
        field->setDecimals(1);
        field->setRange(-1034.4, 1034.4);
        field->setNegativeAllowed(true);
    }
    for (int i = 0; i < 6; ++i)
    {
        m_labels[i].loadText(static_cast<TEXT_ID>(ESUSET_FIRST_LABEL_TEXT + i));
        if (ESUSET_LABELS[i] != CONSTANT_UNIT_2)
            m_labels[i].appendNarrow("                ");
        m_labelAdgets[i] = new StringAdgC(ESUSET_LABELS[i], &m_labels[i], nullptr);
    }
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    for (std::int16_t key : {KEY_PPM, KEY_ATMOS, KEY_OK, KEY_SIGNAL, KEY_SCALE, KEY_RESET})
        m_softkeys->addSoftkey(key, &m_prototype);
}

EsuSetDlgC::~EsuSetDlgC()
{
    hide();
    delete m_softkeys;
    for (StringAdgC*& label : m_labelAdgets)
        delete label;
    delete m_constantField2;
    delete m_constantField;
    delete m_guideList;
    delete m_laserList;
    delete m_prismList;
    delete m_edmList;
}

bool EsuSetDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_edmList->isUsable() && m_prismList->isUsable() &&
           m_constantField->isUsable() && m_softkeys->isUsable();
}

// Replaces a list's entries and records their ids in the same order, so that index i in texts is
// item i in the list. selectText relies on this.
void EsuSetDlgC::fill(SelectionListAdgC& list, std::vector<TEXT_ID>& texts, std::initializer_list<TEXT_ID> ids)
{
    for (std::uint16_t i = 0; i < SelectionListAdgC::MAX_ITEMS; ++i)
        list.removeItem(i);
    texts.assign(ids);
    for (TEXT_ID id : texts)
        list.addItemTextId(id, &m_prototype);
}

void EsuSetDlgC::selectText(SelectionListAdgC& list, const std::vector<TEXT_ID>& texts, TEXT_ID id)
{
    // An id that is not in the list leaves the selection as it was.
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == id)
            list.setSelectionAndInitial(static_cast<std::uint16_t>(i));
}

const std::vector<TEXT_ID>& EsuSetDlgC::listTexts(std::int16_t listId) const
{
    if (listId == EDM_LIST)
        return m_edmTexts;
    if (listId == PRISM_LIST)
        return m_prismTexts;
    return m_onOffTexts;
}

LeafAdgC* EsuSetDlgC::adgetOf(std::int16_t id) const
{
    switch (id)
    {
    case EDM_LIST:
        return m_edmList;
    case PRISM_LIST:
        return m_prismList;
    case LASER_LIST:
        return m_laserList;
    case GUIDE_LIST:
        return m_guideList;
    case CONSTANT_FIELD:
        return m_constantField;
    case CONSTANT_FIELD_2:
        return m_constantField2;
    default:
        for (int i = 0; i < 6; ++i)
            if (ESUSET_LABELS[i] == id)
                return m_labelAdgets[i];
        return nullptr;
    }
}

// Focus and ink change together, since isEditable reads the state back from the ink alone.
void EsuSetDlgC::setEditable(LeafAdgC& adget, bool on)
{
    adget.setFocusableFlag(on);
    DisplayColoursT colours = adget.getColours();
    // Greyed ink; editable ink is the adget's own (0 for every field here).
    colours.c[0] = on ? 0 : greyInk();
    adget.setColours(colours);
}

bool EsuSetDlgC::isEditable(std::int16_t adgetId) const
{
    const LeafAdgC* adget = adgetOf(adgetId);
    return adget != nullptr && adget->getColours().c[0] != greyInk();
}

// Brings record, lists and greying into line in a fixed order: the mode decides which prism types
// are possible, the type decides the constant, and both decide what may be edited. It may
// therefore change the record, not just display it.
void EsuSetDlgC::refresh()
{
    EsuDataC::ValuesT& v = m_data.values();
    // 1. EDM mode.
    if (v.edmMode > 10)
        v.edmMode = 0;
    selectText(*m_edmList, m_edmTexts, edmText(v.edmMode));
    // 2. The prism list by EDM mode.
    bool prismGreyed = false;
    if (EsuDataC::isReflectorlessMode(v.edmMode))
    {
        // Text 9 stands for type 5, the one choice in these modes. The earlier type is
        // overwritten: on return to mode 0, say, type 5 is not in PRISMS and becomes 1.
        fill(*m_prismList, m_prismTexts, {9});
        v.prismType = 5;
        selectText(*m_prismList, m_prismTexts, 9);
        prismGreyed = true;
    }
    else if (v.edmMode == 10)
    {
        fill(*m_prismList, m_prismTexts, {8, TEXT_USER_PRISM});
        if (v.prismType != 0)
            v.prismType = 4;
        selectText(*m_prismList, m_prismTexts, v.prismType == 0 ? TEXT_USER_PRISM : 8);
    }
    else
    {
        fill(*m_prismList, m_prismTexts, {4, 5, 6, 7, 12, TEXT_USER_PRISM});
        static const struct
        {
            std::int16_t type;
            TEXT_ID text;
        } PRISMS[] = {{1, 4}, {2, 5}, {6, 6}, {3, 7}, {7, 12}, {0, TEXT_USER_PRISM}};
        // Zero marks no match, as no text in PRISMS is 0. An unmatched type falls back to 1, text
        // 4.
        TEXT_ID selected = 0;
        for (const auto& p : PRISMS)
            if (p.type == v.prismType)
                selected = p.text;
        if (selected == 0)
        {
            v.prismType = 1;
            selected = 4;
        }
        selectText(*m_prismList, m_prismTexts, selected);
    }
    // 3. The constant of the type.
    if (v.prismType == 0)
    {
        // The user's constant has its own place in the record, so it survives a visit to another
        // type that overwrites prismConstant.
        v.prismConstant = v.userPrismConstant;
    }
    else if (v.prismType == 8)
    {
        v.prismConstant = v.userPrismConstant8;
    }
    else
    {
        // The constant is read for the type set in the instrument, so the record's type is set for
        // the read and the loaded type put back afterwards, whether or not the read succeeded. A
        // failed read keeps the previous constant.
        devSetStatus(EsuDataC::ST_PRISM_TYPE, v.prismType);
        double display = 0.0;
        double constant = 0.0;
        if (devGetSysValue(EsuDataC::SV_PRISM_CONSTANT, VALUE_CURRENT, display, constant) == 0)
            v.prismConstant = constant;
        devSetStatus(EsuDataC::ST_PRISM_TYPE, m_data.loaded().prismType);
    }
    // The record holds metres, the fields millimetres: 0.0175 becomes 17.5.
    setConstantMm(v.prismConstant * 1000.0);
    // 4. Laser pointer, as the instrument has it.
    short laser = 0;
    // A failed read counts as off; a value other than 0 or 1 leaves the selection alone.
    if (!m_laser || devGetStatus(EsuDataC::ST_LASER, laser) != 0 || laser == 0)
        selectText(*m_laserList, m_onOffTexts, TEXT_OFF);
    else if (laser == 1)
        selectText(*m_laserList, m_onOffTexts, TEXT_ON);
    // 5. Guide light.
    const short guide = devGetStatusOr(EsuDataC::ST_GUIDE_LIGHT, 0);
    selectText(*m_guideList, m_onOffTexts, guide >= 1 && guide <= 3 ? TEXT_ON : TEXT_OFF);
    // 6. Edit states by prism type.
    const bool userType = v.prismType == 0 || v.prismType == 8;
    const bool noPrism = v.prismType == 5 || prismGreyed;
    setEditable(*m_labelAdgets[0], !noPrism);
    setEditable(*m_prismList, !noPrism);
    for (int i = 1; i <= 3; ++i)
        setEditable(*m_labelAdgets[i], userType && !noPrism);
    setEditable(*m_constantField, userType && !noPrism);
    setEditable(*m_constantField2, userType && !noPrism);
}

void EsuSetDlgC::activate()
{
    UserDialogAdgC::activate();
    refresh();
    // refresh does not touch the edit state of these four, so setting it on activation is enough.
    // The guide light is display only here: it stays greyed and filterCommand has no handler for
    // its list.
    setEditable(*m_labelAdgets[4], m_laser);
    setEditable(*m_laserList, m_laser);
    setEditable(*m_labelAdgets[5], false);
    setEditable(*m_guideList, false);
}

void EsuSetDlgC::onEdmMode()
{
    EsuDataC::ValuesT& v = m_data.values();
    if (m_edmFixed)
    {
        // The record is still unchanged, so refresh puts the old mode back in the list.
        InfoFixDlgC box;
        box.run();
        refresh();
        return;
    }
    // The old state is taken before the mode is overwritten. Entering a reflectorless mode parks
    // the height, 1.5 say, in otherReflectorHeight and sets 0; leaving brings 1.5 back. A change
    // between two reflectorless modes must not park again, or the saved height would become 0.
    const bool wasReflectorless = EsuDataC::isReflectorlessMode(v.edmMode);
    v.edmMode = edmModeOf(m_edmList->getSelectedTextId());
    const bool reflectorless = EsuDataC::isReflectorlessMode(v.edmMode);
    if (reflectorless && !wasReflectorless)
    {
        v.otherReflectorHeight = v.reflectorHeight;
        v.reflectorHeight = 0.0;
    }
    else if (!reflectorless && wasReflectorless)
    {
        v.reflectorHeight = v.otherReflectorHeight;
    }
    refresh();
}

void EsuSetDlgC::onPrismType()
{
    EsuDataC::ValuesT& v = m_data.values();
    v.prismType = prismTypeOf(m_prismList->getSelectedTextId(), v.prismType);
    refresh();
}

void EsuSetDlgC::onPrismConstant(std::int16_t field)
{
    const TEXT_ID prism = m_prismList->getSelectedTextId();
    if (prism == TEXT_USER_PRISM)
    {
        // Both fields edit one constant, so the value comes from the field that answered and
        // setConstantMm copies it to the other. The fields accept up to 1034.4, more than the
        // limit: an entry of 1010 beeps, is cut to 999.9 and stored as 0.9999.
        double mm = field == CONSTANT_FIELD_2 ? m_constantMm2 : m_constantMm;
        if (mm < -CONSTANT_LIMIT_MM || mm > CONSTANT_LIMIT_MM)
        {
            devBeepAlarm();
            mm = mm < 0.0 ? -CONSTANT_LIMIT_MM : CONSTANT_LIMIT_MM;
        }
        setConstantMm(mm);
        EsuDataC::ValuesT& v = m_data.values();
        v.prismConstant = mm * 0.001;
        v.userPrismConstant = v.prismConstant;
    }
    else if ((prism >= 4 && prism <= 9) || (prism >= 12 && prism <= 14))
    {
        // A fixed type rejects the entry; the refresh below overwrites the typed value with the
        // record's constant.
        EsuPrsCDlgC box;
        box.run();
    }
    refresh();
}

void EsuSetDlgC::onLaser()
{
    EsuDataC::ValuesT& v = m_data.values();
    if (m_laserList->getSelectedTextId() == TEXT_ON)
    {
        // The record is set to on only when the instrument accepted the switch; refresh then shows
        // the state the instrument reports.
        if (devSetStatus(EsuDataC::ST_LASER, 1) != 0)
        {
            EsuLasrDlgC box;
            box.run();
        }
        else
        {
            v.laserPointer = 1;
        }
    }
    else
    {
        devSetStatus(EsuDataC::ST_LASER, 0);
        v.laserPointer = 0;
    }
    refresh();
}

void EsuSetDlgC::replaceBy(DialogAdgC* next, CommandC*& command)
{
    auto* replace = new DlgCmdC(static_cast<std::uint16_t>(DIALOG_ID));
    replace->setOperation(next, DLG_OP_REPLACE);
    replace->setTarget(this);
    command = replace;
}

void EsuSetDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    switch (softkey)
    {
    case KEY_PPM:
        replaceBy(new EsuPpmDlgC(m_data), command);
        break;
    case KEY_ATMOS:
        replaceBy(new EsuAtmosDlgC(m_data), command);
        break;
    case KEY_SIGNAL:
        replaceBy(new EsuSignalDlgC(m_data, 0), command);
        break;
    case KEY_SCALE:
    {
        auto* open = new DlgCmdC(static_cast<std::uint16_t>(DIALOG_ID));
        // Opened, not replaced: this dialog stays underneath, and the new one edits the same
        // record.
        open->setOperation(new EsuScaleDlgC(m_data), DLG_OP_OPEN);
        open->setTarget(this);
        command = open;
        break;
    }
    case KEY_RESET:
    {
        EsuResetDlgC box;
        // Any answer but 1 leaves the record alone and the dialog open. After a reset the case
        // falls through to KEY_OK, so the application ends just as with OK.
        if (box.run() != 1)
        {
            command = new NopCmdC();
            break;
        }
        m_data.resetToDefaults();
        [[fallthrough]];
    }
    case KEY_OK:
    {
        auto* end = new ApplCmdC();
        end->setOperation(nullptr, APPL_OP_END);
        end->setTarget(this);
        command = end;
        break;
    }
    default:
        command = new NopCmdC();
        break;
    }
}

void EsuSetDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    // The target in from is used below only for comparing addresses. The command is set to null so
    // that the check at the end can tell whether a handler supplied one; the list and field
    // handlers do not.
    delete command;
    command = nullptr;
    if (from == m_softkeys)
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
    else if (from == m_edmList)
        onEdmMode();
    else if (from == m_prismList)
        onPrismType();
    else if (from == m_constantField)
        onPrismConstant(CONSTANT_FIELD);
    else if (from == m_constantField2)
        onPrismConstant(CONSTANT_FIELD_2);
    else if (from == m_laserList)
        onLaser();
    if (command == nullptr)
        command = new NopCmdC();
}
