#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/data/transfer/TransferDialogC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"

class DamApplC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// The save-as step of an export (14575), opened when the folder was picked:
// the file name and, for job data, the output format and the extension.
// The chosen format and extension are kept as settings; a file of that
// name is asked about; then the export status dialog takes its place.
class DamSaveJobDlgC : public TransferDialogC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14575;
    static constexpr std::int16_t TITLE = 14576;
    static constexpr std::int16_t FORMAT_LABEL = 14577;
    static constexpr std::int16_t NAME_LABEL = 14578;
    static constexpr std::int16_t NAME_FIELD = 14579;
    static constexpr std::int16_t EXTENSION_FIELD = 14580;
    static constexpr std::int16_t FORMAT_FIELD = 14581;
    static constexpr std::int16_t MASK_LABEL = 14582;
    static constexpr std::int16_t MASK_LIST = 14583;
    static constexpr std::int16_t GSI_LABEL = 14584;
    static constexpr std::int16_t GSI_LIST = 14585;
    static constexpr std::int16_t SOFTKEYS = 14586;
    static constexpr std::int16_t SOFTKEY_BACK = 14587;
    static constexpr std::int16_t SOFTKEY_EXPORT = 14588;
    static constexpr unsigned short STATUS_GSI_MASK = 135;
    static constexpr unsigned short STATUS_GSI_16 = 137;
    static constexpr unsigned short STATUS_KIND = 306;
    static constexpr unsigned short TEXT_LAST_FORMAT = 1102;
    static constexpr unsigned short VALUE_INSTRUMENT_NAME = 13;
    static constexpr std::size_t EXTENSION_LIMIT = 17;
    // The configuration set's name when the instrument has none.
    static constexpr const char* DEFAULT_CONFIGURATION_NAME = "Korvex";

    struct FormatEntryT
    {
        std::int16_t index = 0;
        char name[57] = {};
    };

    explicit DamSaveJobDlgC(DamApplC& application);
    ~DamSaveJobDlgC() override;
    DamSaveJobDlgC(const DamSaveJobDlgC&) = delete;
    DamSaveJobDlgC& operator=(const DamSaveJobDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    void loadFormats();
    void showExtension();
    void storeFormat();
    void storeExtension();
    CommandC* startExport();
    void previousFormat();
    void nextFormat();

    // The extension a format-list index proposes: the stored one, or the
    // default when none or "0" is stored.
    static std::u16string extensionOf(std::int16_t formatIndex);
    // The system text keeping a format's extension; 0 for user formats.
    static unsigned short extensionTextOf(std::int16_t formatIndex);
    // A name proposed as a file name: '"' becomes an apostrophe, anything
    // a stick cannot hold in a name '_'.
    static std::u16string proposedFileName(std::u16string_view name);
    // The configuration set's file name without extension: the instrument
    // name (system text 13) as a plain name, "Korvex" when it is empty. The
    // backup, the restore and the configuration export all name it so.
    static std::u16string configurationSetName();

    std::int32_t getMode() const { return m_mode; }
    const std::vector<FormatEntryT>& getFormats() const { return m_formats; }
    std::size_t getCurrent() const { return m_current; }
    FixStringT& fileName() { return m_fileName; }
    FixStringT& extension() { return m_extension; }
    const FixStringT& getTitle() const { return m_title; }
    const FixStringT& getFormatText() const { return m_formatText; }
    SelectionListAdgC& formatField() { return *m_formatField; }
    SelectionListAdgC& maskList() { return *m_maskList; }
    SelectionListAdgC& gsiList() { return *m_gsiList; }
    StringAdgC& extensionField() { return *m_extensionField; }

protected:
    CommandC* backAction() override;
    void onKey(std::int32_t keyCode, CommandC*& command) override;

private:
    void stepFormat(bool forward);
    void storeGsiOptions();
    std::int16_t currentIndex() const;

    DamApplC& m_application;
    UserCmdC m_command;
    SoftkeysAdgC* m_softkeys;
    FixStringT m_title;
    FixStringT m_formatLabelText;
    FixStringT m_nameLabelText;
    FixStringT m_maskLabelText;
    FixStringT m_gsiLabelText;
    FixStringT m_fileName;
    FixStringT m_extension;
    FixStringT m_formatText;
    TitleStringAdgC* m_titleLine;
    StringAdgC* m_formatLabel;
    StringAdgC* m_nameLabel;
    StringAdgC* m_nameField;
    StringAdgC* m_extensionField;
    SelectionListAdgC* m_formatField;
    SelectionListAdgC* m_maskList;
    SelectionListAdgC* m_gsiList;
    StringAdgC* m_maskLabel;
    StringAdgC* m_gsiLabel;
    std::int32_t m_mode;
    std::u16string m_folder;
    std::u16string m_handOver;
    std::vector<FormatEntryT> m_formats;
    std::size_t m_current;
    short m_mask;
    short m_gsi16;
    bool m_firstActivation;
};
