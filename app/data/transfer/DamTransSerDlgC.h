/*
 * Declares a dialog that keeps a list of named formats, one of them current, beside two further
 * selection lists with their labels. The framework reaches it through the overrides activate,
 * filterCommand and onKey; the last two take the pending command by reference, so they can put
 * another in its place. The back action and close() share one path. Texts and formats are held by
 * value, the adgets through pointers.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "app/data/transfer/TransferDialogC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"

// Forward declarations are enough here because these classes appear only as references and
// pointers. UserCmdC and FixStringT are members by value, so their headers must be included.
class DamApplC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The serial transfer (14720): the output format of a transfer over the
// cable (GSI, IDEX and the user formats; never XML or ASCII) and, for GSI,
// the mask and the word length. Continue keeps the choice and puts the
// serial export status dialog in its place.
class DamTransSerDlgC : public TransferDialogC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14720;
    static constexpr std::int16_t FORMAT_FIELD = 14721;
    static constexpr std::int16_t MASK_LABEL = 14722;
    static constexpr std::int16_t MASK_LIST = 14723;
    static constexpr std::int16_t GSI_LABEL = 14724;
    static constexpr std::int16_t GSI_LIST = 14725;
    static constexpr std::int16_t SOFTKEYS = 14726;
    static constexpr std::int16_t SOFTKEY_BACK = 14727;
    static constexpr std::int16_t SOFTKEY_CONTINUE = 14728;
    static constexpr unsigned short STATUS_GSI_MASK = 135;
    static constexpr unsigned short STATUS_GSI_16 = 137;
    static constexpr unsigned short TEXT_LAST_SERIAL_FORMAT = 1013;

    // One format of the list. The name has room for 31 characters and the closing zero; a new
    // entry starts with index 0 and an empty name.
    struct FormatEntryT
    {
        std::int16_t index = 0;
        char name[32] = {};
    };

    DamTransSerDlgC(DamApplC& application, bool allJobs);
    ~DamTransSerDlgC() override;
    // Not copyable: a copy would share the raw adget pointers with the first dialog.
    DamTransSerDlgC(const DamTransSerDlgC&) = delete;
    DamTransSerDlgC& operator=(const DamTransSerDlgC&) = delete;

    void activate() override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    void buildFormatList();
    void nextFormat();
    void previousFormat();
    void showFormat();
    void storeSelection();
    CommandC* startTransfer();
    CommandC* close();

    const std::vector<FormatEntryT>& getFormats() const { return m_formats; }
    std::size_t getCurrent() const { return m_current; }
    const FixStringT& getFormatText() const { return m_formatText; }
    // The three accessors dereference their pointers unchecked, so the adgets must exist before a
    // caller asks for them.
    SelectionListAdgC& formatField() { return *m_formatField; }
    SelectionListAdgC& maskList() { return *m_maskList; }
    SelectionListAdgC& gsiList() { return *m_gsiList; }

protected:
    CommandC* backAction() override { return close(); }
    void onKey(std::int32_t keyCode, CommandC*& command) override;

private:
    void step(bool forward);
    bool offered(std::size_t entry) const;

    // Held by reference, so the application must outlive the dialog.
    DamApplC& m_application;
    bool m_allJobs;
    UserCmdC m_command;
    SoftkeysAdgC* m_softkeys;
    SelectionListAdgC* m_formatField;
    SelectionListAdgC* m_maskList;
    SelectionListAdgC* m_gsiList;
    StringAdgC* m_maskLabel;
    StringAdgC* m_gsiLabel;
    FixStringT m_formatText;
    FixStringT m_maskLabelText;
    FixStringT m_gsiLabelText;
    std::vector<FormatEntryT> m_formats;
    std::size_t m_current;
    short m_mask;
    short m_gsi16;
    bool m_firstActivation;
};
