#pragma once
#include <cstdint>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class LeafAdgC;
class SelectionListAdgC;
class SettingsCacheC;
class SoftkeysAdgC;
class StringAdgC;

// The communication settings (1300) over the settings cache: the interface
// (cable, WiFi or Bluetooth), the radio switches, which act on the module at
// once, and the serial parameters. Which items can be changed follows the
// interface. Leaving with nothing to store puts the radio back as it was when
// the dialog was built.
class MnuComDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 1300;
    static constexpr std::int16_t LIST_INTERFACE = 1302;
    static constexpr std::int16_t LIST_BLUETOOTH = 1304;
    static constexpr std::int16_t LIST_BAUD = 1306;
    static constexpr std::int16_t LIST_GROUP = 1308;
    static constexpr std::int16_t LIST_WORD = 1310;
    static constexpr std::int16_t LIST_73 = 1312;
    static constexpr std::int16_t LIST_75 = 1315;
    static constexpr std::int16_t LIST_WIFI = 1324;
    static constexpr std::int16_t SOFTKEYS = 1316;
    static constexpr std::int16_t KEY_EXIT = 1317;
    static constexpr std::int16_t KEY_STORE = 1318;
    static constexpr std::int16_t KEY_MAIN_MENU = 1319;
    static constexpr std::int16_t KEY_DEFAULTS = 1321;
    static constexpr std::int16_t KEY_PIN = 1322;
    static constexpr std::int16_t KEY_SEARCH = 1325;
    static constexpr std::uint32_t RADIO_PAUSE_MS = 1000;

    // The radio state recorded when the last dialog was built.
    static constexpr int RADIO_NONE = 0;
    static constexpr int RADIO_BLUETOOTH = 1;
    static constexpr int RADIO_WIFI = 2;

    // Null takes the cache singleton.
    explicit MnuComDlgC(SettingsCacheC* cache);
    ~MnuComDlgC() override;
    MnuComDlgC(const MnuComDlgC&) = delete;
    MnuComDlgC& operator=(const MnuComDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;
    bool isUsable() const override;

    // A list's choice taken (the list's selection is the new one).
    void onChoice(std::int16_t list);
    // A softkey pressed; the command it answers (null: none).
    void onSoftkey(std::int16_t softkey, CommandC*& command);
    void onEscape(CommandC*& command);
    // Store with changes (box 1500), else the radio as it was found.
    void store();
    // Shows the cache's values again and enables the items by interface.
    void refresh();

    static int recordedRadioState() { return s_radioState; }
    // The interface value a stored one is shown and edited as.
    static short normalisedInterface(short stored);
    // The word-format group of a word format; other formats keep the group.
    static std::int32_t groupOf(short wordFormat, std::int32_t group);

    SettingsCacheC& getCache() { return *m_cache; }
    SelectionListAdgC* getList(std::int16_t id) const;
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }
    // Items by id: lists and captions.
    bool isItemEnabled(std::int16_t id) const;
    bool isItemFocusable(std::int16_t id) const;
    bool isSoftkeyShown(std::int16_t softkey) const;
    // The choice shown by a list: its text id (0 none).
    TEXT_ID shownText(std::int16_t list) const;

private:
    struct ListT
    {
        std::int16_t id;
        SelectionListAdgC* list;
        std::vector<TEXT_ID> texts;
        std::vector<short> values;
        unsigned short fixedStatus;
    };

    ListT* listOf(std::int16_t id);
    const ListT* listOf(std::int16_t id) const;
    LeafAdgC* adgetOf(std::int16_t id) const;
    void fill(ListT& list, std::initializer_list<TEXT_ID> texts, std::initializer_list<short> values);
    void selectValue(ListT& list, short value);
    void selectText(ListT& list, TEXT_ID text);
    void setEnabled(std::int16_t id, bool on);
    void enableByInterface();
    void refreshBaudRate();
    void refreshWordFormat();
    // Toggles WiFi (true) or Bluetooth.
    void switchRadio(bool wifi);
    void restoreRadio();
    CommandC* endCommand(std::int32_t operation) const;

    static int s_radioState;

    SettingsCacheC* m_cache;
    UserCmdC m_prototype;
    std::vector<ListT> m_lists;
    FixStringT m_captionTexts[9];
    StringAdgC* m_captions[9];
    SoftkeysAdgC* m_softkeys;
    std::vector<std::int16_t> m_disabled;
    short m_shownBaud;
};
