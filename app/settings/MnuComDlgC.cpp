/*
 * Edits the communication settings held in the settings cache and switches the radio module while
 * the dialog is still open. Commands from the lists and softkeys reach filterCommand, which passes
 * them by target to onChoice or onSoftkey. A choice is written to the cache, or switches a radio,
 * and then refresh corrects the cache's values, sets the lists from them and enables the items
 * that fit the interface. The constructor records the radio state in a static member before it
 * changes the cache, and restoreRadio goes back to that record. Escape, the store key and the main
 * menu key share store, which applies changes or, without any, restores the radio.
 */
#include "app/settings/MnuComDlgC.h"

#include <algorithm>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/ColourPaletteC.h"
#include "app/menus/MnuCf1DlgC.h"
#include "app/menus/MnuResetCommunicationParameterDlgC.h"
#include "app/menus/MnuT2DlgC.h"
#include "app/services/ErrOperationFailedC.h"
#include "app/services/InfoFixDlgC.h"
#include "app/services/TiltStateT.h"
#include "app/settings/MnuBtPinC.h"
#include "app/services/SettingsCacheC.h"
#include "app/settings/WIFISrchDlgC.h"
#include "platform/ClockC.h"

namespace
{
using CacheF = SettingsCacheC::FieldT;

constexpr TEXT_ID COM_ON = 1329;
constexpr TEXT_ID COM_OFF = 1330;
constexpr short COM_CABLE = 1;
constexpr short COM_WIFI = 2;
constexpr short COM_BLUETOOTH = 3;
constexpr short COM_BLUETOOTH_TOO = 4;
constexpr short COM_DEFAULT_BAUD = 10;
constexpr unsigned short COM_STATUS_BAUD = 70;
constexpr unsigned short COM_STATUS_WORD = 71;

// The captions and their texts, in the order of the lists they name.
constexpr std::int16_t COM_CAPTIONS[9] = {1301, 1303, 1305, 1307, 1309, 1311, 1313, 1314, 1323};
// Paired with COM_CAPTIONS by position, not by number: caption 1311 takes text 1356 and caption
// 1313 takes 1355. Both arrays must change together.
constexpr TEXT_ID COM_CAPTION_TEXTS[9] = {1350, 1351, 1352, 1353, 1354, 1356, 1355, 1357, 1358};

// Which items each interface lets the operator change, and which it shuts;
// an item in neither keeps its state. Captions grey with their lists.
struct EnablingT
{
    std::initializer_list<std::int16_t> enabled;
    std::initializer_list<std::int16_t> disabled;
    bool defaultsShown;
};
const EnablingT COM_BY_WIFI = {{1302, 1324, 1323},
                               {1304, 1306, 1308, 1310, 1312, 1315, 1303, 1305, 1307, 1309, 1311, 1313, 1314},
                               false};
const EnablingT COM_BY_BLUETOOTH = {{1302, 1304, 1303},
                                    {1324, 1306, 1308, 1310, 1312, 1315, 1305, 1307, 1309, 1311, 1313, 1314, 1323},
                                    false};
const EnablingT COM_BY_CABLE = {{1302},
                                {1301, 1303, 1304, 1305, 1306, 1307, 1308, 1309, 1310, 1311, 1312, 1313, 1314,
                                 1315, 1323, 1324},
                                false};
// Serves interface value 0, which refresh lets through although normalisedInterface would turn it
// into Bluetooth. It is the one table that shows the defaults softkey.
const EnablingT COM_BY_NONE = {{1302, 1301, 1306, 1308, 1310, 1312, 1315, 1305, 1307, 1309, 1311, 1313, 1314},
                               {1304, 1324, 1303, 1323},
                               true};

COLOUR_CODE comGreyInk()
{
    // Looked up at the first call and then kept, so the palette is not searched each time an item
    // is greyed.
    static const COLOUR_CODE grey = ColourPaletteC::nearest(RgbT{128, 128, 128});
    return grey;
}

bool comIsRate1Or2(short code)
{
    // These two rate codes are offered only when the cache has value 597, and with them the
    // device, not the operator, decides the word format.
    return code == 1 || code == 2;
}

void comShowFixedBox()
{
    InfoFixDlgC box;
    box.run();
}

void comShowFailedBox()
{
    ErrOperationFailedC box;
    box.run();
}
} // namespace

int MnuComDlgC::s_radioState = MnuComDlgC::RADIO_NONE;

MnuComDlgC::MnuComDlgC(SettingsCacheC* cache)
    : UserDialogAdgC(DIALOG_ID), m_cache(cache != nullptr ? cache : SettingsCacheC::instance()),
      m_prototype(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID)), m_lists(), m_captionTexts(),
      m_captions(), m_softkeys(nullptr), m_disabled(), m_shownBaud(-1)
{
    SettingsCacheC& c = *m_cache;
    c.setLanguageEditable(false);
    c.load();
    // The value as loaded is kept in a local, because the radio record and the cable test below
    // need it before normalisation changes the cache.
    const short stored = c.get(CacheF::INTERFACE);
    if (stored == COM_WIFI && c.get(CacheF::WIFI_ON) != 0)
        s_radioState = RADIO_WIFI;
    else if (stored == COM_BLUETOOTH && c.get(CacheF::BLUETOOTH_ON) != 0)
        s_radioState = RADIO_BLUETOOTH;
    else
        s_radioState = RADIO_NONE;
    c.set(CacheF::INTERFACE, normalisedInterface(stored));
    // With the cable neither radio counts as on, whatever the stored flags say.
    if (stored == COM_CABLE)
    {
        c.set(CacheF::BLUETOOTH_ON, 0);
        c.set(CacheF::WIFI_ON, 0);
    }

    m_lists.reserve(8);
    // Each list carries the status number that onChoice checks to see whether its value is fixed;
    // 0 means there is no such check. All eight ids are entered here, which is why the code can
    // dereference listOf for the LIST_ constants without a null test.
    for (auto [id, fixed] : {std::pair<std::int16_t, unsigned short>{LIST_INTERFACE, 72},
                             {LIST_BLUETOOTH, 74},
                             {LIST_BAUD, 70},
                             {LIST_GROUP, 71},
                             {LIST_WORD, 71},
                             {LIST_73, 73},
                             {LIST_75, 75},
                             {LIST_WIFI, 0}})
        m_lists.push_back(ListT{id, new SelectionListAdgC(id), {}, {}, fixed});
    fill(*listOf(LIST_INTERFACE), {1328, 1324, 1326}, {COM_CABLE, COM_WIFI, COM_BLUETOOTH});
    fill(*listOf(LIST_BLUETOOTH), {COM_OFF, COM_ON}, {0, 1});
    fill(*listOf(LIST_WIFI), {COM_OFF, COM_ON}, {0, 1});
    if (c.hasValue597())
        fill(*listOf(LIST_BAUD), {1331, 1332, 1333, 1334, 1335, 1336, 1337, 1339, 1340, 1341, 1342},
             {0, 3, 4, 5, 12, 6, 7, 9, 10, 1, 2});
    else
        fill(*listOf(LIST_BAUD), {1331, 1332, 1333, 1334, 1335, 1336, 1337, 1339, 1340}, {0, 3, 4, 5, 12, 6, 7, 9, 10});
    fill(*listOf(LIST_GROUP), {1343, 1344}, {1, 2});
    fill(*listOf(LIST_73), {1348, 1349}, {0, 1});
    // The group is derived from the loaded word format before the first refresh, because
    // refreshWordFormat goes by the group and would replace a format that does not belong to it.
    c.setWordFormatGroup(groupOf(c.get(CacheF::WORD_FORMAT), c.getWordFormatGroup()));

    for (int i = 0; i < 9; ++i)
    {
        m_captionTexts[i].loadText(COM_CAPTION_TEXTS[i]);
        m_captionTexts[i].appendNarrow("                ");
        m_captions[i] = new StringAdgC(COM_CAPTIONS[i], &m_captionTexts[i], nullptr);
    }
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    for (std::int16_t key : {KEY_EXIT, KEY_STORE, KEY_MAIN_MENU, KEY_DEFAULTS, KEY_PIN, KEY_SEARCH})
        m_softkeys->addSoftkey(key, &m_prototype);
    // Must come last, since it uses the lists, the captions and the softkeys.
    refresh();
}

MnuComDlgC::~MnuComDlgC()
{
    // Hidden first, while the adgets still exist. The caption texts and the command prototype are
    // members, so they outlive the adgets that were given pointers to them.
    hide();
    delete m_softkeys;
    for (StringAdgC*& caption : m_captions)
        delete caption;
    for (ListT& list : m_lists)
        delete list.list;
}

bool MnuComDlgC::isUsable() const
{
    if (!UserDialogAdgC::isUsable() || m_softkeys == nullptr || !m_softkeys->isUsable())
        return false;
    return std::all_of(m_lists.begin(), m_lists.end(), [](const ListT& l) { return l.list->isUsable(); });
}

short MnuComDlgC::normalisedInterface(short stored)
{
    switch (stored)
    {
    case COM_CABLE:
    case COM_WIFI:
    case COM_BLUETOOTH:
    case COM_BLUETOOTH_TOO:
        return stored;
    default:
        // Any unknown value, 0 included, becomes Bluetooth; 4 stays as it is, although the
        // interface list has no entry for it.
        return COM_BLUETOOTH;
    }
}

std::int32_t MnuComDlgC::groupOf(short wordFormat, std::int32_t group)
{
    if (wordFormat == 256)
        return 2;
    if (wordFormat == 512 || wordFormat == 1024)
        return 1;
    // For example, 256 gives group 2 and 512 gives group 1, while an unknown format such as 0
    // returns the group passed in.
    return group;
}

MnuComDlgC::ListT* MnuComDlgC::listOf(std::int16_t id)
{
    for (ListT& list : m_lists)
        if (list.id == id)
            return &list;
    return nullptr;
}

const MnuComDlgC::ListT* MnuComDlgC::listOf(std::int16_t id) const
{
    for (const ListT& list : m_lists)
        if (list.id == id)
            return &list;
    return nullptr;
}

SelectionListAdgC* MnuComDlgC::getList(std::int16_t id) const
{
    const ListT* list = listOf(id);
    return list != nullptr ? list->list : nullptr;
}

LeafAdgC* MnuComDlgC::adgetOf(std::int16_t id) const
{
    // Lists are searched before captions. An id that is neither gives null, which setEnabled and
    // the query methods accept.
    if (SelectionListAdgC* list = getList(id))
        return list;
    for (int i = 0; i < 9; ++i)
        if (COM_CAPTIONS[i] == id)
            return m_captions[i];
    return nullptr;
}

void MnuComDlgC::fill(ListT& list, std::initializer_list<TEXT_ID> texts, std::initializer_list<short> values)
{
    // Old items are removed first, so a list can be filled again, as the word list is at each
    // refresh. Texts and values must have the same length and order, because the selected position
    // is used as the index into both.
    for (std::uint16_t i = 0; i < SelectionListAdgC::MAX_ITEMS; ++i)
        list.list->removeItem(i);
    list.texts.assign(texts);
    list.values.assign(values);
    for (TEXT_ID text : list.texts)
        list.list->addItemTextId(text, &m_prototype);
}

void MnuComDlgC::selectValue(ListT& list, short value)
{
    // A value that is not in the list leaves the selection as it was, so callers bring the cache
    // to a listed value first.
    for (std::size_t i = 0; i < list.values.size(); ++i)
        if (list.values[i] == value)
            list.list->setSelectionAndInitial(static_cast<std::uint16_t>(i));
}

void MnuComDlgC::selectText(ListT& list, TEXT_ID text)
{
    for (std::size_t i = 0; i < list.texts.size(); ++i)
        if (list.texts[i] == text)
            list.list->setSelectionAndInitial(static_cast<std::uint16_t>(i));
}

TEXT_ID MnuComDlgC::shownText(std::int16_t id) const
{
    const ListT* list = listOf(id);
    if (list == nullptr || list->texts.empty())
        return 0;
    const std::uint16_t at = list->list->getSelection();
    // The position is checked against the texts, so a selection beyond them yields 0 like an empty
    // list.
    return at < list->texts.size() ? list->texts[at] : 0;
}

void MnuComDlgC::setEnabled(std::int16_t id, bool on)
{
    LeafAdgC* adget = adgetOf(id);
    if (adget == nullptr)
        return;
    // The arrows pass over an adget whose state flag is set.
    const bool list = getList(id) != nullptr;
    // Captions are greyed but never become focusable and never get the state flag; both flags are
    // for lists only.
    adget->setFocusableFlag(on && list);
    adget->setStateFlag(!on && list);
    DisplayColoursT colours = adget->getColours();
    colours.c[0] = on ? 0 : comGreyInk();
    adget->setColours(colours);
    // m_disabled holds an id at most once: it is added only when absent, so one erase is enough to
    // enable the item again.
    auto at = std::find(m_disabled.begin(), m_disabled.end(), id);
    if (on && at != m_disabled.end())
        m_disabled.erase(at);
    else if (!on && at == m_disabled.end())
        m_disabled.push_back(id);
}

bool MnuComDlgC::isItemEnabled(std::int16_t id) const
{
    return adgetOf(id) != nullptr && std::find(m_disabled.begin(), m_disabled.end(), id) == m_disabled.end();
}

bool MnuComDlgC::isItemFocusable(std::int16_t id) const
{
    const LeafAdgC* adget = adgetOf(id);
    return adget != nullptr && adget->isFocusable();
}

bool MnuComDlgC::isSoftkeyShown(std::int16_t softkey) const
{
    const SoftkeysAdgC::EntryT* entry = m_softkeys->findEntry(softkey);
    // State 0 means shown; enableByInterface sets 1 for a softkey that should not be.
    return entry != nullptr && entry->state == 0;
}

void MnuComDlgC::enableByInterface()
{
    SettingsCacheC& c = *m_cache;
    const short chosen = c.get(CacheF::INTERFACE);
    const EnablingT* by = &COM_BY_NONE;
    if (chosen == COM_WIFI)
        by = &COM_BY_WIFI;
    else if (chosen == COM_BLUETOOTH || chosen == COM_BLUETOOTH_TOO)
        by = &COM_BY_BLUETOOTH;
    else if (chosen == COM_CABLE)
        by = &COM_BY_CABLE;
    for (std::int16_t id : by->enabled)
        setEnabled(id, true);
    for (std::int16_t id : by->disabled)
        setEnabled(id, false);
    // The search needs WiFi both chosen as the interface and switched on.
    const bool search = chosen == COM_WIFI && c.get(CacheF::WIFI_ON) != 0;
    m_softkeys->setSoftkeyState(KEY_SEARCH, search ? 0 : 1);
    m_softkeys->setSoftkeyState(KEY_DEFAULTS, by->defaultsShown ? 0 : 1);
    // The word format follows the device while the special rates are chosen.
    if (comIsRate1Or2(c.get(CacheF::BAUD_RATE)) && c.hasValue597())
        for (std::int16_t id : {LIST_GROUP, LIST_WORD})
        {
            // This has to follow the tables above, which may just have enabled both lists. Only
            // the flags are set, so the lists keep their ink and isItemEnabled still reports them
            // as the table left them.
            getList(id)->setFocusableFlag(false);
            getList(id)->setStateFlag(true);
        }
}

void MnuComDlgC::refreshBaudRate()
{
    SettingsCacheC& c = *m_cache;
    ListT& baud = *listOf(LIST_BAUD);
    short code = c.get(CacheF::BAUD_RATE);
    // A rate the list does not offer is replaced in the cache too. For example, code 1 without
    // value 597 is not listed and becomes 10, which both variants of the list contain.
    if (std::find(baud.values.begin(), baud.values.end(), code) == baud.values.end())
    {
        code = COM_DEFAULT_BAUD;
        c.set(CacheF::BAUD_RATE, code);
    }
    selectValue(baud, code);
    if (comIsRate1Or2(code))
    {
        // The operator's word format is put aside only on entering the special rates. Going from
        // code 1 to code 2 must not stash again, or the device's format would overwrite the one to
        // be brought back. m_shownBaud starts at -1, so a special rate at the first refresh counts
        // as entering.
        if (!comIsRate1Or2(m_shownBaud))
            c.stashWordFormat();
        // The device sets the word format that goes with the rate; the
        // instrument keeps its stored rate until the operator stores.
        devSetStatus(COM_STATUS_BAUD, code);
        // The order matters: the rate is set on the device, the word format is read back, and only
        // then is the serial status restored. The variable starts with the cached format, which
        // stands if the call does not write to it.
        short reported = c.get(CacheF::WORD_FORMAT);
        devGetStatus(COM_STATUS_WORD, reported);
        c.set(CacheF::WORD_FORMAT, reported);
        c.restoreSerialStatus();
        c.setWordFormatGroup(groupOf(reported, c.getWordFormatGroup()));
    }
    else if (comIsRate1Or2(m_shownBaud))
        c.unstashWordFormat();
}

void MnuComDlgC::refreshWordFormat()
{
    SettingsCacheC& c = *m_cache;
    ListT& group = *listOf(LIST_GROUP);
    ListT& word = *listOf(LIST_WORD);
    // The group decides which formats are offered, and a format outside it is replaced. Starting
    // from 512 in group 1, a change to group 2 sets 256; a change back to group 1 then gives 1024,
    // not 512, because the earlier choice is not kept.
    if (c.getWordFormatGroup() == 2)
    {
        group.list->setSelectionAndInitial(1);
        fill(word, {1345}, {256});
        c.set(CacheF::WORD_FORMAT, 256);
        word.list->setSelectionAndInitial(0);
        return;
    }
    // A group the lists do not know is shown as the first.
    c.setWordFormatGroup(1);
    group.list->setSelectionAndInitial(0);
    fill(word, {1346, 1347}, {1024, 512});
    if (c.get(CacheF::WORD_FORMAT) == 512)
        word.list->setSelectionAndInitial(1);
    else
    {
        c.set(CacheF::WORD_FORMAT, 1024);
        word.list->setSelectionAndInitial(0);
    }
}

void MnuComDlgC::refresh()
{
    SettingsCacheC& c = *m_cache;
    short chosen = c.get(CacheF::INTERFACE);
    if (chosen < 0 || chosen > COM_BLUETOOTH_TOO)
    {
        chosen = COM_BLUETOOTH;
        c.set(CacheF::INTERFACE, chosen);
    }
    // Value 0 stands at the first place, 4 after the last choice.
    static constexpr std::uint16_t POSITIONS[5] = {0, 0, 1, 2, 3};
    ListT& interface = *listOf(LIST_INTERFACE);
    // Value 4 maps to position 3, but the list has only positions 0 to 2, so the selection is left
    // alone in that case.
    if (POSITIONS[chosen] < interface.texts.size())
        interface.list->setSelectionAndInitial(POSITIONS[chosen]);
    // The switch reads On only if Bluetooth is also the chosen interface; a flag left set under
    // another interface is shown as Off.
    const bool bluetooth = (chosen == COM_BLUETOOTH || chosen == COM_BLUETOOTH_TOO) && c.get(CacheF::BLUETOOTH_ON) != 0;
    selectText(*listOf(LIST_BLUETOOTH), bluetooth ? COM_ON : COM_OFF);
    const bool wifi = chosen == COM_WIFI && c.get(CacheF::WIFI_ON) != 0;
    selectText(*listOf(LIST_WIFI), wifi ? COM_ON : COM_OFF);
    // The rate comes before the word format because it may change the format and its group, and
    // the enabling comes after both because it reads the corrected rate.
    refreshBaudRate();
    if (const short v73 = c.get(CacheF::STATUS_73); v73 != 0 && v73 != 1)
        c.set(CacheF::STATUS_73, 1);
    selectValue(*listOf(LIST_73), c.get(CacheF::STATUS_73));
    if (const short v75 = c.get(CacheF::STATUS_75); v75 != 0 && v75 != 1)
        c.set(CacheF::STATUS_75, 0);
    refreshWordFormat();
    enableByInterface();
    // Updated only at the end, since refreshBaudRate compares the new rate with the one shown
    // before.
    m_shownBaud = c.get(CacheF::BAUD_RATE);
}

void MnuComDlgC::activate()
{
    UserDialogAdgC::activate();
    // The lists are set from the cache again at each activation, so they show values changed since
    // the last refresh.
    refresh();
}

void MnuComDlgC::onChoice(std::int16_t id)
{
    ListT* list = listOf(id);
    if (list == nullptr)
        return;
    // The two radio lists are handled apart because they act on the module at once. Their
    // selection is not read: switchRadio goes by the flag in the cache, and refresh then sets the
    // list to the real outcome.
    if (id == LIST_BLUETOOTH)
    {
        if (isStatusFixed(list->fixedStatus))
            comShowFixedBox();
        else
            switchRadio(false);
        refresh();
        return;
    }
    if (id == LIST_WIFI)
    {
        switchRadio(true);
        refresh();
        return;
    }
    if (list->fixedStatus != 0 && isStatusFixed(list->fixedStatus))
    {
        comShowFixedBox();
        // The list already shows the refused choice; this puts it back to the cached value.
        refresh();
        return;
    }
    const std::uint16_t at = list->list->getSelection();
    // Without a value for the selected position nothing is written, and the list returns to what
    // the cache holds.
    if (at >= list->values.size())
    {
        refresh();
        return;
    }
    const short value = list->values[at];
    SettingsCacheC& c = *m_cache;
    switch (id)
    {
    case LIST_INTERFACE:
        c.set(CacheF::INTERFACE, value);
        break;
    case LIST_BAUD:
        c.set(CacheF::BAUD_RATE, value);
        break;
    case LIST_GROUP:
        c.setWordFormatGroup(value);
        break;
    case LIST_WORD:
        c.set(CacheF::WORD_FORMAT, value);
        break;
    case LIST_73:
        c.set(CacheF::STATUS_73, value);
        break;
    case LIST_75:
        c.set(CacheF::STATUS_75, value);
        break;
    default:
        break;
    }
    // Run after every stored choice, since one value can affect others: a new rate may change the
    // word format, and a new interface changes which items are enabled.
    refresh();
}

void MnuComDlgC::switchRadio(bool wifi)
{
    // The module runs either part: starting one stops the other first.
    SettingsCacheC& c = *m_cache;
    // The flags and functions are picked once here, so the code below serves both radios.
    // Switching WiFi on while Bluetooth runs goes: devStopBTEsp, a pause of 1000 ms, BLUETOOTH_ON
    // to 0, devStartWIFI, WIFI_ON to 1.
    const CacheF own = wifi ? CacheF::WIFI_ON : CacheF::BLUETOOTH_ON;
    const CacheF other = wifi ? CacheF::BLUETOOTH_ON : CacheF::WIFI_ON;
    short (*const start)() = wifi ? devStartWIFI : devStartBTEsp;
    short (*const stop)() = wifi ? devStopWIFI : devStopBTEsp;
    short (*const stopOther)() = wifi ? devStopBTEsp : devStopWIFI;
    bool failed = false;
    {
        // The inner block ends the busy state before the failure box is run.
        BusyStateGuardC busy;
        if (c.get(own) != 0)
        {
            // The flag is cleared only when the stop returns 0, so after a failure the cache still
            // says the radio is on.
            if (stop() == 0)
                c.set(own, 0);
            else
                failed = true;
        }
        else
        {
            bool stopped = true;
            if (c.get(other) != 0)
            {
                stopped = stopOther() == 0;
                plat::sleepMs(RADIO_PAUSE_MS);
            }
            // If the other radio could not be stopped, this one is not started and both flags stay
            // as they were.
            if (stopped)
            {
                c.set(other, 0);
                if (start() == 0)
                    c.set(own, 1);
                else
                {
                    // A failed start is followed by a stop and a pause. The other radio is not
                    // started again, so both flags are then 0.
                    stop();
                    plat::sleepMs(RADIO_PAUSE_MS);
                    failed = true;
                }
            }
            else
                failed = true;
        }
    }
    if (failed)
        comShowFailedBox();
}

void MnuComDlgC::restoreRadio()
{
    BusyStateGuardC busy;
    // Goes by the state recorded in the constructor, not by the cache, which may have changed
    // since. The other radio is stopped before the recorded one is started, and with none recorded
    // both are stopped.
    switch (s_radioState)
    {
    case RADIO_BLUETOOTH:
        devStopWIFI();
        devStartBTEsp();
        break;
    case RADIO_WIFI:
        devStopBTEsp();
        devStartWIFI();
        break;
    default:
        devStopWIFI();
        devStopBTEsp();
        break;
    }
}

CommandC* MnuComDlgC::endCommand(std::int32_t operation) const
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, operation);
    return end;
}

void MnuComDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    SettingsCacheC& c = *m_cache;
    switch (softkey)
    {
    case KEY_EXIT:
        c.setDiscarded();
        command = endCommand(APPL_OP_END);
        break;
    case KEY_STORE:
        store();
        command = endCommand(APPL_OP_END);
        break;
    case KEY_MAIN_MENU:
        if (c.hasChanges())
        {
            // Save the settings? Escape stays, Yes stores, No drops them.
            MnuT2DlgC box;
            const int answer = box.run();
            // The command stays null here, and filterCommand turns that into a no-op, so the
            // dialog remains open.
            if (answer == 0)
                break;
            if (answer == 1)
                store();
        }
        c.setDiscarded();
        command = endCommand(APPL_OP_RETURN_TO_MAIN);
        break;
    case KEY_DEFAULTS:
    {
        MnuResetCommunicationParameterDlgC box;
        if (box.run() == 1)
        {
            c.resetCommunication();
            // The reset may have changed the word format, so the group is derived again before
            // refresh uses it.
            c.setWordFormatGroup(groupOf(c.get(CacheF::WORD_FORMAT), c.getWordFormatGroup()));
            refresh();
        }
        break;
    }
    case KEY_PIN:
    {
        auto* open = new DlgCmdC(static_cast<std::uint16_t>(DIALOG_ID));
        // The new dialog is handed over with the command; no pointer to it is kept here.
        open->setOperation(new MnuBtPinC(), DLG_OP_OPEN);
        open->setTarget(this);
        command = open;
        break;
    }
    case KEY_SEARCH:
    {
        auto* open = new DlgCmdC(static_cast<std::uint16_t>(DIALOG_ID));
        open->setOperation(new WIFISrchDlgC(), DLG_OP_OPEN);
        open->setTarget(this);
        command = open;
        break;
    }
    default:
        break;
    }
}

void MnuComDlgC::store()
{
    SettingsCacheC& c = *m_cache;
    if (c.hasChanges())
    {
        c.apply();
        MnuCf1DlgC box;
        box.run();
    }
    else
        restoreRadio();
}

void MnuComDlgC::onEscape(CommandC*& command)
{
    SettingsCacheC& c = *m_cache;
    if (c.hasChanges())
    {
        // Save the settings? Escape stays, Yes stores, No drops them.
        MnuT2DlgC box;
        const int answer = box.run();
        // A no-op is returned instead of null, so that the key counts as answered and the dialog
        // stays.
        if (answer == 0)
        {
            command = new NopCmdC();
            return;
        }
        if (answer == 1)
        {
            store();
            command = endCommand(APPL_OP_END);
            return;
        }
    }
    // Nothing is stored now: leaving as the store key does with nothing to store.
    c.setDiscarded();
    // Reached with no changes or after No, so the radio goes back to its recorded state in both
    // cases.
    restoreRadio();
    command = endCommand(APPL_OP_END);
}

void MnuComDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
        onEscape(command);
}

void MnuComDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // Only the address is kept for the comparisons below, as the command itself is deleted next.
    const EventHandlerC* from = command->getTarget();
    delete command;
    // onSoftkey writes a command only for some keys and answers, so the pointer must be null
    // beforehand or the deleted command would be passed on.
    command = nullptr;
    if (from == m_softkeys)
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
    else
        for (const ListT& list : m_lists)
            if (from == list.list)
            {
                onChoice(list.id);
                break;
            }
    if (command == nullptr)
        command = new NopCmdC();
}
