#pragma once
#include <cstdint>

#include "app/data/transfer/TransferDialogC.h"
#include "app/framework/UserCmdC.h"

class BitmapRefC;
class ButtonAdgC;
class DialogWdgMementoC;
class SoftkeysAdgC;

// The data-transfer menu (14500): Export or Import, each a picture button
// and a softkey. Import is not offered on instruments with property 211.
// The page and focus of the last menu left are kept for the next one.
class DAMDataTransferDlgC : public TransferDialogC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14500;
    static constexpr std::int16_t EXPORT_BUTTON = 14501;
    static constexpr std::int16_t IMPORT_BUTTON = 14502;
    static constexpr std::int16_t SOFTKEYS = 14503;
    static constexpr std::int16_t SOFTKEY_EXPORT = 14504;
    static constexpr std::int16_t SOFTKEY_IMPORT = 14505;
    static constexpr std::int16_t EXPORT_BITMAP = 32;
    static constexpr std::int16_t IMPORT_BITMAP = 33;
    static constexpr int PROPERTY_NO_IMPORT = 211;

    DAMDataTransferDlgC();
    ~DAMDataTransferDlgC() override;
    DAMDataTransferDlgC(const DAMDataTransferDlgC&) = delete;
    DAMDataTransferDlgC& operator=(const DAMDataTransferDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    void loadIcons();
    CommandC* openExport();
    // Null when the job memory is full (its box shown).
    CommandC* openImport();

    ButtonAdgC& importButton() { return *m_importButton; }
    SoftkeysAdgC& softkeys() { return *m_softkeys; }
    BitmapRefC* getExportIcon() const { return m_exportIcon; }
    BitmapRefC* getImportIcon() const { return m_importIcon; }
    // The state every menu leaves for the next (a test resets it).
    static DialogWdgMementoC& savedState();

protected:
    CommandC* backAction() override;

private:
    UserCmdC m_command;
    ButtonAdgC* m_exportButton;
    ButtonAdgC* m_importButton;
    SoftkeysAdgC* m_softkeys;
    BitmapRefC* m_exportIcon;
    BitmapRefC* m_importIcon;
    bool m_firstActivation;
};
